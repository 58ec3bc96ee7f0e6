/*
 * Serves accessibility-style reads and writes for compositor windows from the bridge's mirror,
 * using X11Element handles that pack a kind and a number (a window id or a pid) into an AXElement.
 * Reads stay in the process: they look the window up in the mirror and give invalidUIElement when
 * it is gone. Writes pass through writable(), which also refuses with cannotComplete while the
 * bridge does not answer, and then become requests to the bridge. A frame write also records the
 * expected frame in the mirror and arms a timer for the earliest frame still owed. Mirror changes,
 * lapsed frames included, arrive in notify. There they either repeat the latest frame asked or
 * reach the observers of the window's process.
 */
#include "platform/bridge/BridgeWindows.h"

#include "platform/Log.h"
#include "platform/linux/ProcessFacts.h"
#include "platform/x11/X11Element.h"

#include <algorithm>

namespace quillmere {

namespace {

using ElementKind = X11Element::Kind;
using WindowRequest = BridgeMessages::Request;

// The level macOS gives pop-up menus, which the system compares window layers with.
constexpr int popUpMenuLevel = 101;

// A window that is not a dialog, tool or panel of some kind, as the tiling takes it.
bool standard(const BridgeWindow& window) {
    // Only a normal window with none of the dialog, transient or special flags counts; windowFacts
    // describes every other window as a dialog.
    return window.normal && !window.dialog && !window.transient && !window.special;
}

} // namespace

// lapses_ runs on the bridge's main queue, and the observer set is given admitObserved to decide
// which element and pid pairs it accepts.
BridgeWindows::BridgeWindows(Bridge& bridge)
    : bridge_(bridge), lapses_(bridge.queue()),
      observers_([this](AXElement element, std::int32_t pid) { return admitObserved(element, pid); }) {
    // Captures this, so the destructor stops listening.
    listener_ = bridge_.listen([this](const MirrorChange& change) { notify(change); });
}

BridgeWindows::~BridgeWindows() {
    bridge_.stopListening(listener_);
}

AXElement BridgeWindows::windowElement(WindowId window) {
    return X11Element{ElementKind::window, window}.element();
}

AXElement BridgeWindows::systemWideElement() {
    return X11Element{ElementKind::systemWide, 0}.element();
}

AXElement BridgeWindows::applicationElement(std::int32_t pid) {
    return X11Element{ElementKind::application, static_cast<std::uint32_t>(pid)}.element();
}

// Reads are answered from the mirror: no message goes to another process that could time out.
AXError BridgeWindows::setMessagingTimeout(AXElement, double seconds) {
    // No timeout is stored; only a negative one is refused.
    return seconds < 0 ? AXError::illegalArgument : AXError::success;
}

AXResult<const BridgeMirror::Window*> BridgeWindows::find(WindowId window) const {
    const Window* found = bridge_.mirror().window(window);
    if (!found)
        return AXError::invalidUIElement;
    return found;
}

AXResult<const BridgeMirror::Window*> BridgeWindows::writable(WindowId window) {
    const auto found = find(window);
    // A missing window keeps find's error; only a window that is known gets refused with
    // cannotComplete while the bridge does not answer.
    if (found && !bridge_.answering())
        return AXError::cannotComplete;
    return found;
}

AXResult<AXAttributeValue> BridgeWindows::attribute(AXElement asked, AXAttribute name) {
    const X11Element element = X11Element::of(asked);
    switch (element.kind) {
    case ElementKind::window:
        return windowAttribute(element.number, name);
    case ElementKind::application:
        return applicationAttribute(static_cast<std::int32_t>(element.number), name);
    case ElementKind::closeButton: {
        // A close button is answered only while its window is in the mirror, and only for its
        // role.
        const auto window = find(element.number);
        if (!window)
            return window.error();
        if (name == AXAttribute::role)
            return AXAttributeValue(std::string("AXButton"));
        return AXError::attributeUnsupported;
    }
    case ElementKind::systemWide:
        return AXError::attributeUnsupported;
    }
    // Reached only for a kind the switch does not name.
    return AXError::illegalArgument;
}

AXResult<AXAttributeValue> BridgeWindows::applicationAttribute(std::int32_t pid, AXAttribute name) {
    const std::vector<WindowId> owned = bridge_.mirror().windowsOf(pid);
    // A running process with no window yet (one just launched) has an empty list, as any application.
    if (owned.empty() && !processExists(pid))
        return AXError::cannotComplete;
    if (name == AXAttribute::role)
        return AXAttributeValue(std::string("AXApplication"));
    if (name == AXAttribute::windows) {
        std::vector<AXElement> elements;
        // Front to back, as an application lists its windows.
        for (auto window = owned.rbegin(); window != owned.rend(); ++window)
            elements.push_back(windowElement(*window));
        return AXAttributeValue(std::move(elements));
    }
    if (name == AXAttribute::focusedWindow || name == AXAttribute::mainWindow) {
        // The focused and the main window are the same here: the mirror's active window when this
        // pid owns it, and noValue otherwise.
        const auto active = bridge_.mirror().activeWindow();
        if (active && std::ranges::find(owned, *active) != owned.end())
            return AXAttributeValue(windowElement(*active));
        return AXError::noValue;
    }
    return AXError::attributeUnsupported;
}

AXResult<WindowFacts> BridgeWindows::windowFacts(AXElement asked) {
    const X11Element element = X11Element::of(asked);
    if (element.kind != ElementKind::window)
        return AXError::illegalArgument;
    const auto found = find(element.number);
    if (!found)
        return found.error();
    const Window& window = **found;
    const BridgeWindow& reported = window.reported;
    const Size smallest = bridge_.mirror().smallestSize(window);
    // The frame is the mirror's frame, the same one reads answer. A smallest size not above zero
    // in both dimensions means no limit: 0 x 0 gives none, while 300 x 0 still gives one.
    return WindowFacts{
        .id = window.number,
        .pid = reported.pid,
        .role = standard(reported) ? WindowRole::standard : WindowRole::dialog,
        .title = reported.caption,
        .frame = bridge_.mirror().frame(window),
        .frameAsked = bridge_.mirror().owesFrame(window),
        .frameUnanswered = window.asks.unanswered(),
        // The compositors tell no largest size.
        .limits = {smallest.width <= 0 && smallest.height <= 0 ? std::nullopt : std::optional(smallest),
                   std::nullopt},
        .minimized = reported.minimized,
        .fullScreen = reported.fullScreen,
        .sizeSettable = reported.resizeable,
    };
}

AXResult<AXAttributeValue> BridgeWindows::windowAttribute(WindowId number, AXAttribute name) {
    const auto found = find(number);
    if (!found)
        return found.error();
    if (name != AXAttribute::closeButton)
        return AXError::attributeUnsupported;
    // A window that cannot be closed has no close button. One that can gets a closeButton handle
    // with the same number, which attribute and perform resolve back to this window.
    if (!(*found)->reported.closeable)
        return AXError::noValue;
    return AXAttributeValue(X11Element{ElementKind::closeButton, number}.element());
}

AXResult<bool> BridgeWindows::isSettable(AXElement asked, AXAttribute name) {
    const X11Element element = X11Element::of(asked);
    // The system-wide element does not support the query, while applications and close buttons
    // report nothing settable.
    if (element.kind != ElementKind::window)
        return element.kind == ElementKind::systemWide ? AXResult<bool>(AXError::attributeUnsupported)
                                                       : false;
    const auto found = find(element.number);
    if (!found)
        return found.error();
    // Only fullScreen answers true, although setAttribute also accepts position, size and
    // minimized.
    return name == AXAttribute::fullScreen;
}

AXError BridgeWindows::setAttribute(AXElement asked, AXAttribute name, const AXAttributeValue& value) {
    const X11Element element = X11Element::of(asked);
    if (element.kind != ElementKind::window)
        return AXError::attributeUnsupported;
    const auto* geometry = std::get_if<AXValue>(&value);
    const auto* flag = std::get_if<bool>(&value);
    if (name == AXAttribute::position || name == AXAttribute::size) {
        // A position must carry a point and a size must carry a size. Both optionals are then
        // passed on, and the one the value lacks is empty, so writeFrame keeps that part of the
        // current frame.
        if (!geometry || (name == AXAttribute::position ? !geometry->point() : !geometry->size()))
            return AXError::illegalArgument;
        return writeFrame(element.number, geometry->point(), geometry->size());
    }
    if (name != AXAttribute::minimized && name != AXAttribute::fullScreen)
        return AXError::attributeUnsupported;
    if (!flag)
        return AXError::illegalArgument;
    // Unknown names and wrong value types are refused before the window is looked up, so those
    // errors never depend on whether the bridge answers.
    const auto found = writable(element.number);
    if (!found)
        return found.error();
    const std::string& id = (*found)->reported.id;
    bridge_.send(name == AXAttribute::minimized ? WindowRequest::setMinimized(id, *flag)
                                                : WindowRequest::setFullScreen(id, *flag));
    return AXError::success;
}

AXError BridgeWindows::setFrame(AXElement asked, const Rect& frame) {
    const X11Element element = X11Element::of(asked);
    if (element.kind != ElementKind::window)
        return AXError::attributeUnsupported;
    return writeFrame(element.number, frame.origin, frame.size);
}

// What is not given stays as reads answer it, so that a position and a size written one after the other
// make one frame.
AXError BridgeWindows::writeFrame(WindowId number, std::optional<Point> position, std::optional<Size> size) {
    const auto found = writable(number);
    if (!found)
        return found.error();
    // now is read before the request goes out, and the mirror records the frame as expected from
    // that instant.
    const MainQueue::Instant now = bridge_.queue().now();
    const Rect current = bridge_.mirror().frame(**found);
    // Example: writing only the position (10, 20) to a window whose frame reads 800 x 600 asks for
    // the frame (10, 20, 800 x 600).
    const Rect frame(position.value_or(current.origin), size.value_or(current.size));
    // With its client's process, so that the log tells which frames asked the compositor does not show yet.
    log(LogLevel::default_, "asked window %u of process %d for %g, %g, %g x %g", number,
        (*found)->reported.pid, frame.minX(), frame.minY(), frame.width(), frame.height());
    bridge_.send(WindowRequest::setFrame((*found)->reported.id, frame));
    bridge_.mirror().expect(number, frame, now);
    // Arms the timer for whichever owed frame is due first, which need not be this one.
    awaitLapses();
    return AXError::success;
}

// One look for all the frames owed, when the earliest is due.
void BridgeWindows::awaitLapses() {
    const auto next = bridge_.mirror().nextLapse();
    // With no frame owed there is no timer, and the chain waits for the next write.
    if (!next)
        return;
    // A due time already past is clamped to zero. Each run passes on the frames that lapsed by
    // now, where frameOwed leads back through askAgain to writeFrame, and then re-arms for the
    // next owed frame.
    lapses_.schedule(std::max(*next - bridge_.queue().now(), MainQueue::Duration::zero()), [this] {
        for (const MirrorChange& change : bridge_.mirror().lapse(bridge_.queue().now()))
            notify(change);
        awaitLapses();
    });
}

void BridgeWindows::askAgain(WindowId number) {
    const Window* window = bridge_.mirror().window(number);
    // Writes the latest frame asked for the window again, origin and size both. Nothing happens
    // when the window is gone or was never asked, and the result is dropped because no caller
    // waits on it.
    if (const auto latest = window ? window->asks.latest() : std::nullopt)
        (void)writeFrame(number, latest->origin, latest->size);
}

void BridgeWindows::forgetMinimumSize(WindowId number) {
    const auto found = writable(number);
    // Sends only when the window is writable and the mirror reports that it had a learned smallest
    // size to forget.
    if (!found || !bridge_.mirror().forgetLearnedMinimumSize(number))
        return;
    log(LogLevel::default_, "asked the bridge to forget the smallest size it learned of window %u", number);
    bridge_.send(WindowRequest::forgetMinSize((*found)->reported.id));
}

AXError BridgeWindows::perform(AXElement asked, AXAction action) {
    const X11Element element = X11Element::of(asked);
    const bool closes = element.kind == ElementKind::closeButton && action == AXAction::press;
    const bool raises = element.kind == ElementKind::window && action == AXAction::raise;
    // Only a press on a close button or a raise on a window is an action, and a raise is sent as
    // an activation.
    if (!closes && !raises)
        return AXError::actionUnsupported;
    const auto found = writable(element.number);
    if (!found)
        return found.error();
    const BridgeWindow& window = (*found)->reported;
    // Closeability is checked again when the button is pressed, since the handle may outlive the
    // flag.
    if (closes && !window.closeable)
        return AXError::actionUnsupported;
    bridge_.send(closes ? WindowRequest::close(window.id) : WindowRequest::activate(window.id));
    return AXError::success;
}

std::optional<FocusedWindow> BridgeWindows::focusedWindow() {
    const auto active = bridge_.mirror().activeWindow();
    const auto window = active ? find(*active) : AXResult<const Window*>(AXError::noValue);
    // No active window, one missing from the mirror, or one without a positive pid gives no
    // focused window.
    if (!window || (*window)->reported.pid <= 0)
        return std::nullopt;
    return FocusedWindow{*active, (*window)->reported.pid, windowElement(*active)};
}

AXResult<WindowId> BridgeWindows::windowNumber(AXElement asked) {
    const X11Element element = X11Element::of(asked);
    if (element.kind != ElementKind::window)
        return AXError::illegalArgument;
    // Confirms the window is still in the mirror before returning the number the handle already
    // holds.
    const auto found = find(element.number);
    if (!found)
        return found.error();
    return WindowId{element.number};
}

AXResult<std::unique_ptr<AXObserver>> BridgeWindows::observer(std::int32_t pid, Callback callback) {
    return observers_.observer(pid, std::move(callback));
}

AXError BridgeWindows::admitObserved(AXElement asked, std::int32_t pid) {
    const X11Element element = X11Element::of(asked);
    // An application handle is admitted only for its own pid, and a window only for the pid the
    // bridge reported for it; every other kind is refused.
    if (element.kind == ElementKind::application)
        return static_cast<std::int32_t>(element.number) == pid ? AXError::success : AXError::illegalArgument;
    if (element.kind != ElementKind::window)
        return AXError::illegalArgument;
    const auto found = find(element.number);
    if (!found)
        return found.error();
    return (*found)->reported.pid == pid ? AXError::success : AXError::illegalArgument;
}

// The window list

bool BridgeWindows::onCurrentDesktop(const Window& window) const {
    const auto current = bridge_.mirror().currentDesktop();
    const auto& desktops = window.reported.desktops;
    // An empty list means every desktop, so with no current desktop known, only such windows count
    // as on it.
    return desktops.empty() || (current && std::ranges::find(desktops, *current) != desktops.end());
}

WindowDescription BridgeWindows::describe(const Window& window) const {
    const BridgeWindow& reported = window.reported;
    // Every window gets layer 0, which windowLevel also gives every key except pop-up menus. A
    // window is on screen only when it is not minimized and is on the current desktop.
    return {
        .number = window.number,
        .ownerPid = reported.pid,
        .ownerName = reported.resourceClass,
        .name = reported.caption,
        .layer = 0,
        .bounds = bridge_.mirror().frame(window),
        .isOnscreen = !reported.minimized && onCurrentDesktop(window),
        .alpha = std::nullopt,
    };
}

// The desktop's own elements (its panels, background, notifications) are left out.
std::vector<WindowDescription> BridgeWindows::frontToBack(bool onScreenOnly) {
    std::vector<WindowDescription> described;
    const auto stacking = bridge_.mirror().stacking();
    // The mirror's stacking is read from its end, so the window listed last comes first. Special
    // windows are skipped before the on-screen filter runs.
    for (auto window = stacking.rbegin(); window != stacking.rend(); ++window) {
        if ((*window)->reported.special)
            continue;
        WindowDescription description = describe(**window);
        if (!onScreenOnly || description.isOnscreen)
            described.push_back(std::move(description));
    }
    return described;
}

std::vector<WindowDescription> BridgeWindows::onScreenWindows() {
    return frontToBack(true);
}

std::vector<WindowDescription> BridgeWindows::allWindows() {
    return frontToBack(false);
}

std::vector<WindowDescription> BridgeWindows::describe(const std::vector<WindowId>& windows) {
    std::vector<WindowDescription> described;
    // Keeps the order asked and drops windows the mirror no longer has; unlike the two lists
    // above, it does not skip special windows.
    for (WindowId number : windows)
        if (const Window* window = bridge_.mirror().window(number))
            described.push_back(describe(*window));
    return described;
}

int BridgeWindows::windowLevel(WindowLevelKey key) {
    return key == WindowLevelKey::popUpMenu ? popUpMenuLevel : 0;
}

// Notifications

void BridgeWindows::notify(const MirrorChange& change) {
    using Changed = MirrorChange::Kind;
    const auto tell = [&](AXNotification notification) {
        // tell returns whether the observers were told, which the activated case relies on.
        return notify(change.window, change.pid, notification);
    };
    switch (change.kind) {
    case Changed::windowCreated:
        tell(AXNotification::windowCreated);
        return;
    case Changed::windowDestroyed:
        tell(AXNotification::uiElementDestroyed);
        return;
    case Changed::moved:
        tell(AXNotification::moved);
        return;
    case Changed::resized:
        tell(AXNotification::resized);
        return;
    case Changed::minimized:
        tell(AXNotification::windowMiniaturized);
        return;
    case Changed::restored:
        tell(AXNotification::windowDeminiaturized);
        return;
    case Changed::titleChanged:
        tell(AXNotification::titleChanged);
        return;
    case Changed::activated:
        // mainWindowChanged follows only when focusedWindowChanged was delivered.
        if (tell(AXNotification::focusedWindowChanged))
            tell(AXNotification::mainWindowChanged);
        return;
    case Changed::frameOwed:
        // A frame the compositor still owes is asked for again rather than reported to observers.
        askAgain(change.window);
        return;
    // Other kinds of change, such as desktop changes, have no notification here.
    default:
        return;
    }
}

bool BridgeWindows::notify(WindowId window, std::int32_t pid, AXNotification name) {
    // Goes to every observer of the pid, with the application handle, the window handle and this
    // object's lifetime guard.
    return observers_.tellAll(pid, name, applicationElement(pid), windowElement(window), lifetime_);
}

} // namespace quillmere
