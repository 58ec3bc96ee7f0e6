#pragma once

#include "platform/EventMonitors.h"
#include "platform/EventTaps.h"
#include "platform/ImageSource.h"

namespace quillmere {

// What the X11 desktop does not offer yet: event taps and monitors, and image decoding. Each
// answers with its interface's own failure, which the system already meets on a Mac that refuses it, so
// nothing pretends to work; the first refusal of each kind is logged.
class X11Unavailable final : public EventTaps,
                             public EventMonitors,
                             public ImageSource {
  public:
    // Refused, as the Mac refuses an application it does not trust.
    std::unique_ptr<EventTap> createTap(EventTapLocation location, EventTapPlacement placement,
                                        EventTapOptions options, EventMask mask,
                                        EventTapCallback callback) override;
    // Monitors are kept but see no events.
    EventMonitorToken addGlobalMonitor(EventMask mask, std::function<void(const Event&)> handler) override;
    EventMonitorToken addLocalMonitor(EventMask mask, std::function<Event(const Event&)> handler) override;
    void removeMonitor(EventMonitorToken) override {}

    std::optional<Image> thumbnail(const std::string& url, std::size_t index,
                                   const ThumbnailOptions& options) override;

  private:
    void refuseOnce(bool& told, const char* what);

    EventMonitorToken nextMonitor_ = 1;
    bool toldTaps_ = false;
    bool toldImages_ = false;
};

} // namespace quillmere
