/*
 * Answers pointer queries for the X11 session. Position and held buttons come from QueryPointer
 * replies on the root window, and moves go out as WarpPointer. Idle time is the input-times record
 * measured against the main queue's clock. Posting is refused with one warning, and button reads
 * go through a per-turn cache, so repeated asks within one turn of the main queue cost one round
 * trip.
 */
#include "platform/x11/X11Pointer.h"

#include "platform/Log.h"

#include <chrono>
#include <cmath>

namespace quillmere {

std::optional<Event> X11Pointer::create() {
    const auto pointer =
        connection_.reply(xcb_query_pointer_reply, xcb_query_pointer(connection_.raw(), connection_.root()));
    // A failed reply, for example after a disconnect, gives no event at all.
    if (!pointer)
        return std::nullopt;
    return Event{
        .location = {static_cast<double>((*pointer)->root_x), static_cast<double>((*pointer)->root_y)},
        .timestamp = absoluteTime()};
}

// Every post is dropped; toldPosts_ only keeps the warning to the first.
void X11Pointer::post(EventTapLocation, const Event&) {
    if (toldPosts_)
        return;
    toldPosts_ = true;
    log(LogLevel::warning, "posting synthetic pointer and key events is not available on the X11 desktop");
}

std::uint64_t X11Pointer::absoluteTime() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

double X11Pointer::secondsSinceLastEventType(EventSourceStateID, EventType type) {
    return input_.secondsSince(type, connection_.queue().now());
}

void X11Pointer::warpMouseCursorPosition(Point point) {
    // A source window of none moves the pointer wherever it is, and the root as destination makes
    // the point absolute; std::round takes 10.5 to 11.
    xcb_warp_pointer(connection_.raw(), XCB_NONE, connection_.root(), 0, 0, 0, 0,
                     static_cast<std::int16_t>(std::round(point.x)),
                     static_cast<std::int16_t>(std::round(point.y)));
    connection_.flush();
}

std::uint32_t X11Pointer::pressedMouseButtons() {
    return turnButtons_.get([this] {
        const auto pointer = connection_.reply(xcb_query_pointer_reply,
                                               xcb_query_pointer(connection_.raw(), connection_.root()));
        if (!pointer)
            return std::uint32_t{0};
        // X numbers the buttons left, middle, right; the interface counts left, right, then the others.
        const std::uint16_t mask = (*pointer)->mask;
        std::uint32_t pressed = 0;
        // Example: left and right held set X masks 1 and 3, giving bits 0 and 1, so 3.
        if (mask & XCB_BUTTON_MASK_1)
            pressed |= 1u << 0;
        if (mask & XCB_BUTTON_MASK_3)
            pressed |= 1u << 1;
        if (mask & XCB_BUTTON_MASK_2)
            pressed |= 1u << 2;
        return pressed;
    });
}

} // namespace quillmere
