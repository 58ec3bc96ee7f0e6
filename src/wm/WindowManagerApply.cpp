#include "wm/WindowManager.h"

namespace quillmere {

void WindowManager::layOut(SpaceId space) {
    layOut(space, std::nullopt);
}

void WindowManager::layOut(SpaceId space, std::optional<WindowId> skipping, bool learning) {
    if (writesNow(space, skipping, learning))
        writer_.write(space, skipping, learning);
}

void WindowManager::layOut(SpaceId space, const SpaceGeometry& geometry) {
    if (writesNow(space, std::nullopt, true))
        writer_.write(space, geometry, std::nullopt, true);
}

bool WindowManager::writesNow(SpaceId space, std::optional<WindowId> skipping, bool learning) {
    if (layoutsOfTheTurn_.gathering() && !skipping && learning) {
        layoutsOfTheTurn_.add(space);
        return false;
    }
    layoutsOfTheTurn_.written(space);
    if (gates_.pausedByHand) {
        const Desktops desktops = spaces_.desktops();
        if (desktops.activeSpace() == space)
            publishStatus(desktops);
    }
    if (!gates_.started || gates_.launching || gates_.pausedByHand || !layouts_.storedLayout(space))
        return false;
    session_.saveSoon();
    return true;
}

void WindowManager::activeSpaceWritten(SpaceId space, const Desktops& desktops, const Rect& area,
                                       double gap) {
    publishStatus(desktops);
    markPreselection(space, area, gap);
}

// Over Quillmere's own windows the mark would only be in the way: it waits for another application in front.
void WindowManager::markPreselection(SpaceId space, const Rect& area, double gap) {
    const SpaceLayout* layout = layouts_.storedLayout(space);
    const auto marked = layout ? layout->preselectionRect(area, gap) : std::nullopt;
    if (marked && services_.focus.frontmostPID() != services_.ownPid)
        preselectOverlay_.show(*marked, Overlay::Kind::preselect());
    else
        preselectOverlay_.hide();
}

// After a change that may write no layout of the active Space: another Space shown, another application in
// front.
void WindowManager::markPreselection(const Desktops& desktops) {
    if (gates_.pausedByHand)
        return;
    const auto space = desktops.activeSpace();
    const auto laidOut = space ? geometry(*space, desktops) : std::nullopt;
    if (laidOut)
        markPreselection(*space, laidOut->area, laidOut->spacing.gap);
    else
        preselectOverlay_.hide();
}

// The Space's display's screen, else the main screen, else the first screen.
std::optional<Screen> WindowManager::screen(SpaceId space, const Desktops& desktops) {
    if (const DisplaySpaces* display = desktops.display(space))
        if (auto shown = spaces_.screen(display->id))
            return shown;
    if (auto main = services_.desktop.displays.mainScreen())
        return main;
    const std::vector<Screen> screens = services_.desktop.displays.screens();
    return screens.empty() ? std::nullopt : std::optional(screens.front());
}

std::optional<SpaceGeometry> WindowManager::geometry(SpaceId space, const Desktops& desktops) {
    const auto shown = screen(space, desktops);
    if (!shown)
        return std::nullopt;
    const Spacing spacing = config_.spacingSettings.spacingForDisplayWidth(shown->frame.width());
    const Rect area = shown->visibleFrame.insetBy(spacing.padding, spacing.padding);
    return SpaceGeometry{spacing, area};
}

// Screens answer in global points, as windows are placed, so the visible frame is the area as it is.
std::optional<Rect> WindowManager::visibleArea(SpaceId space) {
    const auto shown = screen(space, spaces_.desktops());
    return shown ? std::optional(shown->visibleFrame) : std::nullopt;
}

SpaceLayout WindowManager::layout(SpaceId space) {
    if (const SpaceLayout* stored = layouts_.storedLayout(space))
        return *stored;
    const auto number = spaces_.desktops().number(space);
    return SpaceLayout(config_.spaceRules.layout(number ? std::optional<std::int64_t>(*number) : std::nullopt),
                       config_.tiling, config_.stacking);
}

} // namespace quillmere
