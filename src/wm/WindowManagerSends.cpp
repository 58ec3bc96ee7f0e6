#include "core/SpanningSpace.h"
#include "wm/WindowManager.h"

#include <algorithm>

namespace quillmere {

namespace {

// The same shared Desktop, on the display that the other id names.
SpaceId onDisplayOf(SpaceId space, SpaceId other) {
    constexpr SpaceId displayBits = 0xFF;
    return (space & ~displayBits) | (other & displayBits);
}

} // namespace

void WindowManager::send(WindowId window, SpaceId to, bool keepingDisplay) {
    if (!tracked_.contains(window))
        return;
    const Desktops desktops = spaces_.desktops();
    const auto current = spaces_.space(window);
    if (!current || desktops.isFullScreen(*current))
        return;
    const bool bothShared = (to & SpanningSpace::mark) && (*current & SpanningSpace::mark);
    const SpaceId target = keepingDisplay && bothShared ? onDisplayOf(to, *current) : to;
    // Only a Desktop that a display has now can take the window: a layout made for any other id would hold
    // the window where no Space shows it.
    const DisplaySpaces* holder = desktops.display(target);
    if (!holder || holder->isFullScreen(target) || target == *current)
        return;
    carry(window, *current, target);
}

// A window that comes back to the Space it was sent from takes its old place again: inserted afresh it could
// find no tile with room for it beside the others and end up stacked on one of them.
void WindowManager::relocate(WindowId window, SpaceId from, SpaceId to) {
    bool floats = false;
    std::optional<SpaceLayout::Slot> left;
    if (const SpaceLayout* source = layouts_.storedLayout(from)) {
        floats = source->floating.contains(window);
        left = source->slot(window);
    }
    layouts_.takeOut(window, from);

    const auto laidOut = geometry(to, spaces_.desktops());
    const Rect area = laidOut ? laidOut->area : Rect();
    const Spacing spacing = laidOut ? laidOut->spacing : config_.spacingSettings.spacingForDisplayWidth(0);
    const AXWindow* tracked = tracked_.find(window);
    const auto app =
        tracked ? std::optional(tracked->bundleID(services_.desktop.applications)) : std::nullopt;
    SpaceLayout layout = this->layout(to);
    const auto back = tracked_.takeSentFrom(window);
    if (!back || back->space != to || !layout.reinsert(window, back->slot))
        layout.add(window, app, layouts_.lastFocusedTile(to), area, spacing.gap, floats, spacing.ratio,
                   tracked_.tileMinimumSizes());
    if (left && tracked)
        tracked_.rememberSentFrom(window, SavedSlot{tracked->pid, from, *left});
    layouts_.storeLayout(to, std::move(layout));
    layOut(from);
    layOut(to);
}

std::optional<WindowManager::AdjacentDesktop> WindowManager::adjacentDesktop(WindowId window, bool forward) {
    auto space = layoutSpace(window);
    if (!space)
        space = spaces_.space(window);
    if (!space)
        return std::nullopt;
    const Desktops desktops = spaces_.desktops();
    const DisplaySpaces* display = desktops.display(*space);
    if (!display || std::ranges::find(display->spaces, *space) == display->spaces.end())
        return std::nullopt;
    const auto next = display->desktop(*space, forward);
    const auto position = next ? desktops.position(*next) : std::nullopt;
    if (!position)
        return std::nullopt;
    return AdjacentDesktop{*next, *position};
}

void WindowManager::sendToAdjacentSpace(WindowId window, bool forward) {
    if (!tracked_.contains(window))
        return;
    const auto current = spaces_.space(window);
    if (!current)
        return;
    const auto adjacent = adjacentDesktop(window, forward);
    if (!adjacent || adjacent->space == *current)
        return;
    sendAndFollow(window, *current, adjacent->space);
}

CommandOutcome WindowManager::sendToSpace(std::int64_t position, WindowId window, SpaceId from) {
    const Desktops desktops = spaces_.desktops();
    const DisplaySpaces* display = desktops.display(from);
    if (!display)
        return Refusal::FocusedWindowOnNoSpace{};
    const auto target = Desktops::spaceAtPosition(position, *display);
    if (!target)
        return Refusal::NoSuchSpace{position, display->order.size()};
    if (display->isFullScreen(*target))
        return Refusal::FullScreenSpace{position};
    if (*target != from)
        sendAndFollow(window, from, *target);
    return {};
}

CommandOutcome WindowManager::sendToDisplay(bool forward, WindowId window, SpaceId from) {
    const Desktops desktops = spaces_.desktops();
    const DisplaySpaces* display = desktops.display(from);
    if (!display)
        return Refusal::FocusedWindowOnNoSpace{};
    const DisplaySpaces* neighbour = desktops.neighbor(*display, forward);
    if (!neighbour)
        return Refusal::NoOtherDisplay{desktops.displays().size()};
    if (neighbour->isFullScreen(neighbour->current))
        return Refusal::DisplayInFullScreen{neighbour->name()};
    if (neighbour->current != from)
        sendAndFollow(window, from, neighbour->current);
    return {};
}

// Only a window whose tile is in the source layout has a tile to carry: one that tiling left out stays out.
void WindowManager::carry(WindowId window, SpaceId from, SpaceId to) {
    spaces_.move(window, to);
    if (const SpaceLayout* source = layouts_.storedLayout(from); source && source->contains(window))
        relocate(window, from, to);
}

void WindowManager::sendAndFollow(WindowId window, SpaceId from, SpaceId to) {
    carry(window, from, to);
    if (config_.followsSends)
        services_.switcher.switchTo(to, focusOnArrival(window));
}

} // namespace quillmere
