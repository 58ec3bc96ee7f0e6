/*
 * Checks the pure text functions behind the settings window: which pane opens and which is
 * remembered, the Permissions or Setup tab label and symbol, and the captions, placeholders and
 * footers of the General and Spaces panes. Each test passes plain values or a Settings record and
 * compares the exact string, so any change of wording in those functions has to be made here too.
 * Most texts are checked under both DesktopWords values, because the macOS and Linux wordings
 * differ in the workspace noun (Space or Desktop), the unit (pt or px) and the way chords are
 * written.
 */
#include "settings/GeneralTexts.h"
#include "settings/SettingsPanes.h"
#include "settings/SpacesTexts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

// A nonzero warning count overrides the remembered pane and opens Setup. With no warnings the
// remembered tag wins, and with none remembered the General pane opens.
TEST(SettingsPanes, OpensOnPermissionsWhileACheckWarnsElseOnTheRememberedPane) {
    EXPECT_EQ(openingPane(1, std::string("Keys")), "Setup");
    EXPECT_EQ(openingPane(0, std::string("Keys")), "Keys");
    EXPECT_EQ(openingPane(0, std::nullopt), "General");
}

// Lookup is by exact tag, so a spaced title or a lowercase tag finds no index; MenuBar sits at
// index 4. Setup is never stored as the remembered pane, so a later opening with no warnings
// cannot land on it.
TEST(SettingsPanes, TagsMatchExactlyAndPermissionsIsNeverRemembered) {
    EXPECT_EQ(paneIndex("MenuBar"), 4u);
    EXPECT_EQ(paneIndex("Menu Bar"), std::nullopt);
    EXPECT_EQ(paneIndex("general"), std::nullopt);
    EXPECT_FALSE(remembersPane("Setup"));
    EXPECT_TRUE(remembersPane("Spaces"));
}

TEST(SettingsPanes, PermissionsLabelCountsTheProblems) {
    // The count is appended in parentheses only when it is nonzero. The base word is Permissions
    // under the mac words and Setup under the Linux ones.
    EXPECT_EQ(permissionsLabel(0, DesktopWords::mac), "Permissions");
    EXPECT_EQ(permissionsLabel(2, DesktopWords::mac), "Permissions (2)");
    EXPECT_EQ(permissionsLabel(0, DesktopWords::linuxDesktop), "Setup")
        << "no permission is asked for on Linux";
    EXPECT_EQ(permissionsLabel(1, DesktopWords::linuxDesktop), "Setup (1)");
    // The symbol changes from the check shield to the exclamation shield as soon as the count
    // leaves zero.
    EXPECT_EQ(permissionsSymbol(0), "checkmark.shield");
    EXPECT_EQ(permissionsSymbol(2), "exclamationmark.shield");
}

// The home prefix becomes a tilde only when it ends at a path separator. The last row's home
// folder only shares a name prefix with the given home, so it is shown whole, as is the path
// outside home.
TEST(GeneralTexts, ConfigFileIsShownWhereItIsWithTildeForTheHomeFolder) {
    const struct {
        const char* file;
        const char* shown;
    } cases[] = {
        {"/home/ada/.config/quillmere/config.json", "~/.config/quillmere/config.json"},
        {"/home/ada/dotfiles/quillmere/config.json", "~/dotfiles/quillmere/config.json"},
        {"/srv/config/quillmere/config.json", "/srv/config/quillmere/config.json"},
        {"/home/adam/.config/quillmere/config.json", "/home/adam/.config/quillmere/config.json"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(configFileText(row.file, "/home/ada"), row.shown) << row.file;
    // A trailing slash on the home argument still gives exactly one slash after the tilde.
    EXPECT_EQ(configFileText("/home/ada/.config/quillmere/config.json", "/home/ada/"),
              "~/.config/quillmere/config.json")
        << "a home written with a trailing slash";
}

TEST(GeneralTexts, FollowCaptionNamesTheBoundShortcutsOrBothFallbacks) {
    // With no send bindings, the caption puts (no shortcut) where the chords would go and still
    // names the edge-drag fallback.
    Settings unbound;
    EXPECT_EQ(
        followAfterSendingCaption(unbound, DesktopWords::mac),
        "Switch to the destination Space after sending a window there with a send shortcut, (no shortcut) "
        "or fn + drag to a screen edge. Dragging in the menu-bar mini-map never follows.");
    Settings bound;
    // ctrl-shift-1 and ctrl-shift-2 share a modifier set, so they merge into one group (⌃⇧ 1 2 on
    // macOS, Ctrl+Shift+1/2 on Linux), and ctrl-alt-right follows after a comma. The Linux text
    // also swaps fn for Super and names the tray icon's mini-map.
    bound.keys = {{"ctrl-shift-1", "send 1"}, {"ctrl-shift-2", "send 2"}, {"ctrl-alt-right", "send next"}};
    EXPECT_EQ(
        followAfterSendingCaption(bound, DesktopWords::mac),
        "Switch to the destination Space after sending a window there with ⌃⇧ 1 2, ⌃⌥→ or fn + drag to a "
        "screen edge. Dragging in the menu-bar mini-map never follows.");
    EXPECT_EQ(
        followAfterSendingCaption(bound, DesktopWords::linuxDesktop),
        "Switch to the destination Desktop after sending a window there with Ctrl+Shift+1/2, Ctrl+Alt+Right or "
        "Super + drag to a screen edge. Dragging in the tray icon's mini-map never follows.");
}

// The footer is the tiling algorithm's sentence, then the stacking algorithm's sentence, then a
// closing sentence, each using the platform's noun for a workspace.
TEST(GeneralTexts, FooterJoinsTheDetailsOfTheAlgorithmsInForce) {
    EXPECT_EQ(layoutAlgorithmsFooter(Settings::default_(DesktopWords::mac), DesktopWords::mac),
              "Tile: A new window splits the focused window's tile in two. Stack: Every window fills the Space. "
              "Every Space uses these.");
    // Both algorithms are set away from the defaults, so the sentences must follow the chosen
    // algorithms rather than the platform defaults.
    Settings settings;
    settings.tiling = TileAlgorithm::masterStack;
    settings.stacking = StackAlgorithm::accordion;
    EXPECT_EQ(layoutAlgorithmsFooter(settings, DesktopWords::mac),
              "Tile: One main window keeps the split ratio; the rest share a column beside it. Stack: The front "
              "window leaves a strip at each side where the windows before and after it peek out. Every Space "
              "uses these.");
    EXPECT_EQ(layoutAlgorithmsFooter(Settings::default_(DesktopWords::linuxDesktop), DesktopWords::linuxDesktop),
              "Tile: A new window splits the focused window's tile in two. Stack: Every window fills the Desktop. "
              "Every Desktop uses these.");
}

// The threshold is strict: a width of 1600 still gives 5 and 1601 gives 10. An unknown width falls
// back to the narrow value, and only the unit word depends on the platform.
TEST(GeneralTexts, AutomaticSpacingGrowsOnlyBeyond1600PointsInTheDesktopsUnit) {
    EXPECT_EQ(automaticSpacingPlaceholder(1600.0, DesktopWords::mac), "Auto (5 pt on this display)");
    EXPECT_EQ(automaticSpacingPlaceholder(1601.0, DesktopWords::mac), "Auto (10 pt on this display)");
    EXPECT_EQ(automaticSpacingPlaceholder(std::nullopt, DesktopWords::mac), "Auto (5 pt on this display)");
    EXPECT_EQ(automaticSpacingPlaceholder(1601.0, DesktopWords::linuxDesktop), "Auto (10 px on this display)");
    EXPECT_EQ(automaticSpacingFooter(DesktopWords::mac),
              "Leave padding and gap empty for automatic spacing: 10 pt on wide displays, 5 pt on narrow ones.");
    EXPECT_EQ(automaticSpacingFooter(DesktopWords::linuxDesktop),
              "Leave padding and gap empty for automatic spacing: 10 px on wide displays, 5 px on narrow ones.");
}

// The value stays 0.5, but its description depends on whether the ratio is a split share or the
// main window's share.
TEST(GeneralTexts, RatioPlaceholderFollowsTheTilingAlgorithm) {
    Settings settings;
    EXPECT_EQ(splitRatioPlaceholder(settings), "0.5: the share a window keeps when a new one splits it");
    settings.tiling = TileAlgorithm::masterStack;
    EXPECT_EQ(splitRatioPlaceholder(settings), "0.5: the main window's share");
}

// This is the macOS opening of the Spaces explanation, shared by the tests below, which append the
// layout-shortcut sentence to it.
constexpr std::string_view explanationStart =
    "Desktops are numbered as Mission Control labels them, without full-screen apps, so each keeps its label "
    "and layout when a full-screen app opens before it. Layouts apply to Desktops laid out after the change: "
    "switch to one and use ";

// Only layout stack is bound, so the tile slot reads (no shortcut). The Linux wording replaces the
// whole numbering sentence.
TEST(SpacesTexts, ExplanationNamesTheLayoutShortcuts) {
    Settings settings;
    settings.keys = {{"alt-s", "layout stack"}};
    EXPECT_EQ(spacesExplanation(settings, 2, DesktopWords::mac),
              std::string(explanationStart) + "⌥S (stack) or (no shortcut) (tile) to change it now.");
    EXPECT_EQ(
        spacesExplanation(settings, 2, DesktopWords::linuxDesktop),
        "Desktops are numbered as your window manager numbers them. Layouts apply to Desktops laid out after "
        "the change: switch to one and use Alt+S (stack) or (no shortcut) (tile) to change it now.");
    // Three stored entries against 2 Desktops add the sentence about kept settings.
    settings.spaces = {
        {1, std::nullopt, std::nullopt}, {2, std::nullopt, std::nullopt}, {3, std::nullopt, std::nullopt}};
    EXPECT_THAT(
        spacesExplanation(settings, 2, DesktopWords::linuxDesktop),
        testing::EndsWith(" Showing your 2 Desktops; settings for the others are kept for when you add them "
                          "in your window manager."));
}

// The extra sentence appears only when the entries outnumber the Desktops; equal or fewer entries
// add nothing. The noun agrees with the count: 1 Desktop, 3 Desktops.
TEST(SpacesTexts, ExtraSentenceOnlyWithMoreEntriesThanDesktops) {
    struct Case {
        int spaceCount;
        std::size_t entries;
        std::string ending;
    };
    const std::string kept = "; settings for the others are kept for when you add them in Mission Control.";
    const Case cases[] = {
        {3, 10, " Showing your 3 Desktops" + kept},
        {1, 2, " Showing your 1 Desktop" + kept},
        {3, 3, ""},
        {3, 1, ""},
    };
    for (const Case& test : cases) {
        Settings settings;
        // Entries are numbered 1 through test.entries, so their count is exactly test.entries.
        for (std::size_t space = 1; space <= test.entries; ++space)
            settings.spaces.push_back({static_cast<std::int64_t>(space), std::nullopt, std::nullopt});
        EXPECT_EQ(spacesExplanation(settings, test.spaceCount, DesktopWords::mac),
                  std::string(explanationStart) +
                      "(no shortcut) (stack) or (no shortcut) (tile) to change it now." + test.ending)
            << test.spaceCount << " Desktops, " << test.entries << " entries";
    }
}

// Zero Desktops still lists one, so the pane never shows an empty list; any other count passes
// through unchanged.
TEST(SpacesTexts, ListsDesktopOneEvenWithoutDesktops) {
    EXPECT_EQ(listedDesktops(0), 1);
    EXPECT_EQ(listedDesktops(1), 1);
    EXPECT_EQ(listedDesktops(4), 4);
}

} // namespace
} // namespace quillmere
