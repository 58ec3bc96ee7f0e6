#pragma once

namespace quillmere {

// Whether KWin answers on the session bus, which makes a Wayland session KDE Plasma's. Asked through GIO,
// so that the choice of desktop is made before any Qt object exists.
bool kwinOnSessionBus();

} // namespace quillmere
