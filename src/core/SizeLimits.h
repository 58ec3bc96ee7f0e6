#pragma once

#include "core/Geometry.h"

#include <optional>
#include <string>

namespace quillmere {

// The smallest and largest frames a window asks for, as its application hints them.
struct SizeLimits {
    std::optional<Size> minimum;
    std::optional<Size> maximum;

    // Why no tile of a display whose visible frame has the size `area` can hold the window: its minimum
    // exceeds the display, or no size meets both limits. None when a tile can.
    std::optional<std::string> untileable(Size area) const;

    friend bool operator==(const SizeLimits&, const SizeLimits&) = default;
};

} // namespace quillmere
