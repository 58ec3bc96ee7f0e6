/*
 * Tests the rule-editing helpers and the texts around them. NameNote warns about app names that
 * are blank, already listed or unknown. Count texts are pluralized and worded for each platform,
 * and the introduction names the float chord. The Settings edits for float, full-screen, title and
 * Desktop rules are checked too. The edits mutate a Settings passed by reference, and each test
 * starts from a default Settings.
 */
#include "settings/RuleEdits.h"
#include "settings/RuleTexts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::ElementsAre;

TEST(RuleTexts, NameNoteBlocksDuplicatesAndWarnsAboutUnknownNames) {
    const std::vector<std::string> listed{"Calculator", "Safari"};
    // knows is case-sensitive, so "calculator" is unknown even though "Calculator" is known.
    const auto knows = [](std::string_view name) { return name == "Calculator" || name == "Mail"; };
    struct Case {
        std::string typed;
        std::optional<NameNote> note;
    };
    // Blank input gets no note, and a known name not yet listed gets none. A trimmed name already
    // in the list gets a note whose flag is true; an unknown name gets one whose flag is false.
    // "calculator" is not taken as a duplicate of "Calculator".
    for (const Case& c : std::vector<Case>{
             {"", std::nullopt},
             {" \t ", std::nullopt},
             {"Mail", std::nullopt},
             {" Calculator ", NameNote{"“Calculator” is already in this list.", true}},
             {"calculator", NameNote{"No running or installed app is called “calculator”. Rules match the name in the "
                                     "app's menu bar.",
                                     false}},
         })
        EXPECT_EQ(nameNote(c.typed, listed, knows, DesktopWords::mac), c.note) << c.typed;
}

// A Linux desktop names its apps in its application menu, after their desktop entries.
TEST(RuleTexts, OnLinuxAppsAreNamedAsTheApplicationMenuNamesThem) {
    const auto knowsNone = [](std::string_view) { return false; };
    EXPECT_EQ(
        nameNote("gimp", {}, knowsNone, DesktopWords::linuxDesktop),
        (NameNote{"No running or installed app is called “gimp”. Rules match the name in your desktop's "
                  "application menu.",
                  false}));
    EXPECT_EQ(
        unknownAppTooltip("gimp", DesktopWords::linuxDesktop),
        "No running or installed app is called “gimp”. The rule applies once one is; rules match the name in "
        "your desktop's application menu.");
    EXPECT_EQ(unknownAppTooltip("Safari", DesktopWords::mac),
              "No running or installed app is called “Safari”. The rule applies once one is; rules match the "
              "name in the app's menu bar.");
}

TEST(RuleTexts, MatchAndHiddenRuleTexts) {
    // Zero is worded "no"; only exactly 1 is singular.
    EXPECT_EQ(matchText(0), "matches no open windows");
    EXPECT_EQ(matchText(1), "matches 1 open window");
    EXPECT_EQ(matchText(3), "matches 3 open windows");
    // With nothing hidden the note is empty; otherwise it starts with a newline, so it can be
    // appended to other text.
    EXPECT_EQ(hiddenNote(0, 4, DesktopWords::mac), "");
    EXPECT_EQ(hiddenNote(1, 3, DesktopWords::mac),
              "\n1 rule for Spaces beyond 3 is kept but hidden until you create those Spaces.");
    EXPECT_EQ(hiddenNote(2, 4, DesktopWords::mac),
              "\n2 rules for Spaces beyond 4 are kept but hidden until you create those Spaces.");
    EXPECT_EQ(hiddenNote(2, 4, DesktopWords::linuxDesktop),
              "\n2 rules for Desktops beyond 4 are kept but hidden until you create those Desktops.");
}

TEST(RuleTexts, IntroductionNamesTheFloatChordOrItsAbsence) {
    Settings settings;
    // Default Settings have no float binding, so "(no shortcut)" stands in the sentence.
    EXPECT_THAT(rulesIntroduction(settings, DesktopWords::mac),
                testing::HasSubstr("; use (no shortcut) to float or tile an open window."));
    settings.keys = {{"alt-f", "float"}};
    EXPECT_THAT(rulesIntroduction(settings, DesktopWords::mac),
                testing::HasSubstr("; use ⌥F to float or tile an open window."));
    EXPECT_EQ(
        rulesIntroduction(settings, DesktopWords::linuxDesktop),
        "Rules decide how Quillmere treats an app's windows, matched by the app's name as shown in your "
        "desktop's application menu. Changes apply to windows that open from now on; use Alt+F to float or "
        "tile an open window.");
}

TEST(RuleEdits, FloatAndFullScreenNamesAreTrimmedAndTheListsSorted) {
    Settings settings;
    settings.floatApps = {"Zoom", "Calculator", "Zoom"};
    // Trimming removes the tab and the non-breaking space. Adding keeps the existing duplicate
    // Zoom and sorts the list, and removing Zoom drops both copies.
    addFloatApp(settings, " \tSafari\u00a0");
    EXPECT_THAT(settings.floatApps, ElementsAre("Calculator", "Safari", "Zoom", "Zoom"));
    removeFloatApp(settings, "Zoom");
    EXPECT_THAT(settings.floatApps, ElementsAre("Calculator", "Safari"));

    // The full-screen list sorts by byte order, so "Xcode" comes before "calculator".
    addFullScreenApp(settings, "calculator ");
    addFullScreenApp(settings, "Xcode");
    EXPECT_EQ(settings.fullScreenApps, (std::vector<std::string>{"Xcode", "calculator"}));
    removeFullScreenApp(settings, "Xcode");
    removeFullScreenApp(settings, "calculator");
    EXPECT_EQ(settings.fullScreenApps, std::vector<std::string>{});
}

TEST(RuleEdits, TitleRulesKeepTheirPatternAsTypedAndStackUp) {
    Settings settings;
    // The app name is trimmed but the title pattern keeps its leading space. An identical rule is
    // added again rather than merged.
    addTitleRule(settings, " Finder ", " Info");
    addTitleRule(settings, "Finder", " Info");
    EXPECT_THAT(settings.floatTitles, ElementsAre(TitleRule{"Finder", " Info"}, TitleRule{"Finder", " Info"}));
    removeTitleRule(settings, 0);
    // Index 5 is past the end and leaves the list as it is.
    removeTitleRule(settings, 5);
    EXPECT_EQ(settings.floatTitles.size(), 1u);
}

TEST(RuleEdits, DesktopRulesBeyondTheDesktopsAreKeptHidden) {
    Settings settings;
    settings.appSpaces = {{"Mail", 2}, {"Notes", 5}, {"Music", 7}, {"mail", 1}};
    // Only rules for Desktops 1 to 3 are shown, and "Mail" and "mail" are kept apart; the rules
    // for 5 and 7 count as hidden but still appear among the names.
    EXPECT_THAT(shownSpaceRules(settings, 3), ElementsAre(std::pair<std::string, std::int64_t>{"Mail", 2},
                                                          std::pair<std::string, std::int64_t>{"mail", 1}));
    EXPECT_EQ(hiddenSpaceRuleCount(settings, 3), 2u);
    EXPECT_THAT(spaceRuleNames(settings), testing::Contains("Notes"));
    // The name is trimmed before it becomes the key.
    addSpaceRule(settings, " Safari ", 3);
    EXPECT_EQ(settings.appSpaces.at("Safari"), 3);
}

TEST(RuleEdits, TheDesktopChoiceStaysWithinTheDesktops) {
    // The result is held between 1 and the count, and a count of 0 still gives 1.
    EXPECT_EQ(clampedSpace(5, 3), 3);
    EXPECT_EQ(clampedSpace(2, 3), 2);
    EXPECT_EQ(clampedSpace(0, 3), 1);
    EXPECT_EQ(clampedSpace(2, 0), 1);
}

} // namespace
} // namespace quillmere
