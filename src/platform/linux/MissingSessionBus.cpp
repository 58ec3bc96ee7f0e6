#include "platform/linux/MissingSessionBus.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace quillmere {

bool markMissingSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return false;
    // The bus a user's session manager starts, which the libraries find without the variable.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat found {};
    if (runtime && *runtime && ::stat((std::string(runtime) + "/bus").c_str(), &found) == 0 &&
        S_ISSOCK(found.st_mode))
        return false;
    return ::setenv("DBUS_SESSION_BUS_ADDRESS", std::string(missingSessionBusAddress).c_str(), 1) == 0;
}

bool sessionBusMarkedMissing() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return address && address == missingSessionBusAddress;
}

} // namespace quillmere
