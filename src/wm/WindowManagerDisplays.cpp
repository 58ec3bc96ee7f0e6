#include "wm/WindowManager.h"

namespace quillmere {

namespace {

std::map<std::string, Rect> framesById(const Desktops& desktops) {
    std::map<std::string, Rect> frames;
    for (const DisplaySpaces& display : desktops.displays())
        frames.emplace(display.id, display.frame);
    return frames;
}

} // namespace

void WindowManager::displaysSettled() {
    if (gates_.pausedByHand) {
        gates_.displaysUnsettled = false;
        return;
    }
    const Desktops desktops = spaces_.desktops();
    const std::string fingerprint = desktops.fingerprint();
    if (fingerprint != lastDisplay_) {
        lastDisplay_ = fingerprint;
        // The layouts of a display that left are parked before anything may replace the arrangement
        // wholesale; the pass below then finds nothing more to park or give back.
        settleDisplayChange(desktops);
        if (const auto automatic = profiles_.automaticProfile(desktops)) {
            log(LogLevel::default_, "displays changed to %{public}s, applying %{public}s", fingerprint,
                automatic->name);
            profiles_.load(*automatic, LoadOrigin::automatic);
            gates_.displaysUnsettled = false;
            return;
        }
    }
    spaceChanged();
    gates_.displaysUnsettled = false;
}

std::set<WindowId> WindowManager::settleDisplayChange(const Desktops& desktops) {
    if (!lastDesktops_) {
        lastDesktops_ = desktops;
        return {};
    }
    const Desktops old = *std::exchange(lastDesktops_, desktops);
    if (!gates_.displaysUnsettled && framesById(old) == framesById(desktops))
        return {};

    std::set<WindowId> settled;
    for (const auto& [space, layout] : layouts_.bySpace())
        if (desktops.display(space))
            for (WindowId window : Layouts::windowsIn(layout))
                settled.insert(window);
    SpaceLayouts returning = departed_.update(old, desktops, layouts_.bySpace());
    std::set<WindowId> returningWindows;
    for (const auto& [space, layout] : returning)
        for (WindowId window : Layouts::windowsIn(layout))
            returningWindows.insert(window);
    for (auto& [space, layout] : returning)
        giveBack(space, std::move(layout), returningWindows, settled);
    gatherBack(settled, desktops);
    return settled;
}

// While a display was away the system gathered its windows onto another display's Desktop, where they stay
// when it returns, whether it was away long enough to give its layouts back or not. Written frames alone
// would only carry them to the Desktop the display shows, over its tiles, so each goes to the Space of its
// layout first, as a send does. A window moved between the Spaces of one display is left to the next pass.
void WindowManager::gatherBack(const std::set<WindowId>& windows, const Desktops& desktops) {
    for (WindowId window : windows) {
        const auto home = layoutSpace(window);
        const auto now = spaces_.space(window);
        if (!home || !now || Desktops::real(*home) == Desktops::real(*now))
            continue;
        const DisplaySpaces* homeDisplay = desktops.display(*home);
        const DisplaySpaces* nowDisplay = desktops.display(*now);
        if (homeDisplay && nowDisplay && homeDisplay->id != nowDisplay->id &&
            !homeDisplay->isFullScreen(*home) && !nowDisplay->isFullScreen(*now))
            spaces_.move(window, *home);
    }
}

// The system gathered the returning display's windows onto the displays that stayed, where admission may
// have tiled them: they leave those layouts for the one they come back to. The windows of the layout
// replaced that no layout given back holds stay on its Space, after the tiles given back.
void WindowManager::giveBack(SpaceId space, SpaceLayout layout, const std::set<WindowId>& returning,
                             std::set<WindowId>& settled) {
    for (WindowId window : Layouts::windowsIn(layout))
        if (!tracked_.contains(window))
            layout.removeKeepingHoles(window);
    const std::vector<WindowId> windows = Layouts::windowsIn(layout);
    if (const SpaceLayout* replaced = layouts_.storedLayout(space)) {
        const auto laidOut = geometry(space, spaces_.desktops());
        const Rect area = laidOut ? laidOut->area : Rect();
        const double gap = laidOut ? laidOut->spacing.gap : 0;
        for (WindowId window : replaced->tree.windows())
            if (!returning.contains(window)) {
                const AXWindow* tracked = tracked_.find(window);
                layout.add(window,
                           tracked ? std::optional(tracked->bundleID(services_.desktop.applications))
                                   : std::nullopt,
                           std::nullopt, area, gap, false, 0.5, tracked_.tileMinimumSizes());
                settled.insert(window);
            }
        for (WindowId window : replaced->floating)
            if (!returning.contains(window))
                layout.add(window, std::nullopt, std::nullopt, area, gap, true, 0.5, {});
    }
    layouts_.storeLayout(space, std::move(layout));
    settled.insert(windows.begin(), windows.end());
    log(LogLevel::default_, "display back: restored desktop %ld with %ld window(s)",
        spaces_.desktops().number(space).value_or(0), static_cast<std::int64_t>(windows.size()));
}

} // namespace quillmere
