#pragma once

#include "core/Geometry.h"

// Two monitors side by side on a screen of 1280 by 800.
namespace quillmere::twoMonitors {

inline const Rect left{0, 0, 640, 800}, right{640, 0, 640, 800};

} // namespace quillmere::twoMonitors
