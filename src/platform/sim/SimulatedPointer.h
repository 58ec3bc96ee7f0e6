#pragma once

#include "platform/EventMonitors.h"
#include "platform/EventTaps.h"
#include "platform/Events.h"
#include "platform/LifetimeGuard.h"
#include "platform/MainQueue.h"
#include "platform/MouseButtons.h"
#include "platform/sim/SimulatedWorld.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace quillmere {

class SimulatedDesktop;

// The simulated desktop's pointer, buttons and events: the events applications make, read back and post,
// the taps that see button events before applications do and the monitors that see the pointer move.
// A swipe that ends moves the display under the pointer one Space in its direction, as the scroll-direction
// preference reads it; the window server takes an event for a swipe only with its gesture fields (event
// type, HID type and both phases, agreeing with the record that follows the event). A key press of the
// shortcut for one Space left or right, posted at the hardware's tap, steps the display under the pointer.
class SimulatedPointer final : public Events, public MouseButtons, public EventTaps, public EventMonitors {
  public:
    SimulatedPointer(SimulatedDesktop& desktop, sim::World& world, MainQueue& queue)
        : desktop_(desktop), world_(world), queue_(queue) {}
    SimulatedPointer(const SimulatedPointer&) = delete;
    SimulatedPointer& operator=(const SimulatedPointer&) = delete;

    std::optional<Event> create() override;
    std::optional<Event> createKeyboardEvent(std::uint16_t keyCode, bool keyDown) override;
    std::optional<Event> createMouseEvent(EventType type, Point at) override;
    std::optional<std::vector<std::uint8_t>> createData(const Event& event) override;
    std::optional<Event> createFromData(std::span<const std::uint8_t> data) override;
    void post(EventTapLocation tap, const Event& event) override;
    // Nanoseconds of the main queue's clock.
    std::uint64_t absoluteTime() override;
    // Counts only what the script makes the user do; without such input, the time since the desktop began.
    double secondsSinceLastEventType(EventSourceStateID state, EventType type) override;
    // Like every move of the pointer, it stays on the displays: a point on none lands on the nearest point of
    // the nearest display.
    void warpMouseCursorPosition(Point point) override;

    std::uint32_t pressedMouseButtons() override { return world_.pressedButtons; }

    // Taps see the button events of the pointer script.
    std::unique_ptr<EventTap> createTap(EventTapLocation location, EventTapPlacement placement,
                                        EventTapOptions options, EventMask mask,
                                        EventTapCallback callback) override;

    // The mouse-moved monitors see the pointer that the user moves.
    EventMonitorToken addGlobalMonitor(EventMask mask, std::function<void(const Event&)> handler) override;
    EventMonitorToken addLocalMonitor(EventMask mask, std::function<Event(const Event&)> handler) override;
    void removeMonitor(EventMonitorToken token) override;

    // Whether a tap swallows the event.
    bool throughTaps(const Event& event);
    // Tells the mouse-moved monitors where the pointer is now.
    void pointerMoved();

  private:
    class SimTap;

    SimulatedDesktop& desktop_;
    sim::World& world_;
    MainQueue& queue_;
    // Lets taps find out that the pointer is gone.
    LifetimeGuard lifetime_;
};

} // namespace quillmere
