#pragma once

#include "core/DesktopWords.h"

#include <QKeySequence>
#include <string>

namespace quillmere {

// The keys of the application's own menu items, which the mini map's rows repeat as the user presses them.
namespace ApplicationKeys {

inline constexpr QKeyCombination settings = Qt::CTRL | Qt::Key_Comma;
inline constexpr QKeyCombination quit = Qt::CTRL | Qt::Key_Q;
inline constexpr QKeyCombination profiles = Qt::CTRL | Qt::SHIFT | Qt::Key_P;

// As the desktop writes the keys the user presses: "Ctrl+Q" on Linux, "⌃Q" on a Mac.
std::string text(QKeyCombination keys, DesktopWords words);

} // namespace ApplicationKeys

} // namespace quillmere
