#pragma once

#include <QIcon>

namespace quillmere {

// The name of Quillmere's desktop entry (quillmere.desktop) and of its icon, which the installation puts in
// the hicolor icon theme.
inline constexpr const char* desktopEntryName = "quillmere";

// Quillmere's own icon, for its windows and its tray icon before the status shows: the icon theme's, so that
// a theme with a better one wins, else the drawing it was made from.
QIcon applicationIcon();

} // namespace quillmere
