#pragma once

#include "platform/x11/X11Connection.h"

#include <cstdint>
#include <xcb/xcb_keysyms.h>

namespace quillmere {

// The modifier mask the server's modifier mapping puts Num Lock on, 0 when it has none: what passive grabs
// must be repeated with, besides Caps Lock, to fire whatever the locks.
std::uint16_t numLockModifier(X11Connection& connection, xcb_key_symbols_t* symbols);

} // namespace quillmere
