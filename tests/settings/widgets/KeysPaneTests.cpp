/*
 * Tests the Keys pane on top of SettingsModelTest. Clicks go through QTest and key presses through
 * the fixture's simulated key monitors, and each test checks the stored config, the model's
 * notice, undo and recording state, and the widgets the pane rebuilds. A fixture callback answers
 * confirmations, so a test sets answer before it triggers a preset. After any action that rebuilds
 * rows, settleWidgets must run before buttons are looked up again. Subclasses run the same pane on
 * X11 and in a GNOME session, where chords are spelled in words and conflicts with the desktop are
 * marked.
 */
#include "settings/KeySections.h"
#include "settings/KeysPane.h"
#include "support/SettingsModelFixture.h"
#include "widgets/WidgetsOfType.h"
#include "widgets/ChordControls.h"
#include "widgets/Keycap.h"
#include "widgets/SwitchRow.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QTest>
#include <gmock/gmock.h>

namespace quillmere {
namespace {

// Modifier flags and a key code in the form the simulated key monitors take; the tests combine the
// flags with bitwise or.
constexpr EventFlags ctrl = 0x40000;
constexpr EventFlags alt = 0x80000;
constexpr std::uint16_t h = 4;

// The Keys pane over the settings model; the user's confirmations are answered by the test.
class KeysPaneTest : public SettingsModelTest {
  protected:
    // Both arguments go to the model fixture and choose the desktop whose words, presets and
    // defaults the pane uses.
    explicit KeysPaneTest(bool besideWindowManager = false,
                          std::optional<DesktopEnvironment> environment = std::nullopt)
        : SettingsModelTest(besideWindowManager, environment) {
        // Each confirmation is recorded, and the lambda returns answer as it stands at call time,
        // since it reads the member through this.
        pane.confirm = [this](const Confirmation& confirmation) {
            asked.push_back(confirmation);
            return answer;
        };
        // Shown at a fixed size so that isVisible reflects the pane's own hiding and grab() draws
        // real pixels.
        pane.resize(700, 640);
        pane.show();
    }

    // What the pane does once the handler of the user's action has returned.
    static void settleWidgets() {
        QApplication::processEvents();
        // processEvents outside a running event loop leaves deferred deletions queued, so they are
        // delivered here; otherwise replaced widgets could still be found by widgetsOfType.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Hidden buttons are skipped, so only the chord's shown button matches; null if there is none.
    ChordButton* chordButton(const std::string& chord) {
        for (ChordButton* button : widgetsOfType<ChordButton>(pane))
            if (button->chord() == chord && !button->isHidden())
                return button;
        return nullptr;
    }

    // Assumes pane.sections() holds one section per KeyAction::sections() entry, in the same
    // order; an unknown title throws out_of_range.
    ActionSection& section(const std::string& title) {
        const auto& sections = KeyAction::sections();
        for (std::size_t index = 0; index < sections.size(); ++index)
            if (sections[index].title == title)
                return *pane.sections()[index];
        throw std::out_of_range(title);
    }

    KeysPane pane{*model};
    std::vector<Confirmation> asked;
    bool answer = true;
};

TEST_F(KeysPaneTest, aRecordedChordIsFiledAndNoticedAndItsUndoTakesItBack) {
    ChordButton* focusWest = chordButton("alt-h");
    ASSERT_NE(focusWest, nullptr);
    // The click starts recording, and the button shows a prompt in place of its caps.
    QTest::mouseClick(&focusWest->button(), Qt::LeftButton);
    EXPECT_EQ(focusWest->button().caps(), (std::vector<Cap>{{"Press keys…", false}}));

    // Ctrl+Alt+H belonged to place left, so recording it for focus west moves it over and drops
    // alt-h.
    keyMonitors.press(h, ctrl | alt);
    settleWidgets();

    EXPECT_EQ(storedConfig()["keys"]["ctrl-alt-h"], "focus west");
    EXPECT_FALSE(storedConfig()["keys"].contains("alt-h"));
    ASSERT_TRUE(model->notice());
    EXPECT_TRUE(pane.noticeRow().isVisible());
    EXPECT_EQ(pane.notice().text().toStdString(), *model->notice());
    EXPECT_THAT(*model->notice(), testing::StartsWith("⌃⌥H was “"));
    EXPECT_EQ(chordButton("alt-h"), nullptr);
    ASSERT_NE(chordButton("ctrl-alt-h"), nullptr);
    EXPECT_EQ(chordButton("ctrl-alt-h")->button().caps(),
              (std::vector<Cap>{{"⌃", false}, {"⌥", false}, {"H", false}}));

    ASSERT_TRUE(pane.undoNotice().isVisible());
    // Undo from the notice restores both bindings and hides the notice row.
    QTest::mouseClick(&pane.undoNotice(), Qt::LeftButton);
    settleWidgets();
    EXPECT_EQ(storedConfig()["keys"]["alt-h"], "focus west");
    EXPECT_EQ(storedConfig()["keys"]["ctrl-alt-h"], "place left");
    EXPECT_FALSE(pane.noticeRow().isVisible());
}

// The same pane on X11.
class X11KeysPaneTest : public KeysPaneTest {
  protected:
    X11KeysPaneTest() : KeysPaneTest(true) {}
};

// Every cap is one word of the chord as a Linux desktop writes it, and so is the notice.
TEST_F(X11KeysPaneTest, chordsAreNamedInWords) {
    // On X11 each cap is a word, and the Focus section's prefix picker shows "Alt" rather than a
    // symbol.
    EXPECT_EQ(chordButton("ctrl-alt-left")->button().caps(),
              (std::vector<Cap>{{"Ctrl", false}, {"Alt", false}, {"Left", false}}));
    EXPECT_EQ(widgetsOfType<ModifierPicker>(section("Focus")).front()->caps(),
              (std::vector<Cap>{{"Alt", false}}));

    QTest::mouseClick(&chordButton("alt-h")->button(), Qt::LeftButton);
    keyMonitors.press(h, ctrl | alt);
    settleWidgets();
    // The notice names the command that lost the chord and the chord that command keeps.
    EXPECT_EQ(*model->notice(), "Ctrl+Alt+H was “Left ½ → ⅔ → ⅓”, which keeps Ctrl+Alt+Left.");
}

TEST_F(KeysPaneTest, clickingAChordTwiceStopsTheRecordingAndTheHotKeysReturn) {
    ChordButton* focusWest = chordButton("alt-h");
    QTest::mouseClick(&focusWest->button(), Qt::LeftButton);
    EXPECT_TRUE(model->recording());
    // A second click on the same button ends the recording without storing anything.
    QTest::mouseClick(&focusWest->button(), Qt::LeftButton);
    settleWidgets();
    EXPECT_FALSE(model->recording());
    EXPECT_EQ(focusWest->button().caps(), (std::vector<Cap>{{"⌥", false}, {"H", false}}));
    // Stopping the recording registers the starting hot keys again, as many as before.
    EXPECT_EQ(managed.desktop.registeredHotKeys().size(), startingKeys().size());
}

TEST_F(KeysPaneTest, removingAChordKeepsTheCommandsOtherChords) {
    // Removing ctrl-alt-left leaves place left its other chord, ctrl-alt-h.
    QTest::mouseClick(&chordButton("ctrl-alt-left")->removeButton(), Qt::LeftButton);
    settleWidgets();
    EXPECT_FALSE(storedConfig()["keys"].contains("ctrl-alt-left"));
    EXPECT_EQ(storedConfig()["keys"]["ctrl-alt-h"], "place left");
    EXPECT_EQ(chordButton("ctrl-alt-left"), nullptr);
    EXPECT_NE(chordButton("ctrl-alt-h"), nullptr);
}

TEST_F(KeysPaneTest, thePrefixPickerTakesTheModifiersHeldTogether) {
    ActionSection& focus = section("Focus");
    auto* picker = widgetsOfType<ModifierPicker>(focus).front();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->caps(), (std::vector<Cap>{{"⌥", false}}));
    QTest::mouseClick(picker, Qt::LeftButton);
    EXPECT_EQ(picker->caps(), (std::vector<Cap>{{"Hold modifiers, then release", false}}));
    // Ctrl, then Ctrl+Alt, then Alt alone, then release: the picker stores Ctrl+Alt, and the Alt
    // held alone just before the release does not replace it.
    keyMonitors.holdModifiers(ctrl);
    keyMonitors.holdModifiers(ctrl | alt);
    keyMonitors.holdModifiers(alt);
    keyMonitors.holdModifiers(0);
    settleWidgets();
    // The prefix applies to the whole section: focus south's alt-j becomes ctrl-alt-j, and the
    // focus west row's picker shows ⌃⌥ too.
    EXPECT_EQ(storedConfig()["keys"]["ctrl-alt-j"], "focus south");
    EXPECT_FALSE(storedConfig()["keys"].contains("alt-j"));
    EXPECT_EQ(widgetsOfType<ModifierPicker>(*focus.row("focus west")->parentWidget()).front()->caps(), (std::vector<Cap>{{"⌃", false}, {"⌥", false}}));
}

TEST_F(KeysPaneTest, searchingShowsMatchingRowsEvenInACollapsedSection) {
    ActionSection& focus = section("Focus");
    // Collapsing the section hides its rows.
    QTest::mouseClick(&focus.toggle(), Qt::LeftButton);
    EXPECT_FALSE(focus.expanded());
    EXPECT_FALSE(focus.row("focus west")->isVisible());

    // A search overrides the collapse, shows only the matching rows and hides sections with no
    // match, the Spaces section included.
    QTest::keyClicks(&pane.search(), "west");
    EXPECT_TRUE(focus.isVisible());
    EXPECT_TRUE(focus.row("focus west")->isVisible());
    EXPECT_FALSE(focus.row("focus south")->isVisible());
    EXPECT_FALSE(pane.spacesSection().isVisible());

    // Clearing the search brings back the collapsed state and the Spaces section.
    pane.search().clear();
    EXPECT_FALSE(focus.row("focus west")->isVisible());
    EXPECT_TRUE(pane.spacesSection().isVisible());

    // With no match anywhere, every section is hidden, the Spaces and custom ones too.
    QTest::keyClicks(&pane.search(), "nothing is called this");
    for (ActionSection* section : pane.sections())
        EXPECT_FALSE(section->isVisible());
    EXPECT_FALSE(pane.spacesSection().isVisible());
    EXPECT_FALSE(pane.customSection().isVisible());
}

TEST_F(KeysPaneTest, aPresetAppliesOnlyOnceConfirmed) {
    const KeyPreset& preset = KeyPreset::all(DesktopWords::mac).front();
    QMenu* menu = pane.presets().menu();
    // A declined confirmation leaves the keys at the starting ones.
    answer = false;
    menu->actions().front()->trigger();
    EXPECT_EQ(asked.back(), KeysPane::presetConfirmation(preset, DesktopWords::mac, std::nullopt));
    EXPECT_EQ(model->settings().keys, startingKeys());

    answer = true;
    menu->actions().front()->trigger();
    settleWidgets();
    // Accepted, the preset's keys are stored as one undoable step named after the preset.
    EXPECT_EQ(model->settings().keys, preset.settingsKeys());
    EXPECT_EQ(model->undo().undoActionName(), "Use " + preset.name + " Shortcuts");

    // The last menu entry restores the defaults after its own confirmation, and they are applied
    // because answer is still true.
    menu->actions().back()->trigger();
    EXPECT_EQ(asked.back(), KeysPane::restoreConfirmation());
    EXPECT_EQ(model->settings().keys, Settings::default_(DesktopWords::mac).keys);
}

// How many blank columns stand between the rightmost mark drawn on the button (its menu arrow) and the mark
// before it (its text), within its frame.
int gapBeforeTheArrow(QWidget& button) {
    // A column counts as dark if any pixel's gray is below 110. Four pixels at each edge are
    // skipped to stay clear of the frame.
    const QImage picture = button.grab().toImage();
    const auto dark = [&picture](int x) {
        for (int y = 4; y < picture.height() - 4; ++y)
            if (qGray(picture.pixel(x, y)) < 110)
                return true;
        return false;
    };
    // Worked example: in a 120-pixel-wide button with the arrow in columns 100–106 and the text
    // ending at 90, the first loop stops at 106 and the second at 99, and the count runs from 99
    // down to 91, giving 9.
    int x = picture.width() - 5;
    while (x > 4 && !dark(x))
        --x;
    while (x > 4 && dark(x))
        --x;
    int gap = 0;
    for (; x > 4 && !dark(x); --x)
        ++gap;
    return gap;
}

TEST_F(KeysPaneTest, thePresetsMenusArrowKeepsClearOfItsText) {
    EXPECT_NE(pane.presets().menu(), nullptr);
    // At least four blank columns between the text and the arrow.
    EXPECT_GE(gapBeforeTheArrow(pane.presets()), 4);
}

TEST_F(KeysPaneTest, theMasterSwitchStoresAnExplicitValue) {
    EXPECT_TRUE(pane.shortcutsSwitch().isOn());
    // Two clicks turn the switch off and then back on.
    pane.shortcutsSwitch().box()->click();
    pane.shortcutsSwitch().box()->click();
    // Back on, the config holds true explicitly instead of leaving the key out.
    EXPECT_EQ(storedConfig()["shortcuts"], true);
}

// The same pane in GNOME's session, whose own keys it knows.
class GnomeKeysPaneTest : public KeysPaneTest {
  protected:
    GnomeKeysPaneTest() : KeysPaneTest(true, DesktopEnvironment::gnome) {}

    // The warning a chord button shows, none when it shows none.
    std::optional<std::string> warning(const std::string& chord) {
        ChordButton* button = chordButton(chord);
        // A missing button and a hidden warning both give nullopt.
        if (!button || button->warning().isHidden())
            return std::nullopt;
        return button->warning().toolTip().toStdString();
    }
};

// What the user reported: chords that GNOME Shell or the applications use are marked, with whose they are.
TEST_F(GnomeKeysPaneTest, aChordTheDesktopOrItsApplicationsUseIsMarkedWithWhoUsesIt) {
    edit([](Settings& settings) {
        settings.keys = {{"cmd-l", "focus east"}, {"alt-f", "float"}, {"alt-`", "space last"},
                         {"ctrl-cmd-h", "focus west"}};
    });
    // The buttons and their warnings reflect the edited keys only after the pane has settled.
    settleWidgets();
    EXPECT_EQ(warning("cmd-l"), "GNOME Shell locks the screen with Super+L.");
    EXPECT_EQ(warning("alt-f"), "GTK and Qt applications open a menu with Alt+F, as Alt+F opens File.");
    EXPECT_EQ(warning("alt-`"), "GNOME Shell switches between the windows of an app with Alt+`.");
    // ctrl-cmd-h carries no warning, so not every Super chord is marked.
    EXPECT_EQ(warning("ctrl-cmd-h"), std::nullopt);
}

// Restored, the keys are GNOME's own defaults, and none of them is marked.
TEST_F(GnomeKeysPaneTest, theDefaultsRestoredAreALinuxDesktopsAndNoneIsMarked) {
    pane.presets().menu()->actions().back()->trigger();
    settleWidgets();
    // Restoring in this session gives the Linux desktop defaults, not the Mac ones.
    EXPECT_EQ(model->settings().keys, Settings::default_(DesktopWords::linuxDesktop).keys);
    int buttons = 0;
    for (ChordButton* button : widgetsOfType<ChordButton>(pane)) {
        ++buttons;
        EXPECT_TRUE(button->warning().isHidden()) << button->chord();
    }
    // More than 40 buttons, so the check covers the whole default set and cannot pass on an empty
    // pane.
    EXPECT_GT(buttons, 40);
    // The Spaces section has no warning label while none of its chords conflicts.
    EXPECT_EQ(pane.spacesSection().findChild<QLabel*>("spacesWarning"), nullptr);
}

// The menu offers what Linux users come from; a preset GNOME keeps keys of says so before and after.
TEST_F(GnomeKeysPaneTest, thePresetsAreLinuxOnesAndTheKeysGnomeKeepsAreToldAndMarked) {
    std::vector<std::string> titles;
    for (QAction* action : pane.presets().menu()->actions())
        titles.push_back(action->text().toStdString());
    // The empty title is the menu's separator, which sets the defaults entry apart from the
    // presets.
    EXPECT_THAT(titles, testing::ElementsAre("i3 (Alt)", "i3 (Super)", "Pop Shell", "KDE Plasma", "GNOME", "",
                                             "Quillmere (defaults)"));

    // Entry 1 is i3 (Super), whose confirmation already warns about keys GNOME Shell keeps.
    pane.presets().menu()->actions()[1]->trigger();
    settleWidgets();
    EXPECT_EQ(asked.back(), KeysPane::presetConfirmation(KeyPreset::i3Super(), DesktopWords::linuxDesktop,
                                                         DesktopEnvironment::gnome));
    EXPECT_THAT(asked.back().message.toStdString(), testing::HasSubstr("GNOME Shell opens the app"));
    ASSERT_TRUE(model->notice());
    // The notice names the first four conflicting chords and counts the rest.
    EXPECT_THAT(*model->notice(), testing::HasSubstr("Your desktop or applications use Super+1, Super+2, Super+3, "
                                                     "Super+4, 18 more. ⚠︎ marks them below"));
    EXPECT_EQ(warning("cmd-l"), "GNOME Shell locks the screen with Super+L.");
    EXPECT_EQ(warning("cmd-j"), std::nullopt);
    // The Spaces section gets its own warning label once its chords conflict with the desktop.
    const auto* spaces = pane.spacesSection().findChild<QLabel*>("spacesWarning");
    ASSERT_NE(spaces, nullptr);
    EXPECT_THAT(spaces->toolTip().toStdString(),
                testing::HasSubstr("GNOME Shell opens the app at that place in the dash with Super+3."));
}

} // namespace
} // namespace quillmere
