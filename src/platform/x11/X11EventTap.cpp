/*
 * Passes pointer events of the tap's mask to its callback from two sources: the raw-event watch,
 * and, for a swallowing tap, the core events of its ButtonGrab. A grabbed press the callback
 * accepts is kept, and the pointer's motion and releases come through the grab until every button
 * is up; one it declines is replayed. Raw events are dropped meanwhile, and a raw press is dropped
 * when the grab reports the same press. grab() creates and drops the ButtonGrab as the tap is
 * enabled, disabled or invalidated.
 */
#include "platform/x11/X11EventTap.h"

#include "platform/x11/PointerEventTranslation.h"

#include <utility>

namespace quillmere {

X11EventTap::X11EventTap(X11Connection& connection, RawPointerEvents& pointer, EventMask mask,
                         EventTapCallback callback, bool swallows)
    : connection_(connection), pointer_(pointer), mask_(mask), callback_(std::move(callback)),
      swallows_(swallows) {
    // Only buttons 1 and 3 are grabbed, and only when the mask holds their press; a tap without
    // either never swallows, and so never grabs or listens.
    for (const std::uint8_t button : {1, 3})
        if (mask_ & eventMaskBit(buttonEventTypes(button)->down))
            buttons_.push_back(button);
    swallows_ = swallows_ && !buttons_.empty();
    watch_ = pointer_.watch([this](const Event& event, xcb_timestamp_t time) { raw(event, time); });
    if (swallows_)
        listener_ = connection_.listen([this](const xcb_generic_event_t& event) { grabbed(event); });
    grab(true);
}

X11EventTap::~X11EventTap() {
    invalidate();
}

void X11EventTap::enable(bool enabled) {
    // After invalidate nothing re-enables the tap, so the grab cannot return.
    if (invalidated_)
        return;
    enabled_ = enabled;
    grab(enabled);
}

void X11EventTap::invalidate() {
    if (invalidated_)
        return;
    invalidated_ = true;
    grab(false);
    if (watch_)
        pointer_.unwatch(*watch_);
    if (listener_)
        connection_.stopListening(*listener_);
}

void X11EventTap::grab(bool grabbing) {
    if (!grabbing) {
        grab_.reset();
        // A swallowed press holds the pointer until its buttons are up; nothing is to hold it any more.
        if (std::exchange(swallowing_, false)) {
            xcb_ungrab_pointer(connection_.raw(), XCB_CURRENT_TIME);
            connection_.flush();
        }
    } else if (swallows_ && !grab_)
        grab_.emplace(connection_, buttons_,
                      std::vector<std::uint16_t>{gestureModifier, gestureModifier | XCB_MOD_MASK_SHIFT});
}

// While the tap holds the pointer the server sends it no raw events, as it sends them to no client that
// grabs with core events.
void X11EventTap::raw(const Event& event, xcb_timestamp_t time) {
    const bool press = event.type == EventType::leftMouseDown || event.type == EventType::rightMouseDown;
    // Skipped while disabled, while a swallowed press feeds events through the grab, or when the
    // grab will also report this press, so no press is delivered twice.
    if (!enabled_ || swallowing_ || (press && grabbedLater(time)))
        return;
    deliver(event);
}

bool X11EventTap::grabbedLater(xcb_timestamp_t time) {
    if (!grab_)
        return false;
    // The raw event of a press comes before its core event, which a round trip reads in.
    connection_.sync();
    const XWindow root = connection_.root();
    return connection_.holdsEvent([&](const xcb_generic_event_t& event) {
        const auto& press = reinterpret_cast<const xcb_button_press_event_t&>(event);
        // The core press is matched to the raw one by its server timestamp on the root window.
        return event.response_type == XCB_BUTTON_PRESS && press.event == root && press.time == time;
    });
}

void X11EventTap::grabbed(const xcb_generic_event_t& event) {
    switch (event.response_type) {
    case XCB_BUTTON_PRESS: {
        const auto& press = reinterpret_cast<const xcb_button_press_event_t&>(event);
        // Only presses with the grabbed buttons and modifiers reach the callback; any other press
        // on the root is ignored.
        if (press.event == connection_.root() && grab_ && grab_->covers(press.detail, press.state))
            pressed(press);
        return;
    }
    case XCB_MOTION_NOTIFY: {
        const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
        if (swallowing_)
            deliver({.type = motionType(motion.state),
                     .location = {double(motion.root_x), double(motion.root_y)},
                     .timestamp = pointer_.clock().absoluteTime(),
                     .flags = macFlags(motion.state)});
        return;
    }
    case XCB_BUTTON_RELEASE: {
        const auto& release = reinterpret_cast<const xcb_button_release_event_t&>(event);
        if (!swallowing_)
            return;
        // The grab ends with the last button up.
        swallowing_ = (release.state & ~buttonMask(release.detail) &
                       (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 | XCB_BUTTON_MASK_4 |
                        XCB_BUTTON_MASK_5)) != 0;
        if (const auto types = buttonEventTypes(release.detail))
            deliver({.type = types->up,
                     .location = {double(release.root_x), double(release.root_y)},
                     .timestamp = pointer_.clock().absoluteTime(),
                     .flags = macFlags(release.state)});
        return;
    }
    default:
        return;
    }
}

// The pointer is frozen until the press is kept or replayed.
void X11EventTap::pressed(const xcb_button_press_event_t& press) {
    const auto types = buttonEventTypes(press.detail);
    // True only when the callback accepts a press in the mask and the tap swallows.
    const bool swallowed = enabled_ && types &&
                           deliver({.type = types->down,
                                    .location = {double(press.root_x), double(press.root_y)},
                                    .timestamp = pointer_.clock().absoluteTime(),
                                    .flags = macFlags(press.state)});
    // A tap that let go of its grab meanwhile swallows nothing more.
    swallowing_ = swallowed && grab_;
    // Async thaws the pointer and keeps the grab's events; replay sends the press to the window
    // below as if never grabbed.
    xcb_allow_events(connection_.raw(), swallowing_ ? XCB_ALLOW_ASYNC_POINTER : XCB_ALLOW_REPLAY_POINTER,
                     XCB_CURRENT_TIME);
    connection_.flush();
}

bool X11EventTap::deliver(const Event& event) {
    if ((mask_ & eventMaskBit(event.type)) == 0)
        return false;
    const EventTapCallback callback = callback_;
    return callback(event.type, event) && swallows_;
}

} // namespace quillmere
