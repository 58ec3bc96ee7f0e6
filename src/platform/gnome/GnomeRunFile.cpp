#include "platform/gnome/GnomeRunFile.h"

#include "platform/AtomicWrite.h"
#include "platform/ReadFile.h"
#include "platform/bridge/BridgeProtocol.h"

#include <cstdlib>
#include <glib.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere {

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

std::optional<std::string> GnomeRunFile::write(const Bridge::Introduction& introduction) {
    if (const auto problem = createPrivateFolder(folder_))
        return problem->description;
    // The extension trusts what it reads here: the folder must be this user's alone, and no link.
    struct stat status {};
    if (::lstat(folder_.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return folder_.string() + " is not a folder of this user's";
    if ((status.st_mode & 077) != 0 && ::chmod(folder_.c_str(), 0700) != 0)
        return folder_.string() + " is open to others and cannot be closed";
    const std::string text =
        nlohmann::json{{"connection", introduction.connection}, {"token", introduction.token}}.dump() + "\n";
    if (const auto problem = writeAtomically(file_, text, FileAccess::owner))
        return problem->description;
    written_ = text;
    return std::nullopt;
}

} // namespace quillmere
