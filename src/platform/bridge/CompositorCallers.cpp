#include "platform/bridge/CompositorCallers.h"

#include <QDBusMessage>
#include <cstdint>

namespace quillmere {

namespace {

// Connections whose process is remembered, so that a crowd of strangers cannot make the memory grow without
// end; past it, each is asked of the bus again.
constexpr std::size_t callersKept = 256;
// The bus daemon answers at once; this only keeps a daemon that hangs from holding the main thread for long.
constexpr int busTimeoutMilliseconds = 3000;

} // namespace

bool CompositorCallers::isCompositor(const QDBusConnection& bus, const QString& uniqueName) {
    if (!uniqueName.startsWith(':') || !bus.isConnected())
        return false;
    if (const auto known = known_.find(uniqueName); known != known_.end())
        return known->second;
    auto ask = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                              "org.freedesktop.DBus", "GetConnectionUnixProcessID");
    ask << uniqueName;
    const QDBusMessage reply = bus.call(ask, QDBus::Block, busTimeoutMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const auto pid = reply.arguments().constFirst().toUInt();
    const auto compositor = pid <= INT32_MAX ? isCompositorProcess(static_cast<std::int32_t>(pid), holder_)
                                             : std::optional<bool>(false);
    if (!compositor)
        return false;
    if (known_.size() >= callersKept)
        known_.clear();
    return known_[uniqueName] = *compositor;
}

} // namespace quillmere
