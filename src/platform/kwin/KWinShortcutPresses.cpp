#include "platform/kwin/KWinShortcutPresses.h"

#include "platform/Log.h"

namespace quillmere {

namespace {

constexpr const char* service = "org.kde.kglobalaccel";
constexpr const char* component = "org.kde.kglobalaccel.Component";
constexpr const char* pressedSignal = "globalShortcutPressed";
// Made where it is used: a debug build's SLOT records where it was written as it runs.
const char* slot() {
    return SLOT(shortcutPressed(QString, QString, qlonglong, QDBusMessage));
}

} // namespace

// Every component's object, whatever its path.
KWinShortcutPresses::KWinShortcutPresses(QDBusConnection connection, std::function<void()> pressed)
    : connection_(std::move(connection)), pressed_(std::move(pressed)) {
    watching_ = connection_.connect(service, QString(), component, pressedSignal, this, slot());
    if (!watching_)
        log(LogLevel::warning, "KWin's shortcut presses cannot be heard: a desktop switch by its keys right "
                               "after one of Quillmere's may be taken for a bounce");
}

KWinShortcutPresses::~KWinShortcutPresses() {
    if (watching_)
        connection_.disconnect(service, QString(), component, pressedSignal, this, slot());
}

void KWinShortcutPresses::shortcutPressed(const QString&, const QString&, qlonglong,
                                          const QDBusMessage& message) {
    if (callers_.isCompositor(connection_, message.service()))
        pressed_();
}

} // namespace quillmere
