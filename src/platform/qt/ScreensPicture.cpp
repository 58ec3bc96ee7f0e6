/*
 * Takes a snapshot of a SimulatedDesktop for drawing. It holds one entry per numbered screen with
 * its menu bar strip and Space label, and the ordinary on-screen windows from the bottom up, with
 * the key window of the front application marked. Each visible panel comes with the count of
 * windows it sits above.
 */
#include "platform/qt/ScreensPicture.h"

#include <algorithm>

namespace quillmere {
namespace {

// Numbered as Mission Control shows them.
std::string spaceLabel(SimulatedDesktop& desktop, DisplayId display) {
    const auto order = desktop.spaceOrder(display);
    const auto at = std::ranges::find(order, desktop.currentSpace(display));
    // For Spaces {a, b, c} with b current, this gives "Space 2 of 3".
    return "Space " + std::to_string(at - order.begin() + 1) + " of " + std::to_string(order.size());
}

// Counts the picture's windows that a panel is drawn above. With windows 10, 20, 30 from the
// bottom, a panel below 20 gets 1 and a panel above 20 gets 2. A panel relative to 0, or to a
// window that is not pictured, goes above all three.
std::size_t windowsBelow(const std::vector<ScreensPicture::Window>& windows, const sim::Panel& panel) {
    const auto relative = std::ranges::find(windows, panel.relativeTo, &ScreensPicture::Window::number);
    if (panel.relativeTo == 0 || relative == windows.end())
        return windows.size();
    const auto at = static_cast<std::size_t>(relative - windows.begin());
    return panel.ordering == WindowOrderingMode::below ? at : at + 1;
}

} // namespace

ScreensPicture ScreensPicture::of(SimulatedDesktop& desktop) {
    ScreensPicture picture;
    const auto screens = desktop.screens();
    const auto main = desktop.mainScreen();
    const DisplayId active = main && main->number ? *main->number : 0;
    for (const Screen& screen : screens) {
        if (!screen.number)
            continue;
        const Rect bounds = desktop.bounds(*screen.number);
        // The strip's height is what the visible frame lacks: a frame 900 high with a visible
        // frame 875 high gives a strip 25 high, placed at the bounds' minimum x and y.
        const double menuBarHeight = screen.frame.height() - screen.visibleFrame.height();
        picture.displays.push_back({*screen.number, screen.localizedName, bounds,
                                    Rect(bounds.minX(), bounds.minY(), bounds.width(), menuBarHeight),
                                    spaceLabel(desktop, *screen.number), *screen.number == active});
    }

    const auto front = desktop.frontmostApplication();
    const std::optional<WindowId> focused = front ? desktop.keyWindow(front->processIdentifier) : std::nullopt;
    const auto shown = desktop.onScreenWindows();
    // Walked in reverse so that picture.windows runs from the bottom up, which is the order
    // windowsBelow counts in.
    for (auto window = shown.rbegin(); window != shown.rend(); ++window)
        if (window->layer == 0 && window->bounds && desktop.frame(window->number))
            picture.windows.push_back({window->number, window->name.value_or(""), window->ownerName,
                                       *window->bounds, window->number == focused});

    for (const sim::Panel* panel : desktop.panels())
        if (panel->visible)
            picture.panels.push_back({panel->frame, panel->alpha,
                                      panel->style.background, panel->content,
                                      windowsBelow(picture.windows, *panel)});
    return picture;
}

} // namespace quillmere
