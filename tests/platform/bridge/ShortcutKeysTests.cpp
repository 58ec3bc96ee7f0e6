#include "platform/bridge/ShortcutKeys.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

struct ShortcutCase {
    std::string name;
    std::uint32_t keyCode;
    std::uint32_t carbonModifiers;
    // The Qt key sequence, and the chord as System Settings shows it.
    std::string keys;
    std::string title;
    // The X key code of the key at the chord's place, by which GNOME Shell grabs it.
    std::uint32_t xKeyCode;
};

class ShortcutKeysTest : public testing::TestWithParam<ShortcutCase> {};

TEST_P(ShortcutKeysTest, AreAQtKeySequenceNamedAfterTheChord) {
    const auto shortcut = shortcutOf(GetParam().keyCode, GetParam().carbonModifiers);
    ASSERT_TRUE(shortcut);
    EXPECT_EQ(shortcut->keys, GetParam().keys);
    EXPECT_EQ(shortcut->name, "quillmere-" + GetParam().keys);
    EXPECT_EQ(shortcut->title, GetParam().title);
    EXPECT_EQ(shortcut->keyCode, GetParam().xKeyCode);
}

constexpr std::uint32_t cmd = 0x0100, shift = 0x0200, alt = 0x0800, ctrl = 0x1000;

// Command is Super, which Qt calls Meta; named keys keep the names Qt reads.
INSTANTIATE_TEST_SUITE_P(
    Chords, ShortcutKeysTest,
    testing::Values(ShortcutCase{"Letter", 4, alt, "Alt+H", "Quillmere: Alt+H", 43},
                    ShortcutCase{"EveryModifierInQtsOrder", 4, cmd | shift | alt | ctrl,
                                 "Ctrl+Alt+Shift+Meta+H", "Quillmere: Ctrl+Alt+Shift+Super+H", 43},
                    ShortcutCase{"Arrow", 123, ctrl | alt, "Ctrl+Alt+Left", "Quillmere: Ctrl+Alt+Left", 113},
                    ShortcutCase{"Digit", 19, alt | shift, "Alt+Shift+2", "Quillmere: Alt+Shift+2", 11},
                    ShortcutCase{"Space", 49, cmd, "Meta+Space", "Quillmere: Super+Space", 65},
                    ShortcutCase{"Return", 36, alt, "Alt+Return", "Quillmere: Alt+Return", 36},
                    ShortcutCase{"Escape", 53, alt, "Alt+Esc", "Quillmere: Alt+Esc", 9},
                    ShortcutCase{"Punctuation", 47, alt | shift, "Alt+Shift+.", "Quillmere: Alt+Shift+.", 60},
                    ShortcutCase{"Semicolon", 41, cmd, "Meta+;", "Quillmere: Super+;", 47},
                    ShortcutCase{"Grave", 50, ctrl | cmd, "Ctrl+Meta+`", "Quillmere: Ctrl+Super+`", 49}),
    [](const auto& info) { return info.param.name; });

TEST(ShortcutKeys, AKeyNoChordNamesHasNoShortcut) {
    EXPECT_EQ(shortcutOf(0xFF, 0x0800), std::nullopt);
    const auto us = KeyboardLayoutKeys::load({"us", ""});
    ASSERT_TRUE(us);
    EXPECT_EQ(shortcutWithShiftApplied(0xFF, 0x0800, *us), std::nullopt);
}

struct ShiftAppliedCase {
    std::string name;
    std::string layout;
    std::uint32_t keyCode;
    std::uint32_t carbonModifiers;
    // The keys KWin looks the press up by; the title names the chord as recorded.
    std::string keys;
    std::string title;
};

class ShortcutWithShiftAppliedTest : public testing::TestWithParam<ShiftAppliedCase> {};

TEST_P(ShortcutWithShiftAppliedTest, AreWhatTheKeyTypesThroughTheLayoutNamedAfterTheChord) {
    const auto layout = KeyboardLayoutKeys::load({GetParam().layout, ""});
    ASSERT_TRUE(layout);
    const auto shortcut = shortcutWithShiftApplied(GetParam().keyCode, GetParam().carbonModifiers, *layout);
    ASSERT_TRUE(shortcut && *shortcut) << (shortcut ? shortcut->error() : "no chord");
    EXPECT_EQ((*shortcut)->keys, GetParam().keys);
    EXPECT_EQ((*shortcut)->name, "quillmere-" + GetParam().keys);
    EXPECT_EQ((*shortcut)->title, GetParam().title);
}

// Shift goes into the key where it changes what the key types, and stays where that is a letter or nothing
// changed (an arrow, Space).
INSTANTIATE_TEST_SUITE_P(
    Chords, ShortcutWithShiftAppliedTest,
    testing::Values(
        ShiftAppliedCase{"UsDigit", "us", 19, shift | cmd, "Meta+@", "Quillmere: Shift+Super+2"},
        ShiftAppliedCase{"UsSemicolon", "us", 41, shift | cmd, "Meta+:", "Quillmere: Shift+Super+;"},
        ShiftAppliedCase{"UsPeriodWithCtrl", "us", 47, ctrl | shift | cmd, "Ctrl+Meta+>",
                         "Quillmere: Ctrl+Shift+Super+."},
        ShiftAppliedCase{"UsEqualsTypesPlus", "us", 24, shift | cmd, "Meta++", "Quillmere: Shift+Super+="},
        ShiftAppliedCase{"UsLetter", "us", 37, shift | cmd, "Shift+Meta+L", "Quillmere: Shift+Super+L"},
        ShiftAppliedCase{"UsArrow", "us", 123, shift | cmd, "Shift+Meta+Left", "Quillmere: Shift+Super+Left"},
        ShiftAppliedCase{"UsSpace", "us", 49, shift | cmd, "Shift+Meta+Space",
                         "Quillmere: Shift+Super+Space"},
        ShiftAppliedCase{"UsWithoutShift", "us", 19, ctrl | alt | cmd, "Ctrl+Alt+Meta+2",
                         "Quillmere: Ctrl+Alt+Super+2"},
        ShiftAppliedCase{"UsPunctuationWithoutShift", "us", 41, cmd, "Meta+;", "Quillmere: Super+;"},
        ShiftAppliedCase{"GermanDigit", "de", 19, shift | cmd, "Meta+\"", "Quillmere: Shift+Super+2"},
        ShiftAppliedCase{"GermanPeriod", "de", 47, shift | cmd, "Meta+:", "Quillmere: Shift+Super+."},
        ShiftAppliedCase{"GermanUmlaut", "de", 41, shift | cmd, "Shift+Meta+Ö", "Quillmere: Shift+Super+;"},
        ShiftAppliedCase{"GermanUmlautWithoutShift", "de", 41, cmd, "Meta+Ö", "Quillmere: Super+;"},
        ShiftAppliedCase{"GermanZAtTheUsY", "de", 16, cmd, "Meta+Z", "Quillmere: Super+Y"}),
    [](const auto& info) { return info.param.name; });

// A German keyboard's key left of 1 is a dead key, which Qt, and so KWin's shortcuts, cannot name.
TEST(ShortcutWithShiftApplied, SaysWhyForWhatKWinCannotName) {
    const auto german = KeyboardLayoutKeys::load({"de", ""});
    ASSERT_TRUE(german);
    const auto shortcut = shortcutWithShiftApplied(50, ctrl | cmd, *german);
    ASSERT_TRUE(shortcut);
    ASSERT_FALSE(*shortcut);
    EXPECT_EQ(shortcut->error(),
              "KWin has no name for what this key types on the keyboard layout de (dead_circumflex)");
}

} // namespace
} // namespace quillmere
