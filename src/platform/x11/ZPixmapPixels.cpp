#include "platform/x11/ZPixmapPixels.h"

#include <bit>

namespace quillmere {

namespace {

// One colour of a pixel, spread from its mask's width to eight bits (so a 5-bit 31 is 255).
std::uint8_t channel(std::uint32_t pixel, std::uint32_t mask) {
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const std::uint32_t value = (pixel & mask) >> shift;
    const std::uint32_t maximum = (std::uint64_t{1} << bits) - 1;
    return static_cast<std::uint8_t>((value * 255 + maximum / 2) / maximum);
}

std::uint32_t pixelAt(const std::uint8_t* bytes, int byteCount, bool mostSignificantFirst) {
    std::uint32_t pixel = 0;
    for (int index = 0; index < byteCount; ++index) {
        const int from = mostSignificantFirst ? index : byteCount - 1 - index;
        pixel = pixel << 8 | bytes[from];
    }
    return pixel;
}

bool contiguous(std::uint32_t mask) {
    return mask != 0 && std::has_single_bit((mask >> std::countr_zero(mask)) + 1);
}

} // namespace

std::optional<Image> imageFromZPixmap(std::span<const std::uint8_t> data, const ZPixmapLayout& layout) {
    const int byteCount = layout.bitsPerPixel / 8;
    if ((layout.bitsPerPixel != 16 && layout.bitsPerPixel != 24 && layout.bitsPerPixel != 32) ||
        !contiguous(layout.redMask) || !contiguous(layout.greenMask) || !contiguous(layout.blueMask) ||
        layout.width < 0 || layout.height < 0 || layout.stride < layout.width * byteCount ||
        data.size() < static_cast<std::size_t>(layout.stride) * static_cast<std::size_t>(layout.height))
        return std::nullopt;
    Image image{layout.width, layout.height, {}};
    image.rgba.reserve(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height) * 4);
    for (int row = 0; row < layout.height; ++row) {
        const std::uint8_t* bytes = data.data() + static_cast<std::size_t>(row) * layout.stride;
        for (int column = 0; column < layout.width; ++column, bytes += byteCount) {
            const std::uint32_t pixel = pixelAt(bytes, byteCount, layout.mostSignificantByteFirst);
            image.rgba.insert(image.rgba.end(), {channel(pixel, layout.redMask), channel(pixel, layout.greenMask),
                                                 channel(pixel, layout.blueMask), 255});
        }
    }
    return image;
}

} // namespace quillmere
