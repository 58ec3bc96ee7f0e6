#pragma once

#include "platform/bridge/BridgeMessages.h"

#include <cstdint>
#include <optional>

namespace quillmere {

// The shortcut a hot key is registered with KWin as: its keys as a Qt key sequence ("Ctrl+Alt+Meta+Left",
// Super being Qt's Meta), shown in System Settings under the chord's name in a Linux desktop's words. The
// name is made of the keys, so that KWin, which remembers a shortcut's keys by its name, never holds other
// keys under it. None for a key the chords cannot name.
std::optional<BridgeMessages::Shortcut> shortcutOf(std::uint32_t macKeyCode, std::uint32_t carbonModifiers);

} // namespace quillmere
