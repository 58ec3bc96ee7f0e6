#include "platform/x11/PointerEventTranslation.h"

#include "platform/linux/XKeyCodes.h"

namespace quillmere {

EventFlags macFlags(std::uint16_t state) {
    return macModifierFlags({.shift = (state & XCB_MOD_MASK_SHIFT) != 0,
                             .control = (state & XCB_MOD_MASK_CONTROL) != 0,
                             .alt = (state & XCB_MOD_MASK_1) != 0,
                             .super = (state & XCB_MOD_MASK_4) != 0,
                             .fn = (state & gestureModifier) != 0});
}

std::optional<ButtonEventTypes> buttonEventTypes(std::uint8_t button) {
    switch (button) {
    case 1:
        return ButtonEventTypes{EventType::leftMouseDown, EventType::leftMouseUp};
    case 3:
        return ButtonEventTypes{EventType::rightMouseDown, EventType::rightMouseUp};
    default:
        return std::nullopt;
    }
}

EventType motionType(std::uint16_t state) {
    if (state & XCB_BUTTON_MASK_1)
        return EventType::leftMouseDragged;
    if (state & XCB_BUTTON_MASK_3)
        return EventType::rightMouseDragged;
    return EventType::mouseMoved;
}

std::uint16_t buttonMask(std::uint8_t button) {
    return button >= 1 && button <= 5 ? static_cast<std::uint16_t>(XCB_BUTTON_MASK_1 << (button - 1)) : 0;
}

} // namespace quillmere
