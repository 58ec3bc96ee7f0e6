/*
 * Answers accessibility requests against the simulated world. Each AXElement id indexes
 * world_.elements to find what it names, and reachable decides whether the owning application
 * answers. Reads, settable queries, writes and actions then dispatch on the target's kind. A
 * non-responding application costs one messaging timeout, which is added to world_.blockedTime and
 * handed to the blocking wait if one is set. Window writes refuse failing, read-only and
 * unsettable attributes, then pass geometry to writePosition and writeSize and flags to the
 * desktop. Notifications are queued on the main queue and checked again when they run.
 */
#include "platform/sim/SimulatedWindows.h"

#include "platform/sim/SimulatedDesktop.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace quillmere {

namespace {

using Kind = sim::ElementTarget::Kind;

// Only these window attributes can be written. The read-only names are known but refuse writes
// with failure; any other name is attributeUnsupported.
constexpr std::array settableWindowAttributes{AXAttribute::position, AXAttribute::size,
                                              AXAttribute::minimized, AXAttribute::fullScreen};
constexpr std::array readOnlyWindowAttributes{AXAttribute::role, AXAttribute::subrole, AXAttribute::title,
                                              AXAttribute::main};
// Attributes an application knows: reading one that has no value gives noValue rather than
// attributeUnsupported, and isSettable reports each as not settable.
constexpr std::array applicationAttributes{AXAttribute::role,       AXAttribute::title,
                                           AXAttribute::windows,    AXAttribute::focusedWindow,
                                           AXAttribute::mainWindow, AXAttribute::menuBar};

template <std::size_t N> bool among(const std::array<AXAttribute, N>& names, AXAttribute name) {
    return std::ranges::find(names, name) != names.end();
}

// Renders a written value for the trace: a bool as true or false, a string quoted, geometry as x,y
// or WxH or both, and an element by its id. An AXValue holding none of point, size or rect prints
// nothing, and any other alternative is taken to be an element list and printed as its count.
std::string valueText(const AXAttributeValue& value) {
    std::ostringstream out;
    if (const auto* flag = std::get_if<bool>(&value)) {
        out << (*flag ? "true" : "false");
    } else if (const auto* string = std::get_if<std::string>(&value)) {
        out << '"' << *string << '"';
    } else if (const auto* geometry = std::get_if<AXValue>(&value)) {
        if (const auto point = geometry->point())
            out << point->x << ',' << point->y;
        else if (const auto size = geometry->size())
            out << size->width << 'x' << size->height;
        else if (const auto rect = geometry->rect())
            out << rect->origin.x << ',' << rect->origin.y << ' ' << rect->size.width << 'x'
                << rect->size.height;
    } else if (const auto* element = std::get_if<AXElement>(&value)) {
        out << "element " << element->id();
    } else {
        out << std::get<std::vector<AXElement>>(value).size() << " elements";
    }
    return out.str();
}

} // namespace

// The registry calls admitObserved before it accepts a registration. The system-wide element is
// made once here, when this instance is built.
SimulatedWindows::SimulatedWindows(SimulatedDesktop& desktop, sim::World& world, MainQueue& queue)
    : desktop_(desktop), world_(world), queue_(queue),
      observers_([this](AXElement element, std::int32_t pid) { return admitObserved(element, pid); }) {
    world_.systemWideElement = world_.newElement({Kind::systemWide});
}

// Registering is a message to the application like any other.
AXError SimulatedWindows::admitObserved(AXElement element, std::int32_t pid) {
    const sim::ElementTarget* named = target(element);
    if (!named || named->kind == Kind::systemWide || named->pid != pid)
        return AXError::illegalArgument;
    if (named->kind == Kind::window && !world_.window(named->window))
        return AXError::invalidUIElement;
    return reachable(*named);
}

// Element ids are one-based positions in world_.elements, as newElement hands them out; for
// example, id 3 is elements[2]. Id 0 and ids past the end name nothing.
const sim::ElementTarget* SimulatedWindows::target(AXElement element) const {
    if (element.id() == 0 || element.id() > world_.elements.size())
        return nullptr;
    return &world_.elements[element.id() - 1];
}

std::string SimulatedWindows::text(AXElement element) const {
    const sim::ElementTarget* named = target(element);
    if (!named)
        return "unknown element";
    switch (named->kind) {
    case Kind::systemWide:
        return "system";
    case Kind::application:
        return "app " + std::to_string(named->pid);
    case Kind::window:
        return "window " + std::to_string(named->window);
    case Kind::menu:
        return "menu " + std::to_string(named->pid) + "/" + std::to_string(named->menuNode);
    case Kind::fullScreenButton:
        return "full-screen button " + std::to_string(named->window);
    case Kind::closeButton:
        return "close button " + std::to_string(named->window);
    }
    return {};
}

// Checks run in order. Accessibility off gives apiDisabled for every element. The system-wide
// element is then always reachable. An element of a window that no longer exists gives
// invalidUIElement, a missing application gives cannotComplete, and a non-responding one spends
// the timeout before cannotComplete.
AXError SimulatedWindows::reachable(const sim::ElementTarget& target) {
    if (!world_.trusted)
        return AXError::apiDisabled;
    if (target.kind == Kind::systemWide)
        return AXError::success;
    const bool ofWindow =
        target.kind == Kind::window || target.kind == Kind::fullScreenButton || target.kind == Kind::closeButton;
    if (ofWindow && !world_.window(target.window))
        return AXError::invalidUIElement;
    const sim::Application* owner = world_.app(target.pid);
    if (!owner)
        return AXError::cannotComplete;
    if (!owner->responding) {
        waitUnanswered();
        return AXError::cannotComplete;
    }
    return AXError::success;
}

// The message goes out and nothing comes back before the messaging timeout.
void SimulatedWindows::waitUnanswered() {
    // The timeout, held in seconds, is converted to the queue's duration and added to blockedTime
    // whether or not a blocking wait is set.
    const auto timeout = std::chrono::duration_cast<MainQueue::Duration>(
        std::chrono::duration<double>(world_.messagingTimeout));
    world_.blockedTime += timeout;
    if (blockingWait_)
        blockingWait_(timeout);
}

void SimulatedWindows::record(std::string line) {
    world_.trace.push_back(std::move(line));
}

AXElement SimulatedWindows::systemWideElement() {
    return AXElement(world_.systemWideElement);
}

AXElement SimulatedWindows::applicationElement(std::int32_t pid) {
    // Application elements are made on first request and reused after, so a pid always gives the
    // same element. try_emplace stores 0 first, and the new id replaces it.
    auto [found, added] = world_.appElements.try_emplace(pid, 0);
    if (added)
        found->second = world_.newElement({Kind::application, pid});
    return AXElement(found->second);
}

// Any known element with non-negative seconds succeeds, but only the system-wide element changes
// world_.messagingTimeout; for any other element the call is accepted and has no effect. Negative
// seconds give illegalArgument.
AXError SimulatedWindows::setMessagingTimeout(AXElement element, double seconds) {
    const sim::ElementTarget* named = target(element);
    if (!named || seconds < 0)
        return AXError::illegalArgument;
    if (named->kind == Kind::systemWide)
        world_.messagingTimeout = seconds;
    return AXError::success;
}

// The trace is recorded before the element is checked, so unknown elements are traced too. Window
// elements answer their full-screen and close buttons through their own readers and every other
// name through readWindow. The system-wide element has no attributes.
AXResult<AXAttributeValue> SimulatedWindows::attribute(AXElement element, AXAttribute name) {
    if (world_.tracing)
        record("read " + text(element) + " " + std::string(axName(name)));
    const sim::ElementTarget* named = target(element);
    if (!named)
        return AXError::illegalArgument;
    if (const AXError error = reachable(*named); error != AXError::success)
        return error;
    switch (named->kind) {
    case Kind::application:
        return readApplication(world_.apps.at(named->pid), name);
    case Kind::window:
        if (name == AXAttribute::fullScreenButton)
            return readFullScreenButton(world_.windows.at(named->window));
        if (name == AXAttribute::closeButton)
            return readCloseButton(world_.windows.at(named->window));
        return readWindow(world_.windows.at(named->window), name);
    case Kind::menu:
    case Kind::fullScreenButton:
    case Kind::closeButton:
        return readControl(*named, name);
    case Kind::systemWide:
        break;
    }
    return AXError::attributeUnsupported;
}

AXResult<AXAttributeValue> SimulatedWindows::readApplication(const sim::Application& app,
                                                             AXAttribute name) const {
    // Windows are answered with the elements the world stored for them, not with newly made ones.
    const auto windowElement = [this](WindowId number) {
        return AXElement(world_.windows.at(number).element);
    };
    if (name == AXAttribute::role)
        return AXAttributeValue(std::string("AXApplication"));
    if (name == AXAttribute::title && app.info.localizedName)
        return AXAttributeValue(*app.info.localizedName);
    if (name == AXAttribute::windows) {
        std::vector<AXElement> elements;
        // Listed in the order windowsOf walks world_.stacking.
        for (WindowId number : world_.windowsOf(app.info.processIdentifier))
            elements.push_back(windowElement(number));
        return AXAttributeValue(std::move(elements));
    }
    // Both focusedWindow and mainWindow answer with the application's focusedWindow. With none
    // set, they fall through to noValue.
    if ((name == AXAttribute::focusedWindow || name == AXAttribute::mainWindow) && app.focusedWindow)
        return AXAttributeValue(windowElement(*app.focusedWindow));
    if (name == AXAttribute::enhancedUserInterface)
        return readEnhancedUserInterface(app);
    // The menu bar is the first entry of the application's menu list.
    if (const auto menu = world_.menus.find(app.info.processIdentifier);
        name == AXAttribute::menuBar && menu != world_.menus.end())
        return AXAttributeValue(AXElement(menu->second.front().element));
    return among(applicationAttributes, name) ? AXError::noValue : AXError::attributeUnsupported;
}

// A name in failingAttributes fails with cannotComplete before anything else. minimumSize and
// maximumSize exist only when the window publishesLimits; without it, as for any unlisted name,
// the answer is attributeUnsupported. A publishing window with no maximum gives noValue.
AXResult<AXAttributeValue> SimulatedWindows::readWindow(const sim::Window& window, AXAttribute name) const {
    if (window.failingAttributes.contains(name))
        return AXError::cannotComplete;
    if (name == AXAttribute::role)
        return AXAttributeValue(window.role);
    if (name == AXAttribute::subrole)
        return window.subrole ? AXResult<AXAttributeValue>(*window.subrole) : AXError::noValue;
    if (name == AXAttribute::title)
        return AXAttributeValue(window.title);
    if (name == AXAttribute::position)
        return AXAttributeValue(AXValue(window.frame.origin));
    if (name == AXAttribute::size)
        return AXAttributeValue(AXValue(window.frame.size));
    if (name == AXAttribute::minimized)
        return AXAttributeValue(window.minimized);
    // Full screen is not stored on the window: it is true when the window's single Space is a
    // full-screen Space.
    if (name == AXAttribute::fullScreen)
        return AXAttributeValue(world_.fullScreenSpace(window).has_value());
    if (window.publishesLimits && name == AXAttribute::minimumSize)
        return AXAttributeValue(AXValue(window.minimumSize));
    if (window.publishesLimits && name == AXAttribute::maximumSize)
        return window.maximumSize ? AXResult<AXAttributeValue>(AXValue(*window.maximumSize))
                                  : AXError::noValue;
    // True when this window is its application's focused window.
    if (name == AXAttribute::main)
        return AXAttributeValue(world_.apps.at(window.pid).focusedWindow == window.number);
    return AXError::attributeUnsupported;
}

// Application attributes are never settable, except enhancedUserInterface when the application's
// flag for it is set. Menus and buttons report false for every name, and windows answer through
// windowSettable.
AXResult<bool> SimulatedWindows::isSettable(AXElement element, AXAttribute name) {
    if (world_.tracing)
        record("settable " + text(element) + " " + std::string(axName(name)));
    const sim::ElementTarget* named = target(element);
    if (!named)
        return AXError::illegalArgument;
    if (const AXError error = reachable(*named); error != AXError::success)
        return error;
    if (named->kind == Kind::application) {
        if (name == AXAttribute::enhancedUserInterface && world_.apps.at(named->pid).enhancedUserInterface)
            return true;
        return among(applicationAttributes, name) ? AXResult<bool>(false) : AXError::attributeUnsupported;
    }
    if (named->kind == Kind::systemWide)
        return AXError::attributeUnsupported;
    if (named->kind == Kind::menu || named->kind == Kind::fullScreenButton || named->kind == Kind::closeButton)
        return false;
    return windowSettable(world_.windows.at(named->window), name);
}

// A failing attribute gives cannotComplete. A writable name is settable unless listed in
// window.unsettable, a read-only name gives false, and any other name gives attributeUnsupported.
// factsOf uses this for sizeSettable.
AXResult<bool> SimulatedWindows::windowSettable(const sim::Window& window, AXAttribute name) const {
    if (window.failingAttributes.contains(name))
        return AXError::cannotComplete;
    if (among(settableWindowAttributes, name))
        return !window.unsettable.contains(name);
    return among(readOnlyWindowAttributes, name) ? AXResult<bool>(false) : AXError::attributeUnsupported;
}

// Only application and window elements can be written. Once reachable, menu, button and
// system-wide elements give attributeUnsupported.
AXError SimulatedWindows::setAttribute(AXElement element, AXAttribute name, const AXAttributeValue& value) {
    if (world_.tracing)
        record("write " + text(element) + " " + std::string(axName(name)) + " " + valueText(value));
    const sim::ElementTarget* named = target(element);
    if (!named)
        return AXError::illegalArgument;
    if (const AXError error = reachable(*named); error != AXError::success)
        return error;
    if (named->kind == Kind::application)
        return writeApplication(world_.apps.at(named->pid), name, value);
    if (named->kind != Kind::window)
        return AXError::attributeUnsupported;
    return writeWindow(world_.windows.at(named->window), name, value);
}

// Checks run in order: failing attribute, unknown or read-only name, unsettable name, then the
// value's type. Position and size need an AXValue holding a point or a size, and are refused with
// cannotComplete while the window is full screen. The two remaining names take a bool.
AXError SimulatedWindows::writeWindow(sim::Window& window, AXAttribute name, const AXAttributeValue& value) {
    if (window.failingAttributes.contains(name))
        return AXError::cannotComplete;
    if (!among(settableWindowAttributes, name))
        return among(readOnlyWindowAttributes, name) ? AXError::failure : AXError::attributeUnsupported;
    if (window.unsettable.contains(name))
        return AXError::failure;

    const auto* geometry = std::get_if<AXValue>(&value);
    const auto* flag = std::get_if<bool>(&value);
    const bool fullScreen = world_.fullScreenSpace(window).has_value();
    if (name == AXAttribute::position) {
        if (!geometry || !geometry->point())
            return AXError::illegalArgument;
        return fullScreen ? AXError::cannotComplete : writePosition(window, *geometry->point());
    }
    if (name == AXAttribute::size) {
        if (!geometry || !geometry->size())
            return AXError::illegalArgument;
        return fullScreen ? AXError::cannotComplete : writeSize(window, *geometry->size());
    }
    if (!flag)
        return AXError::illegalArgument;
    // minimized goes to the desktop as given. For fullScreen, asking for the state the window
    // already has does nothing and still succeeds.
    if (name == AXAttribute::minimized) {
        desktop_.setMinimized(window, *flag);
    } else if (*flag && !fullScreen) {
        // Only a window on exactly one Space, and not on all Spaces, can enter full screen; the
        // desktop gets it as a one-window list.
        if (window.onAllSpaces || window.spaces.size() != 1)
            return AXError::cannotComplete;
        desktop_.makeFullScreen({window.number});
    } else if (!*flag && fullScreen) {
        desktop_.leaveFullScreen(window);
    }
    return AXError::success;
}

// As on the Mac: the size first, so that the new position is not refused for a frame that would leave the
// screen, then the size again, since a position near the edge may have clamped it.
AXError SimulatedWindows::setFrame(AXElement window, const Rect& frame) {
    // All three writes run even when one fails, and the first failure in order is returned. For
    // example, a refused first size followed by a successful move still reports the size's error.
    const AXError sized = setAttribute(window, AXAttribute::size, AXValue(frame.size));
    const AXError moved = setAttribute(window, AXAttribute::position, AXValue(frame.origin));
    const AXError resized = setAttribute(window, AXAttribute::size, AXValue(frame.size));
    for (const AXError error : {sized, moved, resized})
        if (error != AXError::success)
            return error;
    return AXError::success;
}

AXError SimulatedWindows::perform(AXElement element, AXAction action) {
    if (world_.tracing)
        record("action " + text(element) + " " + std::string(axName(action)));
    const sim::ElementTarget* named = target(element);
    if (!named)
        return AXError::illegalArgument;
    if (const AXError error = reachable(*named); error != AXError::success)
        return error;
    if (named->kind == Kind::menu || named->kind == Kind::fullScreenButton || named->kind == Kind::closeButton)
        return press(*named, action);
    // Windows support only raise, which brings the window to the front, makes it its application's
    // focused window and lets the key window follow that application.
    if (named->kind != Kind::window || action != AXAction::raise)
        return AXError::actionUnsupported;
    desktop_.raise(named->window);
    desktop_.setFocusedWindow(world_.apps.at(named->pid), named->window);
    desktop_.followKeyWindow(named->pid);
    return AXError::success;
}

// The answer follows the window's numberAnswer: its real number, zero, or failure.
AXResult<WindowId> SimulatedWindows::windowNumber(AXElement element) {
    if (world_.tracing)
        record("number " + text(element));
    const sim::ElementTarget* named = target(element);
    if (!named || named->kind != Kind::window)
        return AXError::illegalArgument;
    if (const AXError error = reachable(*named); error != AXError::success)
        return error;
    switch (world_.windows.at(named->window).numberAnswer) {
    case sim::WindowNumberAnswer::number:
        return named->window;
    case sim::WindowNumberAnswer::zero:
        return WindowId{0};
    case sim::WindowNumberAnswer::error:
        break;
    }
    return AXError::failure;
}

// As a Mac answers it: the process the window server has in front, else the frontmost application, asked
// for its focused window, else its main window, and that window for its number.
std::optional<FocusedWindow> SimulatedWindows::focusedWindow() {
    // A front process of 0 or less counts as none.
    std::optional<std::int32_t> pid;
    if (const auto front = desktop_.frontProcess(); front && *front > 0)
        pid = *front;
    else if (const auto frontmost = desktop_.frontmostApplication())
        pid = frontmost->processIdentifier;
    if (!pid)
        return std::nullopt;
    const AXElement application = applicationElement(*pid);
    const auto windowOf = [&](AXAttribute name) -> std::optional<AXElement> {
        const auto read = attribute(application, name);
        const AXElement* element = read ? std::get_if<AXElement>(&read.value()) : nullptr;
        return element ? std::optional(*element) : std::nullopt;
    };
    auto element = windowOf(AXAttribute::focusedWindow);
    if (!element)
        element = windowOf(AXAttribute::mainWindow);
    if (!element)
        return std::nullopt;
    const auto number = windowNumber(*element);
    // A window that fails to give its number, or gives zero, yields no focused window.
    if (!number || *number == 0)
        return std::nullopt;
    return FocusedWindow{*number, *pid, *element};
}

// Refused with apiDisabled when accessibility is off, and with cannotComplete for a pid in
// observerRefusals, before the registry is asked. reachable is not consulted, so a non-responding
// application can still be observed.
AXResult<std::unique_ptr<AXObserver>> SimulatedWindows::observer(std::int32_t pid, Callback callback) {
    if (!world_.trusted)
        return AXError::apiDisabled;
    if (world_.observerRefusals.contains(pid))
        return AXError::cannotComplete;
    return observers_.observer(pid, std::move(callback));
}

// desktop_.changed runs first. Listeners of the element, and of the application element if one was
// already made, are collected now. Each is told only on a later turn of the main queue, and only
// if it still listens for the notification then. lifetime_ drops the queued work once these
// windows are gone.
void SimulatedWindows::notify(std::int32_t pid, std::uint64_t element, AXNotification notification) {
    desktop_.changed();
    const auto appElement = world_.appElements.find(pid);
    const auto listeners =
        appElement == world_.appElements.end()
            ? observers_.listening(pid, notification, {AXElement(element)})
            : observers_.listening(pid, notification, {AXElement(element), AXElement(appElement->second)});
    for (const AXObserverRegistry::Listener& listener : listeners)
        queue_.after(MainQueue::Duration::zero(), lifetime_.guarded([this, listener, element, notification] {
                         if (observers_.listens(listener, notification))
                             observers_.tell(listener.observer, AXElement(element), notification);
                     }));
}

} // namespace quillmere
