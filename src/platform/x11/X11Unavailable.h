#pragma once

#include "platform/EventMonitors.h"
#include "platform/EventTaps.h"

namespace quillmere {

// What the X11 desktop does not offer yet: event taps and monitors. They answer with their interfaces' own
// failures, which the system already meets on a Mac that refuses them, so nothing pretends to work; the
// first refused tap is logged.
class X11Unavailable final : public EventTaps, public EventMonitors {
  public:
    // Refused, as the Mac refuses an application it does not trust.
    std::unique_ptr<EventTap> createTap(EventTapLocation location, EventTapPlacement placement,
                                        EventTapOptions options, EventMask mask,
                                        EventTapCallback callback) override;
    // Monitors are kept but see no events.
    EventMonitorToken addGlobalMonitor(EventMask mask, std::function<void(const Event&)> handler) override;
    EventMonitorToken addLocalMonitor(EventMask mask, std::function<Event(const Event&)> handler) override;
    void removeMonitor(EventMonitorToken) override {}

  private:
    void refuseOnce(bool& told, const char* what);

    EventMonitorToken nextMonitor_ = 1;
    bool toldTaps_ = false;
};

} // namespace quillmere
