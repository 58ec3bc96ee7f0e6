#include "settings/widgets/SettingsWindowFixture.h"
#include "support/BuildPaths.h"
#include "support/WindowPicture.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>

namespace quillmere {
namespace {

// The scroll area that shows the pane's content, when the content is taller than the pane.
QScrollArea* scrolling(QWidget& pane) {
    for (QScrollArea* area : pane.findChildren<QScrollArea*>())
        if (area->isVisibleTo(&pane) && area->verticalScrollBar()->maximum() > 0)
            return area;
    return nullptr;
}

// The pane as an X server draws it in the picture file named after its tag and the ending, all of it when
// it scrolls.
void savePanePicture(SettingsWindow& settings, const std::string& tag, const QString& ending) {
    settings.show(tag);
    // Rows some panes build on the next turns of the event loop.
    for (int turn = 0; turn < 5; ++turn)
        QApplication::processEvents();
    const QString file =
        QString(buildPaths::pictures) + "/settings-" + QString::fromStdString(tag).toLower() + ending;
    if (QScrollArea* area = scrolling(*settings.pane(tag)))
        saveScrolledWindowPicture(*settings.settingsWindow(), *area, file);
    else
        saveWindowPicture(*settings.settingsWindow(), file);
}

// Each pane of the Settings window as an X server draws it, all of a pane that scrolls, for a look by eye.
// The Profiles window's pictures are those of its own content.
TEST_F(SettingsWindowTest, picturesOfEveryPane) {
    ASSERT_TRUE(QDir().mkpath(buildPaths::pictures));
    setUp(false);
    edit([](Settings& settings) {
        settings.activeBorder = true;
        settings.borderColor = "#1A2B3C";
        settings.dimInactive = true;
    });
    for (const SettingsPane& pane : settingsPanes)
        savePanePicture(*settings, std::string(pane.tag), ".png");

    writeConfigByHand("{ \"gap\": ");
    theModel().refresh();
    settings->show("Keys");
    QApplication::processEvents();
    saveWindowPicture(window(), QString(buildPaths::pictures) + "/settings-error.png");
}

// The Permissions pane beside an X11 window manager: Openbox with four desktops and no compositing manager.
TEST_F(X11SettingsWindowTest, pictureOfThePermissionsPane) {
    ASSERT_TRUE(QDir().mkpath(buildPaths::pictures));
    settings->show("Setup");
    for (int turn = 0; turn < 5; ++turn)
        QApplication::processEvents();
    saveWindowPicture(window(), QString(buildPaths::pictures) + "/settings-setup-x11.png");
}

// The panes that speak of keys and of the system beside an X11 window manager, in a Linux desktop's words.
TEST_F(X11SettingsWindowTest, picturesOfThePanesInALinuxDesktopsWords) {
    ASSERT_TRUE(QDir().mkpath(buildPaths::pictures));
    for (const std::string tag : {"General", "Keys", "MenuBar"}) {
        settings->show(tag);
        for (int turn = 0; turn < 5; ++turn)
            QApplication::processEvents();
        const QString file =
            QString(buildPaths::pictures) + "/settings-" + QString::fromStdString(tag).toLower() + "-x11.png";
        if (QScrollArea* area = scrolling(*settings->pane(tag)))
            saveScrolledWindowPicture(window(), *area, file);
        else
            saveWindowPicture(window(), file);
    }
}

} // namespace
} // namespace quillmere
