/*
 * Keeps each monitor under a token counted up from 1: a global one as a raw pointer watch that
 * passes on only events whose type is in its mask, a local one as an entry without a watch, whose
 * handler is dropped.
 */
#include "platform/x11/X11EventMonitors.h"

namespace quillmere {

X11EventMonitors::~X11EventMonitors() {
    for (const auto& [token, watch] : monitors_)
        if (watch)
            pointer_.unwatch(*watch);
}

EventMonitorToken X11EventMonitors::addGlobalMonitor(EventMask mask, std::function<void(const Event&)> handler) {
    const EventMonitorToken token = nextToken_++;
    monitors_.emplace(token, pointer_.watch([mask, handler = std::move(handler)](const Event& event, xcb_timestamp_t) {
        if (mask & eventMaskBit(event.type))
            handler(event);
    }));
    return token;
}

EventMonitorToken X11EventMonitors::addLocalMonitor(EventMask, std::function<Event(const Event&)>) {
    const EventMonitorToken token = nextToken_++;
    monitors_.emplace(token, std::nullopt);
    return token;
}

void X11EventMonitors::removeMonitor(EventMonitorToken token) {
    // An unknown or already removed token is ignored.
    const auto found = monitors_.find(token);
    if (found == monitors_.end())
        return;
    if (found->second)
        pointer_.unwatch(*found->second);
    monitors_.erase(found);
}

} // namespace quillmere
