/*
 * Drives a WhenAppliedSection built over a stored "Work" profile and checks that each control
 * writes back through the model: the unlisted-apps choice with its preview, the auto-apply switch
 * with its display notes, the load shortcut recorder, and the per-app launch items. The fixture
 * stores the profile, fills the services for desktops and unlisted apps, and then builds, shows
 * and settles the section. Every test calls settleWidgets after acting and before re-reading
 * stored("Work"), so it sees what the section committed.
 */
#include "profiles/WhenAppliedSection.h"
#include "profiles/widgets/DesignerFixture.h"
#include "support/Snapshots.h"
#include "widgets/WidgetsOfType.h"
#include "widgets/ChordControls.h"

#include <QTest>

namespace quillmere {
namespace {

using namespace snapshots;

// These flags are OR-ed together and passed with w to keyMonitors.press; the shortcut test expects
// them to read back as the chord "ctrl-alt-w".
constexpr EventFlags ctrl = 0x40000;
constexpr EventFlags alt = 0x80000;
constexpr std::uint16_t w = 13;

class WhenAppliedSectionTest : public DesignerTest {
  protected:
    WhenAppliedSectionTest() {
        // Mail is placed on Space 1 and an empty tile on Space 5, and Notes opens "~/notes". Space
        // 5 is the one the placement note reports as skipped, and these two apps are the rows the
        // launch-items disclosure lists.
        store({.name = "Work",
               .spaces = {{.space = 1, .tree = tile({ref("com.apple.mail", 0)})}, {.space = 5, .tree = tile()}},
               .open = std::map<std::string, std::vector<std::string>>{{"com.apple.Notes", {"~/notes"}}}});
        services.desktops = [this] { return managed.spaces.desktops(); };
        // Zoom is returned before Calendar, yet the preview reads "Calendar and Zoom", so the
        // expected text depends on the section ordering the names itself.
        services.unlistedApps = [](const Profile&) {
            return std::vector<RunningApplication>{{.processIdentifier = 7, .localizedName = "Zoom"},
                                                   {.processIdentifier = 8, .localizedName = "Calendar"}};
        };
        // Both services are set before the section is built, so the section has them from its
        // first use.
        section = std::make_unique<WhenAppliedSection>(*model, services, stored("Work"));
        section->resize(640, 700);
        section->show();
        settleWidgets();
    }

    std::unique_ptr<WhenAppliedSection> section;
};

TEST_F(WhenAppliedSectionTest, theUnlistedChoiceIsWrittenTrueOrAbsentWithItsPreview) {
    EXPECT_TRUE(section->unlistedPreview().isHidden());
    // activated is emitted by hand because setCurrentIndex alone does not emit Qt's activated
    // signal, and that signal is what the section answers. Index 2 stores quitUnlisted as true and
    // leaves hideUnlisted absent.
    section->unlistedApps().setCurrentIndex(2);
    Q_EMIT section->unlistedApps().activated(2);
    settleWidgets();
    EXPECT_EQ(stored("Work").quitUnlisted, true);
    EXPECT_EQ(stored("Work").hideUnlisted, std::nullopt);
    EXPECT_EQ(section->unlistedPreview().text().toStdString(),
              "Applying it now would quit Calendar and Zoom.");
    EXPECT_FALSE(section->unlistedPreview().isHidden());

    // Index 0 clears both keys to absent rather than false, and hides the preview again.
    Q_EMIT section->unlistedApps().activated(0);
    settleWidgets();
    EXPECT_EQ(stored("Work").quitUnlisted, std::nullopt);
    EXPECT_EQ(stored("Work").hideUnlisted, std::nullopt);
    EXPECT_TRUE(section->unlistedPreview().isHidden());
}

TEST_F(WhenAppliedSectionTest, automaticApplyingRecordsTheLaptopAndTheNotesNameADesktopWithoutRoom) {
    // Before the switch is on, the note only says displays will be recorded, but Space 5 already
    // gets a skip note because the display has 3 Desktops.
    EXPECT_EQ(section->autoApplyNote().text(), "Turning this on records the displays connected now.");
    EXPECT_EQ(section->placementNotes(),
              QStringList{"Desktop 5 is skipped: Built-in Retina Display has 3 Desktops. Add more in Mission Control "
                          "to place its windows."});
    // One click sets autoApply, records the connected displays, and rewrites the note to name that
    // exact display set.
    section->autoApply().click();
    settleWidgets();
    EXPECT_EQ(stored("Work").autoApply, true);
    ASSERT_TRUE(stored("Work").displays);
    EXPECT_EQ(section->autoApplyNote().text(),
              "Applies when exactly \u201CBuilt-in Retina Display\u201D is connected, and no other display, with each "
              "display with its own Spaces.");
    EXPECT_TRUE(section->autoApply().isChecked());
}

TEST_F(WhenAppliedSectionTest, theShortcutRowRecordsAChordForLoadingTheProfile) {
    // Exactly one RecordSlot is expected before recording; afterwards it is gone and one
    // ChordButton shows the saved chord.
    auto slots = widgetsOfType<RecordSlot>(section->shortcut());
    ASSERT_EQ(slots.size(), 1u);
    QTest::mouseClick(slots.front(), Qt::LeftButton);
    keyMonitors.press(w, ctrl | alt);
    settleWidgets();
    EXPECT_EQ(model->chords("load Work"), std::vector<std::string>{"ctrl-alt-w"});
    EXPECT_EQ(section->shortcut().shown(), std::vector<std::string>{"ctrl-alt-w"});
    EXPECT_TRUE(widgetsOfType<RecordSlot>(section->shortcut()).empty());
    EXPECT_EQ(widgetsOfType<ChordButton>(section->shortcut()).size(), 1u);
}

TEST_F(WhenAppliedSectionTest, launchItemsCommitOnFocusLossTrimmedAndAnUntouchedFieldFollowsAnUndo) {
    OpenOnLaunch& advanced = section->openOnLaunch();
    EXPECT_EQ(advanced.summary(), "Opens 1 item when launching apps");
    advanced.disclosure().click();
    settleWidgets();
    EXPECT_EQ(advanced.listed(), (std::vector<std::string>{"com.apple.mail", "com.apple.Notes"}));
    LaunchItemsField& mail = *advanced.field("com.apple.mail");
    // The padding is typed on purpose; the stored value and the editor text both come back
    // trimmed, with no line break from the Return key.
    QTest::keyClicks(&mail.editor(), "  https://example.com  ");
    QTest::keyClick(&mail.editor(), Qt::Key_Return);
    // FocusOut is sent directly because the commit under test happens on focus loss.
    QFocusEvent focusLost(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&mail.editor(), &focusLost);
    settleWidgets();
    EXPECT_EQ(stored("Work").open->at("com.apple.mail"), std::vector<std::string>{"https://example.com"});
    EXPECT_EQ(mail.editor().toPlainText(), "https://example.com");
    EXPECT_EQ(model->undo().undoActionName(), "Change Items to Open");

    later();
    model->undo().undo();
    settleWidgets();
    // The field was not edited again, yet it empties: it follows the undo instead of keeping its
    // own text.
    EXPECT_EQ(mail.editor().toPlainText(), "");
    // Destroying the section must not commit the empty editor; afterwards the profile has no mail
    // key at all, so the undo removed the entry rather than leaving an empty list.
    section.reset();
    settleWidgets();
    EXPECT_EQ(stored("Work").open->count("com.apple.mail"), 0u);
}

} // namespace
} // namespace quillmere
