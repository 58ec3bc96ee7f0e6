#pragma once

#include "core/Geometry.h"

namespace quillmere {

// The user's hand on a Wayland session's pointer: it moves the pointer as a mouse does, each move once the
// compositor has the pointer there, and presses or lets go of its left button, which the compositor has
// before the next move.
class PointerHand {
  public:
    virtual ~PointerHand() = default;
    virtual void moveTo(Point at) = 0;
    virtual void leftButton(bool down) = 0;
    // Clicks the left button twice where the pointer stands, within a double-click's time.
    virtual void doubleClick() = 0;
};

} // namespace quillmere
