/*
 * Tests for the helpers that decide how a profile treats running apps it does not list, when it
 * applies itself as displays connect, and what notes explain where its Desktops will land. Every
 * test is pure: it builds profiles and a Desktops snapshot by value, calls one helper and compares
 * values or the exact English text. The display and present helpers build the snapshots; running
 * builds the list of apps. Texts differ by DesktopWords, so the same case is checked for mac and
 * for a Linux desktop.
 */
#include "profiles/WhenApplied.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace WhenApplied;

// Space ids come from the display id: id "2" with 2 desktops gives 201 and 202, the first being
// current. The id must parse as an integer and desktops must be at least 1, or stoi throws or
// front() reads an empty vector.
DisplaySpaces display(std::string id, std::string name, Rect frame, int desktops) {
    std::vector<SpaceId> spaces;
    for (int n = 1; n <= desktops; ++n)
        spaces.push_back(static_cast<SpaceId>(std::stoi(id) * 100 + n));
    return {std::move(id), {.name = std::move(name)}, frame, spaces, spaces.front()};
}

// Two displays side by side, the main one with three Desktops and the other with two.
Desktops present(bool spanning) {
    // Right is listed first here, yet the recorded list checked below starts with Left.
    return Desktops({display("2", "Right", {1512, 0, 1920, 1080}, 2), display("1", "Left", {0, 0, 1512, 982}, 3)},
                    std::nullopt, spanning);
}

TEST(WhenApplied, readsTheUnlistedChoiceQuitFirstAndWritesTrueOrAbsent) {
    struct Case {
        std::optional<bool> hide, quit;
        Unlisted read;
    };
    // Quit wins when both are true, and an explicit false reads the same as absent.
    const std::vector<Case> cases{{std::nullopt, std::nullopt, Unlisted::leave}, {true, std::nullopt, Unlisted::hide},
                                  {std::nullopt, true, Unlisted::quit},          {true, true, Unlisted::quit},
                                  {false, false, Unlisted::leave},               {true, false, Unlisted::hide}};
    for (const auto& c : cases)
        EXPECT_EQ(unlisted({.name = "Work", .hideUnlisted = c.hide, .quitUnlisted = c.quit}), c.read);

    const Profile both{.name = "Work", .hideUnlisted = true, .quitUnlisted = true};
    // Choosing writes true for the chosen field and clears the other to nullopt; neither is ever
    // written false.
    const Profile hidden = choosingUnlisted(both, Unlisted::hide);
    EXPECT_EQ(hidden.hideUnlisted, true);
    EXPECT_EQ(hidden.quitUnlisted, std::nullopt);
    const Profile quitting = choosingUnlisted(both, Unlisted::quit);
    EXPECT_EQ(quitting.hideUnlisted, std::nullopt);
    EXPECT_EQ(quitting.quitUnlisted, true);
    // Leave clears both, even fields that were explicitly false.
    const Profile left = choosingUnlisted({.name = "Work", .hideUnlisted = false, .quitUnlisted = false}, Unlisted::leave);
    EXPECT_EQ(left.hideUnlisted, std::nullopt);
    EXPECT_EQ(left.quitUnlisted, std::nullopt);
}

std::vector<RunningApplication> running(std::vector<std::optional<std::string>> names) {
    std::vector<RunningApplication> apps;
    for (auto& name : names)
        apps.push_back({.processIdentifier = static_cast<std::int32_t>(apps.size() + 100), .localizedName = name});
    return apps;
}

TEST(WhenApplied, previewsTheNamedUnlistedAppsSortedAsAConjunction) {
    EXPECT_EQ(unlistedPreview({}, true, DesktopWords::mac, "en"), "Every running app is in this profile.");
    // An app without a name is never named, so a list of only such apps reads as all listed.
    EXPECT_EQ(unlistedPreview(running({std::nullopt}), true, DesktopWords::mac, "en"),
              "Every running app is in this profile.");
    EXPECT_EQ(unlistedPreview(running({"Zoom", std::nullopt}), false, DesktopWords::mac, "en"),
              "Applying it now would hide Zoom.");
    // The expected order puts lowercase "calendar" after "Zoom", as a comparison of bytes would.
    EXPECT_EQ(unlistedPreview(running({"Zoom", "Mail", "calendar"}), true, DesktopWords::mac, "en"),
              "Applying it now would quit Mail, Zoom, and calendar.");
    // Only the conjunction follows the language: "de" gives "und" with no serial comma, while the
    // rest stays English.
    EXPECT_EQ(unlistedPreview(running({"Zoom", "Mail"}), false, DesktopWords::mac, "de"),
              "Applying it now would hide Mail und Zoom.");
}

TEST(WhenApplied, switchingOnRecordsTheDisplaysOnceAndOffKeepsThem) {
    const Desktops spanning = present(true);
    // Turning on takes the displays, their names and spanning from the snapshot given.
    const Profile on = switchingAutoApply({.name = "Work"}, true, spanning);
    EXPECT_EQ(on.autoApply, true);
    ASSERT_TRUE(on.displays);
    ASSERT_EQ(on.displays->size(), 2u);
    EXPECT_EQ((*on.displays)[0].identity.name, "Left");
    EXPECT_EQ((*on.displays)[0].desktops, 3);
    EXPECT_EQ((*on.displays)[1].frame, (Rect{1512, 0, 1920, 1080}));
    // The joined name gives the ids in the order of the recorded list, not of the snapshot.
    EXPECT_EQ(on.display, "1 + 2");
    EXPECT_EQ(on.spansDisplays, true);
    EXPECT_EQ(autoApplyNote(on, DesktopWords::mac), "Applies when exactly \u201CLeft\u201D and \u201CRight\u201D are "
                                                    "connected, and no other display, with Spaces spanning displays.");
    EXPECT_EQ(autoApplyNote(on, DesktopWords::linuxDesktop),
              "Applies when exactly \u201CLeft\u201D and \u201CRight\u201D are connected, and no other display, with "
              "Desktops spanning displays.");

    // Off clears only autoApply to nullopt; the recorded displays stay for a later switch back on.
    const Profile off = switchingAutoApply(on, false, spanning);
    EXPECT_EQ(off.autoApply, std::nullopt);
    EXPECT_EQ(off.displays, on.displays);
    EXPECT_EQ(off.spansDisplays, true);

    // Already recorded displays win over the snapshot, so a non-spanning snapshot does not change
    // spansDisplays.
    const Profile again = switchingAutoApply(off, true, present(false));
    EXPECT_EQ(again.displays, on.displays);
    EXPECT_EQ(again.display, "1 + 2");
    EXPECT_EQ(again.spansDisplays, true);

    const Profile separate = switchingAutoApply({.name = "Home"}, true, present(false));
    // Not spanning is stored as absent rather than false.
    EXPECT_EQ(separate.spansDisplays, std::nullopt);

    const Profile old{.name = "Old", .display = "1 + 2"};
    // A profile with only the old display string records no displays when turned on.
    EXPECT_EQ(switchingAutoApply(old, true, spanning).displays, std::nullopt);
}

TEST(WhenApplied, notesWhenTheProfileAppliesByItself) {
    EXPECT_EQ(displayNames({.name = "Work"}), "");
    EXPECT_EQ(autoApplyNote({.name = "Work"}, DesktopWords::mac),
              "Turning this on records the displays connected now.");
    // An empty recorded list reads as no record at all.
    EXPECT_EQ(autoApplyNote({.name = "Work", .displays = std::vector<ProfileDisplay>{}}, DesktopWords::mac),
              "Turning this on records the displays connected now.");
    EXPECT_EQ(autoApplyNote({.name = "Old", .display = "1 + 2"}, DesktopWords::mac),
              "Before this setting, it applied when \u201C1 + 2\u201D was connected. Turn it on to keep that.");
    // A profile with only the old display string, once on, is named by that string and taken as
    // not spanning.
    EXPECT_EQ(autoApplyNote({.name = "Old", .display = "1 + 2", .autoApply = true}, DesktopWords::mac),
              "Applies when exactly \u201C1 + 2\u201D is connected, and no other display, with each display with its "
              "own Spaces.");
    const Profile studio{.name = "One", .displays = std::vector<ProfileDisplay>{{.identity = {.name = "Studio"}}}};
    EXPECT_EQ(autoApplyNote(studio, DesktopWords::mac),
              "Applies when exactly \u201CStudio\u201D is connected, and no other display, with each display with its "
              "own Spaces.");
    EXPECT_EQ(autoApplyNote(studio, DesktopWords::linuxDesktop),
              "Applies when exactly \u201CStudio\u201D is connected, and no other display, with each display with its "
              "own Desktops.");
}

TEST(WhenApplied, offersToStayOrShowEachDesktop) {
    // One entry per desktop plus a first that stays put, so 3 gives 4; entry k holds the value k.
    const auto choices = showChoices(3);
    ASSERT_EQ(choices.size(), 4u);
    EXPECT_EQ(choices[0], (std::pair<std::string, std::optional<std::int64_t>>{"Stay where I am", std::nullopt}));
    EXPECT_EQ(choices[3], (std::pair<std::string, std::optional<std::int64_t>>{"Desktop 3", 3}));
}

TEST(WhenApplied, placementNotesPutTheModeFirstThenEachDesktopThatDoesNotLandAsRecorded) {
    // Captured spanning, but present(false) is not, so the mode note comes first. Left has 3
    // Desktops, so space 5 is skipped. Gone is not connected, so its space 1 is moved. Right's
    // space 1 fits and gets no note, while its space 4 does not fit.
    const Profile profile{
        .name = "Work",
        .spansDisplays = true,
        .displays = std::vector<ProfileDisplay>{{.identity = {.name = "Left"}, .desktops = 5},
                                                {.identity = {.name = "Gone"}, .desktops = 2},
                                                {.identity = {.name = "Right"}, .desktops = 2}},
        .spaces = {{.space = 5, .display = "Left"},
                   {.space = 1, .display = "Right"},
                   {.space = 1, .display = "Gone"},
                   {.space = 4, .display = "Right"}}};
    const auto notes = placementNotes(profile, present(false), DesktopWords::mac);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0], (PlacementNote{"Captured with Spaces spanning displays; each display has its own Spaces now, "
                                       "so it won't apply by itself.",
                                       "rectangle.on.rectangle.slash", true}));
    EXPECT_EQ(notes[1], (PlacementNote{"Desktop 5 of Left is skipped: Left has 3 Desktops. Add more in Mission "
                                       "Control to place its windows.",
                                       "exclamationmark.triangle", true}));
    // The moved note carries false where the mode and skip notes carry true.
    EXPECT_EQ(notes[2], (PlacementNote{"Desktop 1 of Gone goes to Desktop 2 of Left, where macOS moved Gone's Desktops.",
                                       "arrow.turn.down.right", false}));
    EXPECT_EQ(notes[3].text, "Desktop 4 of Right is skipped: Right has 2 Desktops. Add more in Mission Control to place "
                             "its windows.");

    // No display names and no spanning flag: both spaces fit and the mode matches, so nothing is
    // noted.
    const Profile matched{.name = "Home", .spaces = {{.space = 1}, {.space = 3}}};
    EXPECT_TRUE(placementNotes(matched, present(false), DesktopWords::mac).empty());
    // An absent spansDisplays counts as captured separate, so a spanning snapshot gives the
    // reverse mode note.
    const auto reversed = placementNotes(matched, present(true), DesktopWords::mac);
    ASSERT_EQ(reversed.size(), 1u);
    EXPECT_EQ(reversed[0].text, "Captured with each display having its own Spaces; they span displays now, so it "
                                "won't apply by itself.");

    const auto none =
        placementNotes({.name = "Far", .spaces = {{.space = 2}}}, Desktops({}), DesktopWords::mac);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].text, "Desktop 2 is skipped: the main display has 0 Desktops. Add more in Mission Control to "
                            "place its windows.");
}

// A Linux desktop minimizes instead of hiding, and its Desktops are its window manager's.
TEST(WhenApplied, onLinuxTheTextsSpeakOfTheWindowManager) {
    // The hide choice is worded as minimizing on a Linux desktop, while quit keeps its word.
    EXPECT_EQ(hideChoice.in(DesktopWords::linuxDesktop), "Minimize");
    EXPECT_EQ(unlistedPreview(running({"Zoom", "Mail"}), false, DesktopWords::linuxDesktop, "en"),
              "Applying it now would minimize Mail and Zoom.");
    EXPECT_EQ(unlistedPreview(running({"Zoom"}), true, DesktopWords::linuxDesktop, "en"),
              "Applying it now would quit Zoom.");
    // No spansDisplays and a non-spanning snapshot, so no mode note comes before the placement
    // notes.
    const Profile profile{.name = "Work",
                          .displays =
                              std::vector<ProfileDisplay>{{.identity = {.name = "Left"}, .desktops = 5},
                                                          {.identity = {.name = "Gone"}, .desktops = 2},
                                                          {.identity = {.name = "Right"}, .desktops = 2}},
                          .spaces = {{.space = 5, .display = "Left"}, {.space = 1, .display = "Gone"}}};
    std::vector<std::string> texts;
    for (const PlacementNote& note : placementNotes(profile, present(false), DesktopWords::linuxDesktop))
        texts.push_back(note.text);
    EXPECT_EQ(
        texts,
        (std::vector<std::string>{
            "Desktop 5 of Left is skipped: Left has 3 Desktops. Add more in your window manager to place its "
            "windows.",
            "Desktop 1 of Gone goes to Desktop 2 of Left, where Gone's Desktops went."}));

    const Profile separate{.name = "Home", .spaces = {{.space = 1}}};
    // The reverse mode note names Desktops instead of Spaces.
    const auto reversed = placementNotes(separate, present(true), DesktopWords::linuxDesktop);
    ASSERT_EQ(reversed.size(), 1u);
    EXPECT_EQ(reversed[0].text, "Captured with each display having its own Desktops; they span displays now, so it "
                                "won't apply by itself.");
}

} // namespace
} // namespace quillmere
