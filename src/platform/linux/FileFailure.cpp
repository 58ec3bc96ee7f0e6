/*
 * Builds FileError messages that join a path to the system's text for an error code or errno
 * value.
 */
#include "platform/linux/FileFailure.h"

namespace quillmere {

FileError fileFailure(const std::filesystem::path& path, std::error_code error) {
    return {path.string() + ": " + error.message()};
}

FileError fileFailure(const std::filesystem::path& path, int error) {
    return fileFailure(path, std::error_code(error, std::generic_category()));
}

} // namespace quillmere
