/*
 * Checks Region's geometry with table-driven cases. Each RectCase names a region, the area it
 * divides, the gap, the split fraction and the rectangle Region::rect should return. Each SpanCase
 * gives a frame, an area and the pair of horizontal fractions Region::span should return. The
 * lambda passed to INSTANTIATE_TEST_SUITE_P turns each case's name into its test name.
 */
#include "core/Region.h"
#include "support/Printers.h"
#include "support/Regions.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using enum Direction;

struct RectCase {
    const char* name;
    Region region;
    Rect area;
    double gap;
    double fraction;
    Rect expected;
};

class RegionRectTest : public testing::TestWithParam<RectCase> {};

TEST_P(RegionRectTest, SplitsTheArea) {
    const auto& c = GetParam();
    EXPECT_EQ(c.region.rect(c.area, c.gap, c.fraction), c.expected);
}

// A 1200 by 800 area at the origin. offset is the same size moved to (100, 50), so a corner there
// differs from wholeArea by exactly that shift: south-east starts at 600 + 100 and 400 + 50.
const Rect wholeArea(0, 0, 1200, 800);
const Rect offset(100, 50, 1200, 800);

using namespace regions;

// With a gap of 10, the halves take (1200 − 10) × 0.5 = 595 and (800 − 10) × 0.5 = 395. For
// SouthRoundsHalvesAway, (800 − 10) × 0.75 = 592.5 rounds up to 593, so the south part starts at
// 593 + 10 = 603 and keeps 800 − 603 = 197. The last sixth(7, 3) gives the same rectangle as
// sixth(2, 1).
INSTANTIATE_TEST_SUITE_P(
    Cases, RegionRectTest,
    testing::Values(
        RectCase{"CornerSouthEast", corner(south, east), wholeArea, 0, 0.5, Rect(600, 400, 600, 400)},
        RectCase{"SixthRightBottom", sixth(2, 1), wholeArea, 0, 0.5, Rect(800, 400, 400, 400)},
        RectCase{"SixthCenterBottom", sixth(1, 1), wholeArea, 0, 0.5, Rect(400, 400, 400, 400)},
        RectCase{"SixthOutsideTheGridIsTheLastCell", sixth(7, 3), wholeArea, 0, 0.5,
                 Rect(800, 400, 400, 400)},
        RectCase{"Center", center, wholeArea, 0, 0.5, Rect(400, 0, 400, 800)},
        RectCase{"EdgeWithoutShareTakesTheFraction", edge(north), wholeArea, 0, 2.0 / 3.0,
                 Rect(0, 0, 1200, 533)},
        RectCase{"EdgeShareBeatsTheFraction", edge(west, 0.5), wholeArea, 10, 0.25, Rect(0, 0, 595, 800)},
        RectCase{"EastTakesTheSecondPart", edge(east), wholeArea, 10, 1.0 / 3.0, Rect(803, 0, 397, 800)},
        RectCase{"SouthRoundsHalvesAway", edge(south, 0.25), wholeArea, 10, 0.5, Rect(0, 603, 1200, 197)},
        RectCase{"CornerWithGap", corner(north, west), wholeArea, 10, 0.5, Rect(0, 0, 595, 395)},
        RectCase{"SixthWithGap", sixth(0, 0), wholeArea, 10, 0.5, Rect(0, 0, 397, 395)},
        RectCase{"CenterWithGap", center, wholeArea, 10, 0.5, Rect(407, 0, 392, 800)},
        RectCase{"CornerInAnOffsetArea", corner(south, east), offset, 0, 0.5, Rect(700, 450, 600, 400)},
        RectCase{"ColumnIgnoresTheGap", column(std::pair(0.25, 0.75)), offset, 10, 0.5,
                 Rect(400, 50, 600, 800)},
        RectCase{"ColumnSnapsToTheSides", column(std::pair(0.01, 0.5)), wholeArea, 0, 0.5,
                 Rect(0, 0, 600, 800)},
        RectCase{"ColumnWithoutSpanIsTheWholeWidth", column(std::nullopt), wholeArea, 0, 0.5, wholeArea}),
    [](const auto& info) { return std::string(info.param.name); });

struct SpanCase {
    const char* name;
    Rect frame;
    Rect area;
    std::optional<std::pair<double, double>> expected;
};

class RegionSpanTest : public testing::TestWithParam<SpanCase> {};

TEST_P(RegionSpanTest, MeasuresTheHorizontalExtent) {
    const auto& c = GetParam();
    EXPECT_EQ(Region::span(c.frame, c.area), c.expected);
}

// Spans are fractions of this area's width measured from x = 100. The frame from 350 to 850 gives
// (350 − 100) / 1000 = 0.25 and (850 − 100) / 1000 = 0.75. Frames outside the area are clamped to
// 0 or 1, and an area of zero width gives no span.
const Rect spanArea(100, 0, 1000, 500);

INSTANTIATE_TEST_SUITE_P(
    Cases, RegionSpanTest,
    testing::Values(SpanCase{"Inside", Rect(350, 0, 500, 100), spanArea, std::pair(0.25, 0.75)},
                    SpanCase{"PastBothSides", Rect(0, 0, 2000, 10), spanArea, std::pair(0.0, 1.0)},
                    SpanCase{"WhollyRight", Rect(1200, 0, 100, 10), spanArea, std::pair(1.0, 1.0)},
                    SpanCase{"WhollyLeft", Rect(0, 0, 50, 10), spanArea, std::pair(0.0, 0.0)},
                    SpanCase{"AreaWithoutWidth", Rect(350, 0, 500, 100), Rect(100, 0, 0, 500), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillmere
