#include "platform/bridge/BusNameOwner.h"

#include <QDBusMessage>
#include <utility>

namespace quillmere {

namespace {

// The bus daemon answers at once; this only keeps a daemon that hangs from holding the main thread for long.
constexpr int lookUpTimeoutMilliseconds = 3000;

} // namespace

BusNameOwner::BusNameOwner(QDBusConnection connection, QString name)
    : connection_(std::move(connection)), name_(std::move(name)),
      watcher_(name_, connection_, QDBusServiceWatcher::WatchForOwnerChange) {
    QObject::connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, &watcher_,
                     [this](const QString&, const QString&, const QString& newOwner) { owner_ = newOwner; });
}

bool BusNameOwner::owns(const QString& caller, bool makeSure) {
    if (caller.isEmpty())
        return false;
    if (!owner_ || (makeSure && *owner_ != caller))
        lookUp();
    return owner_ && *owner_ == caller;
}

// An owner that cannot be told (the bus does not answer) stays as it was.
void BusNameOwner::lookUp() {
    auto call = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                               "org.freedesktop.DBus", "GetNameOwner");
    call << name_;
    const QDBusMessage reply = connection_.call(call, QDBus::Block, lookUpTimeoutMilliseconds);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        owner_ = reply.arguments().constFirst().toString();
    else if (reply.errorName() == "org.freedesktop.DBus.Error.NameHasNoOwner")
        owner_ = QString();
}

} // namespace quillmere
