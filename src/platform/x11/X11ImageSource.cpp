#include "platform/x11/X11ImageSource.h"

#include "platform/x11/GdkPixbufImage.h"

#include <algorithm>
#include <cmath>
#include <glib.h>

namespace quillmere {

namespace {

std::optional<std::string> filePath(const std::string& url) {
    gchar* path = g_filename_from_uri(url.c_str(), nullptr, nullptr);
    if (!path)
        return std::nullopt;
    std::string answer(path);
    g_free(path);
    return answer;
}

} // namespace

// The files GdkPixbuf reads keep no thumbnail of their own that it offers, so one is made only from the
// full image, as asked with createThumbnailFromImageAlways.
std::optional<Image> X11ImageSource::thumbnail(const std::string& url, std::size_t index,
                                               const ThumbnailOptions& options) {
    const auto path = filePath(url);
    if (!path || index != 0 || !options.createThumbnailFromImageAlways)
        return std::nullopt;
    int width = 0, height = 0;
    if (!gdk_pixbuf_get_file_info(path->c_str(), &width, &height) || width <= 0 || height <= 0)
        return std::nullopt;
    // Decoded at the smaller size where the loader can (JPEG), never larger than the image.
    const double longest = std::max(width, height);
    const double scale = options.maxPixelSize ? std::min(1.0, *options.maxPixelSize / longest) : 1.0;
    const auto side = [scale](int length) { return std::max(1, static_cast<int>(std::round(length * scale))); };
    PixbufPointer decoded(scale < 1 ? gdk_pixbuf_new_from_file_at_scale(path->c_str(), side(width), side(height),
                                                                        FALSE, nullptr)
                                    : gdk_pixbuf_new_from_file(path->c_str(), nullptr));
    if (!decoded)
        return std::nullopt;
    if (options.createThumbnailWithTransform) {
        PixbufPointer turned(gdk_pixbuf_apply_embedded_orientation(decoded.get()));
        if (turned)
            decoded = std::move(turned);
    }
    return imageOf(*decoded);
}

} // namespace quillmere
