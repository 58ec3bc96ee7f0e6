/*
 * Turns the bridge's mirror of compositor windows into running applications, one per positive
 * process id that owns a window that is not special, and carries out launch, activate, hide and
 * quit requests for them. Each query rebuilds a snapshot by walking the window stacking. The
 * identity of each process is worked out once and kept in known_ until the process has no windows
 * left. Window changes from the bridge are merged into one queued refresh, which compares the new
 * snapshot with told_ and posts the differences.
 */
#include "platform/bridge/BridgeApplications.h"

#include "platform/linux/ProcessFacts.h"

namespace quillmere {

namespace {

using AppRequest = BridgeMessages::Request;

// One window that is normal and neither transient nor special is enough to make its process a
// regular application.
bool standardWindow(const BridgeWindow& window) {
    return window.normal && !window.transient && !window.special;
}

} // namespace

BridgeApplications::BridgeApplications(Bridge& bridge, QueuedNotificationCenter& notifications,
                                       std::int32_t ownPid)
    : bridge_(bridge), notifications_(notifications), ownPid_(ownPid) {
    // Only creation, destruction, activation, minimizing and restoring of windows lead to a
    // refresh; other mirror changes are ignored. The destructor removes this listener.
    listener_ = bridge_.listen([this](const MirrorChange& change) {
        using Kind = MirrorChange::Kind;
        if (change.kind == Kind::windowCreated || change.kind == Kind::windowDestroyed ||
            change.kind == Kind::activated || change.kind == Kind::minimized || change.kind == Kind::restored)
            refreshSoon();
    });
    // What runs already is no news.
    told_ = snapshot();
}

BridgeApplications::~BridgeApplications() {
    bridge_.stopListening(listener_);
}

// KWin names the desktop entry of a Wayland client itself; an X client's is found as on X11.
const BridgeApplications::Known& BridgeApplications::known(const BridgeWindow& window) {
    // The cache is keyed by pid, so a process's identity comes from the first of its windows seen,
    // and later windows reuse it even if their class or desktop file differ.
    if (const auto found = known_.find(window.pid); found != known_.end())
        return found->second;
    const auto executable = processExecutableName(window.pid);
    const std::optional<WindowClass> windowClass =
        window.resourceClass.empty() && window.resourceName.empty()
            ? std::nullopt
            : std::optional(WindowClass{window.resourceName, window.resourceClass});
    // The desktop file the compositor names is tried first, as both resource name and class and
    // with no executable. The window class and program name are tried only if that finds nothing,
    // and a window with empty name and class passes no class at all.
    auto entry = window.desktopFile.empty()
                     ? std::nullopt
                     : entries_.matching(WindowClass{window.desktopFile, window.desktopFile}, std::nullopt);
    if (!entry)
        entry = entries_.matching(windowClass, executable);
    Known known{.identity =
                    applicationIdentity(entry ? &entry->entry : nullptr, windowClass, executable, window.caption),
                .launchDate = processLaunchDate(window.pid)};
    if (entry)
        known.location = entry->location;
    // The find above missed, so emplace always inserts; std::map keeps the returned reference
    // valid until snapshot() erases the entry.
    return known_.emplace(window.pid, std::move(known)).first->second;
}

ApplicationsSnapshot BridgeApplications::snapshot() {
    ApplicationsSnapshot snapshot;
    // Windows come bottom to top. The first window of a pid creates its entry as a hidden
    // accessory, and later windows can only make it regular or unhide it.
    for (const BridgeMirror::Window* window : bridge_.mirror().stacking()) {
        const BridgeWindow& reported = window->reported;
        if (reported.pid <= 0 || reported.special)
            continue;
        auto [entry, added] = snapshot.applications.try_emplace(reported.pid);
        if (added) {
            const Known& about = known(reported);
            entry->second = {.application = {.processIdentifier = reported.pid,
                                             .bundleIdentifier = about.identity.bundleIdentifier,
                                             .localizedName = about.identity.localizedName,
                                             .activationPolicy = ActivationPolicy::accessory,
                                             .launchDate = about.launchDate},
                             .hidden = true};
        }
        // This process never turns regular, so it stays an accessory.
        if (standardWindow(reported) && reported.pid != ownPid_)
            entry->second.application.activationPolicy = ActivationPolicy::regular;
        // Hidden stays true only while every window seen so far is minimized. Example: windows
        // that are minimized, not minimized, then minimized give true, false, false.
        entry->second.hidden = entry->second.hidden && reported.minimized;
    }
    // Frontmost is set only when the active window's pid made it into the snapshot, so a special
    // or pid-less active window leaves it empty.
    if (const auto active = bridge_.mirror().activeWindow())
        if (const BridgeMirror::Window* window = bridge_.mirror().window(*active))
            if (snapshot.applications.contains(window->reported.pid))
                snapshot.frontmost = window->reported.pid;
    // A process whose windows are all gone is forgotten, so that its id may serve another.
    std::erase_if(known_, [&](const auto& item) { return !snapshot.applications.contains(item.first); });
    return snapshot;
}

void BridgeApplications::refreshSoon() {
    // exchange returns the old flag, so further changes before the queued work runs add nothing.
    // The flag is cleared first inside the work, so changes arriving during the refresh queue
    // another one.
    if (std::exchange(refreshQueued_, true))
        return;
    bridge_.queue().after(MainQueue::Duration::zero(), lifetime_.guarded([this] {
        refreshQueued_ = false;
        ApplicationsSnapshot now = snapshot();
        // told_ is replaced only after posting, so each difference is posted once, measured
        // against the last snapshot told.
        for (const WorkspaceNotification& change : applicationChanges(told_, now))
            notifications_.post(change.name, change.application);
        told_ = std::move(now);
    }));
}

std::vector<RunningApplication> BridgeApplications::runningApplications() {
    std::vector<RunningApplication> running;
    // The map is ordered by pid, so the list comes out in ascending pid order.
    for (const auto& [pid, entry] : snapshot().applications)
        running.push_back(entry.application);
    return running;
}

std::optional<RunningApplication> BridgeApplications::application(std::int32_t pid) {
    const ApplicationsSnapshot now = snapshot();
    const auto found = now.applications.find(pid);
    return found == now.applications.end() ? std::nullopt : std::optional(found->second.application);
}

std::optional<RunningApplication> BridgeApplications::frontmostApplication() {
    const ApplicationsSnapshot now = snapshot();
    if (!now.frontmost)
        return std::nullopt;
    // at cannot throw, because frontmost is only ever set to a pid present in applications.
    return now.applications.at(*now.frontmost).application;
}

// Bottom to top.
std::vector<const BridgeWindow*> BridgeApplications::windowsOf(std::int32_t pid) const {
    std::vector<const BridgeWindow*> owned;
    for (const BridgeMirror::Window* window : bridge_.mirror().stacking())
        if (window->reported.pid == pid && !window->reported.special)
            owned.push_back(&window->reported);
    return owned;
}

bool BridgeApplications::activate(std::int32_t pid) {
    const BridgeWindow* chosen = nullptr;
    // The first window is always taken, and after that only windows that are not minimized replace
    // it. If every window is minimized, the bottommost one stays chosen.
    for (const BridgeWindow* window : windowsOf(pid))
        if (!chosen || !window->minimized)
            chosen = window;
    // No request is sent when the pid has no windows or the bridge is not answering.
    if (!chosen || !bridge_.answering())
        return false;
    bridge_.send(AppRequest::activate(chosen->id));
    return true;
}

std::optional<std::int32_t> BridgeApplications::runningAt(const std::string& location) {
    // The call is made for its effect on known_. It fills the cache for every current process and
    // drops gone ones, so the search below sees only running processes, with the lowest matching
    // pid winning.
    snapshot();
    for (const auto& [pid, about] : known_)
        if (about.location == location)
            return pid;
    return std::nullopt;
}

std::optional<std::string> BridgeApplications::urlForApplication(std::string_view bundleIdentifier) {
    // An application named after its window class or program when it ran is found by the same rules.
    const std::string name(bundleIdentifier);
    // The identifier is tried at once as resource name, class and executable.
    const auto entry = entries_.matching(WindowClass{name, name}, name);
    return entry ? std::optional(entry->location) : std::nullopt;
}

void BridgeApplications::openApplication(const std::string& at, const OpenConfiguration& configuration) {
    // A running application is never launched again; it is activated only when the configuration
    // asks, and otherwise nothing happens.
    if (const auto running = runningAt(at)) {
        if (configuration.activates)
            activate(*running);
        return;
    }
    entries_.launch(at, {});
}

// The program decides whether a running copy takes the files, as it does when the desktop opens them.
void BridgeApplications::open(const std::vector<std::string>& urls, const std::string& withApplicationAt,
                              const OpenConfiguration&) {
    entries_.launch(withApplicationAt, urls);
}

void BridgeApplications::hideApplication(std::int32_t pid) {
    // Every window of the pid is sent a minimize request, including windows already minimized; a
    // pid with no windows gets nothing.
    for (const BridgeWindow* window : windowsOf(pid))
        bridge_.send(AppRequest::setMinimized(window->id, true));
}

bool BridgeApplications::terminateApplication(std::int32_t pid) {
    const auto windows = windowsOf(pid);
    for (const BridgeWindow* window : windows)
        bridge_.send(AppRequest::close(window->id));
    // True means close requests went out, not that the process ended.
    return !windows.empty();
}

std::vector<InstalledApplication> BridgeApplications::installedApplications() {
    std::vector<InstalledApplication> installed;
    // Only entries marked shown are listed.
    for (const auto& listed : entries_.entries())
        if (listed.shown)
            installed.push_back({listed.entry.id, listed.entry.name});
    return installed;
}

} // namespace quillmere
