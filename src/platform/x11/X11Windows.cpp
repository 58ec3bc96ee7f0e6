#include "platform/x11/X11Windows.h"

#include "platform/x11/X11WindowDescriptions.h"

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace quillmere {

namespace {

using Kind = X11Element::Kind;

// The level macOS gives pop-up menus, which the system compares window layers with.
constexpr int popUpMenuLevel = 101;

} // namespace

X11Windows::X11Windows(X11Connection& connection)
    : connection_(connection), reader_(connection), requests_(connection),
      observers_([this](AXElement element, std::int32_t pid) { return admitObserved(element, pid); }),
      turnFrames_(connection, [this](std::span<const XWindow> windows) { return reader_.frames(windows); }),
      turnStates_(connection, [this](std::span<const XWindow> windows) { return reader_.states(windows); }) {
    listener_ = connection_.listen([this](const xcb_generic_event_t& event) { handle(event); });
    connection_.selectInput(connection_.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    for (XWindow window : reader_.clientList(X11Atom::netClientList).value_or(std::vector<XWindow>{}))
        watch(window);
    active_ = reader_.activeWindow();
}

X11Windows::~X11Windows() {
    connection_.stopListening(listener_);
}

AXElement X11Windows::systemWideElement() {
    return X11Element{Kind::systemWide, 0}.element();
}

AXElement X11Windows::applicationElement(std::int32_t pid) {
    return X11Element{Kind::application, static_cast<std::uint32_t>(pid)}.element();
}

// X requests never wait on another client, so there is no message to time out.
AXError X11Windows::setMessagingTimeout(AXElement, double seconds) {
    return seconds < 0 ? AXError::illegalArgument : AXError::success;
}

AXResult<AXAttributeValue> X11Windows::attribute(AXElement asked, AXAttribute name) {
    const X11Element element = X11Element::of(asked);
    switch (element.kind) {
    case Kind::window:
        return windowAttribute(element.number, name);
    case Kind::application:
        return applicationAttribute(static_cast<std::int32_t>(element.number), name);
    case Kind::closeButton: {
        if (name == AXAttribute::role)
            return AXAttributeValue(std::string("AXButton"));
        const auto exists = reader_.closable(element.number);
        return exists ? AXResult<AXAttributeValue>(AXError::attributeUnsupported) : exists.error();
    }
    case Kind::systemWide:
        return AXError::attributeUnsupported;
    }
    return AXError::illegalArgument;
}

AXResult<AXAttributeValue> X11Windows::applicationAttribute(std::int32_t pid, AXAttribute name) {
    const std::vector<XWindow> owned = ownedBy(pid);
    // A running process with no window yet (one just launched) has an empty list, as any application.
    if (owned.empty() && !(pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM)))
        return AXError::cannotComplete;
    if (name == AXAttribute::role)
        return AXAttributeValue(std::string("AXApplication"));
    if (name == AXAttribute::windows) {
        std::vector<AXElement> elements;
        for (XWindow window : owned)
            elements.push_back(windowElement(window));
        return AXAttributeValue(std::move(elements));
    }
    if (name == AXAttribute::focusedWindow || name == AXAttribute::mainWindow) {
        const auto active = reader_.activeWindow();
        if (active && std::ranges::find(owned, *active) != owned.end())
            return AXAttributeValue(windowElement(*active));
        return AXError::noValue;
    }
    return AXError::attributeUnsupported;
}

AXResult<AXAttributeValue> X11Windows::windowAttribute(XWindow window, AXAttribute name) {
    const auto asValue = [](const auto& read) -> AXResult<AXAttributeValue> {
        if (!read)
            return read.error();
        return AXAttributeValue(*read);
    };
    if (name == AXAttribute::role) {
        const auto exists = frame(window);
        return exists ? AXResult<AXAttributeValue>(std::string("AXWindow")) : exists.error();
    }
    if (name == AXAttribute::subrole) {
        const auto isStandard = reader_.standard(window);
        if (!isStandard)
            return isStandard.error();
        return AXAttributeValue(std::string(*isStandard ? "AXStandardWindow" : "AXDialog"));
    }
    if (name == AXAttribute::title)
        return asValue(reader_.title(window));
    if (name == AXAttribute::position || name == AXAttribute::size) {
        const auto outer = frame(window);
        if (!outer)
            return outer.error();
        return name == AXAttribute::position ? AXAttributeValue(AXValue(outer->origin))
                                             : AXAttributeValue(AXValue(outer->size));
    }
    if (name == AXAttribute::minimumSize || name == AXAttribute::maximumSize)
        return sizeLimit(window, name);
    if (name == AXAttribute::minimized)
        return asValue(minimized(window));
    if (name == AXAttribute::fullScreen)
        return asValue(hasState(window, connection_.atom(X11Atom::netWmStateFullscreen)));
    if (name == AXAttribute::main || name == AXAttribute::focused) {
        const auto exists = frame(window);
        return exists ? AXResult<AXAttributeValue>(reader_.activeWindow() == window) : exists.error();
    }
    if (name == AXAttribute::closeButton) {
        const auto hasButton = reader_.closable(window);
        if (!hasButton)
            return hasButton.error();
        return *hasButton ? AXResult<AXAttributeValue>(X11Element{Kind::closeButton, window}.element())
                          : AXError::noValue;
    }
    return AXError::attributeUnsupported;
}

// The window's hinted limits as frames a person sees, as every frame is read and written.
AXResult<AXAttributeValue> X11Windows::sizeLimit(XWindow window, AXAttribute name) {
    const auto hints = sizeHints(window);
    if (!hints)
        return hints.error();
    const std::optional<Size> limit = name == AXAttribute::minimumSize ? hints->minimum : hints->maximum;
    if (!limit)
        return AXError::noValue;
    const auto around = framing(window);
    if (!around)
        return around.error();
    return AXAttributeValue(AXValue(around->around().outer(*limit)));
}

AXResult<bool> X11Windows::isSettable(AXElement asked, AXAttribute name) {
    const X11Element element = X11Element::of(asked);
    if (element.kind != Kind::window)
        return element.kind == Kind::systemWide ? AXResult<bool>(AXError::attributeUnsupported) : false;
    if (name == AXAttribute::size) {
        const auto hints = sizeHints(element.number);
        if (!hints)
            return hints.error();
        return !hints->fixed();
    }
    if (name == AXAttribute::position || name == AXAttribute::minimized || name == AXAttribute::fullScreen) {
        const auto exists = frame(element.number);
        return exists ? AXResult<bool>(true) : exists.error();
    }
    return false;
}

AXError X11Windows::setAttribute(AXElement asked, AXAttribute name, const AXAttributeValue& value) {
    const X11Element element = X11Element::of(asked);
    if (element.kind != Kind::window)
        return AXError::attributeUnsupported;
    return writeWindow(element.number, name, value);
}

AXError X11Windows::setFrame(AXElement asked, const Rect& frame) {
    const X11Element element = X11Element::of(asked);
    if (element.kind != Kind::window)
        return AXError::attributeUnsupported;
    return writeFrame(element.number, frame.origin, frame.size);
}

AXError X11Windows::writeWindow(XWindow window, AXAttribute name, const AXAttributeValue& value) {
    const auto* geometry = std::get_if<AXValue>(&value);
    const auto* flag = std::get_if<bool>(&value);
    if (name == AXAttribute::position || name == AXAttribute::size) {
        if (!geometry || (name == AXAttribute::position ? !geometry->point() : !geometry->size()))
            return AXError::illegalArgument;
        return writeFrame(window, geometry->point(), geometry->size());
    }
    if (name != AXAttribute::minimized && name != AXAttribute::fullScreen)
        return AXError::attributeUnsupported;
    if (!flag)
        return AXError::illegalArgument;
    if (const auto exists = frame(window); !exists)
        return exists.error();
    if (name == AXAttribute::fullScreen)
        requests_.setFullScreen(window, *flag);
    else if (*flag)
        requests_.minimize(window);
    else
        requests_.activate(window);
    return AXError::success;
}

// Any window but a managed one is looked up first.
AXError X11Windows::writeFrame(XWindow window, std::optional<Point> position, std::optional<Size> size) {
    Framing around;
    if (const auto live = liveFraming(window))
        around = *live;
    else if (const auto exists = frame(window); !exists)
        return exists.error();
    else if (const auto read = reader_.framing(window))
        around = *read;
    requests_.moveResize(window, around, position, size);
    return AXError::success;
}

AXError X11Windows::perform(AXElement asked, AXAction action) {
    const X11Element element = X11Element::of(asked);
    if (element.kind == Kind::closeButton && action == AXAction::press) {
        const auto hasButton = reader_.closable(element.number);
        if (!hasButton)
            return hasButton.error();
        if (!*hasButton)
            return AXError::actionUnsupported;
        requests_.close(element.number);
        return AXError::success;
    }
    if (element.kind != Kind::window || action != AXAction::raise)
        return AXError::actionUnsupported;
    if (const auto exists = frame(element.number); !exists)
        return exists.error();
    requests_.activate(element.number);
    return AXError::success;
}

AXResult<WindowId> X11Windows::windowNumber(AXElement asked) {
    const X11Element element = X11Element::of(asked);
    if (element.kind != Kind::window)
        return AXError::illegalArgument;
    if (const auto exists = frame(element.number); !exists)
        return exists.error();
    return WindowId{element.number};
}

AXResult<std::unique_ptr<AXObserver>> X11Windows::observer(std::int32_t pid, Callback callback) {
    return observers_.observer(pid, std::move(callback));
}

AXError X11Windows::admitObserved(AXElement asked, std::int32_t pid) {
    const X11Element element = X11Element::of(asked);
    if (element.kind == Kind::application)
        return static_cast<std::int32_t>(element.number) == pid ? AXError::success : AXError::illegalArgument;
    if (element.kind != Kind::window)
        return AXError::illegalArgument;
    const auto known = known_.find(element.number);
    if (known == known_.end())
        return AXError::invalidUIElement;
    return known->second.pid == pid ? AXError::success : AXError::illegalArgument;
}

// The window list

std::vector<WindowDescription> X11Windows::onScreenWindows() {
    return describeWindows(connection_, reader_, frontToBack(), true);
}

std::vector<WindowDescription> X11Windows::allWindows() {
    return describeWindows(connection_, reader_, frontToBack(), false);
}

std::vector<WindowDescription> X11Windows::describe(const std::vector<WindowId>& windows) {
    return describeWindows(connection_, reader_, windows, false);
}

int X11Windows::windowLevel(WindowLevelKey key) {
    return key == WindowLevelKey::popUpMenu ? popUpMenuLevel : 0;
}

// _NET_CLIENT_LIST_STACKING lists the windows bottom to top.
std::vector<XWindow> X11Windows::frontToBack() {
    auto stacking = reader_.clientList(X11Atom::netClientListStacking).value_or(std::vector<XWindow>{});
    std::ranges::reverse(stacking);
    return stacking;
}

// Reads of managed windows

AXResult<Rect> X11Windows::frame(XWindow window) {
    if (known_.contains(window))
        if (const auto known = turnFrames_.value(window, [this] { return managedWindows(); }))
            return *known;
    return reader_.frame(window);
}

std::vector<XWindow> X11Windows::managedWindows() const {
    std::vector<XWindow> windows;
    windows.reserve(known_.size());
    for (const auto& [window, known] : known_)
        windows.push_back(window);
    return windows;
}

std::vector<XWindow> X11Windows::ownedBy(std::int32_t pid) const {
    std::vector<XWindow> owned;
    for (const auto& [window, known] : known_)
        if (known.pid == pid)
            owned.push_back(window);
    return owned;
}

AXResult<bool> X11Windows::minimized(XWindow window) {
    const auto iconic = reader_.iconic(window);
    if (!iconic)
        return iconic.error();
    if (*iconic)
        return true;
    return hasState(window, connection_.atom(X11Atom::netWmStateHidden));
}

AXResult<bool> X11Windows::hasState(XWindow window, XAtom state) {
    if (known_.contains(window))
        if (const auto atoms = turnStates_.value(window, [this] { return managedWindows(); }))
            return std::ranges::find(*atoms, state) != atoms->end();
    const auto atoms = reader_.states(window);
    if (!atoms)
        return atoms.error();
    return std::ranges::find(*atoms, state) != atoms->end();
}

AXResult<SizeHints> X11Windows::sizeHints(XWindow window) {
    if (const auto known = known_.find(window); known != known_.end())
        return known->second.hints;
    return reader_.sizeHints(window);
}

AXResult<Framing> X11Windows::framing(XWindow window) {
    if (const auto known = known_.find(window); known != known_.end())
        return known->second.framing;
    return reader_.framing(window);
}

// A managed window is written without waiting for the server, as every window of a layout is: one that
// vanished is told by the DestroyNotify that has come already, or else by the one that comes next, the window
// manager dropping the message.
std::optional<Framing> X11Windows::liveFraming(XWindow window) {
    const auto known = known_.find(window);
    if (known == known_.end() || destroyedAlready(window))
        return std::nullopt;
    return known->second.framing;
}

bool X11Windows::destroyedAlready(XWindow window) {
    return connection_.holdsEvent([window](const xcb_generic_event_t& event) {
        return (event.response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
               reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == window;
    });
}

// Notifications

void X11Windows::handle(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto& changed = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (changed.window == connection_.root()) {
            if (changed.atom == connection_.atom(X11Atom::netClientList))
                clientListChanged();
            else if (changed.atom == connection_.atom(X11Atom::netActiveWindow))
                activeChanged();
            return;
        }
        const auto known = known_.find(changed.window);
        if (known == known_.end())
            return;
        if (changed.atom == connection_.atom(X11Atom::netWmState))
            turnStates_.forget(changed.window);
        if (changed.atom == connection_.atom(X11Atom::wmState) ||
            changed.atom == connection_.atom(X11Atom::netWmState))
            minimizedMaybeChanged(changed.window);
        else if (changed.atom == connection_.atom(X11Atom::netFrameExtents) ||
                 changed.atom == connection_.atom(X11Atom::gtkFrameExtents)) {
            if (const auto around = reader_.framing(changed.window))
                known->second.framing = *around;
            frameMaybeChanged(changed.window);
        } else if (changed.atom == XCB_ATOM_WM_NORMAL_HINTS) {
            // Told as a resize, after which the window's limits are read anew.
            if (const auto hints = reader_.sizeHints(changed.window))
                known->second.hints = *hints;
            notify(changed.window, known->second.pid, AXNotification::resized);
        } else if (changed.atom == connection_.atom(X11Atom::netWmName) || changed.atom == XCB_ATOM_WM_NAME)
            notify(changed.window, known->second.pid, AXNotification::titleChanged);
        return;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto& configured = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
        if (known_.contains(configured.window))
            frameMaybeChanged(configured.window);
        return;
    }
    case XCB_DESTROY_NOTIFY:
        // Told at once: the server may hand the id to a new window before _NET_CLIENT_LIST changes. A server
        // that is shutting down (at a logout) closes its clients one by one and answers no more requests:
        // their windows vanish, but nobody closed them, and the session saved on the way out keeps them.
        connection_.sync();
        if (connection_.connected())
            forget(reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window);
        return;
    default:
        return;
    }
}

void X11Windows::clientListChanged() {
    // A list that could not be read says nothing of which windows are gone.
    const auto read = connection_.property(connection_.root(), connection_.atom(X11Atom::netClientList));
    if (!read)
        return;
    const std::vector<XWindow> listed = read->cardinals();
    const std::set<XWindow> now(listed.begin(), listed.end());
    std::vector<XWindow> gone;
    for (const auto& [window, known] : known_)
        // Still shown after its window manager let go of it, it stays known with its place, so that it is
        // not taken for closed and tiled anew.
        if (!now.contains(window) && !reader_.keptAfterLetGo(window))
            gone.push_back(window);
    for (XWindow window : gone)
        forget(window);
    for (XWindow window : listed)
        if (!known_.contains(window) && watch(window))
            notify(window, known_.at(window).pid, AXNotification::windowCreated);
}

// False for a window that is already gone, which the list may still name.
bool X11Windows::watch(XWindow window) {
    connection_.selectInput(window, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
    const auto outer = frame(window);
    if (!outer && outer.error() == AXError::invalidUIElement) {
        connection_.forgetInput(window);
        return false;
    }
    const auto isMinimized = minimized(window);
    const auto around = reader_.framing(window);
    const auto hints = reader_.sizeHints(window);
    known_[window] = {reader_.pid(window), outer ? std::optional(*outer) : std::nullopt,
                      isMinimized && *isMinimized, around ? *around : Framing{},
                      hints ? *hints : SizeHints{}};
    return true;
}

void X11Windows::forget(XWindow window) {
    const auto known = known_.find(window);
    if (known == known_.end())
        return;
    const std::int32_t pid = known->second.pid;
    known_.erase(known);
    turnFrames_.forget(window);
    turnStates_.forget(window);
    changedFrames_.erase(window);
    connection_.forgetInput(window);
    notify(window, pid, AXNotification::uiElementDestroyed);
}

void X11Windows::frameMaybeChanged(XWindow window) {
    if (changedFrames_.empty())
        connection_.queue().after(MainQueue::Duration::zero(),
                                  lifetime_.guarded([this] { refreshChangedFrames(); }));
    changedFrames_.insert(window);
}

void X11Windows::refreshChangedFrames() {
    const std::set<XWindow> changed = std::exchange(changedFrames_, {});
    const std::vector<XWindow> windows(changed.begin(), changed.end());
    const auto read = reader_.frames(windows);
    const auto alive = lifetime_.watch();
    for (std::size_t index = 0; index < windows.size() && alive.alive(); ++index) {
        // An observer told of an earlier window may have ended this one's watch.
        const auto known = known_.find(windows[index]);
        if (known == known_.end() || !read[index])
            continue;
        turnFrames_.renew(windows[index], read[index]);
        const Rect outer = *read[index];
        const std::optional<Rect> before = std::exchange(known->second.frame, outer);
        const std::int32_t pid = known->second.pid;
        if (!before || before->origin != outer.origin)
            notify(windows[index], pid, AXNotification::moved);
        if (alive.alive() && (!before || before->size != outer.size))
            notify(windows[index], pid, AXNotification::resized);
    }
}

void X11Windows::minimizedMaybeChanged(XWindow window) {
    const auto now = minimized(window);
    if (!now)
        return;
    Known& known = known_.at(window);
    if (known.minimized == *now)
        return;
    known.minimized = *now;
    notify(window, known.pid,
           *now ? AXNotification::windowMiniaturized : AXNotification::windowDeminiaturized);
}

void X11Windows::activeChanged() {
    const auto now = reader_.activeWindow();
    if (now == active_)
        return;
    active_ = now;
    if (!now || !known_.contains(*now))
        return;
    const std::int32_t pid = known_.at(*now).pid;
    notify(*now, pid, AXNotification::focusedWindowChanged);
    notify(*now, pid, AXNotification::mainWindowChanged);
}

// A notification goes to each observer of the window's process that registered for it on the window or on
// the application. A callback may end observers, so each is looked up again before it is called.
void X11Windows::notify(XWindow window, std::int32_t pid, AXNotification name) {
    const auto listeners = observers_.listening(pid, name, {applicationElement(pid), windowElement(window)});
    const auto alive = lifetime_.watch();
    for (const AXObserverRegistry::Listener& listener : listeners) {
        if (!alive.alive())
            return;
        observers_.tell(listener.observer, windowElement(window), name);
    }
}

} // namespace quillmere
