#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quillmere {

// The X modifier masks of a hot key's chord: Command is Super (Mod4), Option is Alt (Mod1), Control and
// Shift are themselves. Carbon bits with no place in a chord (Caps Lock, the right-hand keys) are dropped.
std::uint16_t xModifiers(std::uint32_t carbonModifiers);

// A passive grab names its modifiers exactly, so a chord is grabbed once for every combination of the
// locks that may be on besides: `locks` is the mask of Caps Lock and Num Lock. Lock bits that the chord
// itself holds are left as they are; no combination is named twice.
std::vector<std::uint16_t> withEveryLock(std::uint16_t modifiers, std::uint16_t locks);

// The modifiers of a key event that tell chords apart: the state less the locks and the pointer's buttons.
std::uint16_t chordModifiers(std::uint16_t state, std::uint16_t locks);

// The modifier mask one of `keys` is mapped to in the server's modifier mapping (eight rows of
// `keysPerModifier` key codes, Shift first), 0 when none is: where Num Lock is, which no server is bound to
// put on Mod2.
std::uint16_t modifierOfKeys(std::span<const std::uint8_t> mapping, std::size_t keysPerModifier,
                             std::span<const std::uint8_t> keys);

} // namespace quillmere
