#pragma once

#include "platform/Image.h"
#include "platform/x11/X11Connection.h"

#include <xcb/xcb.h>

namespace quillmere {

// A rectangle of a window or pixmap, in its own pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The pixels of a part of a drawable whose colours the visual tells, read with GetImage as a ZPixmap; gone
// for a drawable that no longer exists, failed for a part the server refuses or pixels of a visual
// without colour masks.
X11Result<Image> drawablePixels(X11Connection& connection, std::uint32_t drawable, xcb_visualid_t visual,
                                const PixelRect& part);

} // namespace quillmere
