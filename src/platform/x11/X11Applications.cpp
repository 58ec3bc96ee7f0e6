/*
 * Tracks the applications of an X session from the window manager's client list. clientWindows
 * sends every per-window property request before awaiting any reply. It resolves each window to a
 * process and watches that window's events. snapshot groups the windows by process and caches both
 * the window list and the snapshot until eventArrived clears them. Events that change the list
 * queue a single refresh per turn, which posts the difference between told_ and the new snapshot.
 * known_ keeps each process's identity and desktop entry and is pruned when the process has no
 * windows left.
 */
#include "platform/x11/X11Applications.h"

#include "platform/linux/ProcessFacts.h"
#include "platform/x11/ClientProcess.h"
#include "platform/x11/MinimizedReads.h"

#include <algorithm>

namespace quillmere {
namespace {

// ICCCM's WM_STATE value of a minimized window.
constexpr std::uint32_t iconicState = 3;
// EWMH's source indication of a pager, which window managers obey without asking about focus stealing.
constexpr std::uint32_t pagerSource = 2;

} // namespace

X11Applications::X11Applications(X11Connection& connection, QueuedNotificationCenter& notifications,
                                 std::int32_t ownPid)
    : connection_(connection), notifications_(notifications), ownPid_(ownPid) {
    // Property changes on the root carry the client list and the active window.
    connection_.selectInput(connection_.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    // The listener calls back into this object, so the destructor removes it.
    listener_ = connection_.listen([this](const xcb_generic_event_t& event) { eventArrived(event); });
    // What runs already is no news.
    if (auto now = snapshot())
        told_ = std::move(*now);
}

X11Applications::~X11Applications() {
    connection_.stopListening(listener_);
}

std::optional<std::vector<X11Applications::ClientWindow>> X11Applications::clientWindows() {
    auto list = connection_.property(connection_.root(), connection_.atom(X11Atom::netClientListStacking));
    // The plain client list is read only when the stacking list is absent. A failed read is not
    // retried.
    if (list && !list->exists())
        list = connection_.property(connection_.root(), connection_.atom(X11Atom::netClientList));
    if (!list)
        return std::nullopt;
    const std::vector<XWindow> windows = list->cardinals();
    // Every request goes out before the first answer is awaited.
    const auto ask = [&](XAtom name) { return connection_.askProperties(windows, name); };
    const auto askedPids = ask(connection_.atom(X11Atom::netWmPid));
    const auto askedClasses = ask(XCB_ATOM_WM_CLASS);
    // Its requests also go out before any reply is awaited below.
    MinimizedReads askedMinimized(connection_, windows);
    const auto askedTypes = ask(connection_.atom(X11Atom::netWmWindowType));
    const auto askedTransients = ask(XCB_ATOM_WM_TRANSIENT_FOR);
    const auto pids = connection_.propertyReplies(askedPids);
    const auto classes = connection_.propertyReplies(askedClasses);
    const auto minimized = askedMinimized.answers();
    const auto types = connection_.propertyReplies(askedTypes);
    const auto transients = connection_.propertyReplies(askedTransients);
    // Reads that failed because the server went away tell of no window closing.
    if (!connection_.connected())
        return std::nullopt;
    std::vector<ClientWindow> clients;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        // A window that vanished since the list was read is no one's any more.
        if (!classes[i] || !minimized[i] || !types[i] || !transients[i])
            continue;
        // No pid reply, or no process clientProcess can name, leaves the window out.
        const auto pid = pids[i] ? clientProcess(connection_, windows[i], *pids[i]) : std::nullopt;
        if (!pid)
            continue;
        ClientWindow client{.window = windows[i], .pid = *pid};
        // WM_CLASS holds instance and class names; with fewer than two, the window has no class.
        if (const auto names = classes[i]->texts(); names.size() >= 2)
            client.windowClass = WindowClass{names[0], names[1]};
        client.minimized = minimized[i]->minimized();
        client.normal = isNormal(*types[i], *transients[i]);
        clients.push_back(std::move(client));
        // Each window's events are selected once. Structure events bring its DestroyNotify.
        if (watched_.insert(windows[i]).second)
            connection_.selectInput(windows[i],
                                    XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    }
    return clients;
}

// The first type the window names that EWMH defines decides, as the window manager reads it; a window without
// one is normal unless it is transient for another, which makes it a dialog.
bool X11Applications::isNormal(const X11Property& types, const X11Property& transientFor) const {
    // For example, types [an unknown atom, DIALOG, NORMAL] skip the unknown atom and stop at
    // DIALOG, giving false.
    const X11Atom defined[] = {X11Atom::netWmWindowTypeNormal,  X11Atom::netWmWindowTypeDialog,
                               X11Atom::netWmWindowTypeUtility, X11Atom::netWmWindowTypeSplash,
                               X11Atom::netWmWindowTypeDock,    X11Atom::netWmWindowTypeDesktop,
                               X11Atom::netWmWindowTypeToolbar, X11Atom::netWmWindowTypeMenu};
    for (std::uint32_t type : types.cardinals())
        for (X11Atom known : defined)
            if (type == connection_.atom(known))
                return known == X11Atom::netWmWindowTypeNormal;
    // A missing WM_TRANSIENT_FOR, or one naming window 0, leaves the window normal.
    return !transientFor.cardinal().value_or(0);
}

std::optional<std::int32_t> X11Applications::activeWindowOwner(const std::vector<ClientWindow>& windows) {
    const auto active = connection_.property(connection_.root(), connection_.atom(X11Atom::netActiveWindow));
    if (!active || !active->cardinal())
        return std::nullopt;
    const auto found = std::ranges::find(windows, *active->cardinal(), &ClientWindow::window);
    // An active window outside the list, such as one whose process was not found, gives no owner.
    return found == windows.end() ? std::nullopt : std::optional(found->pid);
}

const X11Applications::Known& X11Applications::known(const ClientWindow& window) {
    // Cached per pid, so the desktop entry is matched only once while the process runs.
    if (const auto found = known_.find(window.pid); found != known_.end())
        return found->second;
    const auto executable = processExecutableName(window.pid);
    const auto entry = entries_.matching(window.windowClass, executable);
    Known known{.identity =
                    applicationIdentity(entry ? &entry->entry : nullptr, window.windowClass, executable, {}),
                .launchDate = processLaunchDate(window.pid)};
    if (entry)
        known.location = entry->location;
    // The reference stays valid until snapshot erases this pid from known_.
    return known_.emplace(window.pid, std::move(known)).first->second;
}

std::optional<ApplicationsSnapshot> X11Applications::snapshot() {
    // A server that went away leaves the applications last told, so that what is saved on the way out
    // still names them.
    if (!connection_.connected())
        return told_;
    if (current_)
        return current_;
    // A list that cannot be read stays empty in clients_, so the next call reads it again.
    if (!clients_)
        clients_ = clientWindows();
    const auto& windows = clients_;
    if (!windows)
        return std::nullopt;
    // Each process is named after its first window with a class, else its first window.
    std::map<std::int32_t, const ClientWindow*> named;
    for (const ClientWindow& window : *windows) {
        const auto [found, first] = named.try_emplace(window.pid, &window);
        // For example, pid 7 with window A without a class, then window B with one, is named after
        // B.
        if (!first && !found->second->windowClass && window.windowClass)
            found->second = &window;
    }
    ApplicationsSnapshot snapshot;
    for (const auto& [pid, window] : named) {
        const Known& about = known(*window);
        // Every application starts as an accessory and hidden; the loop below raises each one.
        snapshot.applications[pid] = {.application = {.processIdentifier = pid,
                                                      .bundleIdentifier = about.identity.bundleIdentifier,
                                                      .localizedName = about.identity.localizedName,
                                                      .activationPolicy = ActivationPolicy::accessory,
                                                      .launchDate = about.launchDate},
                                      .hidden = true};
    }
    for (const ClientWindow& window : *windows) {
        // Every pid in windows was put in named above, so at() always finds it.
        auto& entry = snapshot.applications.at(window.pid);
        // One normal window makes an application regular. This process stays an accessory whatever
        // windows it has.
        if (window.normal && window.pid != ownPid_)
            entry.application.activationPolicy = ActivationPolicy::regular;
        // An application stays hidden only while every one of its windows is minimized.
        entry.hidden = entry.hidden && window.minimized;
    }
    // The owner comes from windows, so frontmostApplication's at() finds it.
    snapshot.frontmost = activeWindowOwner(*windows);
    // A process whose windows are all gone is forgotten, so that its id may serve another.
    std::erase_if(known_, [&](const auto& item) { return !snapshot.applications.contains(item.first); });
    current_ = snapshot;
    return snapshot;
}

std::vector<RunningApplication> X11Applications::runningApplications() {
    std::vector<RunningApplication> running;
    if (const auto now = snapshot())
        for (const auto& [pid, entry] : now->applications)
            running.push_back(entry.application);
    return running;
}

std::optional<RunningApplication> X11Applications::application(std::int32_t pid) {
    const auto now = snapshot();
    if (!now)
        return std::nullopt;
    const auto found = now->applications.find(pid);
    return found == now->applications.end() ? std::nullopt : std::optional(found->second.application);
}

std::optional<RunningApplication> X11Applications::frontmostApplication() {
    const auto now = snapshot();
    if (!now || !now->frontmost)
        return std::nullopt;
    return now->applications.at(*now->frontmost).application;
}

std::vector<XWindow> X11Applications::windowsOf(std::int32_t pid) {
    // Reads the client list afresh rather than from the cache.
    std::vector<XWindow> windows;
    if (const auto clients = clientWindows())
        for (const ClientWindow& client : *clients)
            if (client.pid == pid)
                windows.push_back(client.window);
    return windows;
}

bool X11Applications::activate(std::int32_t pid) {
    const auto clients = clientWindows();
    if (!clients)
        return false;
    std::optional<XWindow> chosen;
    // Windows come bottom to top. The pid's first window is taken, and each later one that is not
    // minimized replaces it. For example, [A minimized, B, C minimized] chooses B.
    for (const ClientWindow& client : *clients)
        if (client.pid == pid && (!chosen || !client.minimized))
            chosen = client.window;
    if (!chosen)
        return false;
    // Source indication 2 marks the request as a pager's, with the current server time as
    // timestamp.
    connection_.sendToWindowManager(*chosen, connection_.atom(X11Atom::netActiveWindow),
                                    {pagerSource, XCB_CURRENT_TIME, 0, 0, 0});
    return true;
}

std::optional<std::int32_t> X11Applications::runningAt(const std::string& location) {
    // Taking a snapshot first fills known_ for every running pid and prunes the ones that quit.
    if (!snapshot())
        return std::nullopt;
    for (const auto& [pid, about] : known_)
        if (about.location == location)
            return pid;
    return std::nullopt;
}

std::optional<std::string> X11Applications::urlForApplication(std::string_view bundleIdentifier) {
    // An application named after its window class or program when it ran is found by the same rules.
    const std::string name(bundleIdentifier);
    // The identifier is tried as instance, class and program name alike.
    const auto entry = entries_.matching(WindowClass{name, name}, name);
    return entry ? std::optional(entry->location) : std::nullopt;
}

void X11Applications::openApplication(const std::string& at, const OpenConfiguration& configuration) {
    // A running copy is only activated when asked, never launched again.
    if (const auto running = runningAt(at)) {
        if (configuration.activates)
            activate(*running);
        return;
    }
    entries_.launch(at, {});
}

void X11Applications::open(const std::vector<std::string>& urls, const std::string& withApplicationAt,
                           const OpenConfiguration&) {
    // The program decides whether a running copy takes the files, as it does when the desktop opens them.
    entries_.launch(withApplicationAt, urls);
}

void X11Applications::hideApplication(std::int32_t pid) {
    for (XWindow window : windowsOf(pid))
        connection_.sendToWindowManager(window, connection_.atom(X11Atom::wmChangeState),
                                        {iconicState, 0, 0, 0, 0});
}

bool X11Applications::terminateApplication(std::int32_t pid) {
    const std::vector<XWindow> windows = windowsOf(pid);
    for (XWindow window : windows)
        connection_.sendToWindowManager(window, connection_.atom(X11Atom::netCloseWindow),
                                        {XCB_CURRENT_TIME, pagerSource, 0, 0, 0});
    // True when at least one close was asked, not when the process quit.
    return !windows.empty();
}

std::vector<InstalledApplication> X11Applications::installedApplications() {
    std::vector<InstalledApplication> installed;
    for (const auto& listed : entries_.entries())
        if (listed.shown)
            installed.push_back({listed.entry.id, listed.entry.name});
    return installed;
}

void X11Applications::setActivationPolicy(std::int32_t, ActivationPolicy) {}

void X11Applications::eventArrived(const xcb_generic_event_t& event) {
    // Masking with 0x7F drops the bit that marks an event sent by another client.
    switch (event.response_type & 0x7F) {
    case XCB_PROPERTY_NOTIFY: {
        const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        const XAtom told[] = {connection_.atom(X11Atom::netClientList),
                              connection_.atom(X11Atom::netClientListStacking),
                              connection_.atom(X11Atom::wmState), connection_.atom(X11Atom::netWmState)};
        // What names a window's process and kind changes no notification, but the next answer.
        const XAtom read[] = {connection_.atom(X11Atom::netWmPid), connection_.atom(X11Atom::netWmWindowType),
                              XCB_ATOM_WM_CLASS, XCB_ATOM_WM_TRANSIENT_FOR};
        // Another active window changes only which application is in front: the windows stand.
        const bool activated = change.atom == connection_.atom(X11Atom::netActiveWindow);
        // Changes to the list or window states drop both caches and queue a refresh. A new active
        // window drops only the snapshot.
        if (activated || std::ranges::count(told, change.atom)) {
            if (!activated)
                clients_.reset();
            current_.reset();
            refreshSoon();
        } else if (std::ranges::count(read, change.atom)) {
            // No refresh is queued here; the next read sees the change.
            clients_.reset();
            current_.reset();
        }
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto& destroyed = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
        // Only a watched window's input is forgotten, but any destroy clears the caches.
        if (watched_.erase(destroyed.window))
            connection_.forgetInput(destroyed.window);
        clients_.reset();
        current_.reset();
        refreshSoon();
        break;
    }
    default:
        break;
    }
}

void X11Applications::refreshSoon() {
    // Many events in one turn share a single queued refresh.
    if (refreshQueued_)
        return;
    refreshQueued_ = true;
    // The callback is wrapped by lifetime_ because it captures this.
    connection_.queue().after(MainQueue::Duration::zero(), lifetime_.guarded([this] {
        refreshQueued_ = false;
        refresh();
    }));
}

void X11Applications::refresh() {
    auto now = snapshot();
    // With no snapshot told_ stays as it was, so the changes are posted by a later refresh.
    if (!now)
        return;
    for (const WorkspaceNotification& change : applicationChanges(told_, *now))
        notifications_.post(change.name, change.application);
    told_ = std::move(*now);
}

} // namespace quillmere
