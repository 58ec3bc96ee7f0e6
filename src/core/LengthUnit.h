#pragma once

#include "core/DesktopWords.h"

namespace quillmere {

// How a length on the screen is written after its number: the Mac measures in points, a Linux desktop in
// pixels.
inline constexpr DesktopText lengthUnit{"pt", "px"};

} // namespace quillmere
