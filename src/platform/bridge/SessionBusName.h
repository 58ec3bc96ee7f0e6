#pragma once

namespace quillmere {

// Whether the name has an owner on the session bus: "org.kde.KWin" makes a Wayland session KDE Plasma's,
// "org.gnome.Shell" GNOME's. Asked through GIO, so that the choice of desktop is made before any Qt object
// exists; a bus that does not answer within a few seconds counts as no owner.
bool ownedOnSessionBus(const char* name);

} // namespace quillmere
