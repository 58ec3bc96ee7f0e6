#include "shell/StatusItem.h"

#include "menubar/MenuBarRenderer.h"
#include "platform/qt/ApplicationIcon.h"
#include "platform/qt/Symbols.h"
#include "shell/StatusLabel.h"

#include <QGuiApplication>
#include <QPixmap>

namespace quillmere {
namespace {

// Qt follows an X11 tray that comes later. Elsewhere only a tray there already shows the icon, and showing it
// without one only has Qt complain of the X11 tray its platform lacks.
bool trayMayShow() {
    return QGuiApplication::platformName() == "xcb" || QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace

StatusItem::StatusItem() {
    QObject::connect(&icon_, &QSystemTrayIcon::activated, &icon_, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
            onClick();
    });
}

void StatusItem::setSymbol(std::string_view symbol, std::string_view description) {
    symbol_ = std::string(symbol);
    show(symbolIcon(symbol), description);
}

void StatusItem::showApplicationIcon(std::string_view description) {
    symbol_.clear();
    show(applicationIcon(), description);
}

void StatusItem::show(const QIcon& icon, std::string_view description) {
    icon_.setIcon(icon);
    icon_.setToolTip(QString::fromUtf8(description.data(), static_cast<qsizetype>(description.size())));
    if (trayMayShow())
        icon_.show();
}

void StatusItem::showStatus(const WindowManagerStatus& status, const MenuBarSettings& settings,
                            bool accessibilityLost, bool configError, DesktopWords words) {
    symbol_.clear();
    const auto picture = MenuBarRenderer::image(status, settings, configError || accessibilityLost);
    const QImage shown = picture ? *picture : MenuBarRenderer::title(statusTitle(status));
    icon_.setIcon(QIcon(QPixmap::fromImage(shown)));
    icon_.setToolTip(QString::fromStdString(statusLabel(status, accessibilityLost, configError, words)));
    if (trayMayShow())
        icon_.show();
}

} // namespace quillmere
