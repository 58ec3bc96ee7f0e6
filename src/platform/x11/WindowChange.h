#pragma once

#include "platform/x11/X11Connection.h"

#include <cstdint>

namespace quillmere {

// What happened to a managed window, as the server's events tell it.
struct WindowChange {
    enum class Kind {
        created,
        destroyed,
        moved,
        resized,
        minimized,
        restored,
        titleChanged,
        // WM_NORMAL_HINTS changed: the window's minimum or maximum size may be another.
        sizeLimitsChanged,
        activated,
        // _NET_WM_STATE changed: the window manager may have maximized or restored it.
        statesChanged,
        // _NET_FRAME_EXTENTS changed: the window manager framed it anew.
        reframed,
    };

    Kind kind = Kind::created;
    XWindow window = 0;
    // The process that owns the window.
    std::int32_t pid = 0;

    friend bool operator==(const WindowChange&, const WindowChange&) = default;
};

} // namespace quillmere
