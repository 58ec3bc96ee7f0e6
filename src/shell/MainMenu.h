#pragma once

#include "core/DesktopWords.h"
#include "platform/UndoManager.h"

#include <QMenuBar>
#include <functional>

namespace quillmere {

// The application's actions that its menus share with the mini map and the Settings window.
struct MainMenuActions {
    std::function<void()> openSettings = [] {};
    // None where the application offers no update check: the item is left out.
    std::function<void()> checkForUpdates;
    std::function<void()> openSpaces = [] {};
    std::function<void()> openProfiles = [] {};
    std::function<void()> showWelcome = [] {};
    std::function<void()> quit = [] {};
    // The stack Edit › Undo and Redo act on while the focused widget has no step of its own to undo or
    // redo; none leaves them to the focused widget alone. It must outlive the menus.
    UndoManager* undo = nullptr;
    // Whose words the items speak: Window › Spaces is Window › Desktops on Linux.
    DesktopWords words = DesktopWords::mac;
};

// The application's menus for one of its titled windows, which on Linux carries them itself: "Quillmere",
// "Edit", "Window" and "Help", where a Linux desktop's first menu is "File" and About is under Help. The Edit items act on the focused widget when it can do what they ask, Undo
// and Redo otherwise on the actions' undo stack, named after its step ("Undo Change Setting"); the Window
// items act on the active window; Command is Ctrl.
QMenuBar* mainMenu(const MainMenuActions& actions, QWidget* window);

} // namespace quillmere
