#include "platform/sim/SimulatedDesktop.h"

#include <stdexcept>

namespace quillmere {

// Every change of the front application passes here, so that the menu bar and the system's own panels
// follow it.
void SimulatedDesktop::setFront(std::optional<std::int32_t> pid) {
    const bool changed = world_.front != pid;
    const bool ownWasActive = world_.ownApplication && world_.front == world_.ownApplication;
    world_.front = pid;
    const bool ownIsActive = world_.ownApplication && world_.front == world_.ownApplication;
    if (ownWasActive != ownIsActive)
        panels_.ownApplicationActivated(ownIsActive);
    if (changed && pid)
        post(WorkspaceNotificationName::didActivateApplication, world_.apps.at(*pid).info);
    if (pid)
        followKeyWindow(*pid);
}

// The menu bar is on the display of the key window of the front application.
void SimulatedDesktop::followKeyWindow(std::int32_t pid) {
    const sim::Application* owner = world_.app(pid);
    if (world_.front != pid || !owner || !owner->focusedWindow)
        return;
    if (const sim::Display* shownOn = world_.displayShowing(world_.windows.at(*owner->focusedWindow)))
        world_.activeDisplay = shownOn->number;
}

void SimulatedDesktop::setOwnApplication(std::int32_t pid) {
    world_.appOrThrow(pid);
    world_.ownApplication = pid;
}

} // namespace quillmere
