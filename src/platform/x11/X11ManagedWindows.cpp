#include "platform/x11/X11ManagedWindows.h"

#include <algorithm>
#include <utility>

namespace quillmere {

X11ManagedWindows::X11ManagedWindows(X11Connection& connection, X11WindowReader& reader, Changed changed)
    : connection_(connection), reader_(reader), changed_(std::move(changed)),
      names_(WindowEventNames::of(connection)),
      turnFrames_(connection, [this](std::span<const XWindow> windows) { return reader_.frames(windows); }),
      turnStates_(connection, [this](std::span<const XWindow> windows) { return reader_.states(windows); }) {
    listener_ = connection_.listen([this](const xcb_generic_event_t& event) { handle(event); });
    connection_.selectInput(connection_.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    for (XWindow window : reader_.clientList(X11Atom::netClientList).value_or(std::vector<XWindow>{}))
        watch(window);
    // What is active from the start is no change.
    known_.activated(reader_.activeWindow());
}

X11ManagedWindows::~X11ManagedWindows() {
    connection_.stopListening(listener_);
}

AXResult<Rect> X11ManagedWindows::frame(XWindow window) {
    if (known_.contains(window))
        if (const auto known = turnFrames_.value(window, [this] { return known_.windows(); }))
            return *known;
    return reader_.frame(window);
}

AXResult<bool> X11ManagedWindows::minimized(XWindow window) {
    const auto iconic = reader_.iconic(window);
    if (!iconic)
        return iconic.error();
    if (*iconic)
        return true;
    return hasState(window, connection_.atom(X11Atom::netWmStateHidden));
}

AXResult<bool> X11ManagedWindows::hasState(XWindow window, XAtom state) {
    if (known_.contains(window))
        if (const auto atoms = turnStates_.value(window, [this] { return known_.windows(); }))
            return std::ranges::find(*atoms, state) != atoms->end();
    const auto atoms = reader_.states(window);
    if (!atoms)
        return atoms.error();
    return std::ranges::find(*atoms, state) != atoms->end();
}

AXResult<SizeHints> X11ManagedWindows::sizeHints(XWindow window) {
    if (const KnownWindows::Window* known = known_.find(window))
        return known->hints;
    return reader_.sizeHints(window);
}

AXResult<Framing> X11ManagedWindows::framing(XWindow window) {
    if (const KnownWindows::Window* known = known_.find(window))
        return known->framing;
    return reader_.framing(window);
}

// A managed window is written without waiting for the server, as every window of a layout is: one that
// vanished is told by the DestroyNotify that has come already, or else by the one that comes next, the window
// manager dropping the message.
std::optional<Framing> X11ManagedWindows::liveFraming(XWindow window) {
    const KnownWindows::Window* known = known_.find(window);
    if (!known || destroyedAlready(window))
        return std::nullopt;
    return known->framing;
}

bool X11ManagedWindows::destroyedAlready(XWindow window) {
    return connection_.holdsEvent([window](const xcb_generic_event_t& event) {
        return (event.response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
               reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == window;
    });
}

void X11ManagedWindows::handle(const xcb_generic_event_t& raw) {
    using Kind = WindowEvent::Kind;
    const WindowEvent event = WindowEvent::decode(raw, names_);
    if (event.kind == Kind::clientListChanged) {
        clientListChanged();
    } else if (event.kind == Kind::activeWindowChanged) {
        if (const auto activated = known_.activated(reader_.activeWindow()))
            tell(*activated);
    } else if (event.kind == Kind::destroyed) {
        // Told at once: the server may hand the id to a new window before _NET_CLIENT_LIST changes. A server
        // that is shutting down (at a logout) closes its clients one by one and answers no more requests:
        // their windows vanish, but nobody closed them, and the session saved on the way out keeps them.
        connection_.sync();
        if (connection_.connected())
            forget(event.window);
    } else if (known_.contains(event.window)) {
        managedWindowChanged(event);
    }
}

void X11ManagedWindows::managedWindowChanged(const WindowEvent& event) {
    switch (event.kind) {
    case WindowEvent::Kind::statesChanged:
        turnStates_.forget(event.window);
        [[fallthrough]];
    case WindowEvent::Kind::wmStateChanged:
        minimizedMaybeChanged(event.window);
        break;
    case WindowEvent::Kind::framingChanged:
        if (const auto around = reader_.framing(event.window))
            known_.reframed(event.window, *around);
        [[fallthrough]];
    case WindowEvent::Kind::configured:
        frameMaybeChanged(event.window);
        break;
    case WindowEvent::Kind::sizeHintsChanged: {
        const auto hints = reader_.sizeHints(event.window);
        const auto changed =
            known_.sizeLimitsChanged(event.window, hints ? std::optional(*hints) : std::nullopt);
        if (changed)
            tell(*changed);
        break;
    }
    case WindowEvent::Kind::titleChanged:
        if (const auto changed = known_.titleChanged(event.window))
            tell(*changed);
        break;
    default:
        break;
    }
}

void X11ManagedWindows::clientListChanged() {
    // A list that could not be read says nothing of which windows are gone.
    const auto listed = reader_.clientList(X11Atom::netClientList);
    if (!listed)
        return;
    std::vector<XWindow> gone;
    for (XWindow window : known_.unlisted(*listed))
        // Still shown after its window manager let go of it, it stays known with its place, so that it is
        // not taken for closed and tiled anew.
        if (!reader_.keptAfterLetGo(window))
            gone.push_back(window);
    for (XWindow window : gone)
        if (!forget(window))
            return;
    for (XWindow window : known_.newlyListed(*listed))
        if (!known_.contains(window))
            if (const auto created = watch(window); created && !tell(*created))
                return;
}

// None for a window that is already gone, which the list may still name.
std::optional<WindowChange> X11ManagedWindows::watch(XWindow window) {
    connection_.selectInput(window, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
    const auto look = reader_.firstLook(window);
    if (!look) {
        connection_.forgetInput(window);
        return std::nullopt;
    }
    return known_.add(window, {look->pid, look->frame, look->minimized, look->framing, look->hints});
}

bool X11ManagedWindows::forget(XWindow window) {
    const auto destroyed = known_.remove(window);
    if (!destroyed)
        return true;
    turnFrames_.forget(window);
    turnStates_.forget(window);
    changedFrames_.erase(window);
    connection_.forgetInput(window);
    return tell(*destroyed);
}

void X11ManagedWindows::frameMaybeChanged(XWindow window) {
    if (changedFrames_.empty())
        connection_.queue().after(MainQueue::Duration::zero(),
                                  lifetime_.guarded([this] { refreshChangedFrames(); }));
    changedFrames_.insert(window);
}

void X11ManagedWindows::refreshChangedFrames() {
    const std::set<XWindow> changed = std::exchange(changedFrames_, {});
    const std::vector<XWindow> windows(changed.begin(), changed.end());
    const auto read = reader_.frames(windows);
    for (std::size_t index = 0; index < windows.size(); ++index) {
        // Whoever was told of an earlier window may have ended this one's watch.
        if (!known_.contains(windows[index]) || !read[index])
            continue;
        turnFrames_.renew(windows[index], read[index]);
        for (const WindowChange& change : known_.framed(windows[index], *read[index]))
            if (!tell(change))
                return;
    }
}

void X11ManagedWindows::minimizedMaybeChanged(XWindow window) {
    const auto now = minimized(window);
    if (!now)
        return;
    if (const auto changed = known_.minimized(window, *now))
        tell(*changed);
}

bool X11ManagedWindows::tell(const WindowChange& change) {
    const auto alive = lifetime_.watch();
    changed_(change);
    return alive.alive();
}

} // namespace quillmere
