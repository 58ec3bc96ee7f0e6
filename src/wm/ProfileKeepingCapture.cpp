/*
 * Turns what is on screen into a saved profile. A name that exactly matches a stored profile goes
 * to recapture; any other is checked against the stored names first. snapshotProfile builds the
 * Spaces, displays and full-screen Spaces from the target's window inventory. save reports a
 * failed write with a notice and a refusal, and makeCurrent runs only after a save that succeeded.
 */
#include "core/ProfileEditing.h"
#include "platform/Log.h"
#include "stores/ProfileSymbol.h"
#include "wm/FullScreenSnapshots.h"
#include "wm/ProfileKeeping.h"

namespace quillmere {

CommandOutcome ProfileKeeping::capture(const std::string& name, bool makeCurrent) {
    // Loaded once, for both the exact-name match and the set of taken names.
    const std::vector<Profile> stored = services_.profiles.load().profiles;
    for (const Profile& profile : stored)
        if (profile.name == name)
            return recapture(profile, makeCurrent);
    std::set<std::string> taken;
    for (const Profile& profile : stored)
        taken.insert(profile.name);
    // Reached only when no stored profile has exactly this name, so a recapture is never refused
    // for its name.
    if (const auto problem = profileNameProblem(name, std::nullopt, taken)) {
        log(LogLevel::error, "capture %{public}s: %{public}s", name, *problem);
        target_.flashNotice("Can't save profile: " + *problem);
        return Refusal::ProfileNotSaved{name, *problem};
    }
    const Profile profile = snapshotProfile(name);
    const CommandOutcome saved = save(profile);
    if (saved.done() && makeCurrent)
        this->makeCurrent(profile);
    return saved;
}

CommandOutcome ProfileKeeping::recapture(const Profile& profile, bool makeCurrent) {
    // Only the captured parts are replaced; the name and every other field of the stored profile
    // carry over unchanged.
    const Profile snapshot = snapshotProfile(profile.name);
    Profile recaptured = profile;
    recaptured.spansDisplays = snapshot.spansDisplays;
    recaptured.displays = snapshot.displays;
    recaptured.spaces = snapshot.spaces;
    recaptured.fullScreen = snapshot.fullScreen;
    const CommandOutcome saved = save(recaptured);
    if (saved.done() && makeCurrent)
        this->makeCurrent(recaptured);
    return saved;
}

void ProfileKeeping::makeCurrent(const Profile& profile) {
    setCurrent(profile.name);
    current_.icon = symbol(profile, services_.symbols);
    target_.publishStatus();
}

Profile ProfileKeeping::snapshotProfile(const std::string& name) {
    const std::vector<InventoryWindow> inventory = target_.windowsWithBounds();
    std::vector<std::pair<WindowId, std::string>> pairs;
    for (const InventoryWindow& window : inventory)
        pairs.emplace_back(window.id, window.app);
    // Each inventory window is given a reference from its id and application; the lookup below
    // yields none for a window left without one.
    const std::map<WindowId, WindowRef> refs = WindowRef::assign(pairs);
    const auto ref = [&refs](WindowId window) -> std::optional<WindowRef> {
        const auto found = refs.find(window);
        return found == refs.end() ? std::nullopt : std::optional(found->second);
    };
    const Desktops desktops = services_.spaces.desktops();

    Profile profile{.name = name};
    for (const DisplaySpaces& display : desktops.displays()) {
        // k counts every Space of the display, empty ones too, so the Desktop number written below
        // is the Space's position on its display: the third Space gives 3 even when the second
        // holds no window and is skipped.
        for (std::size_t k = 0; k < display.spaces.size(); ++k) {
            const SpaceId space = display.spaces[k];
            std::vector<WindowId> onSpace;
            for (const InventoryWindow& window : inventory)
                if (window.space == space)
                    onSpace.push_back(window.id);
            if (onSpace.empty())
                continue;
            const SpaceLayout laidOut = target_.layout(space);
            std::vector<WindowRef> others;
            // Windows on the Space but outside its layout go in as others, by reference; a window
            // without a reference is dropped.
            for (WindowId window : onSpace)
                if (const auto found = ref(window); found && !laidOut.contains(window))
                    others.push_back(*found);
            SpaceSnapshot snapshot = laidOut.snapshot(static_cast<std::int64_t>(k) + 1, others, ref);
            snapshot.display = display.identity.signature();
            profile.spaces.push_back(std::move(snapshot));
        }
    }
    recordDisplays(profile, desktops);
    // fullScreen stays unset when there is no full-screen Space, rather than holding an empty
    // list.
    if (auto fullScreen = fullScreenSnapshots(desktops, inventory, refs); !fullScreen.empty())
        profile.fullScreen = std::move(fullScreen);
    return profile;
}

CommandOutcome ProfileKeeping::save(const Profile& profile) {
    // The store returns a failure only when the write failed; an empty outcome counts as done.
    if (const auto failure = services_.profiles.save(profile)) {
        log(LogLevel::error, "saving profile %{public}s failed: %{public}s", profile.name,
            failure->description);
        target_.flashNotice("Couldn't save profile \u201C" + profile.name + "\u201D");
        return Refusal::ProfileNotSaved{profile.name, failure->description};
    }
    log(LogLevel::default_, "saved profile %{public}s: %ld Spaces", profile.name,
        static_cast<std::int64_t>(profile.spaces.size()));
    return {};
}

} // namespace quillmere
