/*
 * Drives the settings and profiles windows on the fixture's simulated desktop and checks what they
 * show, remember and register. Each test sets up state through the fixture with setUp, preferences
 * on managed.desktop and open, shows a window, then reads back the tab model, the widgets and the
 * desktop's stored strings. The desktop store is shared state: the remembered pane under
 * "settingsPane" is read when the window shows and written when a pane is chosen. The X11 and
 * Wayland fixtures run the same window against other desktops to check which words and switches it
 * offers there.
 */
#include "settings/widgets/SettingsWindowFixture.h"
#include "support/ShownTexts.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace quillmere {
namespace {

// Searches every push button under parent at any depth and returns the first whose text matches
// exactly, or null when none does.
QPushButton* button(QWidget& parent, const QString& text) {
    for (QPushButton* candidate : parent.findChildren<QPushButton*>())
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}

// One row of the opening test: whether the system checks pass, the pane remembered before showing
// (none leaves the key unset), the pane that must open, and what the store holds afterwards.
struct OpeningCase {
    std::string name;
    bool systemSetUp;
    std::optional<std::string> remembered;
    std::string pane;
    std::optional<std::string> rememberedAfter;
};

class SettingsWindowOpening : public SettingsWindowTest, public testing::WithParamInterface<OpeningCase> {};

TEST_P(SettingsWindowOpening, opensOnPermissionsWhileACheckWarnsElseOnTheRememberedPane) {
    setUp(GetParam().systemSetUp);
    if (GetParam().remembered)
        managed.desktop.setString("settingsPane", *GetParam().remembered);
    // Showing the window picks the pane, so the remembered key has to be written before this call.
    settings->show();
    EXPECT_EQ(theModel().tab(), GetParam().pane);
    EXPECT_TRUE(settings->tab(GetParam().pane)->isChecked());
    // Opening Setup because of a warning does not overwrite the remembered key, and an unknown
    // name is left as written even though General opens in its place.
    EXPECT_EQ(managed.desktop.string("settingsPane"), GetParam().rememberedAfter);
}

// In the first case the checks fail, so Setup opens although Keys is remembered, and Keys is still
// stored afterwards. In the last case "Nonsense" names no pane, so General opens just as when
// nothing is remembered.
INSTANTIATE_TEST_SUITE_P(SettingsWindow, SettingsWindowOpening,
                         testing::Values(OpeningCase{"aWarningWinsOverTheRememberedPane", false, "Keys", "Setup", "Keys"},
                                         OpeningCase{"rememberedPane", true, "Spaces", "Spaces", "Spaces"},
                                         OpeningCase{"nothingRemembered", true, std::nullopt, "General", "General"},
                                         OpeningCase{"unknownRememberedPane", true, "Nonsense", "General",
                                                     "Nonsense"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SettingsWindowTest, theSystemSwitchesForEveryApplicationClearTheChecksAtOnce) {
    const std::pair<std::string, std::string> ownValues[] = {
        {"com.apple.dock", "mru-spaces"},
        {"com.apple.WindowManager", "EnableTilingByEdgeDrag"},
        {"com.apple.AppleMultitouchTrackpad", "TrackpadThreeFingerHorizSwipeGesture"}};
    // Clearing each key in its own application's domain makes all three checks warn, hence the
    // count of 3 below, and the warning opens Setup over the remembered Keys.
    for (const auto& [application, key] : ownValues)
        managed.desktop.setAppPreference(application, key, std::nullopt);
    managed.desktop.setString("settingsPane", "Keys");
    settings->show();
    EXPECT_EQ(settings->tab("Setup")->text(), "Permissions (3)");
    EXPECT_EQ(theModel().tab(), "Setup");

    // As the System menu of the simulated screens switches them.
    managed.desktop.setPreference("mru-spaces", 0);
    managed.desktop.setPreference("EnableTilingByEdgeDrag", 0);
    managed.desktop.setPreference("TrackpadThreeFingerHorizSwipeGesture", 2);
    // The switches are set through setPreference, and the tab loses its count only once the model
    // refreshes.
    theModel().refresh();
    EXPECT_EQ(settings->tab("Setup")->text(), "Permissions");

    // With no warning left, closing and reopening falls back to the remembered pane, which opening
    // Setup for the warning did not replace.
    window().close();
    settings->show();
    EXPECT_EQ(theModel().tab(), "Keys");
}

TEST_F(SettingsWindowTest, switchingPaneKeepsTheTopLeftCornerAndFitsThePane) {
    open("General");
    window().move(140, 90);
    const QPoint topLeft = window().pos();
    const QSize general = settings->pane("General")->size();
    // Each pane has its own size, 620x600 for General and 700x640 for Keys. The window is resized
    // to fit the new pane while its top-left corner stays where it was moved.
    open("Keys");
    EXPECT_EQ(window().pos(), topLeft);
    EXPECT_EQ(general, QSize(620, 600));
    EXPECT_EQ(settings->pane("Keys")->size(), QSize(700, 640));
    EXPECT_EQ(window().windowTitle(), "Keys");
    EXPECT_EQ(managed.desktop.string("settingsPane"), "Keys");

    // Opening Setup by hand does not replace the remembered pane either: it stays Keys.
    open("Setup");
    EXPECT_EQ(managed.desktop.string("settingsPane"), "Keys");
    EXPECT_EQ(window().pos(), topLeft);
}

TEST_F(SettingsWindowTest, thePermissionsTabCountsTheWarningsUntilCheckAgainFindsThemFixed) {
    setUp(false);
    // Setting mru-spaces to 0 in the dock's domain satisfies one of the three failing checks, so
    // the tab and the title read (2) rather than (3).
    managed.desktop.setAppPreference("com.apple.dock", "mru-spaces", 0);
    open("Setup");
    EXPECT_EQ(settings->tab("Setup")->text(), "Permissions (2)");
    EXPECT_EQ(window().windowTitle(), "Permissions (2)");

    // The shown count changes only after Check Again is clicked.
    setUp(true);
    button(setup(), "Check Again")->click();
    EXPECT_EQ(settings->tab("Setup")->text(), "Permissions");
    EXPECT_EQ(window().windowTitle(), "Permissions");
    // Events are processed first so that the rows read below come from the rerun. A row whose
    // check passes has no open button.
    QApplication::processEvents();
    for (SetupCheckRow* row : setup().rows())
        EXPECT_EQ(row->openButton(), nullptr);
}

TEST_F(SettingsWindowTest, aCheckNeedingAttentionOffersItsSystemSettingsPage) {
    setUp(false);
    open("Setup");
    std::vector<std::string> offered;
    // Clicking a warning row's button appends the address it asked to open to openedAddresses. The
    // last entry is collected after each click, so the list keeps the rows' order.
    for (SetupCheckRow* row : setup().rows())
        if (row->openButton()) {
            row->openButton()->click();
            offered.push_back(openedAddresses.back());
        }
    EXPECT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered.front(), "x-apple.systempreferences:com.apple.Desktop-Settings.extension");
}

TEST_F(SettingsWindowTest, aWarningMarkSaysHowTheSettingStands) {
    setUp(false);
    open("Setup");
    std::vector<QString> said;
    // Warning marks are found by their accessible name. Each tooltip states the setting's present
    // value and where to change it.
    for (QLabel* mark : setup().findChildren<QLabel*>())
        if (mark->accessibleName() == "Needs attention")
            said.push_back(mark->toolTip());
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said.front(), "Needs attention: Automatically rearrange Spaces is on now. Turn it off in System Settings.");
}

// Beside an X11 window manager the pane shows that window manager's checks, names no other system and
// offers no settings page to open; it asks for no permission, so it is named Setup; its warnings are
// counted as the Mac's are.
TEST_F(X11SettingsWindowTest, thePermissionsPaneChecksTheWindowManager) {
    settings->show();
    EXPECT_NE(theModel().tab(), "Setup") << "no warning: the missing compositing manager is a suggestion";
    open("Setup");
    EXPECT_EQ(settings->tab("Setup")->text(), "Setup");
    ASSERT_EQ(setup().rows().size(), 3u);
    for (SetupCheckRow* row : setup().rows())
        EXPECT_EQ(row->openButton(), nullptr);
    // Gathers the title, every label's text, tooltip and accessible name, and every button's text,
    // so Mac-only wording cannot hide in any of them.
    QStringList texts{window().windowTitle()};
    for (const QLabel* label : setup().findChildren<QLabel*>())
        texts << label->text() << label->toolTip() << label->accessibleName();
    for (const QAbstractButton* button : setup().findChildren<QAbstractButton*>())
        texts << button->text();
    EXPECT_TRUE(texts.contains("Window manager: Openbox"));
    EXPECT_TRUE(texts.contains("Compositing manager: none"));
    for (const QString& text : texts)
        for (const char* foreign : {"macOS", "Mac ", "System Settings", "Mission Control", "Open Settings"})
            EXPECT_FALSE(text.contains(foreign)) << text.toStdString();

    // Two missing hints make a single warning, so the tab reads (1). The window title keeps the
    // application's name, and a later reopen lands on Setup.
    windowManager.facts.missingHints = {"_NET_MOVERESIZE_WINDOW", "_NET_FRAME_EXTENTS"};
    button(setup(), "Check Again")->click();
    EXPECT_EQ(settings->tab("Setup")->text(), "Setup (1)");
    EXPECT_EQ(window().windowTitle(), "Quillmere Settings");
    window().close();
    settings->show();
    EXPECT_EQ(theModel().tab(), "Setup");
}

// On Linux the window is titled after the application and keeps its place and size whichever pane shows,
// where a Mac's Settings window takes each pane's title and size.
TEST_F(X11SettingsWindowTest, switchingPaneKeepsTheTitleAndTheSize) {
    open("General");
    window().move(140, 90);
    const QRect frame = window().frameGeometry();
    // Every pane in settingsPanes is opened in turn. Both the title and the frame, including the
    // position set by move, must match those taken while General showed.
    for (const SettingsPane& pane : settingsPanes) {
        open(std::string(pane.tag));
        EXPECT_EQ(window().windowTitle(), "Quillmere Settings") << pane.tag;
        EXPECT_EQ(window().frameGeometry(), frame) << pane.tag;
    }
}

// On X11 no pane names what only a Mac has or writes a key with the Mac's signs; the Mac's own tiling,
// which X11 lacks, has no switch.
TEST_F(X11SettingsWindowTest, noPaneSpeaksTheMacsWords) {
    // macTexts must come back empty for every pane, and the result is tagged with the pane's tag
    // so a failure names it.
    for (const SettingsPane& pane : settingsPanes) {
        open(std::string(pane.tag));
        EXPECT_EQ(macTexts(window()), QStringList()) << pane.tag;
    }
    EXPECT_FALSE(shownTexts(window()).contains("Use macOS tiling with Quillmere"));
    // The same pane's tab reads Menu Bar on the Mac.
    EXPECT_EQ(settings->tab("MenuBar")->text(), "Tray Icon");
}

// A switch that could not work there is not offered, nor a section left empty.
TEST_P(WaylandSettingsWindowTest, theGeneralPaneOffersOnlyWhatThePointerCanDo) {
    open("General");
    const QStringList general = shownTexts(window());
    EXPECT_FALSE(general.contains("Focus follows mouse"));
    // Mouse follows focus and its Mouse section appear exactly when the pointer can be moved on
    // that desktop. Focus follows mouse appears on neither.
    EXPECT_EQ(general.contains("Mouse follows focus"), GetParam().pointer.moves);
    EXPECT_EQ(general.contains("Mouse"), GetParam().pointer.moves);
}

// With KWin the pointer cannot be moved, so both texts are hidden; with GNOME Shell it can, so
// both are shown. Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Desktops, WaylandSettingsWindowTest,
                         testing::Values(WaylandPointer{"KWin", {.moves = false, .followed = false}},
                                         WaylandPointer{"GnomeShell", {.moves = true, .followed = false}}),
                         [](const testing::TestParamInfo<WaylandPointer>& info) { return info.param.name; });

// Beside an X11 window manager the pointer does both.
TEST_F(X11SettingsWindowTest, theGeneralPaneOffersBothWaysOfThePointer) {
    open("General");
    const QStringList general = shownTexts(window());
    EXPECT_TRUE(general.contains("Focus follows mouse"));
    EXPECT_TRUE(general.contains("Mouse follows focus"));
}

// The simulated desktop stands for a Mac and keeps its words.
TEST_F(SettingsWindowTest, thePanesSpeakTheMacsWords) {
    open("General");
    const QStringList general = shownTexts(window());
    EXPECT_TRUE(general.contains("Use macOS tiling with Quillmere"));
    EXPECT_TRUE(general.contains("Show in Finder"));
    EXPECT_EQ(settings->tab("MenuBar")->text(), "Menu Bar");
    open("Keys");
    // The Keys pane names the outside hot key tools in exactly one text.
    EXPECT_EQ(shownTexts(window()).filter("Raycast, skhd or Karabiner-Elements").size(), 1);
}

TEST_F(SettingsWindowTest, theApplicationShowsInTheDockWhileEitherWindowIsOpen) {
    // Showing both windows twice must not stack up policy changes.
    for (int shown = 0; shown < 2; ++shown) {
        settings->show();
        settings->showProfiles();
    }
    // The dock entry stays while either window is open. Once both are closed, exactly one switch
    // to accessory has been recorded, and it is the last one.
    settings->settingsWindow()->close();
    EXPECT_TRUE(dockPresence.showsInDock());
    settings->profilesWindow()->close();
    EXPECT_FALSE(dockPresence.showsInDock());
    EXPECT_EQ(policies.back(), ActivationPolicy::accessory);
    EXPECT_EQ(std::count(policies.begin(), policies.end(), ActivationPolicy::accessory), 1);
}

TEST_F(SettingsWindowTest, closingTheWindowWhileRecordingBringsTheHotKeysBack) {
    open("Keys");
    const auto registered = managed.desktop.registeredHotKeys().size();
    ASSERT_GT(registered, 0u);
    // Recording takes some global hot keys off the desktop, so fewer stay registered. Closing the
    // window must stop the recording and restore the full count.
    theModel().record(SettingsModel::RecordAdd{"focus west"});
    ASSERT_TRUE(theModel().recording());
    EXPECT_LT(managed.desktop.registeredHotKeys().size(), registered);

    window().close();
    EXPECT_FALSE(theModel().recording());
    EXPECT_EQ(managed.desktop.registeredHotKeys().size(), registered);
}

TEST_F(SettingsWindowTest, switchingPaneStopsARecording) {
    open("Keys");
    theModel().record(SettingsModel::RecordAdd{"focus west"});
    // Triggering another pane's tab ends the recording and switches the model to that pane.
    settings->tab("General")->trigger();
    EXPECT_FALSE(theModel().recording());
    EXPECT_EQ(theModel().tab(), "General");
}

TEST_F(SettingsWindowTest, theApplicationLosingTheFocusStopsARecordingAndBringsTheHotKeysBack) {
    open("Keys");
    const auto registered = managed.desktop.registeredHotKeys().size();
    theModel().record(SettingsModel::RecordAdd{"focus west"});
    ASSERT_TRUE(theModel().recording());
    // An Active state alone leaves the recording running. Only Inactive stops it, the hot keys
    // come back, and the window stays open.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(theModel().recording()) << "only leaving the application stops it";

    // As when the user clicks into another application.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(theModel().recording());
    EXPECT_EQ(managed.desktop.registeredHotKeys().size(), registered);
    EXPECT_TRUE(window().isVisible());
}

TEST_F(SettingsWindowTest, editUndoNamesAndTakesTheModelsStepUnlessAFieldHasItsOwn) {
    open("General");
    later();
    edit([](Settings& settings) { settings.gap = 12; });
    later();
    auto* bar = window().findChild<QMenuBar*>();
    QAction* undo = nullptr;
    // Undo is taken as the first item of the Edit menu, and its text names the model's last step.
    for (QAction* menu : bar->actions())
        if (menu->text() == "Edit")
            undo = menu->menu()->actions().front();
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text(), "Undo Change Setting");

    QLineEdit* padding = general().numberField("Padding")->field();
    padding->setFocus();
    // Focus is set again after the window is activated, so that the typed 7 lands in the field.
    ASSERT_TRUE(activate(window()));
    padding->setFocus();
    QTest::keyClicks(padding, "7");
    // While the field holds an edit of its own, undo takes that first: the typed 7 is removed and
    // the model's gap stays 12.
    undo->trigger();
    EXPECT_EQ(padding->text(), "");
    EXPECT_EQ(theModel().settings().gap, 12);

    // The next undo reaches the model's step, which unsets gap and drops it from the stored
    // config.
    undo->trigger();
    EXPECT_EQ(theModel().settings().gap, std::nullopt);
    EXPECT_EQ(storedConfig().contains("gap"), false);
}


TEST_F(SettingsWindowTest, theProfilesWindowComesBackWhereItWasUnlessThatIsOffEveryScreen) {
    settings->showProfiles();
    QWidget& profiles = *settings->profilesWindow();
    profiles.setGeometry(40, 30, 950, 700);
    // The kept frame is read back after setGeometry, so the later comparison uses the frame the
    // window actually took.
    const QRect kept(profiles.pos(), profiles.size());
    profiles.close();
    settings->showProfiles();
    EXPECT_EQ(QRect(profiles.pos(), profiles.size()), kept);

    profiles.close();
    // A frame stored far off every screen is not restored as it stands. The window must instead
    // overlap the available area of its screen.
    managed.desktop.setString("Profiles frame", "-9000 -9000 950 700");
    settings->showProfiles();
    EXPECT_TRUE(profiles.screen()->availableGeometry().intersects(QRect(profiles.pos(), profiles.size())));
}

} // namespace
} // namespace quillmere
