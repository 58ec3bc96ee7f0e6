#pragma once

#include "platform/Events.h"

#include <cstdint>
#include <optional>
#include <xcb/xcb.h>

namespace quillmere {

// X has no fn key: the gestures the Mac holds fn for are held with Super, the key X desktops move windows
// with. Super also stands for Command, as it does for hot keys.
constexpr std::uint16_t gestureModifier = XCB_MOD_MASK_4;

// The modifiers of an X pointer or key state as the flags of Core Graphics events.
EventFlags macFlags(std::uint16_t state);

// The events a button makes; X numbers the buttons left, middle, right, then the wheel.
struct ButtonEventTypes {
    EventType down;
    EventType up;
};
// None for the buttons the interfaces' events do not name.
std::optional<ButtonEventTypes> buttonEventTypes(std::uint8_t button);

// Motion with the buttons of `state` held: a drag of the left button, else of the right one, else a move.
EventType motionType(std::uint16_t state);

// The modifier keys of a core event's state, without its buttons.
constexpr std::uint16_t modifierState(std::uint16_t state) {
    return state & (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_2 |
                    XCB_MOD_MASK_3 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5);
}

// The state's mask of one button; 0 for buttons past the fifth, which the state does not hold.
std::uint16_t buttonMask(std::uint8_t button);

} // namespace quillmere
