/*
 * Checks KeyboardLayoutKeys against layouts loaded from the system's xkb data. Each case loads a
 * layout by name with an empty variant, asks what one X key code types with or without Shift, and
 * compares the keysym and whether Shift was consumed. An unknown layout or variant loads as
 * nothing, and a key code that types nothing gives nothing.
 */
#include "platform/bridge/KeyboardLayoutKeys.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace quillmere {
namespace {

// One row of the table; its name becomes the test's suffix, so it may hold only letters, digits
// and underscores.
struct TypedCase {
    std::string name;
    std::string layout;
    // The X key code: the kernel's key number plus 8.
    std::uint32_t key;
    bool shift;
    KeyboardLayoutKeys::Typed typed;
};

class KeyboardLayoutKeysTest : public testing::TestWithParam<TypedCase> {};

// The layouts are the system's own, from xkb-data.
TEST_P(KeyboardLayoutKeysTest, TellWhatAKeyTypesAndWhetherShiftChangedIt) {
    const auto layout = KeyboardLayoutKeys::load({GetParam().layout, ""});
    ASSERT_TRUE(layout) << "xkb-data has no layout " << GetParam().layout;
    const auto typed = layout->typed(GetParam().key, GetParam().shift);
    ASSERT_TRUE(typed);
    // Printed in hex on failure, so a wrong keysym can be looked up in xkbcommon's keysym header.
    EXPECT_EQ(typed->keysym, GetParam().typed.keysym) << std::hex << typed->keysym;
    EXPECT_EQ(typed->shiftConsumed, GetParam().typed.shiftConsumed);
}

// Shift counts as consumed only where it changes what the key types: with Shift, key 11 gives @ on
// us and a quote on de, both consumed, while an arrow or Space keeps its keysym and leaves Shift
// unconsumed.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardLayoutKeysTest,
    testing::Values(
        TypedCase{"UsDigit", "us", 11, false, {XKB_KEY_2, false}},
        TypedCase{"UsShiftedDigit", "us", 11, true, {XKB_KEY_at, true}},
        TypedCase{"UsShiftedSemicolon", "us", 47, true, {XKB_KEY_colon, true}},
        TypedCase{"UsShiftedLetter", "us", 46, true, {XKB_KEY_L, true}},
        TypedCase{"UsShiftedArrow", "us", 113, true, {XKB_KEY_Left, false}},
        TypedCase{"UsShiftedSpace", "us", 65, true, {XKB_KEY_space, false}},
        TypedCase{"GermanShiftedDigit", "de", 11, true, {XKB_KEY_quotedbl, true}},
        TypedCase{"GermanLetterWhereUsHasSemicolon", "de", 47, false, {XKB_KEY_odiaeresis, false}},
        TypedCase{"GermanShiftedUmlaut", "de", 47, true, {XKB_KEY_Odiaeresis, true}},
        TypedCase{"GermanZWhereUsHasY", "de", 29, false, {XKB_KEY_z, false}},
        TypedCase{"GermanDeadKeyWhereUsHasGrave", "de", 49, false, {XKB_KEY_dead_circumflex, false}}),
    [](const auto& info) { return info.param.name; });

TEST(KeyboardLayoutKeys, ALayoutTheSystemLacksIsNone) {
    EXPECT_FALSE(KeyboardLayoutKeys::load({"nosuchlayout", ""}));
    EXPECT_FALSE(KeyboardLayoutKeys::load({"de", "nosuchvariant"}));
}

TEST(KeyboardLayoutKeys, AKeyThatTypesNothingIsNone) {
    const auto layout = KeyboardLayoutKeys::load({"us", ""});
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->typed(8, false), std::nullopt) << "the first key code stands for no key";
    EXPECT_EQ(layout->described(), "us");
    EXPECT_EQ(KeyboardLayoutKeys::load({"de", "nodeadkeys"})->described(), "de (nodeadkeys)");
}

} // namespace
} // namespace quillmere
