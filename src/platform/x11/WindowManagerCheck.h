#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quillmere {

// What an X server says of its window manager, asked once before the application starts.
struct WindowManagerCheck {
    // The server answered.
    bool reached = false;
    // The name of the EWMH window manager that runs on it (empty when it gives none); none when no window
    // manager publishes a valid _NET_SUPPORTING_WM_CHECK.
    std::optional<std::string> windowManager;
};

// Asks the named display (DISPLAY when none), and closes the connection again.
WindowManagerCheck probeWindowManager(const char* display = nullptr);

// The window an EWMH window manager names itself by, given how a window's _NET_SUPPORTING_WM_CHECK reads
// (none when it does not hold a window): the root names a child window that names itself, so that a window
// manager that died leaves no stale claim behind.
std::optional<std::uint32_t>
supportingWindow(std::uint32_t root,
                 const std::function<std::optional<std::uint32_t>(std::uint32_t)>& checkOf);

} // namespace quillmere
