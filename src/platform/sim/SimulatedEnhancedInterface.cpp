/*
 * Lets the simulation choose, for each application, whether it has an enhanced user interface
 * attribute and what value it holds. That value is served to accessibility reads and writes.
 * nullopt means the application lacks the attribute, and both reads and writes then fail as
 * unsupported.
 */
#include "platform/sim/SimulatedDesktop.h"
#include "platform/sim/SimulatedWindows.h"

namespace quillmere {

void SimulatedDesktop::setEnhancedUserInterface(std::int32_t pid, std::optional<bool> on) {
    world_.appOrThrow(pid).enhancedUserInterface = on;
}

std::optional<bool> SimulatedDesktop::enhancedUserInterface(std::int32_t pid) const {
    const sim::Application* found = world_.app(pid);
    return found ? found->enhancedUserInterface : std::nullopt;
}

AXResult<AXAttributeValue> SimulatedWindows::readEnhancedUserInterface(const sim::Application& app) const {
    if (!app.enhancedUserInterface)
        return AXError::attributeUnsupported;
    return AXAttributeValue(*app.enhancedUserInterface);
}

AXError SimulatedWindows::writeApplication(sim::Application& app, AXAttribute name,
                                           const AXAttributeValue& value) {
    if (name != AXAttribute::enhancedUserInterface || !app.enhancedUserInterface)
        return AXError::attributeUnsupported;
    const auto* on = std::get_if<bool>(&value);
    // Only a bool value is accepted; any other alternative is an illegal argument.
    if (!on)
        return AXError::illegalArgument;
    app.enhancedUserInterface = *on;
    return AXError::success;
}

} // namespace quillmere
