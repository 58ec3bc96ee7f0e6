#pragma once

#include "core/DesktopWords.h"
#include "wm/WindowManagerStatus.h"

#include <string>

namespace quillmere {

// What the status item reads out: "Quillmere", then whichever of these apply, joined with ", ": the lost
// permission, the pause, the Space number ("Space 2", "Desktop 2" on Linux), its label, the profile and a
// configuration error.
std::string statusLabel(const WindowManagerStatus& status, bool accessibilityLost, bool configError,
                        DesktopWords words);

// What the status item shows when it has no picture, so that it never vanishes: the Space number, or a
// middle dot without one.
std::string statusTitle(const WindowManagerStatus& status);

} // namespace quillmere
