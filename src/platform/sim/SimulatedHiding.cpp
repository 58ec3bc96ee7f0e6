/*
 * Hides and shows a simulated application by its flag, posting the matching workspace notification
 * only when the flag actually changes; asking about an unknown process answers not hidden.
 */
#include "platform/sim/SimulatedDesktop.h"

namespace quillmere {

void SimulatedDesktop::hide(std::int32_t pid) {
    sim::Application& hiding = world_.appOrThrow(pid);
    if (hiding.hidden)
        return;
    hiding.hidden = true;
    post(WorkspaceNotificationName::didHideApplication, hiding.info);
}

void SimulatedDesktop::unhide(std::int32_t pid) {
    sim::Application& showing = world_.appOrThrow(pid);
    if (!showing.hidden)
        return;
    showing.hidden = false;
    post(WorkspaceNotificationName::didUnhideApplication, showing.info);
}

bool SimulatedDesktop::isHidden(std::int32_t pid) const {
    const sim::Application* found = world_.app(pid);
    return found && found->hidden;
}

} // namespace quillmere
