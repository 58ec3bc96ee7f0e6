#pragma once

#include <cstdint>
#include <optional>

namespace quillmere {

// How the compositor stands to the process that listens on the Wayland display's socket.
enum class SocketHolder {
    // The compositor listens itself (GNOME Shell), and starts the applications the user opens as its
    // children: only that process counts.
    compositor,
    // The compositor may run as a direct child of the listener (KDE Plasma starts KWin through a wrapper that
    // keeps the socket across KWin's restarts): the listener and its direct children of the same user count.
    compositorOrItsWrapper,
};

// Whether a process is this session's Wayland compositor, as the kernel tells who listens on the display's
// socket, and not as whoever owns the compositor's name on the bus, which another program of the user's can
// take from GNOME Shell. Programs are never told by their names, which an upgrade or a distribution's wrapper
// changes. None when the compositor cannot be told now (its socket does not answer, or takes no connection
// now).
std::optional<bool> isCompositorProcess(std::int32_t pid, SocketHolder holder);

} // namespace quillmere
