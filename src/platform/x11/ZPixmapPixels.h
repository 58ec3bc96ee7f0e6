#pragma once

#include "platform/Image.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quillmere {

// How the server lays out the pixels of a ZPixmap image: whole pixels of 16, 24 or 32 bits in the
// server's byte order, each colour where the visual's mask says.
struct ZPixmapLayout {
    int width = 0;
    int height = 0;
    // Bytes per row, padding included.
    int stride = 0;
    int bitsPerPixel = 0;
    bool mostSignificantByteFirst = false;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
};

// The pixels as an opaque picture: whatever the pixels hold beside the three colours (the alpha of a
// 32-bit visual) is dropped, as the server itself shows every window opaque unless a compositor blends
// them. None for another pixel size, empty masks, or data shorter than the layout says.
std::optional<Image> imageFromZPixmap(std::span<const std::uint8_t> data, const ZPixmapLayout& layout);

// A pixel of eight-bit red, green, blue and alpha as the layout's masks and the alpha mask place them, each
// narrowed to its mask's width; alpha only where there is a mask for it.
std::uint32_t packedPixel(const std::array<std::uint8_t, 4>& rgba, const ZPixmapLayout& layout,
                          std::uint32_t alphaMask);

// The picture as the pixels of the layout, rows padded to its stride. With an alpha mask (the bits of a
// 32-bit visual beside its colours) the colours are premultiplied by the alpha, as compositing managers
// blend them; without one they are the picture's own colours, shown opaque. Empty for a layout
// imageFromZPixmap refuses or a size that is not the picture's.
std::vector<std::uint8_t> zpixmapFromImage(const Image& picture, const ZPixmapLayout& layout,
                                           std::uint32_t alphaMask);

} // namespace quillmere
