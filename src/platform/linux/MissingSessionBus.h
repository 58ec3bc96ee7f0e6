#pragma once

#include <string_view>

namespace quillmere {

// Where the session has no bus (no DBUS_SESSION_BUS_ADDRESS and no socket "bus" in XDG_RUNTIME_DIR, as on a
// bare X11 session), the libraries that look for one start one of their own through dbus-launch, which can
// hold Quillmere's start for seconds, and such a new bus has nothing on it for Quillmere. There the address
// is set to one that fails at once; the applications Quillmere launches get their environment without it,
// so that they look for a bus as they would have.

// The address that stands for no bus.
inline constexpr std::string_view missingSessionBusAddress = "disabled:";

// Sets the address where there is no bus; answers whether it did. Call before anything looks for the bus.
bool markMissingSessionBus();

// Whether DBUS_SESSION_BUS_ADDRESS is the one markMissingSessionBus set.
bool sessionBusMarkedMissing();

} // namespace quillmere
