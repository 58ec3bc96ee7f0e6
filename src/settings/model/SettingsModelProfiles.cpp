/*
 * Carries out the Profiles window's actions through the profile store and the window manager. Each
 * action that writes or trashes a file runs through attempt, which turns a failure into
 * actionError plus a log line and clears actionError on success. A successful change registers an
 * undo body that calls the opposite action, and refresh reloads the mirrors so the profile list
 * follows the files. Names for new profiles are checked against takenNames, which also counts
 * files that failed to load.
 */
#include "core/Lowercase.h"
#include "core/ProfileEditing.h"
#include "core/Trimming.h"
#include "settings/model/SettingsModel.h"
#include "stores/ProfileSymbol.h"
#include "wm/WindowManager.h"

#include <algorithm>
#include <system_error>

namespace quillmere {
namespace {

// Both exist and are one file, as when only the case of the name changed on a volume that ignores case; a
// path that cannot be looked at counts as another file.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    // The error_code overload keeps a missing or unreadable path from throwing; any error makes
    // the answer false.
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

} // namespace

// The message reads "Couldn't <description>: <error>"; the return value tells the caller whether
// to go on.
bool SettingsModel::attempt(const std::string& description,
                            const std::function<std::optional<FileError>()>& body) {
    if (const auto failure = body()) {
        assign(actionError_, std::optional("Couldn't " + description + ": " + failure->description),
               Property::actionError);
        services_.log(LogLevel::error, "%{public}s", *actionError_);
        return false;
    }
    assign(actionError_, std::optional<std::string>(), Property::actionError);
    return true;
}

std::set<std::string> SettingsModel::takenNames() const {
    std::set<std::string> taken;
    for (const Profile& profile : profiles_)
        taken.insert(profile.name);
    // A file that failed to load still holds its name: writing that name would overwrite it.
    for (const ProfileStore::Problem& problem : profileProblems_)
        taken.insert(problem.file.stem().string());
    return taken;
}

std::string SettingsModel::uniqueName(const std::string& base) const {
    return uniqueProfileName(base, takenNames());
}

// The path is built from the profile's name inside the store's directory.
std::optional<FileError> SettingsModel::trashFile(const Profile& profile) {
    const auto trashed =
        services_.trash.moveToTrash(services_.profiles.directory() / profileFileName(profile.name));
    if (!trashed)
        return trashed.error();
    return std::nullopt;
}

void SettingsModel::update(const Profile& profile, const std::string& action) { updated(profile, action); }

// Captures the stored profile of the same name before saving. Undo then either writes that profile
// back or, when the name was new, trashes the new one; because undo goes through update, it
// registers the redo. The refresh runs even after a failed save.
bool SettingsModel::updated(const Profile& profile, const std::string& action) {
    std::optional<Profile> previous;
    if (const auto found = std::ranges::find(profiles_, profile.name, &Profile::name); found != profiles_.end())
        previous = *found;
    const bool saved =
        attempt("save “" + profile.name + "”", [&] { return services_.profiles.save(profile.renumbered()); });
    if (saved)
        undoable(action, [previous, profile, action](SettingsModel& model) {
            if (previous)
                model.update(*previous, action);
            else
                model.trash(profile);
        });
    refresh();
    return saved;
}

void SettingsModel::duplicate(const Profile& profile) {
    Profile copy = profile;
    // A name such as "Work copy", changed if taken until it is unique among takenNames; the copy
    // also drops display.
    copy.name = uniqueName(profile.name + " copy");
    copy.display.reset();
    // A copy that was not written is not listed: selecting its name would show another profile.
    if (updated(copy, "Change Profile"))
        setSelectedProfile(copy.name);
}

// Starts from one Desktop numbered 1 in bsp mode with a single tile. It is tied to the main
// display's signature when the desktops report a main display, and has no display otherwise.
void SettingsModel::newProfile() {
    const Desktops desktops = services_.spaces.desktops();
    Profile profile;
    profile.name = uniqueName("Untitled");
    recordDisplays(profile, desktops);
    SpaceSnapshot space{.space = 1, .mode = LayoutMode::bsp, .tree = LayoutSnapshot::tile()};
    if (const DisplaySpaces* main = desktops.main())
        space.display = main->identity.signature();
    profile.spaces = {std::move(space)};
    if (updated(profile, "Change Profile"))
        setSelectedProfile(profile.name);
}

// The name is the main screen's name in lower case, else "profile", made unique before the command
// runs. The window manager writes the file, so the refresh is what brings the new profile into the
// list.
void SettingsModel::captureNew() {
    const auto screen = services_.displays.mainScreen();
    const std::string name = uniqueName(screen ? lowercased(screen->localizedName) : "profile");
    services_.manager.perform(Command{Command::Capture{name}});
    refresh();
    setSelectedProfile(name);
}

void SettingsModel::rename(const Profile& given, const std::string& newName) {
    // The caller's copy may predate an edit saved since (a field committed as the rename sheet opened): the
    // stored profile of that name is what gets the new name.
    const auto current = std::ranges::find(profiles_, given.name, &Profile::name);
    const Profile profile = current != profiles_.end() ? *current : given;
    const std::string name(trimmingSpacesAndTabs(newName));
    const std::string& oldName = profile.name;
    // A name equal to the old one after trimming, or one that profileNameProblem rejects, changes
    // nothing.
    if (name == oldName || profileNameProblem(name, oldName, takenNames()))
        return;
    Profile renamed = profile;
    renamed.name = name;
    const std::filesystem::path& folder = services_.profiles.directory();
    // Checked before the save, while only the old file exists. When both names lead to one file,
    // trashing the old name would trash the renamed profile, so the old file is trashed only when
    // they differ.
    const bool oneFile = sameFile(folder / profileFileName(oldName), folder / profileFileName(name));
    if (!attempt("rename “" + oldName + "”", [&] { return services_.profiles.save(renamed.renumbered()); }))
        return;
    if (!oneFile)
        attempt("move “" + oldName + "” to the Trash", [&] { return trashFile(profile); });
    services_.manager.profilesChanged(services_.profiles.load().profiles,
                                      WindowManager::ProfileRename{oldName, name});
    // Each chord that loaded the old name stays bound, now loading the new name.
    const std::vector<std::string> loading = chords("load " + oldName);
    editKeys([&](Settings::KeyMap& keys) {
        for (const std::string& chord : loading)
            keys.insert_or_assign(chord, "load " + name);
    });
    setSelectedProfile(name);
    // Registration is off during this save, so the key change is not a step of its own. The single
    // "Rename Profile" step renames back, which moves the bindings back as well.
    undo_.disableUndoRegistration();
    save("Change Setting");
    undo_.enableUndoRegistration();
    undoable("Rename Profile", [name, oldName](SettingsModel& model) {
        const auto found = std::ranges::find(model.profiles_, name, &Profile::name);
        if (found != model.profiles_.end())
            model.rename(Profile(*found), oldName);
    });
}

void SettingsModel::trash(const Profile& profile) {
    // Taken before trashing, so undo can restore this profile as the window manager's last profile
    // along with its icon, and then select it again.
    const bool wasCurrent = services_.manager.lastProfile() == profile.name;
    attempt("move “" + profile.name + "” to the Trash", [&] { return trashFile(profile); });
    if (selectedProfile_ == profile.name)
        setSelectedProfile(std::nullopt);
    undoable("Move to Trash", [profile, wasCurrent](SettingsModel& model) {
        model.update(profile, "Move to Trash");
        if (wasCurrent) {
            WindowManager& manager = model.services_.manager;
            manager.setLastProfile(profile.name);
            manager.setLastProfileIcon(symbol(profile, model.services_.symbols));
            manager.publishStatus();
        }
        model.setSelectedProfile(profile.name);
    });
    refresh();
}

void SettingsModel::refreshPreviews() {
    // Does nothing unless window previews are set to true; the windows are read first so that
    // previews are asked only for windows now on screen.
    if (settings_.windowPreviews != true)
        return;
    assign(liveWindows_, WindowManager::liveRefs(services_.manager.allWindows()), Property::liveWindows);
    std::vector<WindowId> windows;
    for (const auto& [ref, window] : liveWindows_)
        windows.push_back(window);
    services_.previews.refresh(windows);
}

} // namespace quillmere
