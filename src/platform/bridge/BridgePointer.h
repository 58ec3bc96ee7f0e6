#pragma once

#include "platform/EventMonitors.h"
#include "platform/EventTaps.h"
#include "platform/Events.h"
#include "platform/MouseButtons.h"
#include "platform/UserInputTimes.h"
#include "platform/bridge/Bridge.h"

#include <map>

namespace quillmere {

// The pointer of a bridged session as its bridge tells it. A bridge sees the pointer's position and the
// user's own moves and resizes of windows, not the buttons themselves: a drag is told as the left button
// going down where it starts, the pointer dragged, and the button coming up where it ends, each naming the
// window dragged as the window under the pointer, to the global monitors, and the left button counts as
// held meanwhile. Local monitors see nothing, taps are refused (the modifier-drag gestures need one), and
// the pointer is moved only where the bridge can move it.
//
// The user's last input is what the compositor tells of it: the drags' presses, the presses of the
// bridge's shortcuts, how long the user had given no input where the bridge tells that with a desktop
// switch, and what the desktop hears of the user's keys elsewhere (inputCame).
class BridgePointer final : public Events, public MouseButtons, public EventMonitors, public EventTaps {
  public:
    explicit BridgePointer(Bridge& bridge);
    ~BridgePointer() override;
    BridgePointer(const BridgePointer&) = delete;
    BridgePointer& operator=(const BridgePointer&) = delete;

    std::optional<Event> create() override;
    std::optional<Event> createKeyboardEvent(std::uint16_t, bool) override { return std::nullopt; }
    std::optional<Event> createMouseEvent(EventType, Point) override { return std::nullopt; }
    std::optional<std::vector<std::uint8_t>> createData(const Event&) override { return std::nullopt; }
    std::optional<Event> createFromData(std::span<const std::uint8_t>) override { return std::nullopt; }
    void post(EventTapLocation tap, const Event& event) override;
    std::uint64_t absoluteTime() override;
    double secondsSinceLastEventType(EventSourceStateID, EventType type) override;
    // Input of that type came from the user's hand just now.
    void inputCame(EventType type);
    void warpMouseCursorPosition(Point point) override;

    std::uint32_t pressedMouseButtons() override;

    EventMonitorToken addGlobalMonitor(EventMask mask, std::function<void(const Event&)> handler) override;
    EventMonitorToken addLocalMonitor(EventMask mask, std::function<Event(const Event&)> handler) override;
    void removeMonitor(EventMonitorToken token) override;

    // The compositor shows no program another's input: there are no taps.
    bool offersTaps() const override { return false; }
    std::unique_ptr<EventTap> createTap(EventTapLocation, EventTapPlacement, EventTapOptions, EventMask,
                                        EventTapCallback) override {
        return nullptr;
    }

  private:
    struct Monitor {
        EventMask mask = 0;
        std::function<void(const Event&)> handler;
    };

    void heard(const MirrorChange& change);
    void drag(const MirrorChange& change);
    void tellOnce(bool& told, const char* what);

    Bridge& bridge_;
    Bridge::ListenerId listener_;
    std::map<EventMonitorToken, Monitor> monitors_;
    EventMonitorToken nextToken_ = 1;
    UserInputTimes input_;
    bool toldPosts_ = false;
    bool toldWarps_ = false;
};

} // namespace quillmere
