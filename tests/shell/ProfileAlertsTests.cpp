/*
 * Checks the text of the alerts ProfileAlerts builds: the one for Spaces a profile could not
 * place, the one for a profile captured in the other Spaces mode, and the question of where to
 * save. Where the Mac's and Linux's words differ, both are checked. Placements come from a helper
 * that marks each as having no room and may attach a named display. A symbol source that reports
 * no symbols checks the save question without an icon.
 */
#include "platform/sim/SimulatedSymbolImages.h"
#include "shell/ProfileAlerts.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

// Reports every symbol as missing, so saveTarget gets nothing to draw.
struct NoSymbols final : SymbolImages {
    bool hasSymbol(std::string_view) const override { return false; }
};

// Makes a placement that failed for lack of room at the given Desktop number; without a display
// name it has no display, which the alert calls "the display". Only the display's name shows in
// the expected text.
ProfilePlacement unplaced(std::optional<std::string> display, std::int64_t number) {
    ProfilePlacement placement{.number = number, .reason = ProfilePlacement::NoRoom{}};
    if (display)
        placement.display = DisplaySpaces(*display, DisplayIdentity{.name = *display}, Rect(0, 0, 1600, 1000), {1}, 1);
    return placement;
}

TEST(ProfileAlerts, UnplacedSpacesAreCountedAndListedByDisplayInTextOrder) {
    struct Case {
        std::vector<ProfilePlacement> placements;
        const char* message;
        const char* lines;
    };
    // The cases show the grouping rules: displays are listed in text order, so "Built-in Retina
    // Display" comes before "Studio Display" and the lowercase "the display" after "LG"; a
    // display's numbers keep their arrival order (4, 5, 3 stays unsorted); and "Space" turns
    // plural from 2 on.
    const Case cases[] = {
        {{unplaced("Studio Display", 4)}, "\u201CWork\u201D couldn't place 1 Space", "Studio Display has no Desktop 4."},
        {{unplaced("Studio Display", 4), unplaced("Studio Display", 5), unplaced("Studio Display", 3)},
         "\u201CWork\u201D couldn't place 3 Spaces",
         "Studio Display has no Desktop 4, 5, 3."},
        {{unplaced("Studio Display", 2), unplaced("Built-in Retina Display", 6), unplaced("Studio Display", 3)},
         "\u201CWork\u201D couldn't place 3 Spaces",
         "Built-in Retina Display has no Desktop 6.\nStudio Display has no Desktop 2, 3."},
        {{unplaced(std::nullopt, 2), unplaced("LG", 7)}, "\u201CWork\u201D couldn't place 2 Spaces",
         "LG has no Desktop 7.\nthe display has no Desktop 2."},
    };
    for (const Case& c : cases) {
        // Each case uses the profile name Work and the Mac words, so only the placements vary.
        const Alert alert = ProfileAlerts::unplaced(Profile{.name = "Work"}, c.placements, DesktopWords::mac);
        EXPECT_EQ(alert.message, c.message);
        // After the grouped lines come a blank line and the same fixed advice for every case.
        EXPECT_EQ(alert.informativeText,
                  std::string(c.lines) + "\n\nThose windows stay where they are. Add Desktops in Mission Control "
                                         "(\u2303\u2191, then +) and apply the profile again.");
        EXPECT_TRUE(alert.buttons.empty()) << "the system's one OK";
    }
}

// A Linux desktop's Desktops are its window manager's, its Spaces mode has no setting to name, and a Desktop
// is called one thing only.
TEST(ProfileAlerts, OnLinuxTheAlertsSendTheUserToTheWindowManager) {
    const Alert unplacedAlert =
        ProfileAlerts::unplaced(Profile{.name = "Work"}, {unplaced("LG", 7)}, DesktopWords::linuxDesktop);
    EXPECT_EQ(unplacedAlert.message, "\u201CWork\u201D couldn't place 1 Desktop");
    EXPECT_EQ(unplacedAlert.informativeText, "LG has no Desktop 7.\n\nThose windows stay where they are. Add "
                                             "Desktops in your window manager and apply the profile again.");
    // The bool says whether Desktops span displays now: true makes the message name the separate
    // mode the profile was captured in.
    const Alert spanning = ProfileAlerts::modeMismatch(Profile{.name = "Home"}, true, DesktopWords::linuxDesktop);
    EXPECT_EQ(spanning.message, "\u201CHome\u201D was captured with each display having its own Desktops");
    EXPECT_EQ(spanning.informativeText,
              "Desktops span displays now. Its Desktops may land on different numbers than when it was captured, "
              "and any whose number doesn't exist are skipped.");
    EXPECT_EQ(
        ProfileAlerts::modeMismatch(Profile{.name = "Home"}, false, DesktopWords::linuxDesktop).informativeText,
        "Each display has its own Desktops now. Its Desktops may land on different numbers than when it was "
        "captured, and any whose number doesn't exist are skipped.");
}

TEST(ProfileAlerts, TheModeMismatchNamesTheModeTheProfileWasCapturedIn) {
    // On the Mac the text also names the setting "Displays have separate Spaces" and its state,
    // and says Spaces may land on different Desktops where Linux says different numbers.
    const Alert spanning = ProfileAlerts::modeMismatch(Profile{.name = "Home"}, true, DesktopWords::mac);
    EXPECT_EQ(spanning.message, "\u201CHome\u201D was captured with each display having its own Spaces");
    EXPECT_EQ(spanning.informativeText,
              "Spaces span displays now (Displays have separate Spaces is off). Its Spaces may land on different "
              "Desktops than when it was captured, and any whose Desktop doesn't exist are skipped.");
    // Unlike the unplaced alert, this one asks before going on: Apply Anyway or Cancel.
    EXPECT_EQ(spanning.buttons, (std::vector<std::string>{"Apply Anyway", "Cancel"}));

    const Alert separate = ProfileAlerts::modeMismatch(Profile{.name = "Home"}, false, DesktopWords::mac);
    EXPECT_EQ(separate.message, "\u201CHome\u201D was captured with Spaces spanning displays");
    EXPECT_EQ(separate.informativeText,
              "Each display has its own Spaces now (Displays have separate Spaces is on). Its Spaces may land on "
              "different Desktops than when it was captured, and any whose Desktop doesn't exist are skipped.");
}

TEST(ProfileAlerts, TheSaveTargetQuestionShowsTheProfilesSymbolOnlyWhenItCanBeDrawn) {
    // The simulated symbols can draw "house", while NoSymbols below draws nothing, so the same
    // profile gets an icon only from these.
    SimulatedSymbolImages symbols;
    Profile work = Profile{.name = "Work"};
    work.icon = "house";
    const Alert alert = ProfileAlerts::saveTarget(work, symbols);
    EXPECT_EQ(alert.message, "Save to \u201CWork\u201D?");
    EXPECT_EQ(alert.informativeText,
              "\u201CWork\u201D is the profile applied last. Saving to it replaces its windows and layouts with how "
              "every Desktop looks now; its icon, shortcut and other settings stay. Or save the layout as a new "
              "profile.");
    // The first button repeats the profile's name in quotes; the second ends in an ellipsis.
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Save to \u201CWork\u201D", "New Profile\u2026", "Cancel"}));
    ASSERT_TRUE(alert.icon);
    // The icon pairs the symbol's name with the profile's name.
    EXPECT_EQ(*alert.icon, (AlertIcon{"house", "Work"}));

    // Without a drawable symbol the alert has no icon at all, not an empty one.
    EXPECT_FALSE(ProfileAlerts::saveTarget(work, NoSymbols()).icon);
}

} // namespace
} // namespace quillmere
