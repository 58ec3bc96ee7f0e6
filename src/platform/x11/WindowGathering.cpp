#include "platform/x11/WindowGathering.h"

#include <algorithm>

namespace quillmere {

namespace {

// Moved into `area` as far as it fits, its size kept.
Rect keptInside(const Rect& frame, const Rect& area) {
    const double x = std::max(area.minX(), std::min(frame.minX(), area.maxX() - frame.width()));
    const double y = std::max(area.minY(), std::min(frame.minY(), area.maxY() - frame.height()));
    return Rect(x, y, frame.width(), frame.height());
}

} // namespace

std::optional<Rect> gatheredFrame(const Rect& frame, const std::vector<Rect>& before,
                                  const std::vector<Rect>& now, const Rect& main) {
    const Point center = frame.center();
    const auto holds = [&](const Rect& monitor) { return monitor.contains(center); };
    if (std::ranges::any_of(now, holds))
        return std::nullopt;
    const auto left = std::ranges::find_if(before, [&](const Rect& monitor) {
        return holds(monitor) && std::ranges::find(now, monitor) == now.end();
    });
    if (left == before.end())
        return std::nullopt;
    return keptInside(frame.offsetBy(main.minX() - left->minX(), main.minY() - left->minY()), main);
}

WindowGathering::WindowGathering(Displays& displays, WindowList& list, Accessibility& accessibility)
    : displays_(displays), list_(list), accessibility_(accessibility), before_(monitorFrames()) {}

void WindowGathering::monitorsChanged() {
    std::vector<Rect> now = monitorFrames();
    const std::vector<Rect> before = std::exchange(before_, now);
    if (now.empty())
        return;
    const Rect main = displays_.bounds(displays_.mainDisplay());
    for (const WindowDescription& window : list_.allWindows()) {
        if (!window.bounds)
            continue;
        const auto gathered = gatheredFrame(*window.bounds, before, now, main);
        if (!gathered)
            continue;
        // A window that vanished meanwhile answers an error, and there is nothing left to gather.
        (void)accessibility_.setAttribute(AXElement(window.number), AXAttribute::position,
                                          AXValue(gathered->origin));
    }
}

std::vector<Rect> WindowGathering::monitorFrames() {
    std::vector<Rect> frames;
    for (DisplayId display : displays_.activeDisplays())
        frames.push_back(displays_.bounds(display));
    return frames;
}

} // namespace quillmere
