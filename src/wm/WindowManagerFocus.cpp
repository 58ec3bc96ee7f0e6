#include "wm/WindowManager.h"

#include <string>

namespace quillmere {

void WindowManager::focus(WindowId window) {
    const AXWindow* tracked = tracked_.find(window);
    if (!tracked)
        return;
    const AXWindow target = *tracked;
    bringForward(target);
    if (!config_.mouseFollowsFocus)
        return;
    const auto frame = target.frame(ax_);
    const auto event = services_.desktop.events.create();
    if (frame && event && !frame->contains(event->location))
        services_.desktop.events.warpMouseCursorPosition(frame->center());
}

// The private front-process call makes the window itself key; when it is refused, plain activation still
// brings the application forward with whatever window it picks, and the raise then corrects that.
void WindowManager::bringForward(const AXWindow& window) {
    WindowServer& server = services_.desktop.windowServer;
    const bool fronted =
        server.setFrontProcess(window.pid, window.id, FrontProcessOptions::bringForward) == StatusCode::noError;
    if (fronted)
        services_.focus.makeKey(window.id, window.pid);
    else
        services_.desktop.applications.activate(window.pid);
    // The window has focus already; refused, it only stays where it is in the stack.
    (void)ax_.perform(window.element, AXAction::raise);
}

std::function<void()> WindowManager::focusOnArrival(WindowId window) {
    return lifetime_.guarded([this, window] { focus(window); });
}

void WindowManager::show(WindowId window) {
    const auto space = spaces_.space(window);
    if (!space)
        return;
    services_.switcher.switchTo(*space, lifetime_.guarded([this, window] {
        if (const AXWindow* tracked = tracked_.find(window))
            bringForward(*tracked);
    }));
}

CommandOutcome WindowManager::focusDisplay(bool forward) {
    const Desktops desktops = spaces_.desktops();
    const DisplaySpaces* origin = nullptr;
    if (emptyDisplay_)
        for (const DisplaySpaces& display : desktops.displays())
            if (display.id == *emptyDisplay_)
                origin = &display;
    if (!origin)
        if (const auto focused = focusedWindow())
            if (const auto space = spaces_.space(focused->id))
                origin = desktops.display(*space);
    if (!origin)
        origin = desktops.active();
    if (!origin)
        return Refusal::NoActiveDisplay{};
    const DisplaySpaces* target = desktops.neighbor(*origin, forward);
    if (!target)
        return Refusal::NoOtherDisplay{desktops.displays().size()};

    // The window last focused there, else its first tiled window, else its first floating one. Tried in
    // place rather than gathered into one list first: g++ 14 takes the copy into that list for one out of
    // bounds, wrongly, and -Werror stops the build.
    const auto focusOn = [&](WindowId candidate) {
        const AXWindow* tracked = tracked_.find(candidate);
        if (!tracked)
            return false;
        const AXWindow window = *tracked;
        log(LogLevel::default_, "focus display %{public}s: window %u", target->name(), window.id);
        emptyDisplay_.reset();
        bringForward(window);
        const auto frame = window.frame(ax_);
        services_.desktop.events.warpMouseCursorPosition(frame ? frame->center() : target->frame.center());
        return true;
    };
    if (const auto last = layouts_.lastFocusedTile(target->current); last && focusOn(*last))
        return {};
    if (const SpaceLayout* laidOut = layouts_.storedLayout(target->current)) {
        for (WindowId tiled : laidOut->tree.windows())
            if (focusOn(tiled))
                return {};
        for (WindowId floating : laidOut->floating)
            if (focusOn(floating))
                return {};
    }

    log(LogLevel::default_, "focus display %{public}s: empty, moving the pointer there", target->name());
    emptyDisplay_ = target->id;
    services_.desktop.events.warpMouseCursorPosition(target->frame.center());
    return {};
}

} // namespace quillmere
