/*
 * Small helpers for loading profiles. They expose the inventory, consult and raise the optional
 * callbacks, admit one window into a Space's layout, send a window without keeping its display,
 * and flash a short notice on the active display.
 */
#include "wm/WindowManager.h"

namespace quillmere {

namespace {

constexpr double noticeSeconds = 3;
constexpr double noticeWidth = 440;
constexpr double noticeHeight = 120;

} // namespace

std::vector<InventoryWindow> WindowManager::windowsWithBounds() {
    return allWindowsWithBounds(true);
}

// False whenever no confirmation callback is set.
bool WindowManager::loadsInOtherMode(const Profile& profile, bool spansDisplays) {
    return confirmModeMismatch && confirmModeMismatch(profile, spansDisplays);
}

// Does nothing for an untracked window, one already in some layout, or one that is not tileable.
void WindowManager::admit(WindowId id, SpaceId space) {
    const AXWindow* tracked = tracked_.find(id);
    if (!tracked || layoutSpace(id))
        return;
    const auto facts = ax_.windowFacts(tracked->element);
    if (!tileable(*tracked, facts))
        return;
    const AXWindow& window = *tracked;
    const Desktops desktops = spaces_.desktops();
    const auto laidOut = geometry(space, desktops);
    // Without geometry for the Space, spacing falls back to the setting for display width 0 and
    // the area to an empty rect.
    const Spacing spacing = laidOut ? laidOut->spacing : config_.spacingSettings.spacingForDisplayWidth(0);
    SpaceLayout layout = this->layout(space);
    // Float rules are matched on the application's localized name and the window title. The layout
    // is then stored and laid out at once.
    layout.add(id, window.bundleID(services_.desktop.applications), std::nullopt,
               laidOut ? laidOut->area : Rect(), spacing.gap,
               config_.floatRules.floats(localizedName(window.pid), facts->title), spacing.ratio,
               tracked_.tileMinimumSizes());
    layouts_.storeLayout(space, std::move(layout));
    layOut(space);
}

void WindowManager::sendTo(WindowId window, SpaceId space) {
    send(window, space, false);
}

// Centers a 440 by 120 notice on the active display for 3 seconds. For example, a 1920 by 1080
// display at the origin places it at 740, 480. With no active display nothing is shown.
void WindowManager::flashNotice(const std::string& text) {
    const Desktops desktops = spaces_.desktops();
    const DisplaySpaces* active = desktops.active();
    if (!active)
        return;
    const Rect& frame = active->frame;
    notice_.flash(
        Rect(frame.midX() - noticeWidth / 2, frame.midY() - noticeHeight / 2, noticeWidth, noticeHeight),
        Overlay::Kind::refused(text), noticeSeconds);
}

void WindowManager::warnUnplaced(const Profile& profile, const std::vector<ProfilePlacement>& unplaced) {
    if (onProfileWarning)
        onProfileWarning(profile, unplaced);
}

} // namespace quillmere
