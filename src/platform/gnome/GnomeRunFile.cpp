#include "platform/gnome/GnomeRunFile.h"

#include "platform/AtomicWrite.h"
#include "platform/Log.h"
#include "platform/ReadFile.h"
#include "platform/bridge/BridgeProtocol.h"
#include "platform/bridge/RandomHex.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <glib.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace quillmere {
namespace {

// As the folder itself stands, never through a link.
bool ownAlone(const std::filesystem::path& folder) {
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & 07777) == 0700;
}

// Moves what stands at `path` to a free name beside it, and never over another; where it went, or the errno
// of why it could not.
std::variant<std::filesystem::path, int> moveAside(const std::filesystem::path& path) {
    for (;;) {
        std::filesystem::path aside = path;
        aside += ".untrusted-" + randomHex(4);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno != EEXIST)
            return errno;
    }
}

} // namespace

GnomeRunFile::GnomeRunFile(const std::filesystem::path& runtimeFolder)
    : folder_(runtimeFolder / std::string(bridge::runFolderName)),
      file_(folder_ / std::string(bridge::runFileName)) {}

GnomeRunFile::~GnomeRunFile() {
    if (!written_)
        return;
    const auto now = readFile(file_);
    std::error_code ignored;
    if (now && now.value() == *written_)
        std::filesystem::remove(file_, ignored);
}

// Not g_get_user_runtime_dir, which keeps the first answer for the life of the process.
std::filesystem::path GnomeRunFile::shellRuntimeFolder() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (display && *display == '/')
        return std::filesystem::path(display).parent_path();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime ? std::filesystem::path(runtime)
                               : std::filesystem::path(g_get_user_cache_dir());
}

// The extension trusts what it reads here. A folder that others could have filled, or a link to one, is
// not closed and then trusted with what they left in it: it is moved aside, kept for the user to look into,
// and made anew.
std::optional<std::string> GnomeRunFile::makeFolder() const {
    struct stat status {};
    if (!ownAlone(folder_) && ::lstat(folder_.c_str(), &status) == 0) {
        const auto aside = moveAside(folder_);
        if (const int* error = std::get_if<int>(&aside))
            return folder_.string() + " is not a folder of this user's alone and cannot be moved aside: " +
                   std::strerror(*error);
        quillmere::log(LogLevel::error,
                       "%{public}s was not a folder of this user's alone (mode 0700); it was moved aside to "
                       "%{public}s and made anew",
                       folder_.string(), std::get<std::filesystem::path>(aside).string());
    }
    if (const auto problem = createPrivateFolder(folder_))
        return problem->description;
    // Someone else's, made again in between.
    if (!ownAlone(folder_))
        return folder_.string() + " is not a folder of this user's alone";
    return std::nullopt;
}

std::optional<std::string> GnomeRunFile::write(const Bridge::Introduction& introduction) {
    if (const auto problem = makeFolder())
        return problem;
    const std::string text =
        nlohmann::json{{"connection", introduction.connection}, {"token", introduction.token}}.dump() + "\n";
    // A link there would carry the token to wherever it points, and the extension refuses to read through it.
    if (const auto problem = replaceAtomically(file_, text, FileAccess::owner))
        return problem->description;
    written_ = text;
    return std::nullopt;
}

} // namespace quillmere
