/*
 * Tells whether a caller on the session bus belongs to the compositor, by asking the bus for its
 * process and checking that process. Answers are cached per unique name in known_, and order_
 * lists the same names oldest first; keep adds to both and evicts from both, so each name stays in
 * both or in neither. Failed or undecidable lookups are not cached, so they are asked again.
 */
#include "platform/bridge/CompositorCallers.h"

#include <QDBusMessage>
#include <algorithm>
#include <cstdint>

namespace quillmere {

namespace {

// The bus daemon answers at once; this only keeps a daemon that hangs from holding the main thread for long.
constexpr int busTimeoutMilliseconds = 3000;

} // namespace

bool CompositorCallers::isCompositor(const QDBusConnection& bus, const QString& uniqueName) {
    // Well-known names and a disconnected bus answer false at once, with no bus call and nothing
    // cached.
    if (!uniqueName.startsWith(':') || !bus.isConnected())
        return false;
    if (const auto known = known_.find(uniqueName); known != known_.end())
        return known->second;
    auto ask = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                              "org.freedesktop.DBus", "GetConnectionUnixProcessID");
    ask << uniqueName;
    const QDBusMessage reply = bus.call(ask, QDBus::Block, busTimeoutMilliseconds);
    // A failed or empty reply is not cached, so the next call from this name asks the bus again.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const auto pid = reply.arguments().constFirst().toUInt();
    // A PID above INT32_MAX cannot be passed on as an int32 process ID; it is answered false and
    // cached like any stranger.
    const auto compositor = pid <= INT32_MAX ? isCompositorProcess(static_cast<std::int32_t>(pid), holder_)
                                             : std::optional<bool>(false);
    // None means the compositor itself could not be told now; nothing is cached.
    if (!compositor)
        return false;
    keep(uniqueName, *compositor);
    return *compositor;
}

void CompositorCallers::keep(const QString& uniqueName, bool compositor) {
    // With kept 256 and 256 names held, the first name whose answer is false is evicted even if an
    // older true one stands before it; only when all 256 are true does the oldest go.
    if (!order_.empty() && known_.size() >= kept_) {
        auto oldest =
            std::find_if(order_.begin(), order_.end(), [&](const QString& name) { return !known_[name]; });
        if (oldest == order_.end())
            oldest = order_.begin();
        known_.erase(*oldest);
        order_.erase(oldest);
    }
    known_.emplace(uniqueName, compositor);
    order_.push_back(uniqueName);
}

} // namespace quillmere
