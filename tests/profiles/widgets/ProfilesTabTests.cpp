/*
 * Widget tests for the Profiles tab. Each test stores profiles through the fixture, opens the tab,
 * and drives the sidebar, empty state, detail, rename sheet, desktop chips or icon picker with
 * clicks, menu actions, keys, wheel turns or synthetic drops. It then checks the listed names, the
 * highlighted row, the detail shown, the stored files and the undo stack. The local helpers find
 * an empty-state button by its title, collect labels that are cut off, and deliver a drop.
 */
#include "profiles/ProfileIconPicker.h"
#include "profiles/RenameSheet.h"
#include "profiles/TileDragData.h"
#include "profiles/widgets/ProfilesTabFixture.h"
#include "support/ShownTexts.h"
#include "support/Wheel.h"
#include "widgets/WidgetsOfType.h"

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>

namespace quillmere {
namespace {

// `work` places one mail window in a single tile on desktop 1, while `home` holds only an empty
// tile there.
const Profile work{.name = "Work", .spaces = {{.space = 1, .tree = LayoutSnapshot::tile({{"com.apple.mail", 0}})}}};
const Profile home{.name = "Home", .spaces = {{.space = 1, .tree = LayoutSnapshot::tile()}}};

TEST_F(ProfilesTabTest, withoutProfilesShowsTheFailedFileAndNothingToEdit) {
    const auto broken = breakFile("Broken.json");
    open();
    // The badge counts loaded profiles only, so the broken file leaves it at 0.
    EXPECT_EQ(tab->sidebar().badgeText(), "0");
    EXPECT_TRUE(listed().empty());
    ASSERT_EQ(tab->sidebar().problemRows().size(), 1u);
    QAbstractButton& problem = *tab->sidebar().problemRows()[0];
    EXPECT_EQ(problem.accessibleName(), "Broken.json didn't load");
    EXPECT_TRUE(problem.toolTip().startsWith("Open Broken.json to fix it: "));
    EXPECT_FALSE(tab->sidebar().removeButton().isEnabled());
    EXPECT_FALSE(tab->emptyState().isHidden());
    EXPECT_EQ(tab->detail(), nullptr);

    // The problem row's click goes to the fixture's `open` handler, which records the path.
    QTest::mouseClick(&problem, Qt::LeftButton);
    EXPECT_EQ(opened, std::vector{broken});
}

// Returns the first button with exactly that text, or null if none matches.
QPushButton* emptyStateButton(ProfilesTab& tab, const QString& title) {
    for (QPushButton* button : tab.emptyState().findChildren<QPushButton*>())
        if (button->text() == title)
            return button;
    return nullptr;
}

// The empty state offers what it says: a new profile, or one captured from the Spaces as they are.
TEST_F(ProfilesTabTest, theEmptyStateCreatesOrCapturesAProfile) {
    open();
    QPushButton* capture = emptyStateButton(*tab, "Capture Current Layout");
    ASSERT_NE(capture, nullptr);
    EXPECT_TRUE(capture->isVisible());
    QTest::mouseClick(capture, Qt::LeftButton);
    settle();
    // Capturing names the new profile after the fixture's display and selects it.
    EXPECT_EQ(listed(), std::vector<std::string>{"built-in retina display"});
    ASSERT_NE(tab->detail(), nullptr);
    EXPECT_EQ(tab->detail()->name(), "built-in retina display");
    EXPECT_TRUE(tab->emptyState().isHidden());

    // Removing the only profile brings the empty state back.
    QTest::mouseClick(&tab->sidebar().removeButton(), Qt::LeftButton);
    settle();
    ASSERT_FALSE(tab->emptyState().isHidden());
    QTest::mouseClick(emptyStateButton(*tab, "New Profile"), Qt::LeftButton);
    settle();
    EXPECT_EQ(listed().size(), 1u);
    EXPECT_TRUE(tab->emptyState().isHidden());
}

// The labels under the widget that show less than their text: cut at the side or wrapped into fewer lines
// than it takes.
std::vector<std::string> cutTexts(const QWidget& root) {
    std::vector<std::string> cut;
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&root) || label->text().trimmed().isEmpty())
            continue;
        const bool whole = label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                             : label->width() >= label->sizeHint().width();
        if (!whole)
            cut.push_back(label->text().toStdString());
    }
    return cut;
}

TEST_F(ProfilesTabTest, theEmptyStateAndTheListShowTheirTextsWhole) {
    open();
    EXPECT_EQ(cutTexts(tab->emptyState()), std::vector<std::string>{});

    // The store comes after `open()`, and the model refresh alone updates the tab. Desktop 1 on
    // displays A and B plus desktop 2 count as 2 Desktops. Safari, mail 0 and mail 1 make 3
    // windows, and the one full-screen entry adds "1 full screen".
    store(Profile{.name = "Studio",
                  .spaces = {{.space = 1, .tree = LayoutSnapshot::tile({{"com.apple.Safari", 0}}), .display = "A"},
                             {.space = 1, .tree = LayoutSnapshot::tile({{"com.apple.mail", 0}}), .display = "B"},
                             {.space = 2, .tree = LayoutSnapshot::tile({{"com.apple.mail", 1}})}},
                  .fullScreen = std::vector<FullScreenSnapshot>{{{{"com.apple.Safari", 1}}}}});
    settle();
    EXPECT_EQ(cutTexts(tab->sidebar()), std::vector<std::string>{});
    std::vector<std::string> summaries;
    for (const QLabel* label : tab->sidebar().findChildren<QLabel*>())
        if (label->text().contains("windows"))
            summaries.push_back(label->text().toStdString());
    EXPECT_EQ(summaries, std::vector<std::string>{"2 Desktops · 3 windows · 1 full screen"});
    // Only the start is checked, so the detail's summary may carry more text than the sidebar's.
    EXPECT_TRUE(tab->detail()->summaryText().text().startsWith("2 Desktops · 3 windows"));
}

TEST_F(ProfilesTabTest, showsTheFirstProfileUntilOneIsChosen) {
    store(work);
    store(home);
    // No profile is called "Gone", so the tab falls back to the first listed one. Names are
    // sorted, so "Home" comes before "Work" even though "Work" was stored first.
    model->setSelectedProfile("Gone");
    open();
    EXPECT_EQ(tab->sidebar().badgeText(), "2");
    EXPECT_EQ(listed(), (std::vector<std::string>{"Home", "Work"}));
    EXPECT_EQ(highlighted(), std::vector<std::string>{"Home"});
    ASSERT_NE(tab->detail(), nullptr);
    EXPECT_EQ(tab->detail()->name(), "Home");
    EXPECT_TRUE(tab->emptyState().isHidden());

    tab->sidebar().list().item(1)->setSelected(true);
    settle();
    EXPECT_EQ(model->selectedProfile(), "Work");
    EXPECT_EQ(tab->detail()->name(), "Work");
    EXPECT_EQ(tab->detail()->summaryText().text(), "1 Desktop · 1 window");
    // Choosing a profile does not add an undo step.
    EXPECT_FALSE(model->undo().canUndo());
}

class X11ProfilesTabTest : public ProfilesTabTest {
  protected:
    X11ProfilesTabTest() : ProfilesTabTest(true) {}
};

// On X11 the profile's texts name the window manager and minimize where a Mac hides; nothing names the Mac.
TEST_F(X11ProfilesTabTest, theWindowSpeaksALinuxDesktopsWords) {
    // `hideUnlisted` turns on the texts about unlisted windows that the test expects to see worded
    // for the window manager.
    store({.name = "Work", .spaces = {{.space = 5, .tree = LayoutSnapshot::tile()}}, .hideUnlisted = true});
    open();
    ASSERT_NE(tab->detail(), nullptr);
    const QStringList texts = shownTexts(*tab);
    EXPECT_TRUE(texts.contains("Minimize"));
    EXPECT_EQ(texts.filter("Add more in your window manager to place its windows.").size(), 1);
    EXPECT_TRUE(texts.contains("Show the profile files in your file manager"));
    EXPECT_EQ(macTexts(*tab), QStringList());
}

TEST_F(ProfilesTabTest, aRowsMenuActsOnItsRowNotOnTheSelection) {
    store(work);
    store(home);
    model->setSelectedProfile("Home");
    open();
    // The caller owns the returned menu. The menu is built for "Work" while "Home" is the
    // selection.
    std::unique_ptr<QMenu> menu(tab->sidebar().rowMenu(*stored("Work")));
    std::vector<QString> texts;
    for (QAction* item : menu->actions())
        texts.push_back(item->isSeparator() ? "-" : item->text());
    EXPECT_EQ(texts, (std::vector<QString>{"Apply profile", "Rename…", "Duplicate", "-", "Move to Trash"}));

    action(*menu, "Move to Trash").trigger();
    settle();
    EXPECT_EQ(listed(), std::vector<std::string>{"Home"});
    // The trashed file is checked at the fixture's trash location.
    EXPECT_TRUE(std::filesystem::exists(trashed("Work.json")));
    EXPECT_EQ(tab->detail()->name(), "Home");
}

TEST_F(ProfilesTabTest, duplicateSelectsTheCopy) {
    store(work);
    open();
    std::unique_ptr<QMenu> menu(tab->sidebar().rowMenu(*stored("Work")));
    action(*menu, "Duplicate").trigger();
    settle();
    // The copy is named with " copy" after the source name, sorts after it, and becomes the
    // selection.
    EXPECT_EQ(listed(), (std::vector<std::string>{"Work", "Work copy"}));
    EXPECT_EQ(highlighted(), std::vector<std::string>{"Work copy"});
    EXPECT_EQ(tab->detail()->name(), "Work copy");
}

TEST_F(ProfilesTabTest, theMinusButtonTrashesTheSelectedProfile) {
    store(work);
    store(home);
    model->setSelectedProfile("Work");
    open();
    QTest::mouseClick(&tab->sidebar().removeButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(listed(), std::vector<std::string>{"Home"});
    // Trashing the selected profile clears the model's choice, while the list falls back to
    // highlighting the first remaining row.
    EXPECT_EQ(model->selectedProfile(), std::nullopt);
    EXPECT_EQ(highlighted(), std::vector<std::string>{"Home"});
}

TEST_F(ProfilesTabTest, aFailedActionShowsAboveTheWindow) {
    store(work);
    open();
    EXPECT_TRUE(tab->actionBanner().isHidden());
    {
        // The full disk lasts only inside this block, so the save fails there and the banner is
        // checked after it ends.
        const FullDisk full;
        std::unique_ptr<QMenu> menu(tab->sidebar().rowMenu(*stored("Work")));
        action(*menu, "Duplicate").trigger();
    }
    settle();
    EXPECT_FALSE(tab->actionBanner().isHidden());
    EXPECT_TRUE(tab->actionBanner().message().startsWith("Couldn't save “Work copy”: "))
        << tab->actionBanner().message().toStdString();
    // The failed copy leaves the list as it was.
    EXPECT_EQ(listed(), std::vector<std::string>{"Work"});
}

TEST_F(ProfilesTabTest, aFailedDuplicateKeepsTheChosenProfileShown) {
    store(work);
    store(home);
    model->setSelectedProfile("Work");
    open();
    {
        const FullDisk full;
        std::unique_ptr<QMenu> menu(tab->sidebar().rowMenu(*stored("Work")));
        action(*menu, "Duplicate").trigger();
    }
    settle();
    EXPECT_EQ(model->selectedProfile(), "Work");
    ASSERT_NE(tab->detail(), nullptr);
    EXPECT_EQ(tab->detail()->name(), "Work");
    EXPECT_FALSE(tab->actionBanner().isHidden());
}

TEST_F(ProfilesTabTest, theWheelOverShowAfterwardsScrollsTheEditor) {
    store(work);
    open();
    QComboBox& show = tab->detail()->whenApplied().showAfterwards();
    const int shown = show.currentIndex();
    const std::string file = files::read(managed.profiles.directory() / "Work.json");
    // Starting from the top gives the scroll room to move, so a value above 0 shows that the wheel
    // went to the editor.
    tab->detail()->verticalScrollBar()->setValue(0);
    wheelDown(show);
    // The wheel leaves the combo's choice, the saved file and the undo stack all unchanged.
    EXPECT_EQ(show.currentIndex(), shown);
    EXPECT_EQ(files::read(managed.profiles.directory() / "Work.json"), file);
    EXPECT_FALSE(model->undo().canUndo());
    EXPECT_GT(tab->detail()->verticalScrollBar()->value(), 0);
}

TEST_F(ProfilesTabTest, theRenameSheetExplainsWhatItRefuses) {
    store(work);
    store(home);
    // "Old" is refused even though Old.json failed to load, because an existing file's name is
    // taken too.
    breakFile("Old.json");
    open();
    tab->sidebar().rename(*stored("Work"));
    settle();
    ASSERT_EQ(widgetsOfType<RenameSheet>(*tab).size(), 1u);
    RenameSheet* sheet = widgetsOfType<RenameSheet>(*tab).front();
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->parentWidget(), tab->window());
    EXPECT_EQ(sheet->windowTitle(), "Rename Profile");
    EXPECT_FALSE(sheet->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(sheet->windowFlags() & Qt::CustomizeWindowHint) << "no buttons beyond those asked for";
    EXPECT_EQ(sheet->width(), 340);
    // The hint height must stay the same for every typed text, so a problem message never resizes
    // the sheet.
    const int height = sheet->sizeHint().height();
    // An empty `problem` means the name is accepted and the Rename button is enabled.
    struct Typed {
        QString text;
        QString problem;
    };
    // "work" differs only in case from the profile's own name and is accepted. " Office " is
    // accepted and, as the end of the test shows, saved as "Office".
    for (const Typed& typed : std::vector<Typed>{
             {"   ", "Enter a name."},
             {"Home", "A profile called “Home” already exists."},
             {"Old", "A profile called “Old” already exists."},
             {"work", ""},
             {" Office ", ""},
         }) {
        sheet->nameField().setText(typed.text);
        EXPECT_EQ(sheet->problemText().text().trimmed(), typed.problem) << typed.text.toStdString();
        EXPECT_EQ(sheet->renameButton().isEnabled(), typed.problem.isEmpty()) << typed.text.toStdString();
        EXPECT_EQ(sheet->sizeHint().height(), height) << typed.text.toStdString();
    }
    sheet->nameField().setText("Home");
    // Return on a refused name leaves the sheet open.
    QTest::keyClick(&sheet->nameField(), Qt::Key_Return);
    EXPECT_TRUE(sheet->isVisible());

    sheet->nameField().setText(" Office ");
    QTest::keyClick(&sheet->nameField(), Qt::Key_Return);
    settle();
    // After an accepted rename the sheet is deleted once events settle, and the renamed profile
    // stays selected.
    EXPECT_TRUE(widgetsOfType<RenameSheet>(*tab).empty());
    EXPECT_EQ(listed(), (std::vector<std::string>{"Home", "Office"}));
    EXPECT_EQ(model->selectedProfile(), "Office");
    EXPECT_EQ(tab->detail()->name(), "Office");
}

// A drop of the data on the chip, as the window system delivers it; whether the chip took it.
bool drop(QWidget& chip, QMimeData& data) {
    // The enter event goes first because a widget only gets the drop after handling the enter.
    // Both events use the chip's centre.
    const QPointF centre = QRectF(chip.rect()).center();
    QDragEnterEvent enter(centre.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&chip, &enter);
    QDropEvent dropped(centre, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&chip, &dropped);
    return dropped.isAccepted();
}

TEST_F(ProfilesTabTest, aTileDroppedOnAChipMovesItsAppsThere) {
    store(work);
    open();
    // There are three chips, one per desktop of the fixture's display, even though the profile
    // arranges only desktop 1.
    ASSERT_EQ(tab->detail()->chips().size(), 3u);
    std::unique_ptr<QMimeData> data(tileDragData(TileDrag{1, {}}));
    EXPECT_TRUE(drop(*tab->detail()->chips()[2], *data));
    settle();
    // After the drop, desktop 1 keeps an empty tile and a new entry for desktop 3 holds the mail
    // window. Chip 2 then shows one arranged window.
    const Profile moved = *stored("Work");
    ASSERT_EQ(moved.spaces.size(), 2u);
    EXPECT_EQ(moved.spaces[0].tree, LayoutSnapshot::tile());
    EXPECT_EQ(moved.spaces[1].space, 3);
    EXPECT_EQ(moved.spaces[1].windows(), (std::vector<WindowRef>{{"com.apple.mail", 0}}));
    EXPECT_TRUE(tab->detail()->chips()[2]->look().arranged);
    EXPECT_EQ(tab->detail()->chips()[2]->look().windows, 1);
}

TEST_F(ProfilesTabTest, aChipRefusesTextFromOutside) {
    store(work);
    open();
    QMimeData outside;
    // Plain text without the tile drag's own data is refused.
    outside.setText("1:");
    EXPECT_FALSE(drop(*tab->detail()->chips()[2], outside));
    std::unique_ptr<QMimeData> tooLarge(tileDragData(TileDrag{1, {}}));
    // Drag data whose text names a number beyond `int` is refused.
    tooLarge->setText("99999999999999999999:");
    EXPECT_FALSE(drop(*tab->detail()->chips()[2], *tooLarge));
    // Drag data built with 0 is refused as well.
    std::unique_ptr<QMimeData> belowOne(tileDragData(TileDrag{0, {}}));
    EXPECT_FALSE(drop(*tab->detail()->chips()[2], *belowOne));
    settle();
    // None of the three drops changes the profile or adds an undo step.
    EXPECT_EQ(stored("Work"), work);
    EXPECT_FALSE(model->undo().canUndo());
}

TEST_F(ProfilesTabTest, aChipChoosesTheDesktopAndMarksWhatTheProfileArranges) {
    edit([](Settings& settings) { settings.spaces = {{.space = 2, .label = "Mail"}}; });
    store(work);
    open();
    // Clearing the setup's undo steps means the last check covers only the chip click.
    model->undo().removeAllActions(model.get());
    const auto& chips = tab->detail()->chips();
    EXPECT_TRUE(chips[0]->look().selected);
    EXPECT_TRUE(chips[0]->look().arranged);
    EXPECT_EQ(chips[1]->look().label, "Mail");
    EXPECT_FALSE(chips[1]->look().arranged);
    // Desktop 2 has the settings label "Mail" but is not in the profile, so its tooltip says
    // applying leaves it alone.
    EXPECT_EQ(chips[1]->toolTip(), "Not in this profile yet: applying it leaves this Desktop as it is");
    QTest::mouseClick(chips[1], Qt::LeftButton);
    settle();
    EXPECT_EQ(tab->detail()->editor().space().space, 2);
    EXPECT_TRUE(tab->detail()->chips()[1]->look().selected);
    EXPECT_FALSE(model->undo().canUndo());
}

TEST_F(ProfilesTabTest, theIconPickerSavesTheChosenIcon) {
    store(work);
    open();
    QTest::mouseClick(&tab->detail()->iconButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(widgetsOfType<ProfileIconPicker>(*tab).size(), 1u);
    ProfileIconPicker* picker = widgetsOfType<ProfileIconPicker>(*tab).front();
    // The picker has 48 cells, and cell 1 is the briefcase.
    ASSERT_EQ(picker->cells().size(), 48u);
    QAbstractButton* briefcase = picker->cells()[1];
    EXPECT_EQ(briefcase->toolTip(), "Briefcase");
    QTest::mouseClick(briefcase, Qt::LeftButton);
    settle();
    EXPECT_EQ(stored("Work")->icon, "briefcase");
    EXPECT_EQ(model->undo().undoActionName(), "Change Profile Icon");
    // Picking an icon saves it as one undoable step and closes the picker.
    EXPECT_TRUE(widgetsOfType<ProfileIconPicker>(*tab).empty());
}

TEST_F(ProfilesTabTest, everyProfileIconIsDrawn) {
    for (const ProfileIconGroup& group : Profile::iconChoices())
        for (const ProfileIcon& icon : group.icons)
            EXPECT_TRUE(symbols.hasSymbol(icon.symbol)) << icon.symbol;
}

TEST_F(ProfilesTabTest, theHeaderAndTheRowMenuApplyTheProfile) {
    store(work);
    store(home);
    model->setSelectedProfile("Work");
    open();
    QTest::mouseClick(&tab->detail()->applyButton(), Qt::LeftButton);
    // The header button applies at once, without waiting for events to settle. The manager records
    // the last profile applied.
    EXPECT_EQ(model->manager().lastProfile(), "Work");
    std::unique_ptr<QMenu> menu(tab->sidebar().rowMenu(*stored("Home")));
    action(*menu, "Apply profile").trigger();
    EXPECT_EQ(model->manager().lastProfile(), "Home");
    // Applying a profile does not add an undo step.
    EXPECT_FALSE(model->undo().canUndo());
}

TEST_F(ProfilesTabTest, choosingADisplayShowsItsLowestArrangedDesktop) {
    store(Profile{.name = "Two",
                  .spaces = {{.space = 2, .tree = LayoutSnapshot::tile(), .display = "Left"},
                             {.space = 3, .tree = LayoutSnapshot::tile(), .display = "Right"}}});
    open();
    ProfileDetail& detail = *tab->detail();
    ASSERT_EQ(detail.displaySegments().size(), 2u);
    EXPECT_EQ(detail.displaySegments()[0]->text(), "Left");
    EXPECT_TRUE(detail.displaySegments()[0]->isChecked());
    // Clicking desktop 1 first shows that the display switch picks the lowest arranged desktop on
    // the new display, not the one last chosen. On "Right" that is desktop 3, which is chip 2.
    QTest::mouseClick(detail.chips()[0], Qt::LeftButton);
    settle();
    QTest::mouseClick(detail.displaySegments()[1], Qt::LeftButton);
    settle();
    EXPECT_EQ(detail.editor().display(), "Right");
    EXPECT_EQ(detail.editor().space().space, 3);
    EXPECT_TRUE(detail.displaySegments()[1]->isChecked());
    EXPECT_TRUE(detail.chips()[2]->look().selected);
}

TEST_F(ProfilesTabTest, theEditorKeepsItsDesktopThroughASaveOfTheSameProfile) {
    store(work);
    open();
    QTest::mouseClick(tab->detail()->chips()[1], Qt::LeftButton);
    settle();
    ProfileDetail* detail = tab->detail();
    // The change saves the same profile again.
    detail->editor().change([](Profile& profile) { profile.icon = "star"; });
    settle();
    // The detail object and its chosen desktop 2 both survive the save, rather than being rebuilt
    // at the first desktop.
    EXPECT_EQ(tab->detail(), detail);
    EXPECT_EQ(detail->editor().profile().icon, "star");
    EXPECT_EQ(detail->editor().space().space, 2);
}

} // namespace
} // namespace quillmere
