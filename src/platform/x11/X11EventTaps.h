#pragma once

#include "platform/EventTaps.h"
#include "platform/x11/RawPointerEvents.h"
#include "platform/x11/X11Connection.h"

namespace quillmere {

// Event taps on the pointer's buttons. A tap sees the raw events of its mask (RawPointerEvents), which it
// cannot stop. A tap that may swallow also grabs the presses of its buttons made with the gesture modifier
// (alone or with Shift, ButtonGrab): such a press, and the pointer's events until its button is up, come to
// the tap alone; a press it does not swallow is replayed to the window below, and the events after it are
// watched as any others. So only the gesture's own clicks ever wait for this application. A tap grabs while
// it is enabled and lets go when disabled, invalidated or destroyed.
//
// None is made when the server cannot show the pointer's raw events, as the Mac refuses a tap.
class X11EventTaps final : public EventTaps {
  public:
    X11EventTaps(X11Connection& connection, RawPointerEvents& pointer)
        : connection_(connection), pointer_(pointer) {}

    std::unique_ptr<EventTap> createTap(EventTapLocation location, EventTapPlacement placement,
                                        EventTapOptions options, EventMask mask,
                                        EventTapCallback callback) override;

  private:
    X11Connection& connection_;
    RawPointerEvents& pointer_;
};

} // namespace quillmere
