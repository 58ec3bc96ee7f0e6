/*
 * Tests the panes of the Settings window through SettingsWindowTest, which opens the window on a
 * named pane, activates it and reads back what the model wrote to its config file. General tests
 * check defaults, switches, pickers, number fields, wheel handling and colours. Spaces tests check
 * when labels and layouts are written, and Menu Bar tests check row sizing, tray help, and how
 * order and index style are stored. Checks of the undo action name and of the count of config
 * changes show how many saves a single user action makes.
 */
#include "settings/widgets/SettingsWindowFixture.h"

#include "settings/RulesPane.h"
#include "support/Wheel.h"

#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>

namespace quillmere {
namespace {

TEST_F(SettingsWindowTest, theRulesPaneIsInTheWindow) {
    open("Rules");
    // dynamic_cast gives null if the Rules pane holds some other widget.
    EXPECT_NE(dynamic_cast<RulesPane*>(&settings->pane("Rules")->content()), nullptr);
}

// ---- General ----

TEST_F(SettingsWindowTest, generalShowsTheBuiltInSettings) {
    open("General");
    GeneralTab& pane = general();
    // The expected state of each switch on a fresh configuration, checked by title so that a
    // failure names the switch.
    const std::pair<const char*, bool> switches[] = {
        {"Focus follows mouse", true},       {"Mouse follows focus", true},
        {"Show window previews", false},     {"Active window border", false},
        {"Dim other windows", false},        {"Animate windows", false},
        {"Use macOS tiling with Quillmere", true}, {"Follow after sending", true},
        {"Follow when routed by a rule", false},   {"Space round windows", true},
    };
    for (const auto& [title, on] : switches)
        EXPECT_EQ(pane.switchRow(title)->isOn(), on) << title;
    // The border and dimming rows stay hidden while their switches are off; isVisibleTo judges
    // against the pane, not the screen.
    EXPECT_FALSE(pane.borderRows()->isVisibleTo(&pane));
    EXPECT_FALSE(pane.dimmingRow()->isVisibleTo(&pane));
    EXPECT_EQ(pane.tiling()->currentText(), "BSP");
    EXPECT_EQ(pane.stacking()->currentText(), "Fill");
    // Unset numbers leave the field empty and show the built-in value only as placeholder text.
    for (const char* title : {"Padding", "Gap between windows", "Default split ratio"})
        EXPECT_EQ(pane.numberField(title)->field()->text(), "") << title;
    EXPECT_EQ(pane.numberField("Default split ratio")->field()->placeholderText(),
              "0.5: the share a window keeps when a new one splits it");
}

TEST_F(SettingsWindowTest, anOptionalSwitchOffAndOnAgainStoresTrue) {
    open("General");
    SwitchRow* follow = general().switchRow("Follow after sending");
    // Switching off and on again ends with true written explicitly rather than the key removed.
    follow->box()->click();
    later();
    follow->box()->click();
    EXPECT_EQ(storedConfig()["followAfterSending"], true);
    EXPECT_TRUE(follow->isOn());
}

TEST_F(SettingsWindowTest, previewsSwitchedOnWithoutScreenRecordingAskOnceAndWarn) {
    // With capture access denied, turning previews on must ask exactly once, show the warning, and
    // still store the setting.
    managed.desktop.setScreenCaptureAccess(false);
    open("General");
    general().switchRow("Show window previews")->box()->click();
    EXPECT_EQ(managed.desktop.captureAccessRequests(), 1);
    EXPECT_TRUE(general().captureWarning()->isVisibleTo(&general()));
    EXPECT_EQ(storedConfig()["windowPreviews"], true);
}

TEST_F(SettingsWindowTest, choosingTheBuiltInAlgorithmRemovesItFromTheFile) {
    open("General");
    QComboBox* tiling = general().tiling();
    // setCurrentIndex alone does not emit activated, so the helper emits it as a user's pick
    // would.
    const auto choose = [](QComboBox* box, const QString& text) {
        box->setCurrentIndex(box->findText(text));
        Q_EMIT box->activated(box->currentIndex());
    };
    choose(tiling, "Master and stack");
    EXPECT_EQ(storedConfig()["tiling"], "master-stack");
    // The ratio's placeholder wording follows the chosen algorithm.
    EXPECT_EQ(general().numberField("Default split ratio")->field()->placeholderText(),
              "0.5: the main window's share");
    later();
    choose(tiling, "BSP");
    // BSP is the built-in choice, so picking it removes the key instead of writing a value.
    EXPECT_FALSE(storedConfig().contains("tiling"));
}

TEST_F(SettingsWindowTest, theWheelScrollsThePaneOverAPickerOrSliderUntilTheUserFocusesIt) {
    open("General");
    // Turning the border on shows its opacity slider, which gives a visible QSlider to test.
    general().switchRow("Active window border")->box()->click();
    later();
    // Marks which of the three controls are combo boxes, so the casts and value reads below match
    // each one.
    const bool dropDowns[] = {true, true, false};
    QSlider* slider = nullptr;
    // The first slider visible within the pane is taken; hidden sliders are skipped.
    for (QSlider* candidate : general().findChildren<QSlider*>())
        if (!slider && candidate->isVisibleTo(&general()))
            slider = candidate;
    QWidget* const controls[] = {general().tiling(), general().stacking(), slider};
    for (std::size_t index = 0; index < std::size(controls); ++index) {
        QWidget& control = *controls[index];
        SCOPED_TRACE(index);
        ASSERT_NE(&control, nullptr);
        QScrollArea* pane = scrollAreaOf(control);
        ASSERT_NE(pane, nullptr);
        // Scrolled to the top and required to have room to scroll, so a positive value after the
        // wheel proves that the pane moved.
        pane->verticalScrollBar()->setValue(0);
        ASSERT_GT(pane->verticalScrollBar()->maximum(), 0);
        // The stored config, the shown value and the undo state are snapshotted so the wheel can
        // be shown to change none of them.
        const std::string stored = storedConfig().dump();
        const QVariant shown = dropDowns[index] ? QVariant(static_cast<QComboBox&>(control).currentIndex())
                                                : QVariant(static_cast<QSlider&>(control).value());
        const bool couldUndo = theModel().undo().canUndo();

        wheelDown(control);
        EXPECT_EQ(dropDowns[index] ? QVariant(static_cast<QComboBox&>(control).currentIndex())
                                   : QVariant(static_cast<QSlider&>(control).value()),
                  shown);
        EXPECT_EQ(storedConfig().dump(), stored);
        EXPECT_EQ(theModel().undo().canUndo(), couldUndo);
        EXPECT_GT(pane->verticalScrollBar()->value(), 0) << "the pane scrolls instead";
        // StrongFocus takes focus from Tab or click but not from the wheel, so a wheel over the
        // control neither focuses nor changes it.
        EXPECT_EQ(control.focusPolicy(), Qt::StrongFocus);
    }

    QComboBox* stacking = general().stacking();
    stacking->setFocus();
    wheelDown(*stacking);
    // Once the picker has focus it does take the wheel and moves off Fill.
    EXPECT_NE(stacking->currentText(), "Fill") << "a focused picker still takes the wheel";
}

struct PlaceholderCase {
    std::optional<double> width;
    QString placeholder;
};

TEST_F(SettingsWindowTest, automaticSpacingFollowsTheMainScreensWidth) {
    // A width of 1600 gives 5 pt and 1601 gives 10 pt; with no known width the placeholder falls
    // back to 5 pt.
    const PlaceholderCase cases[] = {{1600, "Auto (5 pt on this display)"},
                                     {1601, "Auto (10 pt on this display)"},
                                     {std::nullopt, "Auto (5 pt on this display)"}};
    for (const PlaceholderCase& c : cases) {
        // Set before open so that the fixture's mainScreenWidth service returns the new width;
        // refresh follows before the placeholders are read.
        mainScreenWidth = c.width;
        open("General");
        theModel().refresh();
        EXPECT_EQ(general().numberField("Padding")->field()->placeholderText(), c.placeholder);
        EXPECT_EQ(general().numberField("Gap between windows")->field()->placeholderText(), c.placeholder);
    }
}

TEST_F(SettingsWindowTest, theFieldsOfASectionStartAtOneEdge) {
    open("General");
    // Both switches are turned on so that the Dimming and Border opacity fields are visible to
    // measure.
    general().switchRow("Active window border")->box()->click();
    later();
    general().switchRow("Dim other windows")->box()->click();
    QApplication::processEvents();
    const auto left = [this](const char* name) {
        QWidget* field = general().findChild<QWidget*>(name);
        EXPECT_NE(field, nullptr) << name;
        // Maps each field's top-left corner into the pane's coordinates; -1 stands for a missing
        // field so that the comparison fails.
        return field ? field->mapTo(&general(), QPoint(0, 0)).x() : -1;
    };
    EXPECT_EQ(left("Default split ratio"), left("Padding"));
    EXPECT_EQ(left("Gap between windows"), left("Padding"));
    EXPECT_EQ(left("Dimming"), left("Border opacity"));
}

TEST_F(SettingsWindowTest, spacingOffDisablesPaddingAndGapButNotTheRatio) {
    open("General");
    // The switch starts on, so this click turns spacing off.
    general().switchRow("Space round windows")->box()->click();
    EXPECT_FALSE(general().numberField("Padding")->isEnabled());
    EXPECT_FALSE(general().numberField("Gap between windows")->isEnabled());
    EXPECT_TRUE(general().numberField("Default split ratio")->isEnabled());
}

TEST_F(SettingsWindowTest, aChosenColourIsStoredInCapitalsAndTheAccentColourUnsetsIt) {
    open("General");
    general().switchRow("Active window border")->box()->click();
    later();
    // 0x1a, 0x2b, 0x3c is expected to be stored as "#1A2B3C", in upper-case hex.
    general().chooseColour(QColor(0x1a, 0x2b, 0x3c));
    EXPECT_EQ(storedConfig()["borderColor"], "#1A2B3C");
    ASSERT_TRUE(general().useAccentColour()->isVisibleTo(&general()));
    later();
    general().useAccentColour()->click();
    // The accent colour button unsets the key and then hides itself.
    EXPECT_FALSE(storedConfig().contains("borderColor"));
    EXPECT_FALSE(general().useAccentColour()->isVisibleTo(&general()));
}

// ---- Spaces ----

TEST_F(SettingsWindowTest, aLabelTypedAndReturnedIsWrittenOnce) {
    open("Spaces");
    QLineEdit* label = spaces().labelField(1);
    label->setFocus();
    // configChanges counts writes: typing alone adds none, and Return adds exactly one.
    const int before = configChanges;
    QTest::keyClicks(label, "Mail");
    EXPECT_EQ(configChanges, before);
    QTest::keyClick(label, Qt::Key_Return);
    EXPECT_EQ(configChanges, before + 1);
    EXPECT_EQ(theModel().spaceSettings(1).label, "Mail");
    EXPECT_EQ(theModel().undo().undoActionName(), "Change Space Label");
}

TEST_F(SettingsWindowTest, movingFromOneLabelToAnotherSavesTheFirstOnce) {
    open("Spaces");
    QLineEdit* first = spaces().labelField(1);
    QLineEdit* second = spaces().labelField(2);
    first->setFocus();
    const int before = configChanges;
    QTest::keyClicks(first, "Mail");
    // Focus leaves the edited field and then the unedited one, so only the first departure writes
    // and the count rises by one.
    moveFocus(first, second);
    moveFocus(second, first);
    EXPECT_EQ(configChanges, before + 1);
    EXPECT_EQ(theModel().spaceSettings(1).label, "Mail");
}

TEST_F(SettingsWindowTest, aLabelBeingTypedIsKeptWhenTheWindowIsLeft) {
    open("Spaces");
    QLineEdit* label = spaces().labelField(2);
    label->setFocus();
    QTest::keyClicks(label, "Code");
    // Deactivating the window must save the typed label, which then survives the refresh below.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&window(), &deactivate);
    theModel().refresh();
    EXPECT_EQ(theModel().spaceSettings(2).label, "Code");
}

TEST_F(SettingsWindowTest, aLayoutIsSavedAtOnceAndTileIsStoredAsNothing) {
    open("Spaces");
    // A click on a segment saves at once, with no Return or change of focus.
    spaces().layoutPicker(2)->segment(LayoutMode::stack)->click();
    EXPECT_EQ(theModel().spaceSettings(2).layout, LayoutMode::stack);
    EXPECT_EQ(theModel().undo().undoActionName(), "Change Layout");
    later();
    spaces().layoutPicker(2)->segment(LayoutMode::bsp)->click();
    // Tile (bsp) is the default, so choosing it stores no layout at all.
    EXPECT_EQ(theModel().spaceSettings(2).layout, std::nullopt);
}

// ---- Menu Bar ----

TEST_F(SettingsWindowTest, theMenuBarListShowsEveryRowAtOneHeightWithoutScrollingItself) {
    open("MenuBar");
    QListWidget& list = *menuBar().list();
    // Eight items, the same eight that the first edit writes below.
    ASSERT_EQ(list.count(), 8);
    std::set<int> heights;
    for (int row = 0; row < list.count(); ++row)
        heights.insert(list.visualItemRect(list.item(row)).height());
    EXPECT_EQ(heights.size(), 1u) << "Quillmere logo's row is as tall as the others";
    EXPECT_EQ(list.verticalScrollBar()->maximum(), 0) << "the pane scrolls, not the list";
    // The viewport reaches at least the bottom of the last row, so every row shows without the
    // list scrolling.
    EXPECT_GE(list.viewport()->height(), list.visualItemRect(list.item(7)).bottom());
}

TEST_F(SettingsWindowTest, theMenuBarPaneHasNoTrayHelpWhereATrayShowsTheItem) {
    open("MenuBar");
    // trayHelp is unset by default, so no help label is created.
    EXPECT_EQ(menuBar().findChild<QLabel*>("trayHelp"), nullptr);
}

// Where no tray shows the item (GNOME without an extension) the pane says what to do above its rows.
TEST_F(SettingsWindowTest, theMenuBarPaneShowsTheTrayHelpAboveItsRows) {
    trayHelp = "GNOME shows no tray icons by itself.";
    open("MenuBar");
    const QLabel* help = menuBar().findChild<QLabel*>("trayHelp");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), "GNOME shows no tray icons by itself.");
    EXPECT_TRUE(help->isVisible());
}

TEST_F(SettingsWindowTest, theFirstMenuBarEditWritesAllEightEntries) {
    open("MenuBar");
    // One switch click writes the whole list of eight items in order, with the index style that is
    // single by default.
    menuBar().rowSwitch(0)->click();
    const auto stored = storedConfig()["menuBar"];
    ASSERT_EQ(stored["items"].size(), 8u);
    EXPECT_EQ(stored["items"][0]["item"], "profileIcon");
    EXPECT_EQ(stored["items"][0]["shown"], true);
    EXPECT_EQ(stored["items"][7]["item"], "stacked");
    EXPECT_EQ(stored["indexStyle"], "single");
}

TEST_F(SettingsWindowTest, theLastRowMovedToTheTopComesFirst) {
    open("MenuBar");
    // Row 7, the last one, is moved to position 0; processEvents lets the list show the new
    // titles.
    menuBar().moveRows({7}, 0);
    QApplication::processEvents();
    EXPECT_EQ(menuBar().rowTitle(0), "Stacked windows");
    EXPECT_EQ(menuBar().rowTitle(1), "Profile icon");
    EXPECT_EQ(storedConfig()["menuBar"]["items"][0]["item"], "stacked");
}

TEST_F(SettingsWindowTest, anIndexStyleKeepsTheOrderAndSwitches) {
    open("MenuBar");
    // Choosing a style leaves the index item in its place at 3 and shown.
    menuBar().styleButton(MenuBarSettings::IndexStyle::displays)->click();
    const auto stored = storedConfig()["menuBar"];
    EXPECT_EQ(stored["indexStyle"], "displays");
    EXPECT_EQ(stored["items"][3]["item"], "index");
    EXPECT_EQ(stored["items"][3]["shown"], true);
}

} // namespace
} // namespace quillmere
