#include "wm/WindowManager.h"

namespace quillmere {

std::string WindowManager::localizedName(std::int32_t pid) {
    return localizedNameOf(services_.desktop.applications, pid);
}

std::string WindowManager::title(const AXWindow& window) {
    const auto facts = window.facts(ax_);
    return facts ? facts->title : "";
}

// The window server's Space of the window, else (a window on every Space, say) the one shown on the display
// that holds the window's centre, else the active display's current one. None without an active display:
// there is no Space to lay the window out in.
std::optional<SpaceId> WindowManager::spaceOf(const AXWindow& window) {
    if (const auto space = spaces_.space(window.id))
        return space;
    const Desktops desktops = spaces_.desktops();
    if (const auto bounds = spaces_.windowBounds(window.id))
        if (const DisplaySpaces* holder = desktops.display(bounds->center()))
            return holder->current;
    return desktops.activeSpace();
}

void WindowManager::layoutIfTileable(const AXWindow& window, const AXResult<WindowFacts>& facts,
                                     bool applyingRules) {
    if (!tileable(window, facts))
        return;
    std::optional<SpaceId> found = spaceOf(window);
    if (!found)
        return;
    SpaceId space = *found;
    const Desktops desktops = spaces_.desktops();
    if (desktops.isFullScreen(space))
        return;

    bool routedByRule = false;
    if (applyingRules && !gates_.pausedByHand)
        if (const auto placed = placement(window); placed && placed->space != space) {
            routedByRule = placed->byRule;
            space = placed->space;
            spaces_.move(window.id, space);
        }

    const std::string app = localizedName(window.pid);
    const auto laidOut = geometry(space, desktops);
    const Rect area = laidOut ? laidOut->area : Rect();
    const SizeLimits limits = laidOut ? facts->limits : SizeLimits{};
    // Known before the window is placed, so that no split squeezes it.
    if (limits.minimum)
        raiseMinimumSize(window.id, *limits.minimum);
    // Tiled, a window that no tile can hold would cover its neighbours or squeeze them.
    const auto untileable = laidOut ? limits.untileable(area.size) : std::nullopt;
    if (untileable)
        log(LogLevel::warning, "window %u of %{public}s floats: %{public}s", window.id, app, *untileable);
    const bool floats = untileable || config_.floatRules.floats(app, facts->title);
    const Spacing spacing = laidOut ? laidOut->spacing : config_.spacingSettings.spacingForDisplayWidth(0);
    SpaceLayout layout = this->layout(space);

    const auto saved = tracked_.takeSlot(window.id);
    if (saved && saved->space == space && layout.reinsert(window.id, saved->slot)) {
        log(LogLevel::default_, "window %u back in its old place", window.id);
    } else {
        layout.add(window.id, window.bundleID(services_.desktop.applications),
                   layouts_.lastFocusedTile(space), area, spacing.gap, floats, spacing.ratio,
                   tracked_.tileMinimumSizes());
    }
    layouts_.storeLayout(space, std::move(layout));
    log(LogLevel::default_, "tracked %u %{public}s on space %ld floating=%{bool}d", window.id, app,
        desktops.number(space).value_or(0), floats);
    layOut(space);

    if (routedByRule && config_.followsRouting)
        services_.switcher.switchTo(space, focusOnArrival(window.id));
    if (applyingRules && !gates_.pausedByHand && config_.fullScreenApps.contains(app)) {
        log(LogLevel::default_, "rule: %{public}s opens full screen", app);
        later(fullScreenRuleDelay, [this, window] { fullScreen_.set(window, true); });
    }
    focusChanged();
}

std::optional<WindowManager::Placement> WindowManager::placement(const AXWindow& window) {
    const std::string key = window.bundleID(services_.desktop.applications);
    if (const auto owed = profiles_.takeOwedSpace(key)) {
        log(LogLevel::default_, "profile owes %{public}s desktop %ld: routing window %u", key,
            spaces_.desktops().number(*owed).value_or(0), window.id);
        return Placement{*owed, false};
    }

    const auto rule = config_.spaceRules.apps.find(localizedName(window.pid));
    if (rule == config_.spaceRules.apps.end())
        return std::nullopt;
    const Desktops desktops = spaces_.desktops();
    const DisplaySpaces* active = desktops.active();
    if (!active || rule->second < 1 || rule->second > static_cast<std::int64_t>(active->spaces.size()))
        return std::nullopt;
    const auto space = Desktops::spaceNumbered(static_cast<int>(rule->second), *active);
    return space ? std::optional(Placement{*space, true}) : std::nullopt;
}

// A window of an application that does not answer cannot be told tileable; nothing tells when the
// application answers again, so it is looked at again until then.
bool WindowManager::tileable(const AXWindow& window, const AXResult<WindowFacts>& facts) {
    if (facts)
        return AXWindow::isTileable(*facts);
    if (facts.error() == AXError::cannotComplete)
        lookAgainWhenItAnswers(window.pid);
    return false;
}

void WindowManager::lookAgainWhenItAnswers(std::int32_t pid) {
    if (!tracking_.unanswered.insert(pid).second)
        return;
    later(unansweredLookAgain, [this, pid] {
        tracking_.unanswered.erase(pid);
        if (!services_.desktop.applications.application(pid))
            return;
        const auto role = ax_.attribute(ax_.applicationElement(pid), AXAttribute::role);
        if (!role && role.error() == AXError::cannotComplete)
            lookAgainWhenItAnswers(pid);
        else
            observe(pid, false);
    });
}

void WindowManager::limitsMayHaveChanged(const AXWindow& window) {
    const auto facts = window.facts(ax_);
    const auto hinted = facts ? facts->limits.minimum : std::nullopt;
    if (!hinted || !raiseMinimumSize(window.id, *hinted))
        return;
    if (const auto space = layoutSpace(window.id))
        layOut(*space);
}

// Raised only: what refused writes taught may be more than the hints say.
bool WindowManager::raiseMinimumSize(WindowId window, Size hinted) {
    const auto learned = tracked_.learnedMinimumSize(window).value_or(Size());
    const Size raised{std::max(learned.width, hinted.width), std::max(learned.height, hinted.height)};
    if (raised == learned)
        return false;
    tracked_.rememberMinimumSize(window, raised);
    return true;
}

} // namespace quillmere
