#pragma once

#include "platform/x11/DrawablePixels.h"
#include "platform/x11/X11Connection.h"

#include <vector>

namespace quillmere {

// What the windows stacked above a child of the root show on the screen, in root coordinates: the later
// children of the root (the stacking order, bottom to top) that are viewable and draw, each as the
// rectangles of its bounding shape, border included (its outer rectangle without the Shape extension).
// A window that vanishes meanwhile covers nothing; gone when the child itself is no longer there.
X11Result<std::vector<PixelRect>> windowsAbove(X11Connection& connection, XWindow child);

} // namespace quillmere
