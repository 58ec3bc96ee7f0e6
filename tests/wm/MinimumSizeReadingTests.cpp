/*
 * Checks taughtMinimumSize, which decides from one reading taken after a write whether the window
 * refused the frame it was written and so teaches a minimum size. Each Case gives a
 * MinimumSizeReading, the size already learned and the size expected to be taught, all judged in
 * one fixed area. Of the cases shown, only a window kept 800 wide against a 627 tile, with nothing
 * learned before, teaches a size: Size{800, 0}.
 */
#include "support/Printers.h"
#include "wm/MinimumSizeReading.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

// The area is 1260 wide, so a frame 1300 wide fits in no tile and teaches nothing.
const Rect area{0, 0, 1260, 780};
// The written tile is 627 wide: 628 is one point over and no refusal, while 800 is.
const Rect half{10, 10, 627, 780};

struct Case {
    const char* what;
    MinimumSizeReading reading;
    Size learned;
    // nullopt when the reading must teach nothing.
    std::optional<Size> taught;
};

class ReadBack : public testing::TestWithParam<Case> {};

TEST_P(ReadBack, TeachesOnlyARefusalOfTheWriteItFollows) {
    const Case& c = GetParam();
    EXPECT_EQ(taughtMinimumSize(c.reading, c.learned, area), c.taught) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    MinimumSizes, ReadBack,
    testing::Values(Case{"the window took the frame",
                         {half, half, Rect{10, 10, 300, 200}, std::nullopt},
                         {},
                         std::nullopt},
                    Case{"a window kept wider than asked",
                         {half, {10, 10, 800, 780}, Rect{10, 10, 900, 780}, std::nullopt},
                         {},
                         Size{800, 0}},
                    Case{"a point wider is no refusal",
                         {half, {10, 10, 628, 780}, Rect{10, 10, 900, 780}, std::nullopt},
                         {},
                         std::nullopt},
                    Case{"nothing beyond what was learned",
                         {half, {10, 10, 800, 780}, Rect{10, 10, 900, 780}, std::nullopt},
                         {900, 0},
                         std::nullopt},
                    Case{"still the frame from before the write",
                         {half, {10, 10, 900, 780}, Rect{10, 10, 900, 780}, std::nullopt},
                         {},
                         std::nullopt},
                    Case{"the frame written before landing only now",
                         {half, {10, 10, 1260, 780}, Rect{10, 10, 300, 200}, Rect{10, 10, 1260, 780}},
                         {},
                         std::nullopt},
                    Case{"larger than the area, in no tile",
                         {half, {10, 10, 1300, 780}, std::nullopt, std::nullopt},
                         {},
                         std::nullopt}));

} // namespace
} // namespace quillmere
