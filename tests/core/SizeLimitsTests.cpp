/*
 * Checks that SizeLimits::untileable returns a reason when a window's size hints rule out every
 * tile on a display, and nothing when they do not. A minimum equal to the display still fits, and
 * a maximum without a minimum never fails.
 */
#include "core/SizeLimits.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(SizeLimitsTest, TellsWhyNoTileCanHoldTheWindow) {
    const Size display{1280, 780};
    struct Case {
        const char* name;
        SizeLimits limits;
        std::optional<std::string> why;
    };
    // Each axis is checked on its own: 300×781 fails on height alone, one point past 780. Likewise
    // 200×300 against at most 400×200 contradicts only in height.
    const std::vector<Case> cases{
        {"no hints", {}, std::nullopt},
        {"a minimum that fits", {Size{365, 496}, std::nullopt}, std::nullopt},
        {"a minimum as large as the display", {display, std::nullopt}, std::nullopt},
        {"a minimum wider than the display", {Size{100000, 100000}, std::nullopt},
         "its minimum size 100000×100000 does not fit its display's 1280×780"},
        {"a minimum taller than the display", {Size{300, 781}, std::nullopt},
         "its minimum size 300×781 does not fit its display's 1280×780"},
        {"a minimum above the maximum", {Size{900, 700}, Size{100, 80}},
         "its size hints contradict themselves (at least 900×700, at most 100×80)"},
        {"one axis above the maximum", {Size{200, 300}, Size{400, 200}},
         "its size hints contradict themselves (at least 200×300, at most 400×200)"},
        {"a maximum alone", {std::nullopt, Size{100, 80}}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.limits.untileable(display), c.why) << c.name;
}

} // namespace
} // namespace quillmere
