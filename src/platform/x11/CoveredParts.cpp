/*
 * Finds the parts of a window that other rectangles lie over, relative to the window's own origin,
 * and clears those parts of a captured image to zero bytes. Overlapping parts are kept separately,
 * so clearing can visit the same pixels twice.
 */
#include "platform/x11/CoveredParts.h"

#include <algorithm>

namespace quillmere {

namespace {

PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    // Disjoint rectangles give zero width or height instead of negative ones: spans 0 to 10 and 20
    // to 30 give width 0.
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

} // namespace

std::vector<PixelRect> coveredParts(const PixelRect& window, std::span<const PixelRect> above) {
    std::vector<PixelRect> parts;
    for (const PixelRect& other : above) {
        const PixelRect part = intersection(window, other);
        if (part.width > 0 && part.height > 0)
            parts.push_back({part.x - window.x, part.y - window.y, part.width, part.height});
    }
    return parts;
}

void clearParts(Image& image, std::span<const PixelRect> parts) {
    for (const PixelRect& part : parts) {
        // Each part is clipped to the image first, so a part reaching past the edge writes nothing
        // outside rgba.
        const PixelRect inside = intersection({0, 0, image.width, image.height}, part);
        for (int row = inside.y; row < inside.y + inside.height; ++row) {
            // Four bytes per pixel, in rows of image.width pixels with no padding between rows.
            const auto start =
                image.rgba.begin() + (static_cast<std::ptrdiff_t>(row) * image.width + inside.x) * 4;
            std::fill(start, start + static_cast<std::ptrdiff_t>(inside.width) * 4, std::uint8_t{0});
        }
    }
}

} // namespace quillmere
