#pragma once

#include "core/Result.h"
#include "platform/Image.h"

#include <filesystem>
#include <optional>
#include <string>

namespace quillmere {

// The file a bridge writes a window's picture into, in a folder of Quillmere's own. Quillmere makes it
// first, under a random name that no other program can guess, and only where nothing stands, so that no
// link planted there leads the bridge's write elsewhere; it reads it back without following links, and only
// while it is a regular file of this user's and no larger than the largest picture the bridge draws.
namespace PictureFile {

// A name of its own in `folder`, made there as an empty file only this user reads; why not, when it
// cannot be made.
Result<std::filesystem::path, std::string> make(const std::filesystem::path& folder);
// Makes `file` as above, refused when anything already stands there, a link included; why not.
std::optional<std::string> makeAt(const std::filesystem::path& file);
// The picture the PNG file holds; why none.
Result<Image, std::string> read(const std::filesystem::path& file);

} // namespace PictureFile

} // namespace quillmere
