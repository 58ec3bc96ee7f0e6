#pragma once

#include "platform/x11/X11Connection.h"

#include <cstdint>
#include <vector>

namespace quillmere {

// Passive grabs of some pointer buttons with some modifiers on the root window, each repeated for every
// combination of Caps Lock and Num Lock. They are synchronous for the pointer: a grabbed press freezes it
// until the holder lets it go on (allow) or replays it to the windows below, which then get it as if nothing
// had grabbed it (XAllowEvents, the holder's to call). Released with the object, and by the server when the process ends.
class ButtonGrab {
  public:
    ButtonGrab(X11Connection& connection, std::vector<std::uint8_t> buttons, std::vector<std::uint16_t> modifiers);
    ~ButtonGrab();
    ButtonGrab(const ButtonGrab&) = delete;
    ButtonGrab& operator=(const ButtonGrab&) = delete;

    // Whether a press of the button in that state (the modifiers and buttons held before it) is grabbed.
    bool covers(std::uint8_t button, std::uint16_t state) const;

  private:
    X11Connection& connection_;
    std::vector<std::uint8_t> buttons_;
    std::vector<std::uint16_t> modifiers_;
    std::uint16_t locks_ = XCB_MOD_MASK_LOCK;
};

} // namespace quillmere
