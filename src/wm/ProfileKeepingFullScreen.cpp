/*
 * Puts a profile's full-screen Spaces back one after another. restoreFullScreen takes the first
 * snapshot, switches to its first window's Space, brings that window forward, waits for it to
 * settle, fills or tiles the screen, then waits again before recursing on the rest; then runs once
 * none remain. Every delayed step passes through the lifetime guard, so destroying the object
 * stops the chain. A snapshot whose first window is not open or is already full screen is skipped
 * at once.
 */
#include "platform/Log.h"
#include "wm/ProfileKeeping.h"

namespace quillmere {

// One Space at a time: each needs the display to itself while it switches there and the application fills
// or tiles the screen.
void ProfileKeeping::restoreFullScreen(std::vector<FullScreenSnapshot> snapshots, const std::string& profile,
                                       std::map<WindowRef, WindowId> live, std::function<void()> then) {
    // The empty list ends the chain, so then runs exactly once, after the last Space.
    if (snapshots.empty()) {
        then();
        return;
    }
    const FullScreenSnapshot snapshot = snapshots.front();
    snapshots.erase(snapshots.begin());

    std::vector<WindowId> ids;
    for (const WindowRef& ref : snapshot.windows)
        if (const auto found = live.find(ref); found != live.end())
            ids.push_back(found->second);
    const std::optional<AXWindow> first = ids.empty() ? std::nullopt : tracked_.window(ids.front());
    const auto facts = first ? first->facts(services_.accessibility) : std::nullopt;
    // A window whose facts can't be read still counts as ready; only one known to be full screen
    // is skipped.
    const bool ready = first && !(facts && facts->fullScreen);
    const auto space = ready ? services_.spaces.space(first->id) : std::nullopt;
    if (!space) {
        log(LogLevel::default_,
            "profile %{public}s: %{public}s full screen skipped, already full screen or not open", profile,
            snapshot.windows.empty() ? std::string("?") : snapshot.windows.front().app);
        restoreFullScreen(std::move(snapshots), profile, std::move(live), std::move(then));
        return;
    }

    const WindowId firstWindow = first->id;
    const std::optional<AXWindow> partner = ids.size() > 1 ? tracked_.window(ids[1]) : std::nullopt;
    const std::optional<WindowId> second = partner ? std::optional(partner->id) : std::nullopt;
    log(LogLevel::default_, "profile %{public}s: %{public}s full screen%{public}s", profile,
        localizedName(first->pid), partner ? " beside " + localizedName(partner->pid) : std::string());
    // The partner is moved onto the first window's Space before switching there, so both are on it
    // when the pair is tiled.
    if (second)
        target_.sendTo(*second, *space);

    // A pair waits 5 seconds, for the user to choose the right-hand window; a single window waits
    // 1.5 seconds.
    const Duration pause = second ? pairRestoreDelay : singleRestoreDelay;
    // The remaining snapshots, the live map and then move into the continuation, so each step owns
    // what is still left.
    auto next = [this, snapshots = std::move(snapshots), profile, live = std::move(live),
                 then = std::move(then)]() mutable {
        restoreFullScreen(std::move(snapshots), profile, std::move(live), std::move(then));
    };
    services_.switcher.switchTo(*space, lifetime_.guarded([this, firstWindow, second, target = *space, pause,
                                                           next = std::move(next)]() mutable {
        if (const auto window = tracked_.window(firstWindow))
            target_.bringForward(*window);
        later(fullScreenSettleDelay,
              [this, firstWindow, second, target, pause, next = std::move(next)]() mutable {
                  fillScreen(firstWindow, second, target);
                  later(pause, std::move(next));
              });
    }));
}

// A pair is made by the system's own tiling: the first window takes the left half and the second is chosen
// for the right one.
void ProfileKeeping::fillScreen(WindowId first, std::optional<WindowId> second, SpaceId space) {
    const auto window = tracked_.window(first);
    if (!window)
        return;
    const auto partner = second ? tracked_.window(*second) : std::nullopt;
    // The pair needs both windows still tracked, the tile request to succeed and the Space's
    // display to be known; without all three the first window is made full screen alone.
    if (partner && services_.fullScreen.tile(window->pid, true)) {
        const Desktops desktops = services_.spaces.desktops();
        if (const DisplaySpaces* display = desktops.display(space)) {
            outsideMoves_.finishPair(*partner, display->frame, true);
            return;
        }
    }
    services_.fullScreen.set(*window, true);
}

} // namespace quillmere
