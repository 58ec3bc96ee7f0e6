#pragma once

#include "core/DesktopEnvironment.h"
#include "core/KeyChord.h"

#include <optional>
#include <string>

namespace quillmere {

// The chords a Linux desktop and its applications use out of the box. A hot key on one of them either takes
// the key away from them or is refused it, so the built-in bindings leave them all alone, and the Keys pane
// and the first-run guide mark a binding that takes one, with these words. Each is one sentence in a Linux
// desktop's words ("GNOME Shell locks the screen with Super+L."). A desktop whose user changed its keys
// may hold others: the hot keys' registration results tell those at run time.

// What the desktop itself does with the chord (GNOME Shell 43 to 50, KDE Plasma 5.27 and 6, Xfce 4.18 and
// 4.20); none when it leaves the chord free.
std::optional<std::string> desktopUse(const KeyChord& chord, DesktopEnvironment environment);

// What applications, or Linux desktops at large, do with it on every desktop: typing, Ctrl shortcuts, the
// Alt keys of menus and tabs, the terminal, lock and log-out keys.
std::optional<std::string> applicationUse(const KeyChord& chord);

// The desktop's own use first, then the applications'; a running desktop that is none of the known ones
// adds nothing of its own.
std::optional<std::string> linuxUse(const KeyChord& chord, std::optional<DesktopEnvironment> environment);

} // namespace quillmere
