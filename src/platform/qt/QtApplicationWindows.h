#pragma once

#include "platform/ApplicationWindows.h"

namespace quillmere {

// The application's own top-level Qt windows, numbered by their native window ids, which on X11 are the
// client windows the X server's window list names.
class QtApplicationWindows final : public ApplicationWindows {
  public:
    std::vector<ApplicationWindow> windows() override;
    std::optional<std::int64_t> keyWindowNumber() override;
};

} // namespace quillmere
