#pragma once

#include "platform/bridge/CompositorCallers.h"
#include "platform/bridge/KeyboardLayoutKeys.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <functional>
#include <optional>

namespace quillmere {

// The keyboard layout KWin types with, as its keyboard service tells (org.kde.keyboard, /Layouts: the
// layouts the user set up and the one in use), told at once and again whenever KWin says the user switched
// layouts or changed the list, as long as the watcher lives. Only KWin's own process is heard. Where KWin
// does not say (no such service), xkbcommon's default layout stands, which KWin then types with too.
class KWinKeyboardLayouts final : public QObject {
    Q_OBJECT

  public:
    using Changed = std::function<void(const KeyboardLayoutKeys::Name& layout)>;

    static constexpr int callTimeoutMilliseconds = 3000;

    KWinKeyboardLayouts(QDBusConnection connection, Changed changed);
    ~KWinKeyboardLayouts() override;
    KWinKeyboardLayouts(const KWinKeyboardLayouts&) = delete;
    KWinKeyboardLayouts& operator=(const KWinKeyboardLayouts&) = delete;

  private Q_SLOTS:
    void layoutChanged(uint index, const QDBusMessage& message);
    void layoutListChanged(const QDBusMessage& message);

  private:
    // The layout in use, as KWin says it now; none when it does not.
    std::optional<KeyboardLayoutKeys::Name> read() const;
    void readAgain(const QDBusMessage& message);

    QDBusConnection connection_;
    Changed changed_;
    CompositorCallers callers_{SocketHolder::compositorOrItsWrapper};
};

} // namespace quillmere
