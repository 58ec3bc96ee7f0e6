/*
 * Builds the window server's lists from the simulated world. The on-screen list puts visible
 * system panels first, then every shown window in stacking order. The full list holds every window
 * in stacking order, shown or not. Chosen numbers can also be described one by one. Window entries
 * come from World::description; panel entries are built here.
 */
#include "platform/sim/SimulatedWindows.h"

#include "platform/sim/SimulatedDesktop.h"

namespace quillmere {

// The system's own panels lie above every application window.
std::vector<WindowDescription> SimulatedWindows::onScreenWindows() {
    std::vector<WindowDescription> result;
    // Panels are listed only when the world has its own application, whose pid and name they
    // carry. A panel's number is its key offset by SimulatedPanels::panelNumbers.
    if (world_.ownApplication)
        for (const auto& [id, panel] : world_.panels)
            if (panel.visible)
                result.push_back({SimulatedPanels::panelNumbers + static_cast<WindowId>(id),
                                  *world_.ownApplication,
                                  world_.app(*world_.ownApplication)
                                      ? world_.app(*world_.ownApplication)->info.localizedName.value_or("")
                                      : "",
                                  std::nullopt, static_cast<int>(panel.style.level),
                                  panel.frame, true, panel.alpha});
    for (WindowId number : world_.stacking)
        if (world_.isShown(world_.windows.at(number)))
            result.push_back(world_.description(world_.windows.at(number)));
    return result;
}

std::vector<WindowDescription> SimulatedWindows::allWindows() {
    std::vector<WindowDescription> result;
    for (WindowId number : world_.stacking)
        result.push_back(world_.description(world_.windows.at(number)));
    return result;
}

std::vector<WindowDescription> SimulatedWindows::describe(const std::vector<WindowId>& windows) {
    std::vector<WindowDescription> result;
    // Numbers with no window in the world are skipped, so the result can be shorter than the
    // input; it keeps the input's order.
    for (WindowId number : windows)
        if (const sim::Window* found = world_.window(number))
            result.push_back(world_.description(*found));
    return result;
}

int SimulatedWindows::windowLevel(WindowLevelKey key) {
    return key == WindowLevelKey::popUpMenu ? SimulatedDesktop::popUpMenuLevel : 0;
}

} // namespace quillmere
