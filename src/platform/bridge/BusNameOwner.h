#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QString>
#include <optional>

namespace quillmere {

// Which connection owns a well-known name on the bus (the compositor's "org.kde.KWin"), followed as the
// name changes hands: a compositor that restarts owns it again under a new unique name.
class BusNameOwner {
  public:
    BusNameOwner(QDBusConnection connection, QString name);
    BusNameOwner(const BusNameOwner&) = delete;
    BusNameOwner& operator=(const BusNameOwner&) = delete;

    const QString& name() const { return name_; }

    // Whether the connection of unique name `caller` owns the name now. The owner last heard of answers at
    // once, and the bus is asked until there is one; with `makeSure` it is asked too when the caller is not
    // that owner, so that a new owner whose word has not arrived yet is not taken for a stranger.
    bool owns(const QString& caller, bool makeSure);

  private:
    void lookUp();

    QDBusConnection connection_;
    const QString name_;
    QDBusServiceWatcher watcher_;
    // The owner last heard of, "" for none; none before the bus was first asked.
    std::optional<QString> owner_;
};

} // namespace quillmere
