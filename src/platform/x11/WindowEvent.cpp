#include "platform/x11/WindowEvent.h"

namespace quillmere {

WindowEventNames WindowEventNames::of(const X11Connection& connection) {
    return {
        .root = connection.root(),
        .clientList = connection.atom(X11Atom::netClientList),
        .activeWindow = connection.atom(X11Atom::netActiveWindow),
        .wmState = connection.atom(X11Atom::wmState),
        .netWmState = connection.atom(X11Atom::netWmState),
        .frameExtents = connection.atom(X11Atom::netFrameExtents),
        .gtkFrameExtents = connection.atom(X11Atom::gtkFrameExtents),
        .netWmName = connection.atom(X11Atom::netWmName),
        .netWmWindowType = connection.atom(X11Atom::netWmWindowType),
    };
}

namespace {

WindowEvent::Kind propertyChange(const xcb_property_notify_event_t& changed, const WindowEventNames& names) {
    using Kind = WindowEvent::Kind;
    if (changed.window == names.root) {
        if (changed.atom == names.clientList)
            return Kind::clientListChanged;
        return changed.atom == names.activeWindow ? Kind::activeWindowChanged : Kind::none;
    }
    if (changed.atom == names.netWmState)
        return Kind::statesChanged;
    if (changed.atom == names.wmState)
        return Kind::wmStateChanged;
    if (changed.atom == names.frameExtents || changed.atom == names.gtkFrameExtents)
        return Kind::framingChanged;
    if (changed.atom == XCB_ATOM_WM_NORMAL_HINTS)
        return Kind::sizeHintsChanged;
    if (changed.atom == names.netWmName || changed.atom == XCB_ATOM_WM_NAME)
        return Kind::titleChanged;
    if (changed.atom == names.netWmWindowType || changed.atom == XCB_ATOM_WM_TRANSIENT_FOR)
        return Kind::kindChanged;
    return Kind::none;
}

} // namespace

WindowEvent WindowEvent::decode(const xcb_generic_event_t& event, const WindowEventNames& names) {
    switch (event.response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto& changed = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        return {propertyChange(changed, names), changed.window};
    }
    case XCB_CONFIGURE_NOTIFY:
        return {Kind::configured, reinterpret_cast<const xcb_configure_notify_event_t&>(event).window};
    case XCB_DESTROY_NOTIFY:
        return {Kind::destroyed, reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window};
    default:
        return {};
    }
}

} // namespace quillmere
