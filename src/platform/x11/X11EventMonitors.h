#pragma once

#include "platform/EventMonitors.h"
#include "platform/x11/RawPointerEvents.h"

#include <map>

namespace quillmere {

// Monitors of the pointer. X tells nothing cheap about which client a raw event goes to, so a global monitor
// sees the pointer's events everywhere, over this application's windows too (whose own events reach them
// through Qt); local monitors are kept but see none.
class X11EventMonitors final : public EventMonitors {
  public:
    explicit X11EventMonitors(RawPointerEvents& pointer) : pointer_(pointer) {}
    ~X11EventMonitors() override;
    X11EventMonitors(const X11EventMonitors&) = delete;
    X11EventMonitors& operator=(const X11EventMonitors&) = delete;

    EventMonitorToken addGlobalMonitor(EventMask mask, std::function<void(const Event&)> handler) override;
    EventMonitorToken addLocalMonitor(EventMask mask, std::function<Event(const Event&)> handler) override;
    void removeMonitor(EventMonitorToken token) override;

  private:
    RawPointerEvents& pointer_;
    // The raw-event watch of each global monitor; local monitors have none.
    std::map<EventMonitorToken, std::optional<RawPointerEvents::WatchId>> monitors_;
    EventMonitorToken nextToken_ = 1;
};

} // namespace quillmere
