#pragma once

#include "platform/WindowManagerFacts.h"

namespace quillmere {

// A window manager beside Quillmere that says what the test sets, by default Openbox on a session with four
// desktops and no compositing manager.
class FixedWindowManager final : public WindowManagerReader {
  public:
    WindowManagerFacts read() override {
        ++reads;
        return facts;
    }

    WindowManagerFacts facts{.name = "Openbox", .missingHints = {}, .desktops = 4, .compositing = false};
    int reads = 0;
};

} // namespace quillmere
