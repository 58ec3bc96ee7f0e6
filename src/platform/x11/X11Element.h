#pragma once

#include "platform/Accessibility.h"

#include <cstdint>

namespace quillmere {

// What an accessibility element of the X11 desktop stands for, packed into its id: the kind in the upper
// half, the number in the lower. A client window's element is the window id itself, so the window list's
// numbers name elements too.
struct X11Element {
    enum class Kind : std::uint64_t { window = 0, application = 1, systemWide = 2, closeButton = 3 };

    Kind kind = Kind::window;
    // The window (of a window or its close button), or the application's process id.
    std::uint32_t number = 0;

    static X11Element of(AXElement element) {
        return {static_cast<Kind>(element.id() >> 32), static_cast<std::uint32_t>(element.id())};
    }
    AXElement element() const { return AXElement(static_cast<std::uint64_t>(kind) << 32 | number); }
};

} // namespace quillmere
