#include "platform/x11/X11Windows.h"

#include "platform/x11/ClientProcess.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>

namespace quillmere {

namespace {

// An element's id says what it stands for in its upper half: a client window (0), an application by pid,
// the system, or a window's close button.
enum class ElementKind : std::uint64_t { window = 0, application = 1, systemWide = 2, closeButton = 3 };

AXElement element(ElementKind kind, std::uint32_t low) {
    return AXElement(static_cast<std::uint64_t>(kind) << 32 | low);
}
ElementKind kindOf(AXElement element) {
    return static_cast<ElementKind>(element.id() >> 32);
}
std::uint32_t lowOf(AXElement element) {
    return static_cast<std::uint32_t>(element.id());
}

// The source indication of a pager: the request comes from a tool acting for the user, not an application.
constexpr std::uint32_t sourcePager = 2;
constexpr std::uint32_t northWestGravity = 1;
constexpr std::uint32_t moveResizeX = 1u << 8, moveResizeY = 1u << 9, moveResizeWidth = 1u << 10,
                        moveResizeHeight = 1u << 11;
constexpr std::uint32_t stateRemove = 0, stateAdd = 1;
// The level macOS gives pop-up menus, which the system compares window layers with.
constexpr int popUpMenuLevel = 101;

AXError axError(X11Error error) {
    return error == X11Error::gone ? AXError::invalidUIElement : AXError::cannotComplete;
}

// A size in whole pixels, at least one.
std::uint32_t pixels(double value) {
    return static_cast<std::uint32_t>(std::max(1.0, std::round(value)));
}

// A coordinate as a message's data carries it: a signed number in an unsigned field.
std::uint32_t coordinate(double value) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::round(value)));
}

} // namespace

X11Windows::X11Windows(X11Connection& connection)
    : connection_(connection),
      observers_([this](AXElement element, std::int32_t pid) { return admitObserved(element, pid); }),
      turnFrames_(connection, [this](std::span<const XWindow> windows) { return frames(windows); }),
      turnStates_(connection, [this](std::span<const XWindow> windows) {
          std::vector<std::optional<std::vector<std::uint32_t>>> states;
          for (const auto& read : connection_.properties(windows, connection_.atom(X11Atom::netWmState)))
              states.push_back(read ? std::optional(read->cardinals()) : std::nullopt);
          return states;
      }) {
    listener_ = connection_.listen([this](const xcb_generic_event_t& event) { handle(event); });
    connection_.selectInput(connection_.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    for (XWindow window : clientList(X11Atom::netClientList))
        watch(window);
    active_ = activeWindow();
}

X11Windows::~X11Windows() {
    connection_.stopListening(listener_);
}

AXElement X11Windows::systemWideElement() {
    return element(ElementKind::systemWide, 0);
}

AXElement X11Windows::applicationElement(std::int32_t pid) {
    return element(ElementKind::application, static_cast<std::uint32_t>(pid));
}

// X requests never wait on another client, so there is no message to time out.
AXError X11Windows::setMessagingTimeout(AXElement, double seconds) {
    return seconds < 0 ? AXError::illegalArgument : AXError::success;
}

AXResult<AXAttributeValue> X11Windows::attribute(AXElement asked, AXAttribute name) {
    switch (kindOf(asked)) {
    case ElementKind::window:
        return windowAttribute(lowOf(asked), name);
    case ElementKind::application:
        return applicationAttribute(static_cast<std::int32_t>(lowOf(asked)), name);
    case ElementKind::closeButton: {
        if (name == AXAttribute::role)
            return AXAttributeValue(std::string("AXButton"));
        const auto exists = closable(lowOf(asked));
        return exists ? AXResult<AXAttributeValue>(AXError::attributeUnsupported) : exists.error();
    }
    case ElementKind::systemWide:
        return AXError::attributeUnsupported;
    }
    return AXError::illegalArgument;
}

AXResult<AXAttributeValue> X11Windows::applicationAttribute(std::int32_t pid, AXAttribute name) {
    std::vector<XWindow> owned;
    for (const auto& [window, known] : known_)
        if (known.pid == pid)
            owned.push_back(window);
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
        const auto active = activeWindow();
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
        const auto isStandard = standard(window);
        if (!isStandard)
            return isStandard.error();
        return AXAttributeValue(std::string(*isStandard ? "AXStandardWindow" : "AXDialog"));
    }
    if (name == AXAttribute::title)
        return asValue(title(window));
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
        return exists ? AXResult<AXAttributeValue>(activeWindow() == window) : exists.error();
    }
    if (name == AXAttribute::closeButton) {
        const auto hasButton = closable(window);
        if (!hasButton)
            return hasButton.error();
        return *hasButton ? AXResult<AXAttributeValue>(element(ElementKind::closeButton, window))
                          : AXError::noValue;
    }
    return AXError::attributeUnsupported;
}

AXResult<bool> X11Windows::isSettable(AXElement asked, AXAttribute name) {
    if (kindOf(asked) != ElementKind::window)
        return kindOf(asked) == ElementKind::systemWide ? AXResult<bool>(AXError::attributeUnsupported)
                                                        : false;
    const XWindow window = lowOf(asked);
    if (name == AXAttribute::size) {
        const auto hints = sizeHints(window);
        if (!hints)
            return hints.error();
        return !hints->fixed();
    }
    if (name == AXAttribute::position || name == AXAttribute::minimized || name == AXAttribute::fullScreen) {
        const auto exists = frame(window);
        return exists ? AXResult<bool>(true) : exists.error();
    }
    return false;
}

AXError X11Windows::setAttribute(AXElement asked, AXAttribute name, const AXAttributeValue& value) {
    if (kindOf(asked) != ElementKind::window)
        return AXError::attributeUnsupported;
    return writeWindow(lowOf(asked), name, value);
}

// One _NET_MOVERESIZE_WINDOW: the window manager configures the window once and the application lays itself
// out once.
AXError X11Windows::setFrame(AXElement asked, const Rect& frame) {
    if (kindOf(asked) != ElementKind::window)
        return AXError::attributeUnsupported;
    return writeFrame(lowOf(asked), frame.origin, frame.size);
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
    if (name == AXAttribute::minimized) {
        if (*flag)
            connection_.sendToWindowManager(window, connection_.atom(X11Atom::wmChangeState),
                                            {static_cast<std::uint32_t>(WmState::iconic), 0, 0, 0, 0});
        else
            activate(window);
        return AXError::success;
    }
    connection_.sendToWindowManager(
        window, connection_.atom(X11Atom::netWmState),
        {*flag ? stateAdd : stateRemove, connection_.atom(X11Atom::netWmStateFullscreen), 0, sourcePager, 0});
    return AXError::success;
}

AXError X11Windows::perform(AXElement asked, AXAction action) {
    const XWindow window = lowOf(asked);
    if (kindOf(asked) == ElementKind::closeButton && action == AXAction::press) {
        const auto hasButton = closable(window);
        if (!hasButton)
            return hasButton.error();
        if (!*hasButton)
            return AXError::actionUnsupported;
        connection_.sendToWindowManager(window, connection_.atom(X11Atom::netCloseWindow),
                                        {XCB_CURRENT_TIME, sourcePager, 0, 0, 0});
        return AXError::success;
    }
    if (kindOf(asked) != ElementKind::window || action != AXAction::raise)
        return AXError::actionUnsupported;
    if (const auto exists = frame(window); !exists)
        return exists.error();
    activate(window);
    return AXError::success;
}

AXResult<WindowId> X11Windows::windowNumber(AXElement asked) {
    if (kindOf(asked) != ElementKind::window)
        return AXError::illegalArgument;
    if (const auto exists = frame(lowOf(asked)); !exists)
        return exists.error();
    return WindowId{lowOf(asked)};
}

AXResult<std::unique_ptr<AXObserver>> X11Windows::observer(std::int32_t pid, Callback callback) {
    return observers_.observer(pid, std::move(callback));
}

AXError X11Windows::admitObserved(AXElement element, std::int32_t pid) {
    if (kindOf(element) == ElementKind::application)
        return static_cast<std::int32_t>(lowOf(element)) == pid ? AXError::success : AXError::illegalArgument;
    if (kindOf(element) != ElementKind::window)
        return AXError::illegalArgument;
    const auto known = known_.find(lowOf(element));
    if (known == known_.end())
        return AXError::invalidUIElement;
    return known->second.pid == pid ? AXError::success : AXError::illegalArgument;
}

// Reads

AXResult<Rect> X11Windows::frame(XWindow window) {
    if (known_.contains(window))
        if (const auto known = turnFrames_.value(window, [this] { return managedWindows(); }))
            return *known;
    const XWindow one[] = {window};
    const auto read = frames(one).front();
    if (read)
        return *read;
    // Told apart only here: a window that is gone, or a read that failed otherwise.
    const auto exists = connection_.reply(xcb_get_window_attributes_reply,
                                          xcb_get_window_attributes(connection_.raw(), window));
    return exists ? AXError::cannotComplete : axError(exists.error());
}

// All requests go out before the first answer is read: one round trip for any number of windows.
std::vector<std::optional<Rect>> X11Windows::frames(std::span<const XWindow> windows) {
    std::vector<xcb_get_geometry_cookie_t> geometries;
    std::vector<xcb_translate_coordinates_cookie_t> origins;
    for (XWindow window : windows) {
        geometries.push_back(xcb_get_geometry(connection_.raw(), window));
        origins.push_back(xcb_translate_coordinates(connection_.raw(), window, connection_.root(), 0, 0));
    }
    const auto allExtents = connection_.properties(windows, connection_.atom(X11Atom::netFrameExtents), 4);
    const auto allShadows = connection_.properties(windows, connection_.atom(X11Atom::gtkFrameExtents), 4);
    std::vector<std::optional<Rect>> read;
    for (std::size_t index = 0; index < windows.size(); ++index) {
        const auto geometry = connection_.reply(xcb_get_geometry_reply, geometries[index]);
        const auto origin = connection_.reply(xcb_translate_coordinates_reply, origins[index]);
        if (!geometry || !origin || !allExtents[index] || !allShadows[index]) {
            read.emplace_back();
            continue;
        }
        const Rect client(origin.value()->dst_x, origin.value()->dst_y, geometry.value()->width,
                          geometry.value()->height);
        const FrameExtents around = FrameExtents::decode(allExtents[index]->cardinals())
                                        .lessShadow(FrameExtents::decode(allShadows[index]->cardinals()));
        read.emplace_back(around.outer(client));
    }
    return read;
}

std::vector<XWindow> X11Windows::managedWindows() const {
    std::vector<XWindow> windows;
    windows.reserve(known_.size());
    for (const auto& [window, known] : known_)
        windows.push_back(window);
    return windows;
}

// A client that draws its own frame and shadow (GTK's header bars, Chromium) paints the shadow inside its
// window and names its width: taken off, the frame is what a person sees, and tiles are gapped alike
// whatever draws the frame. Without a compositing manager the band is painted rather than transparent, but
// still not the window's: GTK draws a thin margin there, and a tile's gap stays where the user expects it.
AXResult<Framing> X11Windows::framing(XWindow window) {
    const auto decorations = connection_.property(window, connection_.atom(X11Atom::netFrameExtents), 4);
    const auto shadow = connection_.property(window, connection_.atom(X11Atom::gtkFrameExtents), 4);
    if (!decorations || !shadow)
        return axError(!decorations ? decorations.error() : shadow.error());
    return Framing{FrameExtents::decode(decorations->cardinals()), FrameExtents::decode(shadow->cardinals())};
}

AXResult<bool> X11Windows::minimized(XWindow window) {
    const auto state = connection_.property(window, connection_.atom(X11Atom::wmState), 2);
    if (!state)
        return axError(state.error());
    if (state->cardinal() == static_cast<std::uint32_t>(WmState::iconic))
        return true;
    return hasState(window, connection_.atom(X11Atom::netWmStateHidden));
}

AXResult<bool> X11Windows::hasState(XWindow window, XAtom state) {
    if (known_.contains(window))
        if (const auto atoms = turnStates_.value(window, [this] { return managedWindows(); }))
            return std::ranges::find(*atoms, state) != atoms->end();
    const auto states = connection_.property(window, connection_.atom(X11Atom::netWmState));
    if (!states)
        return axError(states.error());
    const auto atoms = states->cardinals();
    return std::ranges::find(atoms, state) != atoms.end();
}

AXResult<SizeHints> X11Windows::sizeHints(XWindow window) {
    if (const auto known = known_.find(window); known != known_.end())
        return known->second.hints;
    return readSizeHints(window);
}

AXResult<SizeHints> X11Windows::readSizeHints(XWindow window) {
    const auto hints = connection_.property(window, XCB_ATOM_WM_NORMAL_HINTS, 18);
    if (!hints)
        return axError(hints.error());
    return SizeHints::decode(hints->cardinals());
}

// The window's hinted limits as frames a person sees, as every frame is read and written.
AXResult<AXAttributeValue> X11Windows::sizeLimit(XWindow window, AXAttribute name) {
    const auto hints = sizeHints(window);
    if (!hints)
        return hints.error();
    const std::optional<Size> limit = name == AXAttribute::minimumSize ? hints->minimum : hints->maximum;
    if (!limit)
        return AXError::noValue;
    const auto known = known_.find(window);
    const auto around = known != known_.end() ? AXResult<Framing>(known->second.framing) : framing(window);
    if (!around)
        return around.error();
    return AXAttributeValue(AXValue(around->around().outer(*limit)));
}

AXResult<bool> X11Windows::standard(XWindow window) {
    const auto types = connection_.property(window, connection_.atom(X11Atom::netWmWindowType));
    const auto transient = connection_.property(window, XCB_ATOM_WM_TRANSIENT_FOR, 1);
    const auto attributes = connection_.reply(xcb_get_window_attributes_reply,
                                              xcb_get_window_attributes(connection_.raw(), window));
    if (!types || !transient || !attributes)
        return axError(!types ? types.error() : !transient ? transient.error() : attributes.error());
    const WindowKind kind{types->cardinals(), transient->cardinal().value_or(0) != 0,
                          attributes.value()->override_redirect != 0};
    return kind.standard(connection_.atom(X11Atom::netWmWindowTypeNormal));
}

AXResult<std::string> X11Windows::title(XWindow window) {
    const auto name = connection_.property(window, connection_.atom(X11Atom::netWmName));
    if (!name)
        return axError(name.error());
    if (name->exists())
        return name->text();
    const auto legacy = connection_.property(window, XCB_ATOM_WM_NAME);
    if (!legacy)
        return axError(legacy.error());
    return legacy->text();
}

AXResult<bool> X11Windows::closable(XWindow window) {
    const auto protocols = connection_.property(window, connection_.atom(X11Atom::wmProtocols));
    if (!protocols)
        return axError(protocols.error());
    const auto atoms = protocols->cardinals();
    return std::ranges::find(atoms, connection_.atom(X11Atom::wmDeleteWindow)) != atoms.end();
}

std::optional<XWindow> X11Windows::activeWindow() {
    const auto active =
        connection_.property(connection_.root(), connection_.atom(X11Atom::netActiveWindow), 1);
    const auto window = active ? active->cardinal() : std::nullopt;
    return window && *window != XCB_NONE ? window : std::nullopt;
}

std::vector<XWindow> X11Windows::clientList(X11Atom list) {
    const auto windows = connection_.property(connection_.root(), connection_.atom(list));
    return windows ? windows->cardinals() : std::vector<XWindow>{};
}

std::int32_t X11Windows::pidOf(XWindow window) {
    const auto pid = connection_.property(window, connection_.atom(X11Atom::netWmPid), 1);
    return pid ? clientProcess(connection_, window, *pid).value_or(0) : 0;
}

// Writes

// With north-west gravity the position is the frame's own, whatever border the client asked for (static
// gravity would count that border in); the size is the client's, so the frame's extents are taken off.
bool X11Windows::destroyedAlready(XWindow window) {
    return connection_.holdsEvent([window](const xcb_generic_event_t& event) {
        return (event.response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
               reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == window;
    });
}

// A managed window is written without waiting for the server, as every window of a layout is: one that
// vanished is told by the DestroyNotify that has come already, or else by the one that comes next, the window
// manager dropping the message. Any other window is looked up first.
AXError X11Windows::writeFrame(XWindow window, std::optional<Point> position, std::optional<Size> size) {
    Framing around;
    if (const auto known = known_.find(window); known != known_.end() && !destroyedAlready(window))
        around = known->second.framing;
    else if (const auto exists = frame(window); !exists)
        return exists.error();
    else if (const auto read = framing(window))
        around = *read;
    moveResize(window, around, position, size);
    return AXError::success;
}

void X11Windows::moveResize(XWindow window, const Framing& framing, std::optional<Point> position,
                            std::optional<Size> size) {
    const FrameExtents around = framing.around();
    const Point origin = framing.decorationsOrigin(position.value_or(Point{}));
    const Rect client = around.client(Rect(origin, size.value_or(around.outer(Size{1, 1}))));
    std::uint32_t flags = northWestGravity | sourcePager << 12;
    if (position)
        flags |= moveResizeX | moveResizeY;
    if (size)
        flags |= moveResizeWidth | moveResizeHeight;
    connection_.sendToWindowManager(window, connection_.atom(X11Atom::netMoveresizeWindow),
                                    {flags, coordinate(origin.x), coordinate(origin.y),
                                     pixels(client.size.width), pixels(client.size.height)});
}

void X11Windows::activate(XWindow window) {
    connection_.sendToWindowManager(window, connection_.atom(X11Atom::netActiveWindow),
                                    {sourcePager, XCB_CURRENT_TIME, 0, 0, 0});
}

// The window list

std::vector<WindowDescription> X11Windows::onScreenWindows() {
    auto stacking = clientList(X11Atom::netClientListStacking);
    std::ranges::reverse(stacking);
    return descriptions(stacking, true);
}

std::vector<WindowDescription> X11Windows::allWindows() {
    auto stacking = clientList(X11Atom::netClientListStacking);
    std::ranges::reverse(stacking);
    return descriptions(stacking, false);
}

std::vector<WindowDescription> X11Windows::describe(const std::vector<WindowId>& windows) {
    return descriptions(windows, false);
}

int X11Windows::windowLevel(WindowLevelKey key) {
    return key == WindowLevelKey::popUpMenu ? popUpMenuLevel : 0;
}

std::vector<WindowDescription> X11Windows::descriptions(const std::vector<XWindow>& windows,
                                                        bool onScreenOnly) {
    std::vector<xcb_get_window_attributes_cookie_t> attributes;
    for (XWindow window : windows)
        attributes.push_back(xcb_get_window_attributes(connection_.raw(), window));
    const auto pids = connection_.properties(windows, connection_.atom(X11Atom::netWmPid), 1);
    const auto names = connection_.properties(windows, connection_.atom(X11Atom::netWmName));
    const auto legacyNames = connection_.properties(windows, XCB_ATOM_WM_NAME);
    const auto classes = connection_.properties(windows, XCB_ATOM_WM_CLASS);
    const auto bounds = frames(windows);
    std::vector<WindowDescription> described;
    for (std::size_t index = 0; index < windows.size(); ++index) {
        const auto shown = connection_.reply(xcb_get_window_attributes_reply, attributes[index]);
        if (!shown || !bounds[index] || !pids[index] || !names[index] || !legacyNames[index] ||
            !classes[index])
            continue;
        const bool onScreen = shown.value()->map_state == XCB_MAP_STATE_VIEWABLE;
        if (onScreenOnly && !onScreen)
            continue;
        const auto classNames = classes[index]->texts();
        described.push_back({
            .number = windows[index],
            .ownerPid = clientProcess(connection_, windows[index], *pids[index]).value_or(0),
            .ownerName = classNames.size() > 1 ? classNames[1] : "",
            .name = names[index]->exists() ? names[index]->text() : legacyNames[index]->text(),
            .layer = 0,
            .bounds = bounds[index],
            .isOnscreen = onScreen,
            .alpha = std::nullopt,
        });
    }
    return described;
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
            if (const auto around = framing(changed.window))
                known->second.framing = *around;
            frameMaybeChanged(changed.window);
        } else if (changed.atom == XCB_ATOM_WM_NORMAL_HINTS) {
            // Told as a resize, after which the window's limits are read anew.
            if (const auto hints = readSizeHints(changed.window))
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
        if (!now.contains(window) && !letGo(window))
            gone.push_back(window);
    for (XWindow window : gone)
        forget(window);
    for (XWindow window : listed)
        if (!known_.contains(window) && watch(window))
            notify(window, known_.at(window).pid, AXNotification::windowCreated);
}

// A window manager that ends or is replaced lets go of every window, and the next one lists them again one by
// one: such a window is still shown (or iconic, as the old one left it) and stays known with its place, so
// that it is not taken for closed and tiled anew. A window its application withdrew is neither.
bool X11Windows::letGo(XWindow window) {
    const auto attributes = connection_.reply(xcb_get_window_attributes_reply,
                                              xcb_get_window_attributes(connection_.raw(), window));
    if (!attributes)
        return false;
    if (attributes.value()->map_state == XCB_MAP_STATE_VIEWABLE)
        return true;
    // Taken off its frame, a window is unmapped for a moment: its state, which only a withdrawal changes,
    // still says normal or iconic.
    const auto state = connection_.property(window, connection_.atom(X11Atom::wmState), 2);
    return state && (state->cardinal() == static_cast<std::uint32_t>(WmState::iconic) ||
                     state->cardinal() == static_cast<std::uint32_t>(WmState::normal));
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
    const auto around = framing(window);
    const auto hints = readSizeHints(window);
    known_[window] = {pidOf(window), outer ? std::optional(*outer) : std::nullopt,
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
    const auto read = frames(windows);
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
    const auto now = activeWindow();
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
