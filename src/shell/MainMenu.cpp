/*
 * Builds the menu bar for a window from the shared actions, arranging the first menu and Help by
 * whether the desktop words are Linux or Mac. Edit items go to whichever focused widget has a
 * matching slot, Window items go to the active window, and Undo and Redo are added by
 * addUndoItems.
 */
#include "shell/MainMenu.h"

#include "menubar/ApplicationKeys.h"
#include "platform/qt/QtText.h"
#include "shell/UndoItems.h"
#include "shell/entry/VersionText.h"

#include <QApplication>
#include <QMessageBox>

namespace quillmere {
namespace {

void addItem(QMenu* menu, const QString& title, std::function<void()> action, QKeySequence key = {}) {
    QAction* item = menu->addAction(title);
    item->setShortcut(key);
    // The menu is the connection's context, so the action stops being called once the menu is
    // destroyed; an empty key sequence leaves the item without a shortcut.
    QObject::connect(item, &QAction::triggered, menu, std::move(action));
}

// Text fields answer these; other widgets do not, and then nothing happens.
std::function<void()> toFocusedWidget(const char* method) {
    return [method] {
        QWidget* focused = QApplication::focusWidget();
        // The method is looked up by its argument-less signature, e.g. "copy()", and is invoked
        // only when the focused widget's meta-object has it.
        if (focused && focused->metaObject()->indexOfMethod(QByteArray(method) + "()") >= 0)
            QMetaObject::invokeMethod(focused, method);
    };
}

void showAbout() {
    QMessageBox::about(QApplication::activeWindow(), "About Quillmere",
                       QString::fromStdString("Quillmere " + std::string(builtVersion().version)));
}

void closeActiveWindow() {
    if (QWidget* window = QApplication::activeWindow())
        window->close();
}

void minimizeActiveWindow() {
    if (QWidget* window = QApplication::activeWindow())
        window->showMinimized();
}

} // namespace

QMenuBar* mainMenu(const MainMenuActions& actions, QWidget* window) {
    // Parented to the window, which owns the bar from then on.
    auto* bar = new QMenuBar(window);

    // A Linux program keeps Quit in its File menu and About in Help; the Mac names its first menu after
    // the application and starts it with About.
    const bool linux = actions.words == DesktopWords::linuxDesktop;
    QMenu* application = bar->addMenu(linux ? "File" : "Quillmere");
    if (!linux)
        addItem(application, "About Quillmere", showAbout);
    // On Linux this item, when present, sits right above Settings with no separator between them.
    if (actions.checkForUpdates)
        addItem(application, "Check for Updates…", actions.checkForUpdates);
    if (!linux)
        application->addSeparator();
    addItem(application, "Settings…", actions.openSettings, ApplicationKeys::settings);
    application->addSeparator();
    addItem(application, linux ? "Quit" : "Quit Quillmere", actions.quit, ApplicationKeys::quit);

    QMenu* edit = bar->addMenu("Edit");
    // The window is dereferenced here, so it must not be null.
    addUndoItems(edit, actions.undo, *window);
    edit->addSeparator();
    addItem(edit, "Cut", toFocusedWidget("cut"), QKeySequence(Qt::CTRL | Qt::Key_X));
    addItem(edit, "Copy", toFocusedWidget("copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    addItem(edit, "Paste", toFocusedWidget("paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    addItem(edit, "Select All", toFocusedWidget("selectAll"), QKeySequence(Qt::CTRL | Qt::Key_A));

    QMenu* windows = bar->addMenu("Window");
    addItem(windows, "Close", closeActiveWindow, QKeySequence(Qt::CTRL | Qt::Key_W));
    addItem(windows, "Minimize", minimizeActiveWindow, QKeySequence(Qt::CTRL | Qt::Key_M));
    windows->addSeparator();
    addItem(windows, qText(DesktopText{"Spaces", "Desktops"}.in(actions.words)), actions.openSpaces);
    addItem(windows, "Profiles", actions.openProfiles, ApplicationKeys::profiles);

    QMenu* help = bar->addMenu("Help");
    addItem(help, "Welcome Guide", actions.showWelcome);
    // On Linux, About closes the Help menu, behind a separator after the Welcome Guide.
    if (linux) {
        help->addSeparator();
        addItem(help, "About Quillmere", showAbout);
    }
    return bar;
}

} // namespace quillmere
