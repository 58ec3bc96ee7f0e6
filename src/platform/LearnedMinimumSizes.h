#pragma once

#include "core/WindowId.h"

namespace quillmere {

// A desktop that learns a window's smallest size itself where the client's own is not told (GNOME Shell's
// bridge learns it from the frames a client kept), and tells it as the window's minimum, as a client's
// declared one. What it learned may be wrong, as a client that kept a larger frame only for a while
// teaches: the window manager has it forgotten wherever it forgets its own.
class LearnedMinimumSizes {
  public:
    virtual ~LearnedMinimumSizes() = default;

    // Forgets what was learned of the window: its minimum is what its client declares again, at once, until
    // its client's answer to a later write teaches anew.
    virtual void forgetMinimumSize(WindowId window) = 0;
};

} // namespace quillmere
