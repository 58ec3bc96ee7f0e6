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
      managed_(connection, reader_, [this](const WindowChange& change) { notify(change); }) {}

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
    const std::vector<XWindow> owned = managed_.known().ownedBy(pid);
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
        // Read from the server, as the front process is: a command sent just after the focus moved must act
        // on the window focused, though the event telling of it may still wait to be read here.
        const auto active = reader_.activeWindow();
        if (active && std::ranges::find(owned, *active) != owned.end())
            return AXAttributeValue(windowElement(*active));
        return AXError::noValue;
    }
    return AXError::attributeUnsupported;
}

AXResult<WindowFacts> X11Windows::windowFacts(AXElement asked) {
    const X11Element element = X11Element::of(asked);
    if (element.kind != Kind::window)
        return AXError::illegalArgument;
    const XWindow window = element.number;
    const auto frame = managed_.frame(window);
    if (!frame)
        return frame.error();
    const auto told = managed_.clientFacts(window);
    if (!told)
        return told.error();
    const auto fullScreen = managed_.hasState(window, connection_.atom(X11Atom::netWmStateFullscreen));
    if (!fullScreen)
        return fullScreen.error();
    const auto limits = sizeLimits(window);
    if (!limits)
        return limits.error();
    const KnownWindows::Window* known = managed_.known().find(window);
    return WindowFacts{
        .id = window,
        .pid = known ? known->pid : reader_.pid(window),
        .role = told->standard ? WindowRole::standard : WindowRole::dialog,
        .title = told->title,
        .frame = *frame,
        // Maximized, the window stands where the user or the window manager put it, answering no write.
        .frameUnanswered = maximized(window),
        .limits = limits->limits,
        .minimized = told->minimized,
        .fullScreen = *fullScreen,
        .sizeSettable = limits->resizable,
    };
}

AXResult<AXAttributeValue> X11Windows::windowAttribute(XWindow window, AXAttribute name) {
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
AXResult<X11Windows::Limits> X11Windows::sizeLimits(XWindow window) {
    const auto hints = managed_.sizeHints(window);
    if (!hints)
        return hints.error();
    const auto around = managed_.framing(window);
    if (!around)
        return around.error();
    const auto outer = [&](const std::optional<Size>& limit) {
        return limit ? std::optional(around->around().outer(*limit)) : std::nullopt;
    };
    return Limits{{outer(hints->minimum), outer(hints->maximum)}, !hints->fixed()};
}

AXResult<bool> X11Windows::isSettable(AXElement asked, AXAttribute name) {
    const X11Element element = X11Element::of(asked);
    if (element.kind != Kind::window)
        return element.kind == Kind::systemWide ? AXResult<bool>(AXError::attributeUnsupported) : false;
    if (name != AXAttribute::fullScreen)
        return false;
    const auto exists = managed_.frame(element.number);
    return exists ? AXResult<bool>(true) : exists.error();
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
    if (const auto exists = managed_.frame(window); !exists)
        return exists.error();
    if (name == AXAttribute::fullScreen)
        requests_.setFullScreen(window, *flag);
    else if (*flag)
        requests_.minimize(window);
    else
        requests_.activate(window);
    return AXError::success;
}

// Any window but a managed one is looked up first. A window the window manager holds maximized is restored
// first, as a person does before placing it: its place and size are the window manager's, which would keep
// it or put it back over the whole screen.
AXError X11Windows::writeFrame(XWindow window, std::optional<Point> position, std::optional<Size> size) {
    if (maximized(window)) {
        HeldFrame& held = heldFrames_[window];
        held = {position ? position : held.position, size ? size : held.size, false};
        requests_.unmaximize(window);
        return AXError::success;
    }
    heldFrames_.erase(window);
    return moveResize(window, position, size);
}

AXError X11Windows::moveResize(XWindow window, std::optional<Point> position, std::optional<Size> size) {
    Framing around;
    if (const auto live = managed_.liveFraming(window))
        around = *live;
    else if (const auto exists = managed_.frame(window); !exists)
        return exists.error();
    else if (const auto read = reader_.framing(window))
        around = *read;
    requests_.moveResize(window, around, position, size);
    return AXError::success;
}

bool X11Windows::maximized(XWindow window) {
    const auto vertically = managed_.hasState(window, connection_.atom(X11Atom::netWmStateMaximizedVert));
    const auto horizontally = managed_.hasState(window, connection_.atom(X11Atom::netWmStateMaximizedHorz));
    return (vertically && *vertically) || (horizontally && *horizontally);
}

// The frame is written as soon as the window manager tells the restore, and again once it has framed the
// window anew, if it does: a maximized window's frame extents may differ (Openbox drops its borders, and
// tells the new extents after the state), and a size given with the old ones lands off by them. Maximized
// again meanwhile, the window is the user's.
void X11Windows::writeHeldFrame(XWindow window, bool reframed) {
    const auto held = heldFrames_.find(window);
    if (held == heldFrames_.end())
        return;
    if (maximized(window)) {
        if (held->second.restored)
            heldFrames_.erase(held);
        return;
    }
    if (held->second.restored && !reframed)
        return;
    const HeldFrame frame = held->second;
    if (reframed)
        heldFrames_.erase(held);
    else
        held->second.restored = true;
    (void)moveResize(window, frame.position, frame.size);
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
    if (const auto exists = managed_.frame(element.number); !exists)
        return exists.error();
    requests_.activate(element.number);
    return AXError::success;
}

AXResult<WindowId> X11Windows::windowNumber(AXElement asked) {
    const X11Element element = X11Element::of(asked);
    if (element.kind != Kind::window)
        return AXError::illegalArgument;
    if (const auto exists = managed_.frame(element.number); !exists)
        return exists.error();
    return WindowId{element.number};
}

// While an event is dispatched (a hot key's press), the events before it have told every focus change up
// to it, so what they told is the server's focus as of that press, and no round trip stands between the
// key and the windows' moves. Otherwise read from the server: a command sent just after the focus moved
// must act on the window focused, though the event telling of it may still wait to be read here.
std::optional<FocusedWindow> X11Windows::focusedWindow() {
    const auto active = connection_.dispatching() ? managed_.known().active() : reader_.activeWindow();
    const KnownWindows::Window* known = active ? managed_.known().find(*active) : nullptr;
    if (!known || known->pid <= 0 || !managed_.frame(*active))
        return std::nullopt;
    return FocusedWindow{*active, known->pid, windowElement(*active)};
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
    const KnownWindows::Window* known = managed_.known().find(element.number);
    if (!known)
        return AXError::invalidUIElement;
    return known->pid == pid ? AXError::success : AXError::illegalArgument;
}

// The window list

std::vector<WindowDescription> X11Windows::onScreenWindows() {
    return described(frontToBack(), true);
}

std::vector<WindowDescription> X11Windows::allWindows() {
    return described(frontToBack(), false);
}

std::vector<WindowDescription> X11Windows::describe(const std::vector<WindowId>& windows) {
    return described(windows, false);
}

// The managed windows as kept, the others read together.
std::vector<WindowDescription> X11Windows::described(std::span<const XWindow> windows, bool onScreenOnly) {
    std::vector<XWindow> others;
    for (XWindow window : windows)
        if (!managed_.known().contains(window))
            others.push_back(window);
    if (others.size() == windows.size())
        return describeWindows(connection_, reader_, windows, onScreenOnly);
    const std::vector<WindowDescription> read = describeWindows(connection_, reader_, others, onScreenOnly);
    auto next = read.begin();
    std::vector<WindowDescription> all;
    for (XWindow window : windows) {
        if (managed_.known().contains(window)) {
            if (const auto kept = managed_.description(window); kept && (!onScreenOnly || kept->isOnscreen))
                all.push_back(*kept);
        } else if (next != read.end() && next->number == window) {
            all.push_back(*next++);
        }
    }
    return all;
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

// Notifications

void X11Windows::notify(const WindowChange& change) {
    const auto tell = [&](AXNotification notification) {
        return notify(change.window, change.pid, notification);
    };
    switch (change.kind) {
    case WindowChange::Kind::created:
        tell(AXNotification::windowCreated);
        return;
    case WindowChange::Kind::destroyed:
        heldFrames_.erase(change.window);
        tell(AXNotification::uiElementDestroyed);
        return;
    case WindowChange::Kind::moved:
        tell(AXNotification::moved);
        return;
    // New limits are told as a resize, after which the window's limits are read anew.
    case WindowChange::Kind::resized:
    case WindowChange::Kind::sizeLimitsChanged:
        tell(AXNotification::resized);
        return;
    case WindowChange::Kind::minimized:
        tell(AXNotification::windowMiniaturized);
        return;
    case WindowChange::Kind::restored:
        tell(AXNotification::windowDeminiaturized);
        return;
    case WindowChange::Kind::titleChanged:
        tell(AXNotification::titleChanged);
        return;
    case WindowChange::Kind::activated:
        if (tell(AXNotification::focusedWindowChanged))
            tell(AXNotification::mainWindowChanged);
        return;
    case WindowChange::Kind::statesChanged:
    case WindowChange::Kind::reframed:
        writeHeldFrame(change.window, change.kind == WindowChange::Kind::reframed);
        return;
    }
}

bool X11Windows::notify(XWindow window, std::int32_t pid, AXNotification name) {
    return observers_.tellAll(pid, name, applicationElement(pid), windowElement(window), lifetime_);
}

} // namespace quillmere
