#pragma once

#include "platform/Panels.h"

namespace quillmere {

// A panel's view of a kind that no drawing knows.
struct UnknownView final : PanelView {};

} // namespace quillmere
