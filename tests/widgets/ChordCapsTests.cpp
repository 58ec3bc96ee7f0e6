/*
 * Tests chordCaps and prefixCaps, which turn chord text and modifier sets into key caps for the
 * Mac and Linux desktop word sets.
 */
#include "widgets/ChordCaps.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillmere {
namespace {

// "cmd-ctrl-h" gives ⌃ before ⌘ although cmd was written first; shift and alt give ⌥ before ⇧. An
// unreadable chord is kept whole and dimmed, and a missing prefix shows "Mixed" dimmed.
TEST(ChordCaps, ShowModifiersInFixedOrderThenTheKeyAndRawTextDimmed) {
    struct Case {
        std::string chord;
        std::vector<Cap> caps;
    };
    for (const Case& c : std::vector<Case>{
             {"cmd-ctrl-h", {{"⌃", false}, {"⌘", false}, {"H", false}}},
             {"left", {{"←", false}}},
             {"hyper-h", {{"hyper-h", true}}},
         })
        EXPECT_EQ(chordCaps(c.chord, DesktopWords::mac), c.caps) << c.chord;
    EXPECT_EQ(prefixCaps(std::nullopt, DesktopWords::mac), (std::vector<Cap>{{"Mixed", true}}));
    EXPECT_EQ(prefixCaps(KeyChord::Modifiers{KeyChord::Modifier::shift, KeyChord::Modifier::alt},
                         DesktopWords::mac),
              (std::vector<Cap>{{"⌥", false}, {"⇧", false}}));
}

// One cap per word, as a Linux desktop names the keys.
TEST(ChordCaps, OnLinuxEveryModifierIsAWord) {
    struct Case {
        std::string chord;
        std::vector<Cap> caps;
    };
    for (const Case& c : std::vector<Case>{
             {"alt-shift-l", {{"Alt", false}, {"Shift", false}, {"L", false}}},
             {"cmd-ctrl-left", {{"Ctrl", false}, {"Super", false}, {"Left", false}}},
             {"hyper-h", {{"hyper-h", true}}},
         })
        EXPECT_EQ(chordCaps(c.chord, DesktopWords::linuxDesktop), c.caps) << c.chord;
    EXPECT_EQ(prefixCaps(std::nullopt, DesktopWords::linuxDesktop), (std::vector<Cap>{{"Mixed", true}}));
    EXPECT_EQ(prefixCaps(KeyChord::Modifiers{KeyChord::Modifier::cmd, KeyChord::Modifier::alt},
                         DesktopWords::linuxDesktop),
              (std::vector<Cap>{{"Alt", false}, {"Super", false}}));
}

} // namespace
} // namespace quillmere
