/*
 * Turns script events into posted workspace notifications: waking posts the wake notification and
 * then the screens' one, and quitting posts the own application's termination.
 */
#include "platform/sim/SimulatedDesktop.h"

namespace quillmere {

void SimulatedDesktop::post(WorkspaceNotificationName name, std::optional<RunningApplication> application) {
    notifications_.post(name, std::move(application));
}

void SimulatedDesktop::sleepAndWake() {
    post(WorkspaceNotificationName::didWake);
    post(WorkspaceNotificationName::screensDidWake);
}

void SimulatedDesktop::quitOwnApplication() {
    post(WorkspaceNotificationName::applicationWillTerminate);
}

} // namespace quillmere
