/*
 * Writes one-shot shell scripts that run a command in a login shell. folder() makes the private
 * folder "quillmere" under the runtime directory and checks it. write() then creates a new file
 * there under the name naming_ gives, fills it with launchScriptText, and flushes it to disk. When
 * run, the script deletes itself, moves to the home folder, runs the command, and then replaces
 * itself with the user's shell. Any failure removes the half-written file and answers why.
 */
#include "platform/linux/RuntimeLaunchScripts.h"
#include "platform/linux/FileFailure.h"
#include "platform/linux/WriteAll.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere {

namespace {

constexpr mode_t privateMode = 0700;

// A random (version 4) UUID in its standard upper-case form.
std::string newUUID() {
    std::random_device source;
    std::array<std::uint8_t, 16> bytes{};
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(source());
    // Sets the high four bits of byte 6 to 4, which marks version 4.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    // Sets the top two bits of byte 8 to binary 10, the standard variant.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The dashes split the 32 hex digits into groups of 8, 4, 4, 4 and 12.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        std::array<char, 3> hex{};
        // Three characters hold two hex digits and the terminating null.
        std::snprintf(hex.data(), hex.size(), "%02X", bytes[i]);
        text += hex.data();
    }
    return text;
}

std::string_view loginShell() {
    // Uses zsh when it exists and can be run, and otherwise the POSIX shell.
    return ::access("/bin/zsh", X_OK) == 0 ? "/bin/zsh" : "/bin/sh";
}

} // namespace

std::string launchScriptText(std::string_view command, std::string_view shell) {
    std::string text;
    text += "#!" + std::string(shell) + " -l\n";
    // $0 is the script's own path, so the file is gone once it starts and is not left behind.
    text += "rm -f \"$0\"\n";
    text += "cd \"$HOME\"\n";
    text += std::string(command) + "\n";
    // ${SHELL:-...} uses the script's shell when SHELL is unset or empty. exec leaves an
    // interactive shell in place of the script after the command ends.
    text += "exec \"${SHELL:-" + std::string(shell) + "}\" -l\n";
    return text;
}

// A random name makes a clash unlikely, and the exclusive open in write refuses a name that is
// already taken.
std::string RuntimeLaunchScripts::randomName() { return "quillmere-" + newUUID() + ".command"; }

RuntimeLaunchScripts::RuntimeLaunchScripts(std::optional<std::filesystem::path> runtimeDirectory, Naming naming)
    : runtimeDirectory_(std::move(runtimeDirectory)), naming_(std::move(naming)) {}

std::optional<std::filesystem::path> RuntimeLaunchScripts::runtimeDirectoryFromEnvironment() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        return std::filesystem::path(runtime);
    return std::nullopt;
}

Result<std::filesystem::path, FileError> RuntimeLaunchScripts::folder() {
    if (!runtimeDirectory_)
        return FileError{"no runtime folder (XDG_RUNTIME_DIR is not set)"};
    const std::filesystem::path folder = *runtimeDirectory_ / "quillmere";
    // An existing folder is accepted here and judged by the checks that follow.
    if (::mkdir(folder.c_str(), privateMode) != 0 && errno != EEXIST)
        return fileFailure(folder, errno);
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0)
        return fileFailure(folder, errno);
    // lstat does not follow a link, so a link named "quillmere" fails here. The folder must be
    // owned by the real user and have exactly mode 0700.
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid() || (status.st_mode & 07777) != privateMode)
        return FileError{folder.string() + " is not a folder of this user's alone (mode 0700)"};
    return folder;
}

Result<std::filesystem::path, FileError> RuntimeLaunchScripts::write(std::string_view command) {
    auto found = folder();
    if (!found)
        return found.error();
    const std::filesystem::path path = found.value() / naming_();
    // O_EXCL and O_NOFOLLOW make the open fail when anything, a link included, already has that
    // name.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, privateMode);
    if (descriptor < 0)
        return fileFailure(path, errno);
    // The creation mode passes through the umask; the script must still be runnable by its owner.
    const bool written = ::fchmod(descriptor, privateMode) == 0 &&
                         writeAll(descriptor, launchScriptText(command, loginShell())) == 0 && ::fsync(descriptor) == 0;
    // errno is saved before close, which may overwrite it.
    const int error = errno;
    if (::close(descriptor) != 0 || !written) {
        ::unlink(path.c_str());
        // When writing succeeded, only close failed, so its errno is the reason; otherwise the
        // saved error is.
        return fileFailure(path, written ? errno : error);
    }
    return path;
}

} // namespace quillmere
