/*
 * Carries out the commands that change which Space the active display shows, and those that put
 * the focused window in or out of full screen. Each command reads the Spaces once and returns a
 * Refusal when there is nothing to switch to. Otherwise it hands the target to switchForCommand,
 * which passes any pending settling callback to the switcher; that callback is later answered with
 * success or SpaceNotShown.
 */
#include "wm/WindowManager.h"

#include <algorithm>

namespace quillmere {

void WindowManager::switchForCommand(SpaceId target) {
    // Taking the callback leaves settling_ empty, so a later command does not answer it a second
    // time.
    Settled settled = std::exchange(settling_, {});
    if (!settled) {
        services_.switcher.switchTo(target);
        return;
    }
    services_.switcher.switchTo(target, lifetime_.guarded([this, target, settled = std::move(settled)] {
        if (services_.switcher.shows(target)) {
            settled({});
            return;
        }
        // When the target's position cannot be read, the refusal reports position 0.
        settled(Refusal::SpaceNotShown{spaces_.desktops().position(target).value_or(0)});
    }));
}

CommandOutcome WindowManager::focusSpace(std::int64_t position) {
    const Desktops desktops = spaces_.desktops();
    const DisplaySpaces* display = desktops.active();
    if (!display)
        return Refusal::NoActiveDisplay{};
    const auto space = Desktops::spaceAtPosition(position, *display);
    if (!space)
        return Refusal::NoSuchSpace{position, display->order.size()};
    // The Space already shown needs no switch: a swipe of no steps would still be logged and could move the
    // pointer. While a switch runs the display is about to leave it, so asking for it again must wait its turn.
    if (*space != display->current || services_.switcher.busy())
        switchForCommand(*space);
    return {};
}

CommandOutcome WindowManager::stepSpace(bool forward) {
    const Desktops desktops = spaces_.desktops();
    const DisplaySpaces* display = desktops.active();
    if (!display)
        return Refusal::NoActiveDisplay{};
    const auto next = display->desktop(display->current, forward);
    // Finding nothing, or only the Space already shown, is refused rather than switching to
    // itself.
    if (!next || *next == display->current)
        return Refusal::NoOtherSpace{};
    switchForCommand(*next);
    return {};
}

CommandOutcome WindowManager::stepFullScreen(bool forward) {
    if (!services_.desktop.fullScreenSpaces)
        return Refusal::NoFullScreenSpacesHere{};
    const Desktops desktops = spaces_.desktops();
    const DisplaySpaces* display = desktops.active();
    // Without an active display this refuses as NoFullScreenSpace, not NoActiveDisplay.
    const auto next = display ? display->fullScreenSpace(display->current, forward) : std::nullopt;
    if (!next)
        return Refusal::NoFullScreenSpace{};
    switchForCommand(*next);
    return {};
}

CommandOutcome WindowManager::lastSpace() {
    const Desktops desktops = spaces_.desktops();
    const DisplaySpaces* display = desktops.active();
    if (!display)
        return Refusal::NoActiveDisplay{};
    const auto previous = history_.previousSpace.find(display->id);
    // The earlier Space, recorded by noteShownSpaces, must still be among the display's Spaces to
    // be switched to.
    if (previous == history_.previousSpace.end() ||
        std::ranges::find(display->order, previous->second) == display->order.end())
        return Refusal::NoEarlierSpace{};
    switchForCommand(previous->second);
    return {};
}

CommandOutcome WindowManager::toggleFullScreen() {
    const auto window = focusedWindow();
    if (!window)
        return Refusal::NoFocusedWindow{};
    const auto facts = window->facts(ax_);
    // Unreadable facts count as not full screen, so the toggle then turns full screen on.
    const bool on = !(facts && facts->fullScreen);
    const std::string app = localizedName(window->pid);
    log(LogLevel::default_, "fullscreen %{public}s for %u %{public}s", on ? "on" : "off", window->id, app);
    if (!fullScreen_.set(*window, on))
        return Refusal::FullScreenRefused{app};
    return {};
}

CommandOutcome WindowManager::pairFullScreen() {
    if (!services_.desktop.fullScreenSpaces)
        return Refusal::NoFullScreenPairHere{};
    return outsideMoves_.pairFullScreen();
}

} // namespace quillmere
