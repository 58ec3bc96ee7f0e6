/*
 * Asks the bus daemon synchronously whether a name has an owner, and turns any failure to connect
 * or to answer into false.
 */
#include "platform/bridge/SessionBusName.h"

#include <gio/gio.h>

namespace quillmere {

bool ownedOnSessionBus(const char* name) {
    constexpr int callTimeoutMilliseconds = 3000;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return false;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, callTimeoutMilliseconds,
        nullptr, &error);
    // owned stays FALSE when the call fails or times out after 3000 ms; each error is cleared so
    // that none leaks.
    gboolean owned = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    } else {
        g_clear_error(&error);
    }
    // The reference that g_bus_get_sync returned is released on both paths.
    g_object_unref(bus);
    return owned;
}

} // namespace quillmere
