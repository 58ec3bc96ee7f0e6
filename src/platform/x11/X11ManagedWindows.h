#pragma once

#include "platform/Accessibility.h"
#include "platform/LifetimeGuard.h"
#include "platform/WindowList.h"
#include "platform/x11/KnownWindows.h"
#include "platform/x11/PartWayFrames.h"
#include "platform/x11/TurnReadings.h"
#include "platform/x11/WindowAncestry.h"
#include "platform/x11/WindowEvent.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11WindowReader.h"

#include <functional>
#include <initializer_list>
#include <set>
#include <vector>

namespace quillmere {

// The windows the window manager manages (_NET_CLIENT_LIST), followed through the server's events and told
// as typed changes, on the main queue: windows entering and leaving the list (or destroyed), ConfigureNotify,
// WM_STATE and _NET_WM_STATE, _NET_ACTIVE_WINDOW, WM_NORMAL_HINTS and title changes. Whoever is told may
// destroy this.
//
// Reads of a managed window come from what is known of it, or from what this turn of the main queue read of
// all of them at once; any other window is asked of the server. Its frame is kept from the events of the
// client and of every window the window manager placed it in, read again after each of them; until those
// windows are known, and while such an event waits to be handled, it is read with the others. A frame read
// while the window manager is part way through configuring it stays the one from before.
class X11ManagedWindows {
  public:
    using Changed = std::function<void(const WindowChange& change)>;

    X11ManagedWindows(X11Connection& connection, X11WindowReader& reader, Changed changed);
    ~X11ManagedWindows();
    X11ManagedWindows(const X11ManagedWindows&) = delete;
    X11ManagedWindows& operator=(const X11ManagedWindows&) = delete;

    const KnownWindows& known() const { return known_; }

    AXResult<Rect> frame(XWindow window);
    // _NET_WM_STATE holds the state.
    AXResult<bool> hasState(XWindow window, XAtom state);
    AXResult<SizeHints> sizeHints(XWindow window);
    AXResult<X11WindowReader::ClientFacts> clientFacts(XWindow window);
    AXResult<Framing> framing(XWindow window);
    // How a managed window is framed, to write its frame without waiting for the server; none for any other
    // window, and for one whose DestroyNotify has come already.
    std::optional<Framing> liveFraming(XWindow window);
    // The window list's description of a managed window, kept until an event of it or its frames may
    // change it, its bounds its frame; none for any other window, and for one that vanished.
    std::optional<WindowDescription> description(XWindow window);

  private:
    void handle(const xcb_generic_event_t& event);
    // A client or one of its frames was configured, reparented or destroyed; false for any other window.
    bool placementChanged(const xcb_generic_event_t& event);
    bool frameKept(XWindow window, const KnownWindows::Window& known, const std::set<XWindow>& held);
    std::vector<XWindow> framesNotKept();
    std::vector<std::optional<Rect>> readFrames(std::span<const XWindow> windows);
    // The windows that events waiting to be handled are about: those that may move a frame (configured,
    // reparented, destroyed, or with new frame extents), and those that may change a description.
    struct HeldEvents {
        std::set<XWindow> placements;
        std::set<XWindow> descriptions;
    };
    HeldEvents heldEvents();
    void descriptionMaybeChanged(const xcb_generic_event_t& event);
    void ancestryMaybeChanged(XWindow window);
    void learnAncestries();
    void managedWindowChanged(const WindowEvent& event);
    void clientListChanged();
    std::optional<WindowChange> watch(XWindow window);
    bool forget(XWindow window);
    void frameMaybeChanged(XWindow window);
    void owe(std::set<XWindow>& owed, XWindow window, void (X11ManagedWindows::*work)());
    void refreshChangedFrames();
    void minimizedMaybeChanged(XWindow window);
    bool destroyedAlready(XWindow window);
    // A change of one of the window's properties waits to be handled.
    bool propertyChangeHeld(XWindow window, std::initializer_list<XAtom> names);
    // False once whoever was told destroyed this.
    bool tell(const WindowChange& change);

    X11Connection& connection_;
    X11WindowReader& reader_;
    Changed changed_;
    const WindowEventNames names_;
    KnownWindows known_;
    // Outer frames of the managed windows, as read in this turn of the main queue.
    TurnReadings<Rect> turnFrames_;
    // What the managed windows' own properties tell, kept until one of those properties changes: read again
    // each turn, they cost a layout's echoes a batch of requests per window.
    KeptReadings<X11WindowReader::ClientFacts> clientFacts_;
    // _NET_WM_STATE of the managed windows, kept until its PropertyNotify.
    KeptReadings<std::vector<XAtom>> states_;
    KeptReadings<WindowDescription> descriptions_;
    // Managed windows whose events say their frame may have changed, read together once the events in
    // hand are handled.
    std::set<XWindow> changedFrames_;
    // The windows each client is framed in, and the clients whose frames are to be found again.
    WindowAncestry ancestry_;
    std::set<XWindow> unplaced_;
    // Clients whose last frame read failed: their frame is not kept until a read succeeds.
    std::set<XWindow> unreadFrames_;
    PartWayFrames partWay_;
    X11Connection::ListenerId listener_;
    LifetimeGuard lifetime_;
};

} // namespace quillmere
