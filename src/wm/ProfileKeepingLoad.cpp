/*
 * Loads a saved profile onto the desktop: it notes the frontmost application, marks the profile
 * current, asks the desktops where each captured desktop goes, moves live windows there and
 * rebuilds each placed Space's layout from its snapshot. It then launches missing applications,
 * hides or quits the ones the profile does not list, and restores full-screen windows, handing
 * over the step that shows the profile's chosen desktop. Windows a snapshot names that are not
 * running are gathered in owed_ by moveIntoPlace, one target Space per missing window, and load
 * counts them for the log. loadNamed looks the profile up, refuses when it is absent, unreadable
 * or declined in the other Spaces mode, and otherwise calls load.
 */
#include "core/Overloaded.h"
#include "platform/Log.h"
#include "stores/ProfileSymbol.h"
#include "wm/LaunchItemURL.h"
#include "wm/ProfileKeeping.h"
#include "wm/QuitConfirmation.h"
#include "wm/UnlistedApps.h"

#include <variant>

namespace quillmere {

namespace {

// Gives the placement reason as a short word for the log; an Appended reason also carries the name
// it was appended onto, in "appended(onto: …)".
std::string printed(const ProfilePlacement::Reason& reason) {
    return std::visit(Overloaded{
                          [](const ProfilePlacement::Appended& appended) {
                              return "appended(onto: " + appended.onto + ")";
                          },
                          [](const ProfilePlacement::Matched&) { return std::string("matched"); },
                          [](const ProfilePlacement::NoRoom&) { return std::string("noRoom"); },
                      },
                      reason);
}

// Only the windows the snapshot lays out: restoring takes every window it is given out of the other layouts,
// and one it would not hold itself would be left in none.
std::map<WindowRef, WindowId> liveOf(const SpaceSnapshot& snapshot,
                                     const std::map<WindowRef, WindowId>& live) {
    // A snapshot with no tree contributes only its floating windows.
    std::vector<WindowRef> laidOut = snapshot.tree ? snapshot.tree->windows() : std::vector<WindowRef>{};
    laidOut.insert(laidOut.end(), snapshot.floating.begin(), snapshot.floating.end());
    std::map<WindowRef, WindowId> own;
    // References with no live window are left out; those are the windows moveIntoPlace records as
    // owed.
    for (const WindowRef& ref : laidOut)
        if (const auto found = live.find(ref); found != live.end())
            own.insert(*found);
    return own;
}

} // namespace

// Steps run in a fixed order: windows are moved before any layout is restored, layouts are
// restored before moved windows are admitted, and vacated Spaces are laid out last, so each layout
// is built from windows already on its Space.
void ProfileKeeping::load(const Profile& profile, LoadOrigin origin) {
    // Read before anything opens or comes forward: the application the user asked from is left alone.
    const auto frontmost = services_.applications.frontmostApplication();
    // Set before the layouts change, so the icon and status later published belong to this
    // profile.
    setCurrent(profile.name);
    current_.icon = symbol(profile, services_.symbols);
    const SignpostIntervalState interval = signposter.beginInterval("Load profile");

    // One read of the windows serves both the reference lookup and the Space each window is on
    // before anything moves.
    const std::vector<WindowPlace> windows = target_.allWindows();
    const std::map<WindowRef, WindowId> live = liveRefs(windows);
    std::map<WindowId, SpaceId> spaceOf;
    // emplace keeps the first Space seen should a window id repeat.
    for (const WindowPlace& window : windows)
        spaceOf.emplace(window.id, window.space);

    const std::vector<ProfilePlacement> placements = services_.spaces.desktops().place(profile);
    std::vector<ProfilePlacement> restorable;
    std::vector<ProfilePlacement> unplaced;
    for (const ProfilePlacement& placement : placements) {
        // Only appended placements are logged, each with its desktop number and display name, or
        // "?" when it has no display.
        if (std::holds_alternative<ProfilePlacement::Appended>(placement.reason))
            log(LogLevel::default_, "profile %{public}s desktop %ld: %{public}s, desktop %ld of %{public}s",
                profile.name, placement.snapshot.space, printed(placement.reason), placement.number,
                placement.display ? placement.display->name() : std::string("?"));
        (placement.space ? restorable : unplaced).push_back(placement);
    }
    // A placement without a Space is not restored; the user is warned of these at once, and not at
    // all when every desktop found a Space.
    if (!unplaced.empty())
        target_.warnUnplaced(profile, unplaced);

    // Cleared so windows owed by an earlier load are not launched again; moveIntoPlace refills it.
    owed_.clear();
    const ProfileMoves moves = moveIntoPlace(profile, restorable, live, spaceOf);
    for (const ProfilePlacement& placement : restorable)
        target_.restore(placement.snapshot, *placement.space, liveOf(placement.snapshot, live));
    // A window among a snapshot's others was outside its layout when captured, but the layout it was moved
    // out of no longer holds it either; left so, it would stay untiled on its new Space.
    for (const auto& [window, space] : moves.moved)
        target_.admit(window, space);
    // vacated is a set, so a Space several windows left is laid out once.
    for (SpaceId space : moves.vacated)
        target_.layOut(space);

    launchMissing(profile, origin);
    // The pid read at the start, before any launch, so the application the user asked from is not
    // hidden or quit as unlisted.
    handleUnlisted(profile, frontmost ? std::optional(frontmost->processIdentifier) : std::nullopt);

    // One entry per missing window: an application owed two Spaces and another owed one give 3.
    std::int64_t owed = 0;
    for (const auto& [app, spaces] : owed_)
        owed += static_cast<std::int64_t>(spaces.size());
    log(LogLevel::default_, "loaded profile %{public}s; %ld windows to launch", profile.name, owed);

    // A profile without full-screen snapshots passes an empty list; the show step is guarded by
    // this keeping's lifetime.
    restoreFullScreen(profile.fullScreen.value_or(std::vector<FullScreenSnapshot>{}), profile.name, live,
                      lifetime_.guarded([this, show = profile.show] { showLoadedDesktop(show); }));
    // Published now for the new current profile; showLoadedDesktop publishes again once the
    // desktop is shown.
    target_.publishStatus();
    signposter.endInterval("Load profile", interval);
}

// Answers an empty outcome on success, else the refusal that says why nothing loaded.
CommandOutcome ProfileKeeping::loadNamed(const std::string& name) {
    const auto profile = services_.profiles.named(name);
    if (!profile) {
        // Tells a profile that exists but could not be read apart from one that does not exist.
        if (const auto problem = services_.profiles.problemNamed(name))
            return Refusal::ProfileUnreadable{name, problem->message};
        return Refusal::NoSuchProfile{name};
    }
    const bool spansDisplays = services_.spaces.desktops().spansDisplays();
    // A profile with no recorded mode counts as not spanning displays; only a mismatch asks, e.g.
    // a profile saved spanning displays loaded while they are separate.
    if (profile->spansDisplays.value_or(false) != spansDisplays &&
        !target_.loadsInOtherMode(*profile, spansDisplays))
        return Refusal::LoadCancelled{name};
    // Called without an origin, so a load by name uses load's default origin.
    load(*profile);
    return {};
}

// Moves each live window of the placed snapshots onto its target Space, taking it out of its old
// layout; answers the windows moved with their Spaces and the Spaces they left.
ProfileKeeping::ProfileMoves ProfileKeeping::moveIntoPlace(const Profile& profile,
                                                           const std::vector<ProfilePlacement>& restorable,
                                                           const std::map<WindowRef, WindowId>& live,
                                                           const std::map<WindowId, SpaceId>& spaceOf) {
    const Desktops desktops = services_.spaces.desktops();
    ProfileMoves moves;
    for (const ProfilePlacement& placement : restorable) {
        const SpaceId target = *placement.space;
        for (const WindowRef& ref : placement.snapshot.windows()) {
            const auto window = live.find(ref);
            // A window not running is owed to its application, with the Space it should open on.
            if (window == live.end()) {
                owed_[ref.app].push_back(target);
                continue;
            }
            const auto from = spaceOf.find(window->second);
            // A window whose Space is unknown, or already on its target, is neither moved nor
            // recorded.
            if (from == spaceOf.end() || from->second == target)
                continue;
            // Full-screen windows stay; their Space is not counted as vacated.
            if (desktops.isFullScreen(from->second)) {
                log(LogLevel::default_, "profile %{public}s: %{public}s#%ld is full screen, left where it is",
                    profile.name, ref.app, ref.index);
                continue;
            }
            services_.spaces.move(window->second, target);
            // Taken out of the layout of the Space it left, so that layout no longer keeps a tile
            // for it.
            layouts_.takeOut(window->second, from->second);
            moves.vacated.insert(from->second);
            // A window named by two placements keeps the last target it was sent to.
            moves.moved.insert_or_assign(window->second, target);
        }
    }
    return moves;
}

// Opens, in the background, each application the profile launches that is not already running as a
// regular application, passing the items the profile gives it as URLs.
void ProfileKeeping::launchMissing(const Profile& profile, LoadOrigin origin) {
    std::set<std::string> running;
    // Only regular applications with a bundle identifier count as running; any other instance does
    // not stop a launch.
    for (const RunningApplication& app : services_.applications.runningApplications())
        if (app.activationPolicy == ActivationPolicy::regular && app.bundleIdentifier)
            running.insert(*app.bundleIdentifier);
    const OpenConfiguration inBackground{.activates = false};
    for (const std::string& app : profile.launchedApps()) {
        if (running.contains(app))
            continue;
        const auto location = services_.workspace.urlForApplication(app);
        // An application the workspace cannot locate is skipped silently.
        if (!location)
            continue;
        std::vector<std::string> urls;
        for (const LaunchItem& item : profile.items(app)) {
            // Commands run only on a load the user asked for; an automatic load skips and logs
            // them, launching the application with its other items.
            if (item.kind == LaunchItem::Kind::command && origin == LoadOrigin::automatic) {
                log(LogLevel::default_,
                    "profile %{public}s: an automatic load runs no command for %{public}s", profile.name,
                    app);
                continue;
            }
            // An item that yields no URL is dropped without a log.
            if (auto url = launchItemURL(item, services_.homeFolder, services_.launchScripts))
                urls.push_back(std::move(*url));
        }
        // With no items left the application is opened bare, not with an empty URL list.
        if (urls.empty()) {
            services_.workspace.openApplication(*location, inBackground);
            continue;
        }
        log(LogLevel::default_, "profile %{public}s: launching %{public}s with %ld items", profile.name, app,
            static_cast<std::int64_t>(urls.size()));
        services_.workspace.open(urls, *location, inBackground);
    }
}

// Quitting the unlisted applications takes precedence: when the profile asks to quit, nothing is
// hidden, even if the user declines the confirmation.
void ProfileKeeping::handleUnlisted(const Profile& profile, std::optional<std::int32_t> frontmost) {
    const std::vector<RunningApplication> unlisted =
        unlistedApps(profile, services_.applications.runningApplications(), services_.ownPid, frontmost);
    if (profile.quitUnlisted == true) {
        // The confirmation is not shown when nothing is unlisted.
        if (!unlisted.empty() &&
            QuitConfirmation::confirm(unlisted, profile, services_.defaults, services_.alerts))
            for (const RunningApplication& app : unlisted)
                services_.workspace.terminateApplication(app.processIdentifier);
        return;
    }
    if (profile.hideUnlisted == true)
        for (const RunningApplication& app : unlisted)
            services_.workspace.hideApplication(app.processIdentifier);
}

// show is a desktop number resolved against the active desktops; with no number, no active
// desktops or no Space of that number nothing is switched, but the status is still published.
void ProfileKeeping::showLoadedDesktop(std::optional<std::int64_t> show) {
    const Desktops desktops = services_.spaces.desktops();
    if (show && desktops.active())
        if (const auto space = Desktops::spaceNumbered(*show, *desktops.active()))
            services_.switcher.switchTo(*space, [] {});
    target_.publishStatus();
}

} // namespace quillmere
