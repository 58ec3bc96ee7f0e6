#pragma once

#include "platform/Events.h"
#include "platform/HeldWork.h"
#include "platform/UserInputTimes.h"
#include "platform/x11/RecordedPointerPlaces.h"
#include "platform/x11/X11Connection.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace quillmere {

// Pointer motion and the left and right buttons everywhere, as XInput 2 raw events on the root window: they
// take nothing from other clients and keep coming while another client holds the pointer (XInput 2.1 and
// later). A raw event carries neither the pointer's place nor the modifiers. Its place, the buttons a motion
// drags with and the modifiers held are those the server recorded of the same input (RecordedPointerPlaces),
// so an event read late is still placed where it happened, with the keys held then; on a server without
// RECORD they are asked of the server (QueryPointer) as the event comes in, and are those of that moment.
// The modifiers are never counted from the keys' own raw events: a key let go of while one of our hot keys
// holds the keyboard makes no raw event for us, and would count as held for good. Raw events are asked for
// only while somebody watches.
//
// A pointer a client warps (xdotool's mousemove, some remote desktops) moves, and drags what the window
// manager drags, without raw events: its motion is seen in its records, and only with RECORD.
//
// Whoever watches, the raw presses of every key and button are read for when the user's hand last gave
// input, written into `input`: the keys the window manager grabs for itself among them.
class RawPointerEvents {
  public:
    // The event, and the server time of the input it came from.
    using Handler = std::function<void(const Event& event, xcb_timestamp_t time)>;
    using WatchId = std::uint64_t;

    RawPointerEvents(X11Connection& connection, Events& clock, UserInputTimes& input);
    ~RawPointerEvents();
    RawPointerEvents(const RawPointerEvents&) = delete;
    RawPointerEvents& operator=(const RawPointerEvents&) = delete;

    // False when the server lacks XInput 2.1: then nothing is ever seen.
    bool available() const { return opcode_.has_value(); }
    WatchId watch(Handler handler);
    // What events are stamped with.
    Events& clock() const { return clock_; }
    void unwatch(WatchId id);

  private:
    // Asks for the presses alone, or for everything while somebody watches.
    void select(bool watched);
    void selectMask(std::uint32_t mask);
    // Notes the time of a raw press of a key or button.
    void notePress(const xcb_ge_generic_event_t& event);
    void handle(const xcb_generic_event_t& event);
    void deliver(const Event& event, xcb_timestamp_t time);
    // The motions of no raw event, found since the last call.
    void deliverUnclaimedMotions();
    // Settles the records of motion that no raw event has claimed yet, once the main queue is free.
    void settleSoon();
    // Whether the session has read, and not yet handled, a raw event that the core event made at the time
    // is the record of.
    bool rawHeld(std::uint8_t type, xcb_timestamp_t time);
    // Where the event of the core type `type` made at `time` happened; none when the server does not say.
    std::optional<RecordedPointerPlaces::Found> placeOf(std::uint8_t type, xcb_timestamp_t time);

    X11Connection& connection_;
    Events& clock_;
    UserInputTimes& input_;
    HeldWork settling_{connection_.queue()};
    X11Connection::ListenerId listener_;
    // The major opcode of XInput, which its events name.
    std::optional<std::uint8_t> opcode_;
    std::map<WatchId, Handler> handlers_;
    // While somebody watches, unless the server records nothing for us.
    std::unique_ptr<RecordedPointerPlaces> places_;
    WatchId nextWatch_ = 1;
};

} // namespace quillmere
