/*
 * Lists the application's top-level Qt widgets that have a native window, giving each one's native
 * id as its number, its visibility and whether it lets mouse events through. Also gives the active
 * window's native id, or none when no window is active or it has no native window yet.
 */
#include "platform/qt/QtApplicationWindows.h"

#include <QApplication>
#include <QWidget>

namespace quillmere {

std::vector<ApplicationWindow> QtApplicationWindows::windows() {
    std::vector<ApplicationWindow> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        // A window never shown has no native window yet, and needs none.
        if (widget->internalWinId())
            windows.push_back(
                {.windowNumber = static_cast<std::int64_t>(widget->internalWinId()),
                 .isVisible = widget->isVisible(),
                 .ignoresMouseEvents = widget->testAttribute(Qt::WA_TransparentForMouseEvents)});
    return windows;
}

std::optional<std::int64_t> QtApplicationWindows::keyWindowNumber() {
    const QWidget* active = QApplication::activeWindow();
    if (!active || !active->internalWinId())
        return std::nullopt;
    return static_cast<std::int64_t>(active->internalWinId());
}

} // namespace quillmere
