#pragma once

#include "core/Result.h"
#include "platform/Image.h"

#include <filesystem>

namespace quillmere {

// The file a bridge wrote a window's picture into, in a folder the bridge made for itself, which its result
// names. Quillmere writes nowhere for the bridge, so that no request of its can lead the compositor's writes
// elsewhere. It takes the file out of there: it reads it only when it is named as the bridge names its
// pictures (picture-….png) and lies directly inside a folder that is not a link, is this user's and is
// closed to everyone else, and only while the file is a regular file of this user's, not a link, and no
// larger than the largest picture the bridge draws; then removes it, through the folder it checked, once
// it held a PNG picture. Whatever else a result names is left as it is.
namespace PictureFile {

// The picture the PNG file holds, and the file removed; why none.
Result<Image, std::string> take(const std::filesystem::path& file);

} // namespace PictureFile

} // namespace quillmere
