#pragma once

#include <QTest>
#include <QWidget>

namespace quillmere {

// Makes a shown window the active one, as the user's click would, and waits until it is; whether it became
// active. (QApplication::setActiveWindow, which set it without the platform, is deprecated from Qt 6.5.)
inline bool activate(QWidget& window) {
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace quillmere
