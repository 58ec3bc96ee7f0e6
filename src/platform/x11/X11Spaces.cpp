/*
 * Maps EWMH desktops onto one display named Main, whose Spaces number the desktops from 1, and
 * sends requests to change desktops, move windows and focus them as client messages to the window
 * manager. Desktop count, current desktop, front process and per-window desktops are cached and
 * dropped on PropertyNotify events. The root is watched from construction, and each window once
 * its desktop is first read. Reads after a disconnect keep the last values. A change of the
 * current desktop or of the count reaches the callback set by onChange.
 */
#include "platform/x11/X11Spaces.h"

#include "platform/linux/ProcessFacts.h"
#include "platform/x11/ClientProcess.h"
#include "platform/x11/SourceIndication.h"

#include <algorithm>
#include <iterator>

namespace quillmere {

namespace {

// The ICCCM input flag of WM_HINTS: whether the client takes the focus when it is set on it.
constexpr std::uint32_t inputHint = 1;

} // namespace

X11Spaces::X11Spaces(X11Connection& connection)
    : connection_(connection), windowDesktops_([this](std::span<const XWindow> windows) {
          // From here on a change of their desktops is told.
          for (XWindow window : windows)
              connection_.selectInput(window, XCB_EVENT_MASK_PROPERTY_CHANGE);
          std::vector<std::optional<std::uint32_t>> desktops;
          for (const auto& read : connection_.properties(windows, connection_.atom(X11Atom::netWmDesktop), 1))
              desktops.push_back(read ? read->cardinal() : std::nullopt);
          return desktops;
      }) {
    // Property changes on the root, such as the active window or the desktop count, only arrive
    // once the root's PropertyChange input is selected.
    listener_ = connection_.listen([this](const xcb_generic_event_t& event) { handle(event); });
    connection_.selectInput(connection_.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
}

X11Spaces::~X11Spaces() {
    // Stops the listener, whose callback captures this object and must not run after it is gone.
    connection_.stopListening(listener_);
}

void X11Spaces::onChange(std::function<void()> changed) {
    changed_ = std::move(changed);
}

// The window manager stands in for the window server: window ids stay valid while it runs.
std::optional<std::int32_t> X11Spaces::processId() const {
    // The window named by _NET_SUPPORTING_WM_CHECK belongs to the window manager; no such window
    // gives no answer, and one without _NET_WM_PID gives 0.
    const auto check =
        connection_.property(connection_.root(), connection_.atom(X11Atom::netSupportingWmCheck), 1);
    const auto window = check ? check->cardinal() : std::nullopt;
    if (!window)
        return std::nullopt;
    const auto pid = connection_.property(*window, connection_.atom(X11Atom::netWmPid), 1);
    return pid && pid->cardinal() ? static_cast<std::int32_t>(*pid->cardinal()) : 0;
}

std::optional<SpaceLists> X11Spaces::managedDisplaySpaces(ConnectionId connection) {
    // Only the connection id this object serves gets an answer; any other gets none.
    if (connection != connectionId)
        return std::nullopt;
    SpaceLists::Display main{.identifier = "Main"};
    const std::uint32_t count = desktopCount();
    for (std::uint32_t desktop = 0; desktop < count; ++desktop)
        main.spaces.push_back({spaceOf(desktop)});
    // A current desktop past the count, e.g. 5 of 3, leaves the display's current Space unset.
    if (const std::uint32_t current = currentDesktop(); current < count)
        main.current = spaceOf(current);
    return SpaceLists{{std::move(main)}};
}

std::optional<std::string> X11Spaces::activeMenuBarDisplayIdentifier(ConnectionId connection) {
    if (connection != connectionId)
        return std::nullopt;
    return "Main";
}

std::optional<std::vector<SpaceId>> X11Spaces::spacesForWindows(ConnectionId connection, int,
                                                                const std::vector<WindowId>& windows) {
    if (connection != connectionId)
        return std::nullopt;
    const std::uint32_t count = desktopCount();
    std::vector<SpaceId> found;
    // Keeps each Space once, in the order first met, since several windows often share a desktop.
    const auto add = [&](SpaceId space) {
        if (std::ranges::find(found, space) == found.end())
            found.push_back(space);
    };
    // Reads _NET_CLIENT_LIST each time it is called; an unreadable list gives an empty one.
    const auto managed = [this] {
        const auto list = connection_.property(connection_.root(), connection_.atom(X11Atom::netClientList));
        return list ? list->cardinals() : std::vector<std::uint32_t>{};
    };
    for (const WindowId window : windows) {
        const auto index = windowDesktops_.value(static_cast<XWindow>(window), managed);
        // A window on every desktop adds all Spaces; one whose desktop is unknown or past the
        // count adds none.
        if (index == everyDesktop)
            for (std::uint32_t each = 0; each < count; ++each)
                add(spaceOf(each));
        else if (index && *index < count)
            add(spaceOf(*index));
    }
    return found;
}

bool X11Spaces::moveWindowsToManagedSpace(const std::vector<WindowId>& windows, SpaceId space) {
    const auto desktop = desktopOf(space);
    if (!desktop)
        return false;
    for (WindowId window : windows) {
        // The window manager moves the window later, so the cached desktop is dropped at once, and
        // true only means the requests were sent.
        connection_.sendToWindowManager(window, connection_.atom(X11Atom::netWmDesktop),
                                        {*desktop, sourcePager, 0, 0, 0});
        windowDesktops_.forget(static_cast<XWindow>(window));
    }
    return true;
}

bool X11Spaces::showSpace(SpaceId space) {
    const auto desktop = desktopOf(space);
    if (!desktop)
        return false;
    connection_.sendToWindowManager(connection_.root(), connection_.atom(X11Atom::netCurrentDesktop),
                                    {*desktop, XCB_CURRENT_TIME, 0, 0, 0});
    // The next currentDesktop asks the server again instead of answering the desktop last read.
    currentCurrent_ = false;
    return true;
}

void X11Spaces::addDesktop() {
    connection_.sendToWindowManager(connection_.root(), connection_.atom(X11Atom::netNumberOfDesktops),
                                    {desktopCount() + 1, 0, 0, 0, 0});
    countCurrent_ = false;
}

void X11Spaces::removeDesktop() {
    const std::uint32_t count = desktopCount();
    // The last desktop is never asked away; a count of 1 or less does nothing.
    if (count <= 1)
        return;
    connection_.sendToWindowManager(connection_.root(), connection_.atom(X11Atom::netNumberOfDesktops),
                                    {count - 1, 0, 0, 0, 0});
    countCurrent_ = false;
}

Result<std::int32_t, StatusCode> X11Spaces::frontProcess() {
    // front_ holds the last read, success or failure, until the root's _NET_ACTIVE_WINDOW changes.
    if (!front_)
        front_ = readFrontProcess();
    // Kept while the active window stays, its process may have gone meanwhile.
    if (*front_ && !processExists(**front_))
        return StatusCode::processNotFound;
    return *front_;
}

Result<std::int32_t, StatusCode> X11Spaces::readFrontProcess() {
    const auto active =
        connection_.property(connection_.root(), connection_.atom(X11Atom::netActiveWindow), 1);
    const auto window = active ? active->cardinal() : std::nullopt;
    // No active window, or an active window of none, reads as failure rather than as pid 0.
    if (!window || *window == XCB_NONE)
        return StatusCode::failure;
    const auto wmPid = connection_.property(*window, connection_.atom(X11Atom::netWmPid), 1);
    const auto pid = wmPid ? clientProcess(connection_, *window, *wmPid) : std::nullopt;
    if (!pid)
        return StatusCode::failure;
    return *pid;
}

StatusCode X11Spaces::setFrontProcess(std::int32_t pid, WindowId window, FrontProcessOptions options) {
    if (!processExists(pid))
        return StatusCode::processNotFound;
    // With no window given, only the process check is done and nothing is focused.
    if (window == 0)
        return StatusCode::noError;
    if (options == FrontProcessOptions::withoutRaising)
        focusWithoutRaising(window);
    else
        connection_.sendToWindowManager(window, connection_.atom(X11Atom::netActiveWindow),
                                        {sourcePager, XCB_CURRENT_TIME, 0, 0, 0});
    return StatusCode::noError;
}

// The window that gives up key status keeps the focus until the other takes it.
StatusCode X11Spaces::changeKeyWindow(std::int32_t pid, WindowId window, KeyWindowChange change) {
    if (!processExists(pid))
        return StatusCode::processNotFound;
    // Resigning key does nothing here: the focus stays until another window takes it.
    if (change != KeyWindowChange::resignKey)
        focusWithoutRaising(window);
    return StatusCode::noError;
}

// ICCCM: a client with the input hint set (or none) takes the focus from SetInputFocus; one that lists
// WM_TAKE_FOCUS is asked to take it itself. Neither restacks the window.
void X11Spaces::focusWithoutRaising(XWindow window) {
    const auto hints = connection_.property(window, XCB_ATOM_WM_HINTS, 2);
    const auto protocols = connection_.property(window, connection_.atom(X11Atom::wmProtocols));
    // If either property cannot be read, the window is left unfocused.
    if (!hints || !protocols)
        return;
    const auto hintItems = hints->cardinals();
    // Short hints, a flags word without the input bit, or a nonzero input field all count as
    // taking input; only an input field of 0 with the bit set declines.
    const bool takesInput = hintItems.size() < 2 || !(hintItems[0] & inputHint) || hintItems[1] != 0;
    if (takesInput)
        xcb_set_input_focus(connection_.raw(), XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    const auto listed = protocols->cardinals();
    if (std::ranges::find(listed, connection_.atom(X11Atom::wmTakeFocus)) != listed.end())
        connection_.sendToClient(window, connection_.atom(X11Atom::wmProtocols),
                                 {connection_.atom(X11Atom::wmTakeFocus), XCB_CURRENT_TIME, 0, 0, 0});
    // SetInputFocus has no reply, so the flush sends both requests now.
    connection_.flush();
}

// A server that went away leaves the desktops last read, so that what is saved on the way out still names
// its Spaces.
std::uint32_t X11Spaces::desktopCount() {
    if (countCurrent_)
        return lastCount_;
    const auto count =
        connection_.property(connection_.root(), connection_.atom(X11Atom::netNumberOfDesktops), 1);
    // After a disconnect the count last read stands, and countCurrent_ is left as it was.
    if (!count && count.error() == X11Error::disconnected)
        return lastCount_;
    countCurrent_ = static_cast<bool>(count);
    // Any other failure gives 1 without caching, so the next call reads again; a count of 0 also
    // becomes 1.
    return lastCount_ = std::max(1u, count ? count->cardinal().value_or(1) : 1);
}

std::uint32_t X11Spaces::currentDesktop() {
    if (currentCurrent_)
        return lastCurrent_;
    const auto current =
        connection_.property(connection_.root(), connection_.atom(X11Atom::netCurrentDesktop), 1);
    if (!current && current.error() == X11Error::disconnected)
        return lastCurrent_;
    currentCurrent_ = static_cast<bool>(current);
    // A missing or unreadable current desktop counts as desktop 0.
    return lastCurrent_ = current ? current->cardinal().value_or(0) : 0;
}

std::optional<std::uint32_t> X11Spaces::desktopOf(SpaceId space) {
    // Spaces run 1 to the count, so with 4 desktops, Space 3 is desktop 2, and Spaces 0 or 5 give
    // none.
    if (space == 0 || space > desktopCount())
        return std::nullopt;
    return static_cast<std::uint32_t>(space - 1);
}

void X11Spaces::handle(const xcb_generic_event_t& event) {
    // Masking off the top bit lets events sent by SendEvent, which X marks with that bit, count
    // the same as the server's own.
    if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return;
    const auto& changed = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    if (changed.window != connection_.root()) {
        // Only windows whose desktop was read select PropertyChange, so these events come from
        // windows with a cached desktop.
        if (changed.atom == connection_.atom(X11Atom::netWmDesktop))
            windowDesktops_.forget(changed.window);
        return;
    }
    if (changed.atom == connection_.atom(X11Atom::netClientList))
        windowDesktops_.forgetAll();
    if (changed.atom == connection_.atom(X11Atom::netActiveWindow))
        front_.reset();
    if (changed.atom == connection_.atom(X11Atom::netCurrentDesktop))
        currentCurrent_ = false;
    if (changed.atom == connection_.atom(X11Atom::netNumberOfDesktops))
        countCurrent_ = false;
    // Only the desktop count and the current desktop reach the callback; active-window and
    // client-list changes only drop caches.
    if ((changed.atom == connection_.atom(X11Atom::netCurrentDesktop) ||
         changed.atom == connection_.atom(X11Atom::netNumberOfDesktops)) &&
        changed_)
        changed_();
}

} // namespace quillmere
