#pragma once

#include "core/Result.h"
#include "platform/bridge/BridgeMessages.h"
#include "platform/bridge/KeyboardLayoutKeys.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillmere {

// The shortcut a hot key is registered with the compositor as: its keys as a Qt key sequence
// ("Ctrl+Alt+Meta+Left", Super being Qt's Meta), shown in System Settings under the chord's name in a Linux
// desktop's words, as the user recorded it. The name is made of the keys, so that KWin, which remembers a
// shortcut's keys by its name, never holds other keys under it.

// The chord's own keys: the key at its place on a US keyboard and its modifiers, with the X key code of that
// place, by which GNOME Shell grabs it whatever the layout. None for a key the chords cannot name.
std::optional<BridgeMessages::Shortcut> shortcutOf(std::uint32_t macKeyCode, std::uint32_t carbonModifiers);

// The keys as KWin looks a press up among its shortcuts: the key at the chord's place typed through the
// layout, Shift applied to it, and Shift left out where it changed what the key types, unless that is a
// letter ("Meta+@" for Shift+Super+2 on a US layout, "Meta+\"" on a German one, "Shift+Meta+L" for
// Shift+Super+L). Why not, in a phrase, when no key of the layout makes the chord or Qt has no name for what
// the key types (a dead key). None for a key the chords cannot name.
std::optional<Result<BridgeMessages::Shortcut, std::string>>
shortcutWithShiftApplied(std::uint32_t macKeyCode, std::uint32_t carbonModifiers,
                         const KeyboardLayoutKeys& layout);

} // namespace quillmere
