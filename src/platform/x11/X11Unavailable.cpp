/*
 * Refuses every event tap with a null tap and logs that once per object, while monitors get a
 * token but their handlers are dropped and never called.
 */
#include "platform/x11/X11Unavailable.h"

#include "platform/Log.h"

namespace quillmere {

// The caller's own flag is passed in, so each kind of refusal is logged at most once.
void X11Unavailable::refuseOnce(bool& told, const char* what) {
    if (told)
        return;
    told = true;
    log(LogLevel::default_, "%{public}s: not available on the X11 desktop yet", what);
}

std::unique_ptr<EventTap> X11Unavailable::createTap(EventTapLocation, EventTapPlacement, EventTapOptions,
                                                    EventMask, EventTapCallback) {
    refuseOnce(toldTaps_, "event taps");
    return nullptr;
}

EventMonitorToken X11Unavailable::addGlobalMonitor(EventMask, std::function<void(const Event&)>) {
    // Tokens count up from 1 and are shared by global and local monitors, so no two are alike.
    return nextMonitor_++;
}

EventMonitorToken X11Unavailable::addLocalMonitor(EventMask, std::function<Event(const Event&)>) {
    return nextMonitor_++;
}

} // namespace quillmere
