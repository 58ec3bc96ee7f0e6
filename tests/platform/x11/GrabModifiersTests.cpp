#include "platform/x11/GrabModifiers.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace quillmere {
namespace {

constexpr std::uint16_t shift = XCB_MOD_MASK_SHIFT, caps = XCB_MOD_MASK_LOCK, control = XCB_MOD_MASK_CONTROL,
                        alt = XCB_MOD_MASK_1, mod2 = XCB_MOD_MASK_2, mod3 = XCB_MOD_MASK_3,
                        super = XCB_MOD_MASK_4;

TEST(GrabModifiers, TakeCommandForSuperAndOptionForAlt) {
    struct Case {
        std::uint32_t carbon;
        std::uint16_t x;
    };
    for (const Case& each :
         {Case{0, 0}, Case{0x0100, super}, Case{0x0200, shift}, Case{0x0800, alt}, Case{0x1000, control},
          Case{0x0A00, shift | alt}, Case{0x1B00, super | shift | alt | control},
          // Caps Lock and the right-hand Shift, Option and Control name no chord.
          Case{0x0400 | 0x2000 | 0x4000 | 0x8000 | 0x0800, alt}})
        EXPECT_EQ(xModifiers(each.carbon), each.x) << "Carbon modifiers " << each.carbon;
}

TEST(GrabModifiers, GrabAChordOnceForEveryCombinationOfTheLocks) {
    struct Case {
        std::uint16_t modifiers, locks;
        std::vector<std::uint16_t> grabbed;
    };
    for (const Case& each : {
             Case{alt | shift,
                  caps | mod2,
                  {alt | shift, alt | shift | caps, alt | shift | mod2, alt | shift | caps | mod2}},
             // Num Lock where the server put it, not where it usually is.
             Case{super, caps | mod3, {super, super | caps, super | mod3, super | caps | mod3}},
             // A keyboard without Num Lock.
             Case{control, caps, {control, control | caps}},
             Case{0, caps | mod2, {0, caps, mod2, caps | mod2}},
             // A lock the chord holds itself is not combined again.
             Case{alt, caps | alt, {alt, alt | caps}},
         })
        EXPECT_EQ(withEveryLock(each.modifiers, each.locks), each.grabbed)
            << "modifiers " << each.modifiers << ", locks " << each.locks;
}

TEST(GrabModifiers, TellAPressedChordWhateverTheLocksAndTheButtons) {
    constexpr std::uint16_t button1 = XCB_KEY_BUT_MASK_BUTTON_1;
    EXPECT_EQ(chordModifiers(alt | shift | caps | mod2, caps | mod2), alt | shift);
    EXPECT_EQ(chordModifiers(alt | button1, caps | mod2), alt);
    EXPECT_EQ(chordModifiers(super | mod3, caps | mod3), super);
    EXPECT_EQ(chordModifiers(super | mod2, caps | mod3), super | mod2) << "Mod2 is no lock on this keyboard";
}

TEST(GrabModifiers, FindTheModifierNumLockIsMappedTo) {
    // Two keys a modifier, Shift first: Num Lock (77) on Mod2 as most servers put it, then on Mod3.
    const std::vector<std::uint8_t> usual{50, 62, 66, 0, 37, 105, 64, 108, 77, 0, 0, 0, 133, 134, 92, 0};
    const std::vector<std::uint8_t> moved{50, 62, 66, 0, 37, 105, 64, 108, 0, 0, 77, 0, 133, 134, 92, 0};
    const std::vector<std::uint8_t> numLock{77};
    EXPECT_EQ(modifierOfKeys(usual, 2, numLock), mod2);
    EXPECT_EQ(modifierOfKeys(moved, 2, numLock), mod3);
    EXPECT_EQ(modifierOfKeys(usual, 2, std::vector<std::uint8_t>{}), 0) << "no key is Num Lock";
    EXPECT_EQ(modifierOfKeys(usual, 2, std::vector<std::uint8_t>{200}), 0) << "Num Lock is no modifier";
    EXPECT_EQ(modifierOfKeys(usual, 2, std::vector<std::uint8_t>{0, 77}), mod2) << "an empty place is no key";
}

} // namespace
} // namespace quillmere
