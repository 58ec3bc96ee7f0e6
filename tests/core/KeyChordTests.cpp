/*
 * Tests KeyChord, the parsed form of chord text such as "ctrl-alt-h". A table of parse cases
 * checks that accepted texts print with their modifiers in a fixed order and parse back, and that
 * malformed texts give nullopt. Further tests check the key table against parse, keyCode and
 * fromKeyCode. They also check which chords reservedReason reports for the Mac words and for the
 * Linux words, and that chords equal under a different modifier order also hash alike.
 */
#include "core/KeyChord.h"
#include "support/Printers.h"

#include <gtest/gtest.h>
#include <set>
#include <unordered_set>

namespace quillmere {
namespace {

using M = KeyChord::Modifier;

// One parse case: chord is nullopt when the text must be rejected, and printed overrides the
// expected text() output, e.g. "opt-shift-1" prints as "alt-shift-1".
struct ChordCase {
    std::string text;
    std::optional<KeyChord> chord;
    // What the chord prints; empty when it prints the text itself.
    std::string printed = "";
};

// gtest uses this to name a failing parameter, showing the input text in quotes.
std::ostream& operator<<(std::ostream& out, const ChordCase& c) {
    return out << "\"" << c.text << "\"";
}

class KeyChordParseTest : public testing::TestWithParam<ChordCase> {};

TEST_P(KeyChordParseTest, ParsesPrintsInCanonicalOrderAndParsesBack) {
    const auto& c = GetParam();
    const auto chord = KeyChord::parse(c.text);
    // ASSERT ends the case on a mismatch, so a rejected text never reaches the round-trip checks
    // below.
    ASSERT_EQ(chord, c.chord);
    if (!chord)
        return;
    // Example: "cmd-ctrl-h" must print as "ctrl-cmd-h", while "ctrl-alt-h" is already in order and
    // must print as itself.
    const auto printed = c.printed.empty() ? c.text : c.printed;
    EXPECT_EQ(chord->text(), printed);
    // The printed text must parse to the same chord, so each accepted case also checks that parse
    // accepts text() output.
    EXPECT_EQ(KeyChord::parse(printed), chord);
}

// Accepted cases cover the opt alias for alt, a repeated modifier collapsing to one, and the minus
// key after a separator. Rejected cases cover upper case, another separator, spaces, unknown
// names, a leading, trailing or doubled separator, and a modifier placed after the key.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyChordParseTest,
    testing::Values(
        ChordCase{"ctrl-alt-h", KeyChord{"h", {M::ctrl, M::alt}}}, ChordCase{"h", KeyChord{"h", {}}},
        ChordCase{"opt-shift-1", KeyChord{"1", {M::alt, M::shift}}, "alt-shift-1"},
        ChordCase{"cmd-ctrl-h", KeyChord{"h", {M::ctrl, M::cmd}}, "ctrl-cmd-h"},
        ChordCase{"shift-cmd-alt-ctrl-left", KeyChord{"left", {M::ctrl, M::alt, M::shift, M::cmd}},
                  "ctrl-alt-shift-cmd-left"},
        ChordCase{"ctrl-ctrl-h", KeyChord{"h", {M::ctrl}}, "ctrl-h"},
        ChordCase{"alt-opt-x", KeyChord{"x", {M::alt}}, "alt-x"},
        ChordCase{"ctrl-alt--", KeyChord{"-", {M::ctrl, M::alt}}},
        ChordCase{"ctrl--", KeyChord{"-", {M::ctrl}}}, ChordCase{"cmd-\\", KeyChord{"\\", {M::cmd}}},
        ChordCase{"ctrl-=", KeyChord{"=", {M::ctrl}}}, ChordCase{"alt-space", KeyChord{"space", {M::alt}}},
        // The minus key alone, an empty piece, or anything outside the exact vocabulary.
        ChordCase{"-", std::nullopt}, ChordCase{"--", std::nullopt}, ChordCase{"ctrl---", std::nullopt},
        ChordCase{"", std::nullopt}, ChordCase{"Ctrl-h", std::nullopt}, ChordCase{"ctrl-H", std::nullopt},
        ChordCase{"ctrl+h", std::nullopt}, ChordCase{"ctrl-f1", std::nullopt},
        ChordCase{"control-h", std::nullopt}, ChordCase{"option-h", std::nullopt},
        ChordCase{"ctrl--h", std::nullopt}, ChordCase{"-h", std::nullopt}, ChordCase{"ctrl-", std::nullopt},
        ChordCase{"ctrl-h-", std::nullopt}, ChordCase{"ctrl- h", std::nullopt},
        ChordCase{"ctrl-h ", std::nullopt}, ChordCase{"hyper-x", std::nullopt},
        ChordCase{"ctrl-h-alt", std::nullopt}));

// The key codes and modifier masks are fixed values compared as given; parsing sorts out text
// order, so any order of the same modifiers gives one mask.
TEST(KeyChordTest, KeyCodeAndCarbonModifiersRegisterTheHotKey) {
    const auto chord = KeyChord::parse("ctrl-alt-h").value();
    EXPECT_EQ(chord.keyCode(), 4u);
    EXPECT_EQ(chord.carbonModifiers(), 0x1800u);
    EXPECT_EQ(KeyChord::parse("ctrl-alt--")->keyCode(), 27u);
    EXPECT_EQ(KeyChord::parse("h")->carbonModifiers(), 0u);
    EXPECT_EQ(KeyChord::parse("cmd-shift-alt-ctrl-a")->carbonModifiers(), 0x1B00u);
    // "f1" is built directly because parse rejects it; a key missing from the table has no key
    // code.
    EXPECT_EQ((KeyChord{"f1", {M::cmd}}.keyCode()), std::nullopt);
}

// Each table entry must parse after "ctrl-" and come back from fromKeyCode as the same chord, so
// the one table drives lookup in both directions.
TEST(KeyChordTest, KeyTableHasFiftySixUniqueNamesAndCodesThatParseAndLookUp) {
    const auto& keys = KeyChord::keyCodes();
    std::set<std::string_view> names;
    std::set<std::uint32_t> codes;
    for (const auto& key : keys) {
        names.insert(key.name);
        codes.insert(key.code);
        const auto chord = KeyChord::parse("ctrl-" + std::string(key.name));
        ASSERT_TRUE(chord.has_value()) << key.name;
        EXPECT_EQ(chord->keyCode(), key.code);
        EXPECT_EQ(KeyChord::fromKeyCode(key.code, {M::ctrl}), chord);
    }
    // Distinct names and codes are counted through sets, so 56 of each holds only if neither
    // column repeats.
    EXPECT_EQ(names.size(), 56u);
    EXPECT_EQ(codes.size(), 56u);
    EXPECT_EQ(keys.front().name, "a");
    EXPECT_EQ(keys.back().name, "up");
    EXPECT_EQ(keys.back().code, 126u);
}

TEST(KeyChordTest, ReverseLookupFindsTheKeyOfACode) {
    EXPECT_EQ(KeyChord::fromKeyCode(123, {M::ctrl}), (KeyChord{"left", {M::ctrl}}));
    // Codes absent from the table, such as 122 and 10, give nullopt.
    EXPECT_EQ(KeyChord::fromKeyCode(122, {M::ctrl}), std::nullopt);
    EXPECT_EQ(KeyChord::fromKeyCode(10, {}), std::nullopt);
    // Only the reverse lookup builds the bare minus key, whose text does not parse back.
    const auto minus = KeyChord::fromKeyCode(27, {}).value();
    EXPECT_EQ(minus.text(), "-");
    EXPECT_EQ(KeyChord::parse(minus.text()), std::nullopt);
}

struct ReservedCase {
    std::string chord;
    std::optional<std::string_view> reason;
};

std::ostream& operator<<(std::ostream& out, const ReservedCase& c) {
    return out << "\"" << c.chord << "\"";
}

class KeyChordReservedTest : public testing::TestWithParam<ReservedCase> {};

TEST_P(KeyChordReservedTest, TheSystemOwnsExactlyTheseChords) {
    const KeyChord chord = KeyChord::parse(GetParam().chord).value();
    EXPECT_EQ(chord.reservedReason(DesktopWords::mac), GetParam().reason);
    // The Linux words report no reservation for any chord, the Mac-reserved ones included.
    EXPECT_EQ(chord.reservedReason(DesktopWords::linuxDesktop), std::nullopt) << "a Linux desktop keeps none";
}

// Reasons are compared as whole strings, so one string serves both chords of each arrow pair.
constexpr std::string_view spaces =
    "⌃← and ⌃→ move between Spaces in macOS, and Quillmere uses them itself when instant switching fails.";
constexpr std::string_view missionControl = "⌃↑ and ⌃↓ open Mission Control and App Exposé.";

// Only the exact modifier set counts: adding shift, ctrl or cmd to a reserved chord, or swapping
// its modifier, yields no reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyChordReservedTest,
    testing::Values(ReservedCase{"ctrl-left", spaces}, ReservedCase{"ctrl-right", spaces},
                    ReservedCase{"ctrl-up", missionControl}, ReservedCase{"ctrl-down", missionControl},
                    ReservedCase{"cmd-q", "⌘Q quits the app in front."},
                    ReservedCase{"cmd-tab", "⌘Tab switches between apps."},
                    ReservedCase{"cmd-space", "⌘Space opens Spotlight."},
                    ReservedCase{"ctrl-shift-left", std::nullopt}, ReservedCase{"alt-left", std::nullopt},
                    ReservedCase{"cmd-ctrl-q", std::nullopt}, ReservedCase{"shift-cmd-tab", std::nullopt},
                    ReservedCase{"ctrl-q", std::nullopt}, ReservedCase{"left", std::nullopt}));

TEST(KeyChordTest, EqualChordsHashAlike) {
    // "cmd-ctrl-h" and "ctrl-cmd-h" parse to equal chords, so the set keeps two elements, and a
    // lookup built with yet another modifier order finds the entry.
    std::unordered_set<KeyChord> chords{*KeyChord::parse("cmd-ctrl-h"), *KeyChord::parse("ctrl-cmd-h"),
                                        *KeyChord::parse("ctrl-h")};
    EXPECT_EQ(chords.size(), 2u);
    EXPECT_TRUE(chords.contains(KeyChord{"h", {M::cmd, M::ctrl}}));
}

} // namespace
} // namespace quillmere
