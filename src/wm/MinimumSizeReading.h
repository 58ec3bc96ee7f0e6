#pragma once

#include "core/Geometry.h"

#include <optional>

namespace quillmere {

// A window may end up this much larger than asked without counting as refusing the size.
inline constexpr double refusalTolerance = 1;

// A window's frame read back after a write, with what is known of the writes around it.
struct MinimumSizeReading {
    Rect asked;
    Rect actual;
    // Its frame just before the write; none when it could not be read.
    std::optional<Rect> before;
    // The frame written to it before this one, which may be taking effect only now.
    std::optional<Rect> earlierWrite;
};

// The minimum size a read-back teaches, raised from the one `learned` so far where the window kept a larger
// size than asked; none when it teaches nothing new. A window larger than the area is in no tile to learn
// from; a read-back that still shows the frame from before the write, or shows the frame written before
// it, tells of a write that has not yet taken effect (the application, or on X11 the window manager, applies
// writes in its own time), not of a refusal.
std::optional<Size> taughtMinimumSize(const MinimumSizeReading& reading, Size learned, const Rect& area);

} // namespace quillmere
