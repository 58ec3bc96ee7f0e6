#pragma once

#include <string_view>

namespace quillmere {

// Writes every byte to the open descriptor, through short writes and interruptions: 0, or the errno of
// the write that failed (errno itself still holds it).
int writeAll(int descriptor, std::string_view bytes);

} // namespace quillmere
