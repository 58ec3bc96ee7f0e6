/*
 * Tests the pure functions behind the key-binding settings rows. These cover search filtering of
 * the Spaces section and of catalogue actions, picking the modifier set most bound chords share,
 * listing bindings outside the catalogue, building the digit caps for Spaces, and composing the
 * message shown when a preset is applied. Every case runs on literal key maps, so each expected
 * value follows from its inputs alone.
 */
#include "settings/KeyBindingRows.h"
#include "settings/model/ChordWarning.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::ElementsAre;

// Keeps only the commands, in order, so matchers compare which actions were shown without
// comparing titles or symbols.
std::vector<std::string> commandsOf(const std::vector<KeyAction>& actions) {
    std::vector<std::string> commands;
    for (const auto& action : actions)
        commands.push_back(action.command);
    return commands;
}

// Linear search by exact title; it throws when no section matches, so a renamed section fails
// loudly instead of yielding a bad reference.
const KeyAction::Section& section(std::string_view title) {
    for (const auto& section : KeyAction::sections())
        if (section.title == title)
            return section;
    throw std::out_of_range("no section");
}

TEST(KeySearch, SpacesSectionShowsWhenItsWordsContainTheQuery) {
    struct Case {
        std::string query;
        bool shown;
    };
    // Matching ignores case ("SEND") and finds part of a word ("itch"). A query that spans words,
    // such as "space 3" or "switch to", hides the section, and an empty query shows it.
    for (const Case& c : std::vector<Case>{
             {"", true}, {"SEND", true}, {"itch", true}, {"space", true}, {"space 3", false}, {"switch to", false}})
        EXPECT_EQ(showsSpaces(c.query, DesktopWords::mac), c.shown) << c.query;
    // "desktop" finds the section only with the Linux word set, while "space" finds it with both.
    EXPECT_FALSE(showsSpaces("desktop", DesktopWords::mac));
    EXPECT_TRUE(showsSpaces("desktop", DesktopWords::linuxDesktop));
    EXPECT_TRUE(showsSpaces("space", DesktopWords::linuxDesktop)) << "the command word still finds it";
}

TEST(KeySearch, FindsActionsByTitleOrElseByCommand) {
    const auto& focus = section("Focus");
    EXPECT_THAT(commandsOf(shownActions(focus.actions, "")), testing::SizeIs(focus.actions.size()));
    // "BELOW" can only match a title, since no command contains it.
    EXPECT_THAT(commandsOf(shownActions(focus.actions, "BELOW")), ElementsAre("focus south"));
    // "west" is only in the command; the title says "on the left".
    EXPECT_THAT(commandsOf(shownActions(focus.actions, "west")), ElementsAre("focus west"));
    EXPECT_THAT(commandsOf(shownActions(focus.actions, "nothing like it")), ElementsAre());
}

TEST(DominantPrefix, IsTheSetMostChordsCarryAndLeavesOtherCommandsOut) {
    // All five actions share one symbol, so only the key map decides the outcome; "space next" is
    // never bound in any case.
    const std::vector<KeyAction> actions{{"focus west", "W", KeyAction::Symbol{"a"}},
                                         {"focus south", "S", KeyAction::Symbol{"a"}},
                                         {"focus north", "N", KeyAction::Symbol{"a"}},
                                         {"focus east", "E", KeyAction::Symbol{"a"}},
                                         {"space next", "Next", KeyAction::Symbol{"a"}}};
    struct Case {
        std::string name;
        Settings::KeyMap keys;
        std::vector<std::string> bound;
    };
    // In "one odd command", alt has two chords and ctrl one, so alt wins and focus north drops
    // out. A command with any chord outside the winning set is also left out: focus east is
    // excluded despite alt-l, and focus south despite alt-j, because of hyper-j. Unparsable chords
    // never win a set. In the tie case, the set focus west carries is kept.
    for (const Case& c : std::vector<Case>{
             {"nothing bound", {}, {}},
             {"one odd command",
              {{"alt-h", "focus west"}, {"alt-j", "focus south"}, {"ctrl-k", "focus north"}},
              {"focus west", "focus south"}},
             {"a command with two sets",
              {{"alt-h", "focus west"}, {"alt-j", "focus south"}, {"ctrl-l", "focus east"}, {"alt-l", "focus east"}},
              {"focus west", "focus south"}},
             {"an unparsable chord",
              {{"alt-h", "focus west"}, {"hyper-j", "focus south"}, {"alt-j", "focus south"}},
              {"focus west"}},
             {"only unparsable chords", {{"hyper-h", "focus west"}}, {}},
             {"a tie goes to the set met first",
              {{"ctrl-h", "focus west"}, {"alt-j", "focus south"}},
              {"focus west"}},
         })
        EXPECT_EQ(boundCommands(actions, c.keys), c.bound) << c.name;
}

TEST(CustomEntries, ListBindingsOutsideTheCatalogueByChordSearchedByCommand) {
    // space 1 and space 10 count as catalogued, space 11 does not. Results come sorted by chord
    // (alt-q, cmd-p, ctrl-1), and a search matches the command ignoring case but never the chord,
    // so "cmd-p" finds nothing.
    const Settings::KeyMap keys{{"alt-1", "space 1"},       {"ctrl-0", "space 10"},    {"ctrl-1", "space 11"},
                                {"cmd-p", "profile Work"},  {"alt-q", "fly away"},     {"alt-h", "focus west"}};
    EXPECT_THAT(customEntries(keys, ""), ElementsAre(CustomEntry{"alt-q", "fly away"}, CustomEntry{"cmd-p", "profile Work"},
                                                     CustomEntry{"ctrl-1", "space 11"}));
    EXPECT_THAT(customEntries(keys, "WORK"), ElementsAre(CustomEntry{"cmd-p", "profile Work"}));
    EXPECT_THAT(customEntries(keys, "cmd-p"), ElementsAre());
}

TEST(SpaceCaps, ShowTheStoredKeyOrTheDimmedDigitForAtMostTenSpaces) {
    const Settings::KeyMap keys{{"alt-1", "space 1"}, {"ctrl-alt-return", "space 2"}, {"hyper-3", "space 3"},
                                {"alt-0", "space 10"}};
    const auto none = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    // Each cap shows the last key of the stored chord ("return" from ctrl-alt-return, "3" even
    // from the unparsable hyper-3). An unbound Space gets its own digit, dimmed, with "Not bound".
    EXPECT_THAT(spaceCaps(keys, "space", 4, none),
                ElementsAre(SpaceCap{"1", false, "space 1: alt-1"}, SpaceCap{"return", false, "space 2: ctrl-alt-return"},
                            SpaceCap{"3", false, "space 3: hyper-3"}, SpaceCap{"4", true, "Not bound"}));
    // A count of 12 is cut to 10 caps, and the tenth shows "0", taken from alt-0.
    const auto twelve = spaceCaps(keys, "space", 12, none);
    ASSERT_EQ(twelve.size(), 10u);
    EXPECT_EQ(twelve.back(), (SpaceCap{"0", false, "space 10: alt-0"}));
    // With the "send" prefix nothing in keys matches, so even the tenth cap is dimmed.
    EXPECT_EQ(spaceCaps(keys, "send", 10, none).back(), (SpaceCap{"0", true, "Not bound"}));
    EXPECT_THAT(spaceCaps(keys, "space", 0, none), ElementsAre());

    // The first chord of each Space is warned of as its chord button would be.
    const auto tabs = [](const std::string& chord) -> std::optional<std::string> {
        return chord == "alt-1" ? std::optional<std::string>("tabs") : std::nullopt;
    };
    // Only alt-1 gets the warning; the chord for Space 2 gets none, so the cap leaves its warning
    // field empty.
    EXPECT_THAT(spaceCaps(keys, "space", 2, tabs),
                ElementsAre(SpaceCap{"1", false, "space 1: alt-1", "tabs"},
                            SpaceCap{"return", false, "space 2: ctrl-alt-return"}));
}

TEST(PresetMessage, MentionsFallbacksOnlyWhenThePresetHasThem) {
    KeyPreset preset{.name = "Tiler", .note = "Tiler's set."};
    // With no fallbacks the sentence stops at "doesn't have."; adding even one fallback adds the
    // clause about keys moving.
    EXPECT_EQ(presetMessage(preset, DesktopWords::mac, std::nullopt),
              "Tiler's set. Quillmere's own shortcuts stay for actions Tiler doesn't have. "
              "Shortcuts you recorded are replaced. Edit › Undo takes this back.");
    preset.fallbacks = {{"alt-shift-f", "float"}};
    EXPECT_EQ(presetMessage(preset, DesktopWords::mac, std::nullopt),
              "Tiler's set. Quillmere's own shortcuts stay for actions Tiler doesn't have; the few whose "
              "keys Tiler "
              "uses move to new ones in its style. Shortcuts you recorded are replaced. Edit › Undo takes "
              "this back.");
}

TEST(PresetMessage, NamesTheNotesChordsInTheDesktopsWords) {
    const KeyPreset preset{.name = "Tiler", .note = "Tiler's set: {alt-shift-}1–9 to send."};
    // The {alt-shift-} span in the note is rendered as glyphs on a Mac and as Alt+Shift+ words on
    // Linux.
    EXPECT_THAT(presetMessage(preset, DesktopWords::mac, std::nullopt),
                testing::StartsWith("Tiler's set: ⌥⇧1–9 to send. "));
    EXPECT_THAT(presetMessage(preset, DesktopWords::linuxDesktop, std::nullopt),
                testing::StartsWith("Tiler's set: Alt+Shift+1–9 to send. "));
}

// Where the desktop keeps some of the preset's keys, the message says whose the first is and how many more.
TEST(PresetMessage, TellsOfTheKeysTheRunningDesktopUses) {
    const KeyPreset& i3 = KeyPreset::i3Super();
    // Under GNOME the first clashing key's use is named and the other 21 are only counted. With no
    // desktop environment, or with a Mac preset, nothing follows the undo sentence.
    EXPECT_THAT(presetMessage(i3, DesktopWords::linuxDesktop, DesktopEnvironment::gnome),
                testing::EndsWith("Edit › Undo takes this back. GNOME Shell opens the app at that place in the dash "
                                  "with Super+1. 21 more of its keys are in use here too. ⚠︎ marks them in the list."));
    EXPECT_THAT(presetMessage(i3, DesktopWords::linuxDesktop, std::nullopt),
                testing::EndsWith("Edit › Undo takes this back."))
        << "beside another window manager Super is free";
    EXPECT_THAT(presetMessage(KeyPreset::rectangle(), DesktopWords::mac, std::nullopt),
                testing::EndsWith("Edit › Undo takes this back."));
}

// The digits that switch tabs are one use, named as the run they are, however the chords sort.
TEST(PresetMessage, NamesARunOfTakenKeysOnce) {
    // The Alt digits count as one use named as a run; the 12 others are only counted.
    EXPECT_THAT(
        presetMessage(KeyPreset::i3Alt(), DesktopWords::linuxDesktop, std::nullopt),
        testing::EndsWith("Edit › Undo takes this back. Terminals and browsers switch tabs with Alt+1…9. 12 "
                          "more of its keys are in use here too. ⚠︎ marks them in the list."));
    const std::vector<std::pair<std::string, std::string>> one{{"alt-1", "Tabs."}, {"alt-2", "Tabs."}};
    // When every taken key shares one use, no "more" count follows.
    EXPECT_EQ(takenSummary(one), "Tabs.");
    // Of uses that take as many keys, the first in order is named.
    const std::vector<std::pair<std::string, std::string>> tied{
        {"alt-a", "First."}, {"alt-b", "Second."}, {"alt-c", "Second."}, {"alt-d", "First."}};
    // First and Second each take two keys; the tie goes to First, met first, and the count is the
    // other 2 of the 4 keys.
    EXPECT_EQ(takenSummary(tied), "First. 2 more of its keys are in use here too.");
}

} // namespace
} // namespace quillmere
