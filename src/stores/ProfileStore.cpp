/*
 * Reads and writes the profile files of one folder without keeping anything between calls. load
 * lists the folder's .json files, decodes each one, and puts successes and failures into two
 * lists, each sorted for a stable order. named and problemNamed run a full load on every call.
 * save encodes one profile and writes it atomically, readable only by its owner.
 */
#include "stores/ProfileStore.h"

#include "core/ProfileEditing.h"
#include "stores/ReadFailure.h"
#include "stores/UserFolders.h"

#include <algorithm>
#include <system_error>

namespace quillmere {

namespace {

namespace fs = std::filesystem;

// Sorted, so that files holding profiles of one name always come back in the same order.
std::vector<fs::path> profileFiles(const fs::path& directory) {
    std::vector<fs::path> files;
    std::error_code error;
    // The error_code overloads report failures instead of throwing. An error at any point, even
    // after some entries were read, discards the whole list at the check below.
    fs::directory_iterator entries(directory, error);
    for (const auto end = fs::directory_iterator(); !error && entries != end; entries.increment(error))
        if (entries->path().extension() == ".json")
            files.push_back(entries->path());
    if (error)
        return {};
    // This sort by file name fixes the order that the stable sort by profile name relies on.
    std::ranges::sort(files, {}, [](const fs::path& file) { return file.filename().string(); });
    return files;
}

// Folds both a read failure and a decode failure into one ReadFailure, so load can describe either
// kind the same way.
Result<Profile, ReadFailure> loadProfile(const fs::path& file) {
    const auto bytes = readFile(file);
    if (!bytes)
        return ReadFailure(bytes.error());
    auto profile = decodeProfile(*bytes);
    if (!profile)
        return ReadFailure(profile.error());
    return std::move(profile).value();
}

} // namespace

fs::path ProfileStore::defaultDirectory() {
    return configurationHome() / "quillmere" / "profiles";
}

ProfileStore::ProfileStore(fs::path directory) : directory_(std::move(directory)) {}

ProfileStore::Loaded ProfileStore::load() const {
    Loaded loaded;
    for (const fs::path& file : profileFiles(directory_)) {
        auto profile = loadProfile(file);
        if (profile)
            loaded.profiles.push_back(std::move(profile).value());
        else
            loaded.problems.push_back(Problem{file, describe(profile.error())});
    }
    // The sort is stable, so if a.json and b.json both hold "Work", a.json's profile comes first,
    // and named returns it.
    std::ranges::stable_sort(loaded.profiles, {}, &Profile::name);
    std::ranges::stable_sort(loaded.problems, {},
                             [](const Problem& problem) { return problem.file.filename().string(); });
    return loaded;
}

std::optional<FileError> ProfileStore::save(const Profile& profile) const {
    // A folder that cannot be created ends the save with that error, before any encoding.
    if (auto folder = createPrivateFolder(directory_))
        return folder;
    // problemNamed builds the path the same way, so it looks for exactly the file a save would
    // write.
    const fs::path file = directory_ / profileFileName(profile.name);
    const auto bytes = encodeProfile(profile);
    if (!bytes)
        return FileError{file.string() + ": " + bytes.error().message};
    return writeAtomically(file, *bytes, FileAccess::owner);
}

std::optional<Profile> ProfileStore::named(std::string_view name) const {
    auto loaded = load();
    const auto found = std::ranges::find(loaded.profiles, name, &Profile::name);
    if (found == loaded.profiles.end())
        return std::nullopt;
    return std::move(*found);
}

std::optional<ProfileStore::Problem> ProfileStore::problemNamed(std::string_view name) const {
    const fs::path file = directory_ / profileFileName(name);
    auto loaded = load();
    // The whole path is compared. Both sides start with directory_, because the listing iterates
    // that same path.
    const auto found = std::ranges::find(loaded.problems, file, &Problem::file);
    if (found == loaded.problems.end())
        return std::nullopt;
    return std::move(*found);
}

} // namespace quillmere

std::size_t std::hash<quillmere::ProfileStore::Problem>::operator()(
    const quillmere::ProfileStore::Problem& problem) const noexcept {
    // Mixes the path's hash with the message's hash; unsigned overflow wraps, which is well
    // defined.
    return std::filesystem::hash_value(problem.file) * 31 + std::hash<std::string>{}(problem.message);
}
