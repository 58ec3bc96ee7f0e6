/*
 * Converts between the server's ZPixmap pixel bytes and eight-bit RGBA pictures. Reading joins
 * each pixel's bytes into an integer in the layout's byte order, takes each colour out by its mask
 * and widens it to eight bits. Writing runs the other way: it optionally premultiplies by alpha,
 * narrows each channel to its mask's width, ORs the channels together and splits the integer back
 * into bytes. Both directions pass the layout through the same acceptance test before they touch
 * any data.
 */
#include "platform/x11/ZPixmapPixels.h"

#include <bit>

namespace quillmere {

namespace {

// One colour of a pixel, spread from its mask's width to eight bits (so a 5-bit 31 is 255).
std::uint8_t channel(std::uint32_t pixel, std::uint32_t mask) {
    // The shift is the position of the mask's lowest bit and the bit count is its width. For the
    // red of a 5-6-5 visual, mask 0xF800 gives shift 11 and 5 bits. A value of 31 then becomes
    // (31*255+15)/31 = 255, rounded to nearest. The rounding is only right for contiguous masks,
    // which accepted requires.
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const std::uint32_t value = (pixel & mask) >> shift;
    // The one is 64-bit so that a full 32-bit mask shifts by 32 without undefined behaviour.
    const std::uint32_t maximum = (std::uint64_t{1} << bits) - 1;
    return static_cast<std::uint8_t>((value * 255 + maximum / 2) / maximum);
}

// With the most significant byte first, bytes[0] ends up highest; otherwise the loop reads from
// the last byte down. For example, {0x12, 0x34} read least-significant-first gives 0x3412.
std::uint32_t pixelAt(const std::uint8_t* bytes, int byteCount, bool mostSignificantFirst) {
    std::uint32_t pixel = 0;
    for (int index = 0; index < byteCount; ++index) {
        const int from = mostSignificantFirst ? index : byteCount - 1 - index;
        pixel = pixel << 8 | bytes[from];
    }
    return pixel;
}

// Shifting the mask down to bit 0 leaves a run of ones only if it is contiguous, and adding one to
// such a run gives a power of two. So 0x0F00 gives 0xF+1 = 0x10 and passes, while 0x0500 gives 6
// and fails. A zero mask is refused outright.
bool contiguous(std::uint32_t mask) {
    return mask != 0 && std::has_single_bit((mask >> std::countr_zero(mask)) + 1);
}

// The stride must cover at least one row of whole pixels, width times bytes per pixel.
bool accepted(const ZPixmapLayout& layout) {
    const int byteCount = layout.bitsPerPixel / 8;
    return (layout.bitsPerPixel == 16 || layout.bitsPerPixel == 24 || layout.bitsPerPixel == 32) &&
           contiguous(layout.redMask) && contiguous(layout.greenMask) && contiguous(layout.blueMask) &&
           layout.width >= 0 && layout.height >= 0 && layout.stride >= layout.width * byteCount;
}

// An eight-bit value narrowed to its mask's width and put in its place.
std::uint32_t toChannel(std::uint32_t value, std::uint32_t mask) {
    // A zero mask contributes no bits, which is how packedPixel leaves alpha out. Narrowing rounds
    // to nearest: 255 into the 5-bit mask 0x1F gives (255*31+127)/255 = 31, and 128 gives 16.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t maximum = mask >> shift;
    return ((value * maximum + 127) / 255) << shift;
}

// This mirrors pixelAt. The index counts from the low byte, which goes to bytes[0]
// least-significant-first or to the last byte most-significant-first.
void putPixel(std::uint8_t* bytes, std::uint32_t pixel, int byteCount, bool mostSignificantFirst) {
    for (int index = 0; index < byteCount; ++index) {
        const int to = mostSignificantFirst ? byteCount - 1 - index : index;
        bytes[to] = static_cast<std::uint8_t>(pixel >> (8 * index));
    }
}

} // namespace

std::optional<Image> imageFromZPixmap(std::span<const std::uint8_t> data, const ZPixmapLayout& layout) {
    const int byteCount = layout.bitsPerPixel / 8;
    // The data must hold stride times height bytes, so the last row's padding counts as required
    // too.
    if (!accepted(layout) ||
        data.size() < static_cast<std::size_t>(layout.stride) * static_cast<std::size_t>(layout.height))
        return std::nullopt;
    Image image{layout.width, layout.height, {}};
    image.rgba.reserve(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height) * 4);
    for (int row = 0; row < layout.height; ++row) {
        // Each row starts at row times stride, which skips any padding at the end of the previous
        // row.
        const std::uint8_t* bytes = data.data() + static_cast<std::size_t>(row) * layout.stride;
        for (int column = 0; column < layout.width; ++column, bytes += byteCount) {
            const std::uint32_t pixel = pixelAt(bytes, byteCount, layout.mostSignificantByteFirst);
            image.rgba.insert(image.rgba.end(), {channel(pixel, layout.redMask), channel(pixel, layout.greenMask),
                                                 channel(pixel, layout.blueMask), 255});
        }
    }
    return image;
}

std::vector<std::uint8_t> zpixmapFromImage(const Image& picture, const ZPixmapLayout& layout,
                                           std::uint32_t alphaMask) {
    // The RGBA buffer must hold exactly four bytes per pixel; anything else gives an empty result.
    if (!accepted(layout) || picture.width != layout.width || picture.height != layout.height ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
        return {};
    const int byteCount = layout.bitsPerPixel / 8;
    // The buffer is zero-filled, so row padding past the pixels stays zero.
    std::vector<std::uint8_t> data(static_cast<std::size_t>(layout.stride) * static_cast<std::size_t>(layout.height));
    const std::uint8_t* from = picture.rgba.data();
    for (int row = 0; row < layout.height; ++row) {
        std::uint8_t* to = data.data() + static_cast<std::size_t>(row) * layout.stride;
        for (int column = 0; column < layout.width; ++column, from += 4, to += byteCount) {
            // Without an alpha mask the alpha is 255 and each colour comes through unchanged,
            // since (c*255+127)/255 = c. With alpha 128, a colour of 200 becomes (25600+127)/255 =
            // 100.
            const std::uint32_t alpha = alphaMask != 0 ? from[3] : 255;
            const auto colour = [&](int index) { return static_cast<std::uint8_t>((from[index] * alpha + 127) / 255); };
            const std::uint32_t pixel =
                packedPixel({colour(0), colour(1), colour(2), static_cast<std::uint8_t>(alpha)}, layout, alphaMask);
            putPixel(to, pixel, byteCount, layout.mostSignificantByteFirst);
        }
    }
    return data;
}

std::uint32_t packedPixel(const std::array<std::uint8_t, 4>& rgba, const ZPixmapLayout& layout,
                          std::uint32_t alphaMask) {
    return toChannel(rgba[0], layout.redMask) | toChannel(rgba[1], layout.greenMask) |
           toChannel(rgba[2], layout.blueMask) | toChannel(rgba[3], alphaMask);
}

} // namespace quillmere
