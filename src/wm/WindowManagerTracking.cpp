#include "wm/Mouse.h"
#include "wm/WindowManager.h"

#include <algorithm>
#include <array>

namespace quillmere {

namespace {

constexpr std::array applicationNotifications{
    AXNotification::windowCreated, AXNotification::focusedWindowChanged, AXNotification::mainWindowChanged};
constexpr std::array windowNotifications{
    AXNotification::uiElementDestroyed, AXNotification::windowMiniaturized,
    AXNotification::windowDeminiaturized, AXNotification::moved, AXNotification::resized};

} // namespace

void WindowManager::observe(std::int32_t pid, bool applyingRules) {
    if (pid == services_.ownPid)
        return;
    if (!tracking_.observers.contains(pid)) {
        auto made =
            ax_.observer(pid, lifetime_.guarded([this, pid](AXElement element, AXNotification notification) {
                const SpacesToLayOut::Gathering gathering(layoutsOfTheTurn_);
                handle(notification, element, pid);
            }));
        if (!made)
            return;
        std::unique_ptr<AXObserver> observer = std::move(made).value();
        const AXElement application = ax_.applicationElement(pid);
        // An application that does not answer now would never tell of the windows it opens later, so it is
        // not taken as observed: it is looked at again until it answers.
        for (const AXNotification notification : applicationNotifications)
            if (observer->add(application, notification) == AXError::cannotComplete) {
                lookAgainWhenItAnswers(pid);
                return;
            }
        tracking_.observers.emplace(pid, std::move(observer));
    }
    for (const AXWindow& window : AXUIElementRef::windows(ax_, pid)) {
        if (isLeftOut(window))
            returned(window);
        else
            track(window, applyingRules);
    }
}

void WindowManager::track(const AXWindow& window, bool applyingRules) {
    const auto facts = ax_.windowFacts(window.element);
    if (inFullScreen(window, facts)) {
        tracking_.fullScreenPIDs.insert(window.pid);
        return;
    }
    if (registerWindow(window, facts))
        layoutIfTileable(window, facts, applyingRules);
}

bool WindowManager::inFullScreen(const AXWindow& window, const AXResult<WindowFacts>& facts) {
    if (facts && facts->fullScreen)
        return true;
    const auto space = spaces_.space(window.id);
    return space && spaces_.desktops().isFullScreen(*space);
}

bool WindowManager::registerWindow(const AXWindow& window, const AXResult<WindowFacts>& facts) {
    if (tracked_.contains(window.id))
        return false;
    if (!facts || facts->role != WindowRole::standard)
        return false;
    const auto observer = tracking_.observers.find(window.pid);
    if (observer == tracking_.observers.end())
        return false;
    tracked_.track(window);
    // A window that cannot be watched is still tiled; the next full look catches up with its changes.
    for (const AXNotification notification : windowNotifications)
        (void)observer->second->add(window.element, notification);
    return true;
}

void WindowManager::untrack(WindowId id) {
    tracked_.forget(id);
    removeFromLayouts(id);
}

void WindowManager::removeFromLayouts(WindowId id) {
    if (const auto space = layoutSpace(id)) {
        layouts_.takeOut(id, *space);
        layOut(*space);
    }
}

void WindowManager::handle(AXNotification notification, AXElement element, std::int32_t pid) {
    const auto numbered = [&]() -> std::optional<AXWindow> {
        const auto number = ax_.windowNumber(element);
        if (!number || *number == 0)
            return std::nullopt;
        return AXWindow{*number, pid, element};
    };

    if (notification == AXNotification::windowCreated) {
        if (const auto window = numbered())
            track(*window, true);
    } else if (notification == AXNotification::focusedWindowChanged ||
               notification == AXNotification::mainWindowChanged) {
        if (const auto window = numbered())
            later(tabCheckDelay, [this, window = *window] { followTabs(window); });
        focusChanged();
    } else if (const auto window = tracked_.window(element)) {
        if (notification == AXNotification::uiElementDestroyed)
            untrack(window->id);
        else if (notification == AXNotification::windowMiniaturized)
            miniaturized(*window);
        else if (notification == AXNotification::windowDeminiaturized)
            returned(*window);
        else if (notification == AXNotification::moved || notification == AXNotification::resized) {
            if (notification == AXNotification::resized)
                limitsMayHaveChanged(*window);
            if (!mouse_ || !mouse_->drawnLate(*window))
                outsideMoves_.moved(*window);
        }
    }
}

void WindowManager::miniaturized(const AXWindow& window) {
    if (const auto space = layoutSpace(window.id))
        if (const auto slot = layouts_.storedLayout(*space)->slot(window.id))
            tracked_.rememberSlot(window.id, SavedSlot{window.pid, *space, *slot});
    removeFromLayouts(window.id);
}

// A window that comes back while a layout still holds it would be admitted a second time, perhaps on
// another Space, so only windows that are in no layout are admitted. One that went full screen while it was
// away is let go, as if it had gone full screen from its tile, so that it is admitted afresh on leaving.
void WindowManager::returned(const AXWindow& window) {
    if (layoutSpace(window.id))
        return;
    const auto facts = ax_.windowFacts(window.element);
    if (inFullScreen(window, facts)) {
        tracking_.fullScreenPIDs.insert(window.pid);
        untrack(window.id);
        return;
    }
    layoutIfTileable(window, facts, false);
}

void WindowManager::launched(const RunningApplication& app) {
    if (app.activationPolicy != ActivationPolicy::regular)
        return;
    const std::int32_t pid = app.processIdentifier;
    observe(pid, true);
    for (Duration delay : {firstRelaunchLook, secondRelaunchLook})
        later(delay, [this, pid] { observe(pid, true); });
}

void WindowManager::terminated(std::int32_t pid) {
    tracking_.observers.erase(pid);
    tracked_.forgetApplication(pid);
    for (const AXWindow& window : tracked_.windowsOf(pid))
        untrack(window.id);
}

void WindowManager::hidden(std::int32_t pid) {
    tracked_.hide(pid);
    for (const AXWindow& window : tracked_.windowsOf(pid))
        removeFromLayouts(window.id);
}

void WindowManager::unhidden(std::int32_t pid) {
    tracked_.show(pid);
    for (const AXWindow& window : tracked_.windowsOf(pid))
        returned(window);
}

void WindowManager::focusChanged() {
    emptyDisplay_.reset();
    const std::optional<AXWindow> window = focusedWindow();
    if (window)
        answered(window->pid);
    highlight_.follow(window);
    markPreselection(spaces_.desktops());
    if (!window) {
        refreshStatus();
        return;
    }
    if (const auto space = spaceOf(*window)) {
        const SpaceLayout* layout = layouts_.storedLayout(*space);
        if (layout && layout->tree.contains(window->id)) {
            layouts_.noteFocusedTile(*space, window->id);
            layouts_.edit(*space, [&](SpaceLayout& focused) { focused.focus(window->id); });
            if (layout->mode == LayoutMode::stack && layout->stacking == StackAlgorithm::accordion)
                layOut(*space);
        }
    }
    refreshStatus();
}

// Asked only when the application needs it, since observing walks all its windows.
void WindowManager::answered(std::int32_t pid) {
    const auto app = services_.desktop.applications.application(pid);
    if (tracking_.followingAnswer || !app || app->activationPolicy != ActivationPolicy::regular)
        return;
    const std::vector<AXWindow> windows = tracked_.windowsOf(pid);
    if (tracking_.observers.contains(pid) &&
        std::ranges::none_of(windows, [this](const AXWindow& window) { return isLeftOut(window); }))
        return;
    tracking_.followingAnswer = true;
    observe(pid, false);
    tracking_.followingAnswer = false;
}

// A window on no Space is a tab in the background, and a hidden application's windows wait for it to show.
bool WindowManager::isLeftOut(const AXWindow& window) {
    return tracked_.contains(window.id) && !tracked_.isHidden(window.pid) &&
           !layoutSpace(window.id) && spaces_.space(window.id);
}

void WindowManager::followTabs(const AXWindow& window) {
    // A selected tab stands on a Space; when even its Space cannot be read (a window server gone, say), no
    // window can be told to be a hidden tab, and none may be dropped for one.
    if (!spaces_.space(window.id))
        return;
    bool replacedOne = false;
    std::vector<SpaceId> spaces;
    for (const auto& [space, layout] : layouts_.bySpace())
        spaces.push_back(space);

    for (SpaceId space : spaces) {
        std::vector<WindowId> stale;
        for (WindowId candidate : Layouts::windowsIn(*layouts_.storedLayout(space))) {
            const AXWindow* tracked = tracked_.find(candidate);
            if (candidate != window.id && tracked && tracked->pid == window.pid && !spaces_.space(candidate))
                stale.push_back(candidate);
        }
        if (stale.empty())
            continue;
        if (!tracked_.contains(window.id) && !registerWindow(window, ax_.windowFacts(window.element)))
            continue;

        for (WindowId old : stale) {
            if (!replacedOne) {
                replacedOne = true;
                if (const auto other = layoutSpace(window.id); other && *other != space) {
                    layouts_.remove(window.id, *other);
                    layOut(*other);
                }
                log(LogLevel::default_, "window %u is the selected tab now, in %u's place", window.id, old);
                layouts_.replace(space, old, window.id);
            } else {
                layouts_.remove(old, space);
            }
            layouts_.forgetFocus(space, old);
        }
        layOut(space);
    }
}

void WindowManager::displaysChanged(std::string_view reason) {
    log(LogLevel::default_, "%{public}s; laying out again once displays settle", reason);
    gates_.displaysUnsettled = true;
    displaySettle_.schedule(displaySettleDelay, [this] { displaysSettled(); });
}

} // namespace quillmere
