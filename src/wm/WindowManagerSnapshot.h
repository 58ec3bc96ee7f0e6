#pragma once

#include "wm/Layouts.h"
#include "wm/TrackedWindows.h"

namespace quillmere {

// What the window manager holds now, read-only, for whoever looks at its state rather than at the screen.
// Valid while the manager is and until it next changes.
struct WindowManagerSnapshot {
    // The tracked windows with their learned minimum sizes.
    const TrackedWindows& tracked;
    // The layouts by Space.
    const Layouts& layouts;
    // From a display change until the displays settle.
    bool displaysUnsettled = false;
    // Windows glide to their tiles.
    bool animating = false;
};

} // namespace quillmere
