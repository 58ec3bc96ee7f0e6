/*
 * Reacts to a change of Spaces by recording the Space each display shows, letting a display change
 * settle, and following windows moved to another Space from outside. It then observes regular
 * applications, settles Spaces seen for the first time and lays out again. Afterwards it refreshes
 * the highlight, the preselection mark and the status. It also schedules later looks at
 * applications whose windows were in full screen, and the capture of window previews.
 */
#include "wm/WindowManager.h"

#include <algorithm>
#include <utility>

namespace quillmere {

// Every step works from one read of the Spaces, so that a change arriving meanwhile is left whole to the
// next pass. Windows admitted while fresh Spaces settle are written once, with their Space, at the end.
void WindowManager::spaceChanged() {
    const SignpostIntervalState interval = signposter.beginInterval("Space change");
    const Desktops desktops = spaces_.desktops();
    noteShownSpaces(desktops);
    // Windows settled by the display change are kept out of the membership check below.
    const std::set<WindowId> settledByDisplays = settleDisplayChange(desktops);
    reconcileSpaceMembership(settledByDisplays);

    const std::vector<SpaceId> visible = desktops.visible();
    std::vector<SpaceId> fresh;
    // A visible Space not yet among the settled Spaces is fresh; launching stays true only while
    // fresh ones are being observed and settled.
    std::ranges::copy_if(visible, std::back_inserter(fresh),
                         [this](SpaceId space) { return !history_.settledSpaces.contains(space); });
    gates_.launching = !fresh.empty();
    std::set<std::int32_t> pids;
    // Only applications with the regular activation policy are observed, and the set observes each
    // pid once.
    for (const RunningApplication& app : services_.desktop.applications.runningApplications())
        if (app.activationPolicy == ActivationPolicy::regular)
            pids.insert(app.processIdentifier);
    for (std::int32_t pid : pids)
        observe(pid, false);
    if (gates_.launching) {
        settle(fresh);
        gates_.launching = false;
    }

    lookAgainAfterFullScreen();
    capturePreviewsSoon();
    for (SpaceId space : visible)
        layOut(space);
    // After a display change, hidden Spaces whose display the read knows are laid out as well, not
    // only the visible ones.
    if (!settledByDisplays.empty()) {
        std::vector<SpaceId> hidden;
        for (const auto& [space, layout] : layouts_.bySpace())
            if (std::ranges::find(visible, space) == visible.end() && desktops.display(space))
                hidden.push_back(space);
        for (SpaceId space : hidden)
            layOut(space);
    }
    highlight_.follow(focusedWindow());
    markPreselection(desktops);
    publishStatus();
    signposter.endInterval("Space change", interval);
}

void WindowManager::noteShownSpaces(const Desktops& desktops) {
    for (const DisplaySpaces& display : desktops.displays()) {
        const auto shown = history_.shownSpace.find(display.id);
        // Only a display whose current Space differs from the one recorded updates the history:
        // shown A and now B makes A the previous Space and B the shown one. A display seen for the
        // first time has no previous Space.
        if (shown != history_.shownSpace.end() && shown->second == display.current)
            continue;
        if (shown != history_.shownSpace.end())
            history_.previousSpace.insert_or_assign(display.id, shown->second);
        else
            history_.previousSpace.erase(display.id);
        history_.shownSpace.insert_or_assign(display.id, display.current);
    }
}

// A Space the read does not know (its display just left, or the list was read mid-change) says nothing
// about where the window belongs, so only a Space its display calls full screen untracks a window.
void WindowManager::reconcileSpaceMembership(const std::set<WindowId>& keeping) {
    const Desktops desktops = spaces_.desktops();
    // Window bounds are read only when the Spaces span displays; otherwise each window's Space is
    // looked up without a frame.
    const std::map<WindowId, Rect> bounds = desktops.spansDisplays() ? windowBounds() : std::map<WindowId, Rect>{};

    // The layouts are copied first because untracking, done during the walk, changes them.
    std::vector<std::pair<SpaceId, std::vector<WindowId>>> held;
    for (const auto& [space, layout] : layouts_.bySpace())
        held.emplace_back(space, Layouts::windowsIn(layout));

    for (const auto& [from, windows] : held) {
        for (WindowId window : windows) {
            if (keeping.contains(window))
                continue;
            const auto frame = bounds.find(window);
            const auto to = spaces_.space(window, frame == bounds.end() ? std::nullopt : std::optional(frame->second));
            if (!to || *to == from)
                continue;
            const DisplaySpaces* display = desktops.display(*to);
            // Between Spaces that share a real Space, a window counts as moved only if at least
            // half its area lies on the new display. A 1000 by 800 window (area 800000) that
            // overlaps it by 300000 stays put.
            if (Desktops::real(*to) == Desktops::real(from) && frame != bounds.end() && display) {
                const Rect common = display->frame.intersection(frame->second);
                if ((common.isNull() ? 0 : common.area()) < frame->second.area() / 2)
                    continue;
            }
            if (!display)
                continue;
            if (display->isFullScreen(*to)) {
                log(LogLevel::default_, "window %u went full screen, no longer tiled", window);
                const AXWindow* tracked = tracked_.find(window);
                const SpaceLayout* layout = layouts_.storedLayout(from);
                const auto slot = layout ? layout->slot(window) : std::nullopt;
                // The slot is saved before untracking, and lookAgainAfterFullScreen observes its
                // pid again.
                if (tracked && slot)
                    tracked_.rememberSlot(window, SavedSlot{tracked->pid, from, *slot});
                untrack(window);
                continue;
            }
            log(LogLevel::default_, "window %u moved outside Quillmere to space %ld", window,
                desktops.number(*to).value_or(0));
            relocate(window, from, *to);
        }
    }
}

void WindowManager::lookAgainAfterFullScreen() {
    // Exchanging clears the full-screen pids; pids with saved slots are added, and each is
    // observed at two delays.
    std::set<std::int32_t> pids = std::exchange(tracking_.fullScreenPIDs, {});
    for (const auto& [window, saved] : tracked_.savedSlots())
        pids.insert(saved.pid);
    for (std::int32_t pid : pids)
        for (Duration delay : {firstFullScreenLook, secondFullScreenLook})
            later(delay, [this, pid] { observe(pid, false); });
}

void WindowManager::capturePreviewsSoon() {
    if (!services_.previews.enabled())
        return;
    previewCapture_.schedule(previewCaptureDelay, [this] { capturePreviews(); });
}

// Pictures of windows on hidden Spaces are kept as they were; those of windows gone are dropped.
void WindowManager::capturePreviews() {
    const std::vector<InventoryWindow> inventory = allWindowsWithBounds(true);
    std::set<WindowId> present;
    for (const InventoryWindow& window : inventory)
        present.insert(window.id);
    // Pictures of windows no longer present are dropped, and only windows on visible Spaces get
    // new ones.
    services_.previews.keep(present);

    const std::vector<SpaceId> visible = spaces_.desktops().visible();
    std::vector<WindowId> shown;
    for (const InventoryWindow& window : inventory)
        if (std::ranges::find(visible, window.space) != visible.end())
            shown.push_back(window.id);
    services_.previews.refresh(shown);
}

} // namespace quillmere
