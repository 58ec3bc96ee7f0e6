/*
 * Keeps the current profile's name in the user defaults and its icon in memory. It follows renames
 * and removals of stored profiles, picks the profile that applies itself to the displays, and
 * hands out the Spaces a load still owes an application's new windows. setCurrent is the one place
 * that writes or removes the stored name, so checkCurrent and profilesChanged both forget a
 * profile through it.
 */
#include "wm/ProfileKeeping.h"

#include "stores/ProfileSymbol.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace quillmere {

namespace {

constexpr std::string_view lastProfileKey = "lastProfile";

} // namespace

ProfileKeeping::ProfileKeeping(ProfileTarget& target, Layouts& layouts, const TrackedWindows& tracked,
                               OutsideMoves& outsideMoves, const ProfileServices& services)
    : target_(target), layouts_(layouts), tracked_(tracked), outsideMoves_(outsideMoves), services_(services),
      current_{services.defaults.string(lastProfileKey), std::nullopt} {}

void ProfileKeeping::setCurrent(std::optional<std::string> name) {
    current_.name = std::move(name);
    if (current_.name)
        services_.defaults.setString(lastProfileKey, *current_.name);
    else
        services_.defaults.remove(lastProfileKey);
}

void ProfileKeeping::checkCurrent() {
    // The icon is cleared first, so a name no stored profile carries leaves it unset and is
    // forgotten below; with no name at all the defaults key is simply removed again.
    current_.icon.reset();
    if (current_.name)
        for (const Profile& profile : services_.profiles.load().profiles)
            if (profile.name == *current_.name) {
                current_.icon = symbol(profile, services_.symbols);
                break;
            }
    if (!current_.icon)
        setCurrent(std::nullopt);
}

void ProfileKeeping::profilesChanged(const std::vector<Profile>& profiles,
                                     const std::optional<ProfileRename>& renamed) {
    if (!current_.name)
        return;
    // Copied before any setCurrent, so the comparison below can tell whether a rename or a removal
    // changed the name.
    const std::string oldName = *current_.name;
    if (renamed && renamed->from == oldName)
        setCurrent(renamed->to);
    std::optional<std::string> icon;
    const auto current = std::ranges::find(profiles, *current_.name, &Profile::name);
    if (current != profiles.end())
        icon = symbol(*current, services_.symbols);
    else
        setCurrent(std::nullopt);
    // A rename that keeps the icon still publishes, because the name differs; an edit elsewhere
    // that leaves name and icon as they were publishes nothing.
    if (current_.name == oldName && icon == current_.icon)
        return;
    current_.icon = std::move(icon);
    target_.publishStatus();
}

std::optional<Profile> ProfileKeeping::automaticProfile(const Desktops& desktops) const {
    for (const Profile& profile : services_.profiles.load().profiles)
        if (profile.autoApply == true && desktops.matchesExactly(profile))
            return profile;
    return std::nullopt;
}

std::optional<SpaceId> ProfileKeeping::takeOwedSpace(const std::string& app) {
    const auto owed = owed_.find(app);
    if (owed == owed_.end() || owed->second.empty())
        return std::nullopt;
    // Owed Spaces go out front first, in the order the load recorded them. An emptied list stays
    // in the map, so owed() then gives an empty vector rather than none.
    const SpaceId space = owed->second.front();
    owed->second.erase(owed->second.begin());
    return space;
}

std::string ProfileKeeping::localizedName(std::int32_t pid) const {
    return localizedNameOf(services_.applications, pid);
}

void ProfileKeeping::later(Duration delay, std::function<void()> work) {
    // Guarded so a delayed step never runs once this object is destroyed.
    services_.queue.after(delay, lifetime_.guarded(std::move(work)));
}

} // namespace quillmere
