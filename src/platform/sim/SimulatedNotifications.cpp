#include "platform/sim/SimulatedDesktop.h"

namespace quillmere {

void SimulatedDesktop::post(std::string_view name, std::optional<RunningApplication> application) {
    notifications_.post(name, std::move(application));
}

void SimulatedDesktop::sleepAndWake() {
    post(didWakeNotification);
    post(screensDidWakeNotification);
}

void SimulatedDesktop::quitOwnApplication() {
    post(applicationWillTerminateNotification);
}

} // namespace quillmere
