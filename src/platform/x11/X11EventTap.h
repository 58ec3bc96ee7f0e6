#pragma once

#include "platform/EventTaps.h"
#include "platform/x11/ButtonGrab.h"
#include "platform/x11/RawPointerEvents.h"
#include "platform/x11/X11Connection.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quillmere {

// One tap of X11EventTaps, which says what it does.
class X11EventTap final : public EventTap {
  public:
    X11EventTap(X11Connection& connection, RawPointerEvents& pointer, EventMask mask, EventTapCallback callback,
                bool swallows);
    ~X11EventTap() override;
    X11EventTap(const X11EventTap&) = delete;
    X11EventTap& operator=(const X11EventTap&) = delete;

    void enable(bool enabled) override;
    void invalidate() override;

  private:
    void grab(bool grabbing);
    void raw(const Event& event, xcb_timestamp_t time);
    // A press the server held for the tap's grab, or the pointer's events while a swallowed one lasts.
    void grabbed(const xcb_generic_event_t& event);
    void pressed(const xcb_button_press_event_t& press);
    // Whether the core event of the same press is on its way to the grab.
    bool grabbedLater(xcb_timestamp_t time);
    bool deliver(const Event& event);

    X11Connection& connection_;
    RawPointerEvents& pointer_;
    EventMask mask_;
    EventTapCallback callback_;
    std::vector<std::uint8_t> buttons_;
    bool swallows_;
    bool enabled_ = true;
    bool invalidated_ = false;
    std::optional<RawPointerEvents::WatchId> watch_;
    std::optional<X11Connection::ListenerId> listener_;
    std::optional<ButtonGrab> grab_;
    // From a swallowed press until its buttons are up, the pointer's events come through the grab.
    bool swallowing_ = false;
};

} // namespace quillmere
