#pragma once

#include "core/Geometry.h"

namespace quillmere {

// The user's hand on a Wayland session's pointer: it moves the pointer as a mouse does and presses or lets go
// of its left button, each once the compositor has it.
class PointerHand {
  public:
    virtual ~PointerHand() = default;
    virtual void moveTo(Point at) = 0;
    virtual void leftButton(bool down) = 0;
};

} // namespace quillmere
