/*
 * Records each alert and brings the own application to the front, if one is set. It answers with
 * the next queued answer, else with the last button (0 if there are none) and the box unticked.
 */
#include "platform/sim/SimulatedDesktop.h"

namespace quillmere {

AlertAnswer SimulatedDesktop::run(const Alert& alert) {
    world_.alerts.push_back(alert);
    if (world_.ownApplication)
        setFront(world_.ownApplication);
    if (!world_.alertAnswers.empty()) {
        const AlertAnswer answer = world_.alertAnswers.front();
        world_.alertAnswers.pop_front();
        return answer;
    }
    return {alert.buttons.empty() ? 0 : alert.buttons.size() - 1, false};
}

} // namespace quillmere
