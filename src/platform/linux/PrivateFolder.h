#pragma once

#include "core/Result.h"
#include "platform/AtomicWrite.h"

#include <filesystem>
#include <optional>
#include <string>

namespace quillmere {

// A folder of this process's alone, for files that another program writes for it to read, or reads from it:
// made on first use in `parent`, under a name that begins with `prefix` and that no other folder there holds,
// with mode 0700; made again when someone removed it; removed with everything in it when this object goes.
//
// A process that ends without that (killed, or its compositor gone) leaves its folder behind: each folder is
// held locked (flock) while its process runs, which the kernel lets go of when the process ends, so that
// the first use also removes the folders of `prefix` in `parent` that no process holds. Only this user's
// own folders are removed, never a link or a file of that name.
class PrivateFolder {
  public:
    PrivateFolder(std::filesystem::path parent, std::string prefix)
        : parent_(std::move(parent)), prefix_(std::move(prefix)) {}
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // The folder; why it cannot be made, when it cannot.
    Result<std::filesystem::path, FileError> path();

    // $XDG_RUNTIME_DIR when it names an absolute path, which is this user's alone and empties at logout;
    // else the system's folder of temporary files.
    static std::filesystem::path runtimeParent();

  private:
    void removeLeftBehind() const;
    void let();

    const std::filesystem::path parent_;
    const std::string prefix_;
    std::optional<std::filesystem::path> made_;
    // The open folder, whose lock says that this process runs.
    int held_ = -1;
    bool swept_ = false;
};

} // namespace quillmere
