#pragma once

#include "core/Geometry.h"
#include "core/SizeLimits.h"
#include "core/WindowId.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillmere {

// What kind of window it is, as far as tracking and tiling tell windows apart.
enum class WindowRole {
    // An application's ordinary window.
    standard,
    // No ordinary one: a dialog, a floating panel, a utility window.
    dialog,
};

// What is known of a window, answered in one request by the desktop from its own knowledge. A fact that
// could not be read stands as a failed read is taken: no title is "", an unreadable frame or limit is none,
// an unreadable state is false and a size whose settability could not be asked is not settable.
struct WindowFacts {
    WindowId id = 0;
    std::int32_t pid = 0;
    WindowRole role = WindowRole::dialog;
    // Part of another window rather than one of its own (a sheet): tracked as its role says, never tiled.
    bool attached = false;
    std::string title;
    // Global points, top left.
    std::optional<Rect> frame;
    // The frame is one asked of the window, which the desktop tells before the client has answered it (a
    // Wayland compositor): where the window is going, not yet where its client has put it.
    bool frameAsked = false;
    // The desktop stopped waiting for the client to answer the frame last asked of it (a busy or stopped
    // client), or someone else put the window where it stands: the frame answers none of the writes.
    bool frameUnanswered = false;
    SizeLimits limits;
    bool minimized = false;
    bool fullScreen = false;
    bool sizeSettable = false;

    friend bool operator==(const WindowFacts&, const WindowFacts&) = default;
};

} // namespace quillmere
