#pragma once

namespace quillmere {

// Whether the Wayland compositor of this session (WAYLAND_DISPLAY, a name in XDG_RUNTIME_DIR or a full path)
// still takes connections. KWin's wrapper keeps the socket while it starts KWin again, so a KWin that left
// the bus but whose socket answers is restarting; one whose socket is gone has ended with the session.
bool compositorAnswers();

} // namespace quillmere
