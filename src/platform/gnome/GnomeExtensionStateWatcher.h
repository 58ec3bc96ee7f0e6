#pragma once

#include "platform/bridge/CompositorCallers.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace quillmere {

// GNOME Shell's word that one extension changed state (ExtensionStateChanged of org.gnome.Shell.Extensions),
// heard as long as the watcher lives: `changed` gets what the shell now tells of it, in the form of
// GetExtensionInfo's answer. Any program may take the shell's name and send the signal as its owner: only
// the shell's own process is heard.
class GnomeExtensionStateWatcher final : public QObject {
    Q_OBJECT

  public:
    GnomeExtensionStateWatcher(QDBusConnection connection, QString uuid,
                               std::function<void(const QVariantMap& info)> changed);
    ~GnomeExtensionStateWatcher() override;
    GnomeExtensionStateWatcher(const GnomeExtensionStateWatcher&) = delete;
    GnomeExtensionStateWatcher& operator=(const GnomeExtensionStateWatcher&) = delete;

    // Whether the bus takes the watch at all.
    bool watching() const { return watching_; }

  private Q_SLOTS:
    void stateChanged(const QString& uuid, const QVariantMap& info, const QDBusMessage& message);

  private:
    QDBusConnection connection_;
    const QString uuid_;
    std::function<void(const QVariantMap&)> changed_;
    CompositorCallers callers_{SocketHolder::compositor};
    bool watching_ = false;
};

} // namespace quillmere
