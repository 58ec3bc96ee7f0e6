/*
 * Finds which windows lie under or near a point and which window has focus. onScreenWindows reads
 * the on-screen list, skipping fully transparent windows and this process's hidden or
 * click-through windows. window and windows hit-test that list in order. tiledWindowsPlaced tests
 * the frames that were last written for tiled windows instead.
 */
#include "wm/WindowManager.h"
#include "platform/ApplicationWindows.h"

#include <algorithm>
#include <limits>
#include <set>

namespace quillmere {

namespace {

// Rejects values that do not fit a WindowId: -1 gives nothing, as does anything above its maximum.
std::optional<WindowId> fitting(std::int64_t number) {
    if (number < 0 || number > std::numeric_limits<WindowId>::max())
        return std::nullopt;
    return static_cast<WindowId>(number);
}

} // namespace

// The application's own hidden and click-through panels, such as the overlays, never stand between the
// pointer and a window.
std::vector<WindowManager::OnScreenEntry> WindowManager::onScreenWindows() {
    // Numbers of this process's windows that are visible and take mouse events; only these may
    // count as obstacles.
    std::set<WindowId> ownShown;
    for (const ApplicationWindow& own : services_.desktop.applicationWindows.windows())
        if (own.isVisible && !own.ignoresMouseEvents)
            if (const auto number = fitting(own.windowNumber))
                ownShown.insert(*number);
    std::vector<OnScreenEntry> entries;
    for (const WindowDescription& description : services_.desktop.windowList.onScreenWindows()) {
        // A window with an alpha of zero or less is skipped. One that reports no alpha is kept.
        if (description.alpha && *description.alpha <= 0)
            continue;
        if (description.ownerPid == services_.ownPid && !ownShown.contains(description.number))
            continue;
        if (!description.bounds)
            continue;
        entries.push_back({description.number, description.ownerPid, description.layer, *description.bounds});
    }
    return entries;
}

std::optional<AXWindow> WindowManager::window(Point at) {
    const auto front = services_.focus.frontmostPID();
    const int popUpMenuLevel = services_.desktop.windowList.windowLevel(WindowLevelKey::popUpMenu);
    for (const OnScreenEntry& entry : onScreenWindows()) {
        if (!entry.bounds.contains(at))
            continue;
        // Above layer 0, only pop-up menus and windows of the frontmost process can be hit. A
        // floating panel of a background application is passed over.
        if (entry.layer != 0 && entry.layer != popUpMenuLevel && entry.pid != front)
            continue;
        return tracked_.window(entry.id);
    }
    return std::nullopt;
}

// Bounds grow by slack on every side: with slack 10, a window at x 0 to 100 catches points from x
// -10 to 110. Untracked windows are left out.
std::vector<AXWindow> WindowManager::windows(Point near, double slack) {
    std::vector<AXWindow> found;
    for (const OnScreenEntry& entry : onScreenWindows()) {
        if (entry.layer != 0 || !entry.bounds.insetBy(-slack, -slack).contains(near))
            continue;
        if (const AXWindow* tracked = tracked_.find(entry.id))
            found.push_back(*tracked);
    }
    return found;
}

// Tests the frame last written for each tracked tiled window, not its live frame.
std::vector<std::pair<AXWindow, Rect>> WindowManager::tiledWindowsPlaced(Point near, double slack) {
    std::vector<std::pair<AXWindow, Rect>> found;
    for (const AXWindow& window : tracked_.windows())
        if (const auto written = writer_.writtenFrame(window.id);
            written && isTiled(window.id) && written->insetBy(-slack, -slack).contains(near))
            found.emplace_back(window, *written);
    return found;
}

bool WindowManager::isTiled(WindowId id) const {
    const auto space = layoutSpace(id);
    return space && layouts_.storedLayout(*space)->tree.contains(id);
}

// When this process is frontmost, its own key window counts as focused instead of asking the
// accessibility layer.
std::optional<WindowId> WindowManager::focusedWindowID() {
    const auto front = services_.focus.frontmostPID();
    if (front && *front == services_.ownPid) {
        const auto key = services_.desktop.applicationWindows.keyWindowNumber();
        return key ? fitting(*key) : std::nullopt;
    }
    const auto focused = focusedWindow();
    return focused ? std::optional(focused->id) : std::nullopt;
}

} // namespace quillmere
