/*
 * Subscribes to the shell's ExtensionStateChanged signal when it is built and unsubscribes when it
 * goes, but only if the subscription took. Each change for the watched uuid reaches the callback
 * only when the sender belongs to the compositor's process.
 */
#include "platform/gnome/GnomeExtensionStateWatcher.h"

namespace quillmere {

namespace {

constexpr const char* shell = "org.gnome.Shell";
constexpr const char* path = "/org/gnome/Shell";
constexpr const char* extensions = "org.gnome.Shell.Extensions";
constexpr const char* stateChangedSignal = "ExtensionStateChanged";

} // namespace

GnomeExtensionStateWatcher::GnomeExtensionStateWatcher(QDBusConnection connection, QString uuid,
                                                       std::function<void(const QVariantMap& info)> changed)
    : connection_(std::move(connection)), uuid_(std::move(uuid)), changed_(std::move(changed)) {
    watching_ = connection_.connect(shell, path, extensions, stateChangedSignal, this,
                                    SLOT(stateChanged(QString, QVariantMap, QDBusMessage)));
}

GnomeExtensionStateWatcher::~GnomeExtensionStateWatcher() {
    if (watching_)
        connection_.disconnect(shell, path, extensions, stateChangedSignal, this,
                               SLOT(stateChanged(QString, QVariantMap, QDBusMessage)));
}

void GnomeExtensionStateWatcher::stateChanged(const QString& uuid, const QVariantMap& info,
                                              const QDBusMessage& message) {
    // Signals about other extensions are dropped. So is any signal whose sender is not the
    // compositor as CompositorCallers judges it, even when it comes under the shell's bus name.
    if (uuid == uuid_ && callers_.isCompositor(connection_, message.service()))
        changed_(info);
}

} // namespace quillmere
