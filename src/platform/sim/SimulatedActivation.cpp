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
        ownApplicationActivated(ownIsActive);
    if (changed && pid)
        post(didActivateApplicationNotification, world_.apps.at(*pid).info);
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

void SimulatedDesktop::setActivationPolicy(std::int32_t pid, ActivationPolicy policy) {
    world_.appOrThrow(pid).info.activationPolicy = policy;
    // An application that leaves the Dock while in front gives the front to the owner of the frontmost window
    // left on screen, as the system does when the last window of the front application closes.
    if (policy != ActivationPolicy::regular && world_.front == pid)
        activateNextAfter(pid);
    changed();
}

void SimulatedDesktop::activateNextAfter(std::int32_t pid) {
    for (WindowId number : world_.stacking) {
        const sim::Window& window = world_.windows.at(number);
        const sim::Application* owner = world_.app(window.pid);
        if (window.pid != pid && owner && owner->info.activationPolicy == ActivationPolicy::regular &&
            world_.isShown(window)) {
            activate(window.pid);
            return;
        }
    }
    setFront(std::nullopt);
}

std::vector<RunningApplication> SimulatedDesktop::runningApplications() {
    std::vector<RunningApplication> result;
    for (const auto& [pid, running] : world_.apps)
        result.push_back(running.info);
    return result;
}

std::optional<RunningApplication> SimulatedDesktop::application(std::int32_t pid) {
    const sim::Application* found = world_.app(pid);
    return found ? std::optional(found->info) : std::nullopt;
}

std::optional<RunningApplication> SimulatedDesktop::frontmostApplication() {
    return world_.front ? application(*world_.front) : std::nullopt;
}

bool SimulatedDesktop::activate(std::int32_t pid) {
    const sim::Application* found = world_.app(pid);
    if (!found)
        return false;
    setFront(pid);
    changed();
    if (found->focusedWindow)
        raise(*found->focusedWindow);
    return true;
}

} // namespace quillmere
