/*
 * Answers a window's close-button attribute, giving each window a single accessibility element.
 */
#include "platform/sim/SimulatedWindows.h"

namespace quillmere {

AXResult<AXAttributeValue> SimulatedWindows::readCloseButton(const sim::Window& window) {
    if (window.failingAttributes.contains(AXAttribute::closeButton))
        return AXError::cannotComplete;
    if (!window.hasCloseButton)
        return AXError::noValue;
    // The placeholder 0 is inserted only on the first read, so the element is made once and later
    // reads return the same one.
    auto [found, added] = world_.closeButtons.try_emplace(window.number, 0);
    if (added)
        found->second = world_.newElement({sim::ElementTarget::Kind::closeButton, window.pid, window.number});
    return AXAttributeValue(AXElement(found->second));
}

} // namespace quillmere
