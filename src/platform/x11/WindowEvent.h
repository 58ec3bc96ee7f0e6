#pragma once

#include "platform/x11/X11Connection.h"

namespace quillmere {

// The atoms and the root window an event of the managed windows is told apart by.
struct WindowEventNames {
    XWindow root = 0;
    XAtom clientList = 0;
    XAtom activeWindow = 0;
    XAtom wmState = 0;
    XAtom netWmState = 0;
    XAtom frameExtents = 0;
    XAtom gtkFrameExtents = 0;
    XAtom netWmName = 0;
    XAtom netWmWindowType = 0;

    static WindowEventNames of(const X11Connection& connection);
};

// What a server event may have changed of the managed windows, told apart without asking the server.
struct WindowEvent {
    enum class Kind {
        // Nothing the managed windows care about.
        none,
        clientListChanged,
        activeWindowChanged,
        // _NET_WM_STATE, which holds hidden and full screen among others.
        statesChanged,
        // WM_STATE, which holds iconic.
        wmStateChanged,
        // The window manager's decorations or the client's own shadow.
        framingChanged,
        sizeHintsChanged,
        titleChanged,
        // _NET_WM_WINDOW_TYPE or WM_TRANSIENT_FOR, which tell a dialog from a standard window.
        kindChanged,
        configured,
        destroyed,
    };

    Kind kind = Kind::none;
    XWindow window = 0;

    static WindowEvent decode(const xcb_generic_event_t& event, const WindowEventNames& names);

    friend bool operator==(const WindowEvent&, const WindowEvent&) = default;
};

} // namespace quillmere
