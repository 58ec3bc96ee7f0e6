#pragma once

#include "platform/AtomicWrite.h"

#include <filesystem>
#include <system_error>

namespace quillmere {

// A system call on path failed with error: the file's name and the system's reason, for example
// "/home/a/x.json: Permission denied".
FileError fileFailure(const std::filesystem::path& path, std::error_code error);
FileError fileFailure(const std::filesystem::path& path, int error);

} // namespace quillmere
