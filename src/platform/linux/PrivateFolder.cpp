#include "platform/linux/PrivateFolder.h"

#include "platform/linux/FileFailure.h"
#include "platform/linux/RuntimeLaunchScripts.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace quillmere {

PrivateFolder::~PrivateFolder() {
    std::error_code ignored;
    if (made_)
        std::filesystem::remove_all(*made_, ignored);
}

Result<std::filesystem::path, FileError> PrivateFolder::path() {
    struct stat status {};
    if (made_ && ::lstat(made_->c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return *made_;
    // mkdtemp makes the folder with mode 0700 under a name that was free.
    std::string pattern = (parent_ / (prefix_ + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return fileFailure(parent_, errno);
    made_ = pattern;
    return *made_;
}

std::filesystem::path PrivateFolder::runtimeParent() {
    std::error_code error;
    auto temporary = std::filesystem::temp_directory_path(error);
    return RuntimeLaunchScripts::runtimeDirectoryFromEnvironment().value_or(error ? "/tmp" : temporary);
}

} // namespace quillmere
