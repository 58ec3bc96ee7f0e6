#pragma once

#include <cstdint>
#include <optional>

namespace quillmere {

// Whether the Wayland compositor of this session (WAYLAND_DISPLAY, a name in XDG_RUNTIME_DIR or a full path)
// still takes connections. KWin's wrapper keeps the socket while it starts KWin again, so a KWin that left
// the bus but whose socket answers is restarting; one whose socket is gone has ended with the session.
bool compositorAnswers();

// The process that listens on the compositor's socket, as the kernel tells the other end of a connection
// to it (SO_PEERCRED), so that no process can claim it; none when the socket does not answer or the
// compositor takes no connection now. Neither waits.
std::optional<std::int32_t> compositorSocketProcess();

} // namespace quillmere
