/*
 * Saves pictures of the Profiles window, filled with two profiles, a label on desktop 2 and a file
 * that fails to load. It also saves the window's rename sheet with a name already in use typed in,
 * and its icon picker opened from the detail's icon button. Each step settles the window before
 * its picture is taken.
 */
#include "profiles/ProfileIconPicker.h"
#include "profiles/RenameSheet.h"
#include "profiles/widgets/ProfilesTabFixture.h"
#include "support/BuildPaths.h"
#include "support/WindowPicture.h"
#include "widgets/WidgetsOfType.h"

#include <QDir>

namespace quillmere {
namespace {

void save(QWidget& window, const QString& name) {
    // "window" becomes <pictures>/profiles-window.png, which shares a prefix with the designer's
    // pictures.
    saveWindowPicture(window, QString(buildPaths::pictures) + "/profiles-" + name + ".png");
}

// The Profiles window with two profiles and a file that failed to load, its rename sheet and its icon picker.
TEST_F(ProfilesTabTest, pictures) {
    ASSERT_TRUE(QDir().mkpath(buildPaths::pictures));
    // The label "Mail" on desktop 2 appears on that desktop's chip.
    edit([](Settings& settings) { settings.spaces = {{.space = 2, .label = "Mail"}}; });
    store(Profile{.name = "Studio",
                  .spaces = {{.space = 1,
                              .tree = LayoutSnapshot::split(Axis::horizontal, 0.6,
                                                            LayoutSnapshot::tile({{"com.apple.Safari", 0}}),
                                                            LayoutSnapshot::tile({{"com.apple.mail", 0}})),
                              .floating = {{"com.apple.mail", 1}}},
                             {.space = 2, .tree = LayoutSnapshot::tile({{"com.apple.mail", 2}})}},
                  .fullScreen = std::vector<FullScreenSnapshot>{{{{"com.apple.Safari", 1}}}},
                  .icon = "paintbrush"});
    store(Profile{.name = "Travel", .spaces = {{.space = 1, .tree = LayoutSnapshot::tile()}}, .icon = "airplane"});
    // The unreadable file adds a problem row to the sidebar.
    breakFile("Broken.json");
    model->setSelectedProfile("Studio");
    open();
    tab->setWindowTitle("Profiles");
    save(*tab, "window");

    tab->sidebar().rename(*stored("Studio"));
    settle();
    RenameSheet& sheet = *widgetsOfType<RenameSheet>(*tab).front();
    // "Travel" already names the other profile, so the sheet shows its refusal in the picture.
    sheet.nameField().setText("Travel");
    save(sheet, "rename");
    // The sheet is rejected so nothing is renamed. Settling lets the closed sheet be deleted
    // before the picker opens.
    sheet.reject();
    settle();

    QTest::mouseClick(&tab->detail()->iconButton(), Qt::LeftButton);
    settle();
    // The picture is of the top-level window that holds the picker.
    save(*widgetsOfType<ProfileIconPicker>(*tab).front()->window(), "icons");
}

} // namespace
} // namespace quillmere
