#pragma once

#include "core/DesktopWords.h"
#include "core/KeyChord.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// How chords are shown to the user, in the desktop's words. A Mac writes the glyphs of the modifiers in the
// fixed order ⌃ ⌥ ⇧ ⌘ straight before the key (ctrl-alt-h is ⌃⌥H, cmd-space ⌘Space). A Linux desktop, as
// Qt, GNOME and KDE write them, names the modifiers Ctrl, Alt, Shift and Super in that order and joins them
// and the key with "+" (Ctrl+Alt+H, Super+Space).

// ⌃ ⌥ ⇧ ⌘, or Ctrl Alt Shift Super.
std::string_view modifierName(KeyChord::Modifier modifier, DesktopWords words);

// The modifiers of the set in the fixed order: "⌃⌘", or "Ctrl+Super"; empty for none.
std::string modifiersName(KeyChord::Modifiers modifiers, DesktopWords words);

// The display name of a key: arrows and the other named keys have their own, every other key is upper-cased.
std::string keyName(std::string_view key, DesktopWords words);

// "⌃⌥H", or "Ctrl+Alt+H".
std::string chordName(const KeyChord& chord, DesktopWords words);

// Several chords in one short text. When they all share their modifiers, those are named once: "⌥ H J K L"
// or "Alt+H/J/K/L", five or more keys by the first and the last, "⌥ 1…9" or "Alt+1…9". Else every chord in
// full: "⌥H ⌥⇧H", or "Alt+H, Alt+Shift+H". Empty for none.
std::string chordsName(const std::vector<KeyChord>& chords, DesktopWords words);

// The text with every chord written in braces named in the desktop's words: a chord, "{cmd-;}", is "⌘;" or
// "Super+;"; modifiers alone, "{ctrl-alt}", are "⌃⌥" or "Ctrl+Alt"; modifiers ending in "-" lead the keys
// written after them, "{alt-}1–9" is "⌥1–9" or "Alt+1–9". Braces that hold none of these stay as written.
std::string withChordNames(std::string_view text, DesktopWords words);

} // namespace quillmere
