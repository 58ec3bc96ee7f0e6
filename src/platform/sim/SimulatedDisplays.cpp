/*
 * Answers display queries from a read-only view of the simulated world. Displays come in
 * displaysInScreenOrder order, and the first of them is reported as the main display. An unknown
 * display number gives an empty answer: 0, a null Rect, default hardware or nullopt. Each screen's
 * visible frame leaves out a menu bar strip along the top of its frame.
 */
#include "platform/sim/SimulatedDisplays.h"

#include <algorithm>

namespace quillmere {

namespace {

// The height that screen() takes off the top of each frame.
constexpr double menuBarHeight = 25;

} // namespace

std::vector<DisplayId> SimulatedDisplays::activeDisplays() {
    std::vector<DisplayId> result;
    for (const sim::Display* display : world_.displaysInScreenOrder())
        result.push_back(display->number);
    return result;
}

DisplayId SimulatedDisplays::mainDisplay() {
    const auto ordered = world_.displaysInScreenOrder();
    // With no displays the answer is 0.
    return ordered.empty() ? 0 : ordered.front()->number;
}

Rect SimulatedDisplays::bounds(DisplayId number) {
    const sim::Display* found = world_.display(number);
    return found ? found->bounds : Rect::null();
}

DisplayHardware SimulatedDisplays::hardware(DisplayId number) {
    const sim::Display* found = world_.display(number);
    if (!found)
        return {};
    const DisplayIdentity& identity = found->identity;
    return {identity.vendor, identity.model, identity.serial, identity.builtIn};
}

std::optional<std::string> SimulatedDisplays::uuid(DisplayId number) {
    const sim::Display* found = world_.display(number);
    return found ? std::optional(found->uuid) : std::nullopt;
}

std::optional<std::vector<DisplayId>> SimulatedDisplays::displaysWithPoint(Point point,
                                                                           std::uint32_t maxDisplays) {
    std::vector<DisplayId> found;
    for (const sim::Display* shown : world_.displaysInScreenOrder())
        if (found.size() < maxDisplays && shown->bounds.contains(point))
            found.push_back(shown->number);
    return found;
}

// Every screen has a menu bar along its top edge.
Screen SimulatedDisplays::screen(const sim::Display& display) const {
    const Rect& frame = display.bounds;
    // Clamped so that a display shorter than the menu bar gets a visible height of 0 rather than a
    // negative one. A frame at y 0 with height 900 gives a visible frame from y 25 with height
    // 875.
    const double menuBar = std::min(menuBarHeight, frame.height());
    const Rect visible(frame.minX(), frame.minY() + menuBar, frame.width(), frame.height() - menuBar);
    return {display.number, display.identity.name, frame, visible};
}

std::vector<Screen> SimulatedDisplays::screens() {
    std::vector<Screen> result;
    for (const sim::Display* display : world_.displaysInScreenOrder())
        result.push_back(screen(*display));
    return result;
}

std::optional<Screen> SimulatedDisplays::mainScreen() {
    if (world_.displays.empty())
        return std::nullopt;
    // The active display wins when it is set and still present; otherwise the first display in
    // screen order is used.
    const sim::Display* active = world_.activeDisplay ? world_.display(*world_.activeDisplay) : nullptr;
    return screen(active ? *active : *world_.displaysInScreenOrder().front());
}

} // namespace quillmere
