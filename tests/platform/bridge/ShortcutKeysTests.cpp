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
};

class ShortcutKeysTest : public testing::TestWithParam<ShortcutCase> {};

TEST_P(ShortcutKeysTest, AreAQtKeySequenceNamedAfterTheChord) {
    const auto shortcut = shortcutOf(GetParam().keyCode, GetParam().carbonModifiers);
    ASSERT_TRUE(shortcut);
    EXPECT_EQ(shortcut->keys, GetParam().keys);
    EXPECT_EQ(shortcut->name, "quillmere-" + GetParam().keys);
    EXPECT_EQ(shortcut->title, GetParam().title);
}

constexpr std::uint32_t cmd = 0x0100, shift = 0x0200, alt = 0x0800, ctrl = 0x1000;

// Command is Super, which Qt calls Meta; named keys keep the names Qt reads.
INSTANTIATE_TEST_SUITE_P(
    Chords, ShortcutKeysTest,
    testing::Values(ShortcutCase{"Letter", 4, alt, "Alt+H", "Quillmere: Alt+H"},
                    ShortcutCase{"EveryModifierInQtsOrder", 4, cmd | shift | alt | ctrl,
                                 "Ctrl+Alt+Shift+Meta+H", "Quillmere: Ctrl+Alt+Shift+Super+H"},
                    ShortcutCase{"Arrow", 123, ctrl | alt, "Ctrl+Alt+Left", "Quillmere: Ctrl+Alt+Left"},
                    ShortcutCase{"Digit", 19, alt | shift, "Alt+Shift+2", "Quillmere: Alt+Shift+2"},
                    ShortcutCase{"Space", 49, cmd, "Meta+Space", "Quillmere: Super+Space"},
                    ShortcutCase{"Return", 36, alt, "Alt+Return", "Quillmere: Alt+Return"},
                    ShortcutCase{"Escape", 53, alt, "Alt+Esc", "Quillmere: Alt+Esc"},
                    ShortcutCase{"Punctuation", 47, alt | shift, "Alt+Shift+.", "Quillmere: Alt+Shift+."}),
    [](const auto& info) { return info.param.name; });

TEST(ShortcutKeys, AKeyNoChordNamesHasNoShortcut) {
    EXPECT_EQ(shortcutOf(0xFF, 0x0800), std::nullopt);
}

} // namespace
} // namespace quillmere
