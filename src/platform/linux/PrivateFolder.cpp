#include "platform/linux/PrivateFolder.h"

#include "platform/linux/FileFailure.h"
#include "platform/linux/RuntimeLaunchScripts.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere {

namespace {

// The folder at `path` open, when it is a folder of this user's and no link.
int openOwnFolder(const std::filesystem::path& path) {
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status {};
    if (folder >= 0 && (::fstat(folder, &status) != 0 || status.st_uid != ::geteuid())) {
        ::close(folder);
        return -1;
    }
    return folder;
}

} // namespace

PrivateFolder::~PrivateFolder() {
    std::error_code ignored;
    if (made_)
        std::filesystem::remove_all(*made_, ignored);
    let();
}

void PrivateFolder::let() {
    if (held_ >= 0)
        ::close(std::exchange(held_, -1));
}

// A folder whose lock can be taken belongs to no process that runs; it is removed while the lock is held,
// so that nothing else takes it up meanwhile.
void PrivateFolder::removeLeftBehind() const {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(parent_, error)) {
        if (!entry.path().filename().string().starts_with(prefix_))
            continue;
        const int folder = openOwnFolder(entry.path());
        if (folder < 0)
            continue;
        if (::flock(folder, LOCK_EX | LOCK_NB) == 0) {
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
        ::close(folder);
    }
}

Result<std::filesystem::path, FileError> PrivateFolder::path() {
    struct stat status {};
    if (made_ && ::lstat(made_->c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return *made_;
    if (!std::exchange(swept_, true))
        removeLeftBehind();
    let();
    // The folder is made under a name the sweep of another process passes over, and takes its own only once
    // it is held: made under its own name, it could be swept in the moment before it is held.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // mkdtemp makes the folder with mode 0700 under a name that was free.
        std::string making = (parent_ / ("." + prefix_ + "XXXXXX")).string();
        if (::mkdtemp(making.data()) == nullptr)
            return fileFailure(parent_, errno);
        const std::filesystem::path named = parent_ / (prefix_ + making.substr(making.size() - 6));
        held_ = openOwnFolder(making);
        const bool held = held_ >= 0 && ::flock(held_, LOCK_EX | LOCK_NB) == 0;
        const int failure = errno;
        if (held && ::renameat2(AT_FDCWD, making.c_str(), AT_FDCWD, named.c_str(), RENAME_NOREPLACE) == 0) {
            made_ = named;
            return *made_;
        }
        const int renameFailure = errno;
        std::error_code ignored;
        std::filesystem::remove(making, ignored);
        let();
        if (!held)
            return fileFailure(making, failure);
        if (renameFailure != EEXIST)
            return fileFailure(named, renameFailure);
    }
    return fileFailure(parent_, EEXIST);
}

std::filesystem::path PrivateFolder::runtimeParent() {
    std::error_code error;
    auto temporary = std::filesystem::temp_directory_path(error);
    return RuntimeLaunchScripts::runtimeDirectoryFromEnvironment().value_or(error ? "/tmp" : temporary);
}

} // namespace quillmere
