#pragma once

#include <cstdint>
#include <optional>
#include <xcb/xcb.h>

namespace quillmere {

// The colours of one of the screen's visuals; none for a visual the screen does not have.
const xcb_visualtype_t* visualType(const xcb_screen_t& screen, xcb_visualid_t visual);

// How the server stores the pixels of a depth in images and pixmaps; none for a depth it has no format for.
struct PixmapFormat {
    int bitsPerPixel = 0;
    // Every row is padded to a multiple of this many bits.
    int scanlinePad = 0;
};
std::optional<PixmapFormat> pixmapFormat(xcb_connection_t* connection, std::uint8_t depth);

// A true-colour visual of 32 bits whose remaining 8 bits are alpha, which compositing managers blend.
struct AlphaVisual {
    xcb_visualid_t id = 0;
    const xcb_visualtype_t* colours = nullptr;
    std::uint32_t alphaMask = 0;
};
std::optional<AlphaVisual> alphaVisual(const xcb_screen_t& screen);

} // namespace quillmere
