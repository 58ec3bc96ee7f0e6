#pragma once

#include "core/DesktopWords.h"

#include <map>
#include <string>

namespace quillmere {

// The built-in key bindings, chord text to command text. A Mac's are its ⌥ chords, which no Mac
// application claims. A Linux desktop's leave Alt to the applications' menus and tabs and hold Super, away
// from every chord that GNOME, KDE Plasma, Xfce or common applications use out of the box.
std::map<std::string, std::string> defaultKeys(DesktopWords words);

} // namespace quillmere
