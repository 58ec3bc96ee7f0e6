#pragma once

#include "platform/bridge/CompositorCallers.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <functional>

namespace quillmere {

// The user's presses of KWin's global shortcuts, its own (Ctrl+F2 shows the second desktop) and every
// other program's: KWin's shortcut service, inside KWin, tells each on the session bus
// (globalShortcutPressed of org.kde.kglobalaccel.Component), heard as long as the watcher lives. KWin's
// script API tells a script no key, so these are the user's keys that Quillmere hears of on KDE Plasma.
// Any program may send the signal under the service's name: only KWin's own process is heard.
class KWinShortcutPresses final : public QObject {
    Q_OBJECT

  public:
    KWinShortcutPresses(QDBusConnection connection, std::function<void()> pressed);
    ~KWinShortcutPresses() override;
    KWinShortcutPresses(const KWinShortcutPresses&) = delete;
    KWinShortcutPresses& operator=(const KWinShortcutPresses&) = delete;

  private Q_SLOTS:
    void shortcutPressed(const QString& component, const QString& shortcut, qlonglong timestamp,
                         const QDBusMessage& message);

  private:
    QDBusConnection connection_;
    std::function<void()> pressed_;
    CompositorCallers callers_{SocketHolder::compositorOrItsWrapper};
    bool watching_ = false;
};

} // namespace quillmere
