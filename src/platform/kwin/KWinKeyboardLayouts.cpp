/*
 * Follows KWin's keyboard layout by asking its keyboard service for the layout list and the
 * current index. The result is told once from the constructor and again after each layout signal
 * sent by KWin's process. The destructor disconnects both signals with the same arguments the
 * constructor connected them with.
 */
#include "platform/kwin/KWinKeyboardLayouts.h"

#include "platform/Log.h"

#include <QDBusArgument>
#include <vector>

namespace quillmere {

namespace {

constexpr const char* keyboardService = "org.kde.keyboard";
constexpr const char* layoutsPath = "/Layouts";
constexpr const char* layoutsInterface = "org.kde.KeyboardLayouts";

// Made where they are used: a debug build's SLOT records where it was written as it runs.
const char* changedSlot() {
    return SLOT(layoutChanged(uint, QDBusMessage));
}
const char* listSlot() {
    return SLOT(layoutListChanged(QDBusMessage));
}

} // namespace

KWinKeyboardLayouts::KWinKeyboardLayouts(QDBusConnection connection, Changed changed)
    : connection_(std::move(connection)), changed_(std::move(changed)) {
    connection_.connect(keyboardService, layoutsPath, layoutsInterface, "layoutChanged", this, changedSlot());
    connection_.connect(keyboardService, layoutsPath, layoutsInterface, "layoutListChanged", this,
                        listSlot());
    // Told even when the read fails, then with an empty Name, so the listener always starts with a
    // value.
    changed_(read().value_or(KeyboardLayoutKeys::Name{}));
}

KWinKeyboardLayouts::~KWinKeyboardLayouts() {
    connection_.disconnect(keyboardService, layoutsPath, layoutsInterface, "layoutChanged", this,
                           changedSlot());
    connection_.disconnect(keyboardService, layoutsPath, layoutsInterface, "layoutListChanged", this,
                           listSlot());
}

void KWinKeyboardLayouts::layoutChanged(uint, const QDBusMessage& message) {
    readAgain(message);
}

void KWinKeyboardLayouts::layoutListChanged(const QDBusMessage& message) {
    readAgain(message);
}

void KWinKeyboardLayouts::readAgain(const QDBusMessage& message) {
    // Signals from any other sender are dropped; unlike the constructor, a failed read here tells
    // nothing, so the last layout told stands.
    if (!callers_.isCompositor(connection_, message.service()))
        return;
    if (const auto layout = read())
        changed_(*layout);
}

std::optional<KeyboardLayoutKeys::Name> KWinKeyboardLayouts::read() const {
    // Each call waits up to callTimeoutMilliseconds, so a KWin that does not answer holds one read
    // up to 6000 ms.
    const auto call = [&](const char* method) {
        return connection_.call(
            QDBusMessage::createMethodCall(keyboardService, layoutsPath, layoutsInterface, method),
            QDBus::Block, callTimeoutMilliseconds);
    };
    const QDBusMessage list = call("getLayoutsList");
    const QDBusMessage current = call("getLayout");
    if (list.type() != QDBusMessage::ReplyMessage || current.type() != QDBusMessage::ReplyMessage ||
        list.arguments().isEmpty() || current.arguments().isEmpty())
        return std::nullopt;
    std::vector<KeyboardLayoutKeys::Name> layouts;
    // Each entry is a structure of three strings; layout and variant are kept, and description is
    // read only to step past it.
    const auto names = list.arguments().first().value<QDBusArgument>();
    names.beginArray();
    while (!names.atEnd()) {
        QString layout, variant, description;
        names.beginStructure();
        names >> layout >> variant >> description;
        names.endStructure();
        layouts.push_back({layout.toStdString(), variant.toStdString()});
    }
    names.endArray();
    // getLayout's index picks from that list: with [us, de], index 1 gives de, while index 2 is
    // logged and gives none.
    const uint index = current.arguments().first().toUInt();
    if (index >= layouts.size()) {
        log(LogLevel::warning, "KWin names keyboard layout %{public}u of %{public}zu", index, layouts.size());
        return std::nullopt;
    }
    return layouts[index];
}

} // namespace quillmere
