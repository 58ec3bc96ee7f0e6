#include "platform/bridge/BusReading.h"

#include <climits>
#include <dlfcn.h>

namespace quillmere {

bool keepReadingWhateverIsHeld(const QDBusConnection& connection) {
    // QtDBus has no setting for it, but the libdbus it runs on is in the process already: QtDBus is linked
    // to it, and this is one of its stable calls.
    using SetLimit = void (*)(void* connection, long bytes);
    const auto setLimit =
        reinterpret_cast<SetLimit>(::dlsym(RTLD_DEFAULT, "dbus_connection_set_max_received_size"));
    void* const native = connection.internalPointer();
    if (!setLimit || !native)
        return false;
    setLimit(native, LONG_MAX);
    return true;
}

} // namespace quillmere
