#pragma once

#include <cstdint>
#include <optional>

namespace quillmere {

// Whether a process is this session's Wayland compositor: the one that listens on the display's socket,
// as the kernel tells it, and not whoever owns the compositor's name on the bus, which another program of
// the user's can take from GNOME Shell. On Plasma the socket is KWin's wrapper's (kwin_wayland_wrapper),
// which keeps it across KWin's restarts and runs KWin as its child: a direct child of that wrapper, of the
// same user, counts as well. Children of the compositor itself do not, for GNOME Shell starts the
// applications the user opens.
// None when the compositor cannot be told now (its socket does not answer, or takes no connection now).
std::optional<bool> isCompositorProcess(std::int32_t pid);

} // namespace quillmere
