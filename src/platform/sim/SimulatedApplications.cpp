/*
 * Answers application queries from the simulated world's state and turns requests to open, hide,
 * activate and terminate into changes of the SimulatedDesktop. Opening and terminating are
 * recorded at once but take effect in work scheduled on the main queue, so a caller sees the
 * result only on a later turn. Each scheduled step checks the world again before it acts.
 */
#include "platform/sim/SimulatedApplications.h"

#include "platform/sim/SimulatedDesktop.h"

namespace quillmere {

namespace {

// The path an installed application is opened by: "Notes" gives "/Applications/Notes.app".
// openInstalled matches paths the same way.
std::string location(const std::string& name) {
    return "/Applications/" + name + ".app";
}

} // namespace

std::vector<RunningApplication> SimulatedApplications::runningApplications() {
    std::vector<RunningApplication> result;
    for (const auto& [pid, running] : world_.apps)
        result.push_back(running.info);
    return result;
}

std::optional<RunningApplication> SimulatedApplications::application(std::int32_t pid) {
    const sim::Application* found = world_.app(pid);
    return found ? std::optional(found->info) : std::nullopt;
}

std::optional<RunningApplication> SimulatedApplications::frontmostApplication() {
    return world_.front ? application(*world_.front) : std::nullopt;
}

// An unknown process answers false. Otherwise the front changes and the desktop is told before the
// application's focused window, if it has one, is raised.
bool SimulatedApplications::activate(std::int32_t pid) {
    const sim::Application* found = world_.app(pid);
    if (!found)
        return false;
    desktop_.setFront(pid);
    desktop_.changed();
    if (found->focusedWindow)
        desktop_.raise(*found->focusedWindow);
    return true;
}

void SimulatedApplications::setActivationPolicy(std::int32_t pid, ActivationPolicy policy) {
    world_.appOrThrow(pid).info.activationPolicy = policy;
    // An application that leaves the Dock while in front gives the front to the owner of the frontmost window
    // left on screen, as the system does when the last window of the front application closes.
    if (policy != ActivationPolicy::regular && world_.front == pid)
        activateNextAfter(pid);
    desktop_.changed();
}

// Takes the first window in stacking order that belongs to another regular application and is
// shown. When there is no such window, no application is left in front.
void SimulatedApplications::activateNextAfter(std::int32_t pid) {
    for (WindowId number : world_.stacking) {
        const sim::Window& window = world_.windows.at(number);
        const sim::Application* owner = world_.app(window.pid);
        if (window.pid != pid && owner && owner->info.activationPolicy == ActivationPolicy::regular &&
            world_.isShown(window)) {
            activate(window.pid);
            return;
        }
    }
    desktop_.setFront(std::nullopt);
}

std::vector<InstalledApplication> SimulatedApplications::installedApplications() {
    std::vector<InstalledApplication> apps;
    for (const auto& [bundleIdentifier, setup] : world_.installed)
        apps.push_back({bundleIdentifier, setup.name});
    return apps;
}

std::optional<std::string> SimulatedApplications::urlForApplication(std::string_view bundleIdentifier) {
    const auto found = world_.installed.find(bundleIdentifier);
    return found == world_.installed.end() ? std::nullopt : std::optional(location(found->second.name));
}

void SimulatedApplications::openApplication(const std::string& at, const OpenConfiguration& configuration) {
    openInstalled(at, {}, configuration);
}

void SimulatedApplications::open(const std::vector<std::string>& urls, const std::string& withApplicationAt,
                                 const OpenConfiguration& configuration) {
    openInstalled(withApplicationAt, urls, configuration);
}

void SimulatedApplications::openInstalled(const std::string& at, const std::vector<std::string>& urls,
                                          const OpenConfiguration& configuration) {
    // Finds the installed setup whose path equals at, the last one if several share a name. An
    // unknown path records nothing and launches nothing.
    const sim::InstalledAppSetup* setup = nullptr;
    for (const auto& [bundleIdentifier, app] : world_.installed)
        if (location(app.name) == at)
            setup = &app;
    if (!setup)
        return;
    world_.openRequests.push_back({setup->bundleIdentifier, urls, configuration.activates});
    // Deferred to the queue. When it runs, a running regular application with the same bundle
    // identifier means no new launch; otherwise the setup copied here is launched.
    queue_.after(MainQueue::Duration::zero(), lifetime_.guarded([this, app = *setup] {
        for (const auto& [pid, running] : world_.apps)
            if (running.info.bundleIdentifier == app.bundleIdentifier &&
                running.info.activationPolicy == ActivationPolicy::regular)
                return;
        launchInstalled(app);
    }));
}

void SimulatedApplications::launchInstalled(const sim::InstalledAppSetup& setup) {
    const std::int32_t pid =
        desktop_.launch({.bundleIdentifier = setup.bundleIdentifier, .name = setup.name});
    // Each window opens after its own delay, and only if the launched process is still running by
    // then.
    for (const auto& [delay, window] : setup.windows)
        queue_.after(delay, lifetime_.guarded([this, pid, window] {
            if (world_.apps.contains(pid))
                desktop_.openWindow(pid, window);
        }));
}

void SimulatedApplications::hideApplication(std::int32_t pid) {
    if (world_.apps.contains(pid))
        desktop_.hide(pid);
}

// Answers true for any running process, even one in refusesTermination, which only keeps the quit
// from being scheduled. The quit itself comes on a later turn.
bool SimulatedApplications::terminateApplication(std::int32_t pid) {
    if (!world_.apps.contains(pid))
        return false;
    world_.terminateRequests.push_back(pid);
    if (!world_.refusesTermination.contains(pid))
        queue_.after(MainQueue::Duration::zero(), lifetime_.guarded([this, pid] {
            if (world_.apps.contains(pid))
                desktop_.quit(pid);
        }));
    return true;
}

} // namespace quillmere
