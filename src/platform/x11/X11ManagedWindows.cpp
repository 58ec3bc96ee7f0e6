#include "platform/x11/X11ManagedWindows.h"

#include "platform/x11/X11WindowDescriptions.h"

#include <algorithm>
#include <utility>

namespace quillmere {

namespace {

// The window an event of a window's structure or properties is about; none for any other event.
XWindow subject(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY:
        return reinterpret_cast<const xcb_configure_notify_event_t&>(event).window;
    case XCB_REPARENT_NOTIFY:
        return reinterpret_cast<const xcb_reparent_notify_event_t&>(event).window;
    case XCB_DESTROY_NOTIFY:
        return reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window;
    case XCB_MAP_NOTIFY:
        return reinterpret_cast<const xcb_map_notify_event_t&>(event).window;
    case XCB_UNMAP_NOTIFY:
        return reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window;
    case XCB_PROPERTY_NOTIFY:
        return reinterpret_cast<const xcb_property_notify_event_t&>(event).window;
    default:
        return XCB_NONE;
    }
}

} // namespace

X11ManagedWindows::X11ManagedWindows(X11Connection& connection, X11WindowReader& reader, Changed changed)
    : connection_(connection), reader_(reader), changed_(std::move(changed)),
      names_(WindowEventNames::of(connection)),
      turnFrames_(connection, [this](std::span<const XWindow> windows) { return readFrames(windows); }),
      clientFacts_([this](std::span<const XWindow> windows) { return reader_.clientFacts(windows); }),
      states_([this](std::span<const XWindow> windows) { return reader_.states(windows); }),
      descriptions_(
          [this](std::span<const XWindow> windows) { return describeEach(connection_, reader_, windows); }) {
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
    if (const KnownWindows::Window* known = known_.find(window)) {
        if (frameKept(window, *known, heldEvents().placements))
            return *known->frame;
        if (const auto read = turnFrames_.value(window, [this] { return framesNotKept(); }))
            return *read;
    }
    return reader_.frame(window);
}

AXResult<bool> X11ManagedWindows::hasState(XWindow window, XAtom state) {
    if (known_.contains(window)) {
        if (propertyChangeHeld(window, {names_.netWmState}))
            states_.forget(window);
        if (const auto atoms = states_.value(window, [this] { return known_.windows(); }))
            return std::ranges::find(*atoms, state) != atoms->end();
    }
    const auto atoms = reader_.states(window);
    if (!atoms)
        return atoms.error();
    return std::ranges::find(*atoms, state) != atoms->end();
}

// Read for every managed window together: a layout asks of each in turn. A change already sent but not yet
// dispatched is read, as a command sent right after it must see it.
AXResult<X11WindowReader::ClientFacts> X11ManagedWindows::clientFacts(XWindow window) {
    if (known_.contains(window)) {
        if (propertyChangeHeld(window, {names_.netWmState, names_.wmState, names_.netWmName, XCB_ATOM_WM_NAME,
                                        names_.netWmWindowType, XCB_ATOM_WM_TRANSIENT_FOR}))
            clientFacts_.forget(window);
        if (auto read = clientFacts_.value(window, [this] { return known_.windows(); }))
            return std::move(*read);
    }
    return reader_.clientFacts(window);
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

bool X11ManagedWindows::propertyChangeHeld(XWindow window, std::initializer_list<XAtom> names) {
    return connection_.holdsEvent([&](const xcb_generic_event_t& event) {
        const auto& changed = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        return (event.response_type & 0x7f) == XCB_PROPERTY_NOTIFY && changed.window == window &&
               std::ranges::find(names, changed.atom) != names.end();
    });
}

bool X11ManagedWindows::destroyedAlready(XWindow window) {
    return connection_.holdsEvent([window](const xcb_generic_event_t& event) {
        return (event.response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
               reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == window;
    });
}

// Kept only while nothing says it may have changed: no read of it is owed and no event of its client or
// frames waits to be handled.
bool X11ManagedWindows::frameKept(XWindow window, const KnownWindows::Window& known,
                                  const std::set<XWindow>& held) {
    if (!known.frame || !ancestry_.knows(window) || unplaced_.contains(window) ||
        changedFrames_.contains(window) || unreadFrames_.contains(window) || held.contains(window))
        return false;
    return std::ranges::none_of(ancestry_.of(window), [&](XWindow frame) { return held.contains(frame); });
}

// The managed windows whose frames are not kept, read together when one of them is asked for.
std::vector<XWindow> X11ManagedWindows::framesNotKept() {
    const std::set<XWindow> held = heldEvents().placements;
    std::vector<XWindow> unkept;
    for (XWindow window : known_.windows())
        if (!frameKept(window, *known_.find(window), held))
            unkept.push_back(window);
    return unkept;
}

// The window each client is framed in is read with it, to tell a frame read part way, which answers the frame
// known from before: the event of the client's own configure follows and has it read again.
std::vector<std::optional<Rect>> X11ManagedWindows::readFrames(std::span<const XWindow> windows) {
    std::vector<XWindow> framedIn;
    for (XWindow window : windows) {
        const std::vector<XWindow>& ancestors = ancestry_.of(window);
        framedIn.push_back(ancestors.empty() || unplaced_.contains(window) ? XCB_NONE : ancestors.back());
    }
    std::vector<std::optional<Rect>> frames;
    const auto read = reader_.frames(windows, framedIn);
    for (std::size_t index = 0; index < windows.size(); ++index) {
        const KnownWindows::Window* known = known_.find(windows[index]);
        if (known && read[index].frame &&
            partWay_.partWay(windows[index], *read[index].frame, read[index].frameWindow))
            frames.push_back(known->frame);
        else
            frames.push_back(read[index].frame);
    }
    return frames;
}

X11ManagedWindows::HeldEvents X11ManagedWindows::heldEvents() {
    HeldEvents held;
    connection_.holdsEvent([&](const xcb_generic_event_t& event) {
        const std::uint8_t type = event.response_type & 0x7f;
        const XWindow window = subject(event);
        if (type == XCB_PROPERTY_NOTIFY) {
            const XAtom atom = reinterpret_cast<const xcb_property_notify_event_t&>(event).atom;
            if (atom == names_.frameExtents || atom == names_.gtkFrameExtents)
                held.placements.insert(window);
        } else if (type == XCB_CONFIGURE_NOTIFY || type == XCB_REPARENT_NOTIFY ||
                   type == XCB_DESTROY_NOTIFY) {
            held.placements.insert(window);
        }
        if (window != XCB_NONE && type != XCB_CONFIGURE_NOTIFY)
            held.descriptions.insert(window);
        return false;
    });
    return held;
}

std::optional<WindowDescription> X11ManagedWindows::description(XWindow window) {
    const auto outer = frame(window);
    if (!known_.contains(window) || !outer)
        return std::nullopt;
    const std::set<XWindow> held = heldEvents().descriptions;
    const std::vector<XWindow>& ancestors = ancestry_.of(window);
    if (!ancestry_.knows(window) || unplaced_.contains(window) || held.contains(window) ||
        std::ranges::any_of(ancestors, [&](XWindow frame) { return held.contains(frame); }))
        descriptions_.forget(window);
    auto described = descriptions_.value(window, [this] { return known_.windows(); });
    if (!described)
        return std::nullopt;
    described->bounds = *outer;
    return described;
}

// Its properties, and whether it and every frame it is in are mapped, are what a description holds besides
// the frame.
void X11ManagedWindows::descriptionMaybeChanged(const xcb_generic_event_t& event) {
    const XWindow window = subject(event);
    if (window == XCB_NONE || (event.response_type & 0x7f) == XCB_CONFIGURE_NOTIFY)
        return;
    descriptions_.forget(window);
    for (XWindow client : ancestry_.clientsUnder(window))
        descriptions_.forget(client);
}

bool X11ManagedWindows::placementChanged(const xcb_generic_event_t& event) {
    const std::uint8_t type = event.response_type & 0x7f;
    if (type != XCB_REPARENT_NOTIFY && type != XCB_CONFIGURE_NOTIFY && type != XCB_DESTROY_NOTIFY)
        return false;
    const XWindow moved = subject(event);
    if (type == XCB_REPARENT_NOTIFY && known_.contains(moved)) {
        ancestryMaybeChanged(moved);
        frameMaybeChanged(moved);
        return true;
    }
    const std::vector<XWindow> clients = ancestry_.clientsUnder(moved);
    if (clients.empty())
        return false;
    for (XWindow client : clients) {
        if (type != XCB_CONFIGURE_NOTIFY)
            ancestryMaybeChanged(client);
        frameMaybeChanged(client);
    }
    if (type == XCB_DESTROY_NOTIFY)
        connection_.forgetInput(moved);
    return true;
}

void X11ManagedWindows::handle(const xcb_generic_event_t& raw) {
    using Kind = WindowEvent::Kind;
    descriptionMaybeChanged(raw);
    if (placementChanged(raw))
        return;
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
        if (!known_.contains(event.window)) {
            // A frame of a client already forgotten.
            connection_.forgetInput(event.window);
            return;
        }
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
        states_.forget(event.window);
        if (const auto changed = known_.statesChanged(event.window); changed && !tell(*changed))
            return;
        [[fallthrough]];
    case WindowEvent::Kind::wmStateChanged:
        clientFacts_.forget(event.window);
        minimizedMaybeChanged(event.window);
        break;
    case WindowEvent::Kind::kindChanged:
        clientFacts_.forget(event.window);
        break;
    case WindowEvent::Kind::framingChanged:
        partWay_.forget(event.window);
        if (const auto around = reader_.framing(event.window))
            if (const auto changed = known_.reframed(event.window, *around); changed && !tell(*changed))
                return;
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
        clientFacts_.forget(event.window);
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
    ancestryMaybeChanged(window);
    return known_.add(window, {look->pid, look->frame, look->minimized, look->framing, look->hints});
}

bool X11ManagedWindows::forget(XWindow window) {
    const auto destroyed = known_.remove(window);
    if (!destroyed)
        return true;
    turnFrames_.forget(window);
    clientFacts_.forget(window);
    states_.forget(window);
    descriptions_.forget(window);
    changedFrames_.erase(window);
    ancestry_.forget(window);
    unplaced_.erase(window);
    unreadFrames_.erase(window);
    partWay_.forget(window);
    connection_.forgetInput(window);
    return tell(*destroyed);
}

void X11ManagedWindows::frameMaybeChanged(XWindow window) {
    owe(changedFrames_, window, &X11ManagedWindows::refreshChangedFrames);
}

// The first window owed schedules the work, which takes every window owed by then.
void X11ManagedWindows::owe(std::set<XWindow>& owed, XWindow window, void (X11ManagedWindows::*work)()) {
    if (owed.empty())
        connection_.queue().after(MainQueue::Duration::zero(),
                                  lifetime_.guarded([this, work] { (this->*work)(); }));
    owed.insert(window);
}

void X11ManagedWindows::refreshChangedFrames() {
    const std::set<XWindow> changed = std::exchange(changedFrames_, {});
    const std::vector<XWindow> windows(changed.begin(), changed.end());
    const auto read = readFrames(windows);
    for (std::size_t index = 0; index < windows.size(); ++index) {
        // Whoever was told of an earlier window may have ended this one's watch.
        if (!known_.contains(windows[index]))
            continue;
        if (!read[index]) {
            unreadFrames_.insert(windows[index]);
            continue;
        }
        unreadFrames_.erase(windows[index]);
        turnFrames_.renew(windows[index], read[index]);
        for (const WindowChange& change : known_.framed(windows[index], *read[index]))
            if (!tell(change))
                return;
    }
}

void X11ManagedWindows::ancestryMaybeChanged(XWindow window) {
    owe(unplaced_, window, &X11ManagedWindows::learnAncestries);
}

// Climbs from the clients to the root a level at a time, all of them together: one round trip a level. Each
// window on the way is watched before the client's frame is read again, so that no move of it goes untold.
void X11ManagedWindows::learnAncestries() {
    std::map<XWindow, std::vector<XWindow>> climbing;
    for (XWindow client : std::exchange(unplaced_, {}))
        if (known_.contains(client))
            climbing[client] = {};
    // Deeper than any window manager frames a client; a loop of parents would be a broken server.
    constexpr int deepest = 8;
    for (int level = 0; level < deepest && !climbing.empty(); ++level) {
        std::vector<XWindow> clients, tops;
        for (const auto& [client, ancestors] : climbing) {
            clients.push_back(client);
            tops.push_back(ancestors.empty() ? client : ancestors.back());
        }
        const auto parents = reader_.parents(tops);
        for (std::size_t index = 0; index < clients.size(); ++index) {
            const XWindow client = clients[index];
            if (!parents[index] || !known_.contains(client) || unplaced_.contains(client)) {
                // Gone, or to be found again after a newer event: not kept meanwhile.
                ancestry_.forget(client);
                climbing.erase(client);
            } else if (*parents[index] == connection_.root()) {
                ancestry_.learned(client, std::move(climbing[client]));
                descriptions_.forget(client);
                climbing.erase(client);
                frameMaybeChanged(client);
            } else {
                connection_.selectInput(*parents[index], XCB_EVENT_MASK_STRUCTURE_NOTIFY);
                climbing[client].push_back(*parents[index]);
            }
        }
    }
    for (const auto& [client, ancestors] : climbing)
        ancestry_.forget(client);
}

void X11ManagedWindows::minimizedMaybeChanged(XWindow window) {
    const auto now = reader_.minimized(window);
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
