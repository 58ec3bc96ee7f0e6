#include "platform/x11/ImageScaling.h"

#include "platform/x11/GdkPixbufImage.h"

namespace quillmere {

std::optional<Image> scaledImage(const Image& image, int width, int height) {
    if (width <= 0 || height <= 0 || image.width <= 0 || image.height <= 0)
        return std::nullopt;
    if (image.width == width && image.height == height)
        return image;
    const PixbufPointer source = pixbufOf(image);
    const PixbufPointer scaled(gdk_pixbuf_scale_simple(source.get(), width, height, GDK_INTERP_BILINEAR));
    if (!scaled)
        return std::nullopt;
    return imageOf(*scaled);
}

} // namespace quillmere
