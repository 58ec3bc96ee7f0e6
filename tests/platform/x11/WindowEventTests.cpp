/*
 * Tests WindowEvent::decode, which sorts a raw XCB event into a kind and the window it concerns.
 * It compares atoms with those in WindowEventNames. A property change is told apart both by
 * whether it came on the root and by which atom changed. Configure and destroy notifies name the
 * window from their window field, not the window the event was delivered to.
 */
#include "platform/x11/WindowEvent.h"

#include <cstring>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

constexpr XWindow root = 1, client = 42;
// decode only compares atoms with these names, so each name needs a distinct number and none may
// equal the predefined atoms used below.
const WindowEventNames names{.root = root,
                             .clientList = 101,
                             .activeWindow = 102,
                             .wmState = 103,
                             .netWmState = 104,
                             .frameExtents = 105,
                             .gtkFrameExtents = 106,
                             .netWmName = 107};

// An event as the connection hands it on: in a buffer of the size of any event.
template <class Event> xcb_generic_event_t generic(const Event& event) {
    // The event is copied into a zeroed generic event, so any bytes past the smaller struct read
    // as zero.
    static_assert(sizeof(Event) <= sizeof(xcb_generic_event_t));
    xcb_generic_event_t raw{};
    std::memcpy(&raw, &event, sizeof event);
    return raw;
}

xcb_generic_event_t propertyChanged(XWindow window, XAtom atom) {
    xcb_property_notify_event_t event{};
    event.response_type = XCB_PROPERTY_NOTIFY;
    event.window = window;
    event.atom = atom;
    return generic(event);
}

TEST(WindowEventTests, APropertyChangeIsToldApartByItsWindowAndName) {
    using Kind = WindowEvent::Kind;
    struct Case {
        XWindow window;
        XAtom atom;
        Kind kind;
    };
    // The client list and active window count only on the root, and states only on a client. Both
    // frame extents atoms mean framing, and both name atoms mean a title. WM_CLASS gives none.
    const Case cases[] = {
        {root, names.clientList, Kind::clientListChanged},
        {root, names.activeWindow, Kind::activeWindowChanged},
        {root, names.netWmState, Kind::none},
        {client, names.clientList, Kind::none},
        {client, names.netWmState, Kind::statesChanged},
        {client, names.wmState, Kind::wmStateChanged},
        {client, names.frameExtents, Kind::framingChanged},
        {client, names.gtkFrameExtents, Kind::framingChanged},
        {client, XCB_ATOM_WM_NORMAL_HINTS, Kind::sizeHintsChanged},
        {client, names.netWmName, Kind::titleChanged},
        {client, XCB_ATOM_WM_NAME, Kind::titleChanged},
        {client, XCB_ATOM_WM_CLASS, Kind::none},
    };
    for (const Case& each : cases)
        EXPECT_EQ(WindowEvent::decode(propertyChanged(each.window, each.atom), names).kind, each.kind)
            << "window " << each.window << ", atom " << each.atom;
}

// A structure notify of the client window.
template <class Notify> WindowEvent notify(std::uint8_t type) {
    Notify event{};
    event.response_type = type;
    // The event field holds the root and the window field the client, so a decode that read the
    // event field would report the root.
    event.event = root;
    event.window = client;
    return WindowEvent::decode(generic(event), names);
}

TEST(WindowEventTests, ConfigureAndDestroyNotifiesNameTheirWindowEvenSentByAnotherClient) {
    // The high bit 0x80 marks an event sent by another client. decode must ignore that bit, or
    // this configure notify would not be recognised.
    EXPECT_EQ(notify<xcb_configure_notify_event_t>(XCB_CONFIGURE_NOTIFY | 0x80),
              (WindowEvent{WindowEvent::Kind::configured, client}));
    EXPECT_EQ(notify<xcb_destroy_notify_event_t>(XCB_DESTROY_NOTIFY),
              (WindowEvent{WindowEvent::Kind::destroyed, client}));
    // Map notifies are not among the kinds decoded, so they give none.
    EXPECT_EQ(notify<xcb_map_notify_event_t>(XCB_MAP_NOTIFY).kind, WindowEvent::Kind::none);
}

} // namespace
} // namespace quillmere
