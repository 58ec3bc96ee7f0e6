#include "platform/x11/GdkPixbufImage.h"

namespace quillmere {

PixbufPointer pixbufOf(const Image& image) {
    // GdkPixbuf's RGBA with alpha is the picture's own layout: red, green, blue, alpha, not premultiplied.
    // Only read, never written through.
    return PixbufPointer(gdk_pixbuf_new_from_data(const_cast<guchar*>(image.rgba.data()), GDK_COLORSPACE_RGB, TRUE, 8, image.width,
                                                  image.height, image.width * 4, nullptr, nullptr));
}

Image imageOf(const GdkPixbuf& pixbuf) {
    GdkPixbuf* read = const_cast<GdkPixbuf*>(&pixbuf);
    const int width = gdk_pixbuf_get_width(read);
    const int height = gdk_pixbuf_get_height(read);
    const int stride = gdk_pixbuf_get_rowstride(read);
    const int channels = gdk_pixbuf_get_n_channels(read);
    const bool alpha = gdk_pixbuf_get_has_alpha(read);
    const guint8* pixels = gdk_pixbuf_read_pixels(read);
    Image image{width, height, {}};
    image.rgba.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int row = 0; row < height; ++row) {
        const guint8* pixel = pixels + static_cast<std::ptrdiff_t>(row) * stride;
        for (int column = 0; column < width; ++column, pixel += channels)
            image.rgba.insert(image.rgba.end(), {pixel[0], pixel[1], pixel[2], alpha ? pixel[3] : guint8{255}});
    }
    return image;
}

} // namespace quillmere
