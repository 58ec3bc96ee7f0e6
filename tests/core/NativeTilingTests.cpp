/*
 * Tests the recognition of native tiling from window frames. classify maps one frame within an
 * area to an edge half, a corner quarter or a fill. tree rebuilds a split layout from ids and
 * frames, cutting within gaps and snapping or clamping ratios. covers asks whether frames together
 * cover enough of an area. Each is called as a static member and driven by tables of cases.
 */
#include "core/NativeTiling.h"
#include "support/Printers.h"
#include "support/Trees.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quillmere {
namespace {

using namespace trees;
using enum Direction;

// ---- classify ----

struct ClassifyCase {
    const char* name;
    Rect frame;
    Rect area;
    double tolerance;
    std::optional<NativeTile> expected;
};

class NativeTilingClassifyTest : public testing::TestWithParam<ClassifyCase> {};

TEST_P(NativeTilingClassifyTest, RecognisesHalvesQuartersAndFill) {
    const auto& c = GetParam();
    EXPECT_EQ(NativeTiling::classify(c.frame, c.area, c.tolerance), c.expected);
}

// The area starts 25 down and is 875 high, so its halves are 437 and 438 tall, which the north and
// south frames below use.
const Rect visible(0, 25, 1440, 875);
// The default tolerance; only WiderToleranceAccepts departs from it.
constexpr double standard = NativeTiling::tolerance;

NativeTile half(Direction d) {
    return {Region{Region::Edge{d, 0.5}}};
}
NativeTile quarter(Direction v, Direction h) {
    return {Region{Region::Corner{v, h}}};
}
const NativeTile fill{NativeTile::Fill{}};

// SouthEast is off by up to 5 points on each edge yet matches. A frame starting 100 points in is
// no shape at the standard tolerance but counts as fill at 0.1. An area of zero width classifies
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, NativeTilingClassifyTest,
    testing::Values(
        ClassifyCase{"West", Rect(0, 25, 720, 875), visible, standard, half(west)},
        ClassifyCase{"East", Rect(720, 25, 720, 875), visible, standard, half(east)},
        ClassifyCase{"North", Rect(0, 25, 1440, 437), visible, standard, half(north)},
        ClassifyCase{"South", Rect(0, 462, 1440, 438), visible, standard, half(south)},
        ClassifyCase{"NorthWest", Rect(0, 25, 720, 437), visible, standard, quarter(north, west)},
        ClassifyCase{"NorthEast", Rect(720, 25, 720, 437), visible, standard, quarter(north, east)},
        ClassifyCase{"SouthWest", Rect(0, 462, 720, 438), visible, standard, quarter(south, west)},
        ClassifyCase{"SouthEastWithinTolerance", Rect(725, 460, 715, 440), visible, standard,
                     quarter(south, east)},
        ClassifyCase{"Fill", visible, visible, standard, fill},
        ClassifyCase{"NeitherHalfNorWhole", Rect(100, 25, 700, 875), visible, standard, std::nullopt},
        ClassifyCase{"WiderToleranceAccepts", Rect(100, 25, 1340, 875), visible, 0.1, fill},
        ClassifyCase{"AreaWithoutWidth", Rect(0, 25, 0, 875), Rect(0, 25, 0, 875), standard, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- tree(from:) ----

struct NativeTreeCase {
    const char* name;
    FrameMap frames;
    double tolerance;
    std::optional<Node> expected;
};

class NativeTilingTreeTest : public testing::TestWithParam<NativeTreeCase> {};

// Frames 1 and 2 equal to the pixel stack by lower id, while a nearly equal frame 2 lying 3 higher
// comes first. Frame 3 spans 495 to 505, across the gap between 1 and 2, so the first cut runs
// across at 150 of 400, which is 0.375.
TEST_P(NativeTilingTreeTest, RebuildsTheTreeFromFrames) {
    const auto& c = GetParam();
    const auto tree = NativeTiling::tree(c.frames, c.tolerance);
    if (!c.expected) {
        EXPECT_EQ(tree, std::nullopt);
        return;
    }
    ASSERT_TRUE(tree);
    EXPECT_TRUE(matches(tree->root, *c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NativeTilingTreeTest,
    testing::Values(
        NativeTreeCase{"CutMidwayAcrossTheGap",
                       {{1, Rect(0, 0, 495, 600)}, {2, Rect(505, 0, 495, 600)}},
                       12,
                       h(0.5, tile({1}), tile({2}))},
        NativeTreeCase{"CutInTheMiddleOfTheGap",
                       {{1, Rect(0, 0, 380, 600)}, {2, Rect(400, 0, 600, 600)}},
                       25,
                       h(0.39, tile({1}), tile({2}))},
        NativeTreeCase{
            "HalfAndTwoQuarters",
            {{1, Rect(0, 0, 500, 600)}, {2, Rect(500, 300, 500, 300)}, {3, Rect(500, 0, 500, 300)}},
            12,
            h(0.5, tile({1}), v(0.5, tile({3}), tile({2})))},
        NativeTreeCase{"RowAboveAWideFrame",
                       {{1, Rect(0, 0, 500, 500)}, {2, Rect(500, 0, 500, 500)}, {3, Rect(0, 500, 1000, 500)}},
                       0,
                       v(0.5, h(0.5, tile({1}), tile({2})), tile({3}))},
        NativeTreeCase{"HorizontalCutSnapsToThreeQuarters",
                       {{1, Rect(0, 0, 1000, 745)}, {2, Rect(0, 755, 1000, 245)}},
                       12,
                       v(0.75, tile({1}), tile({2}))},
        NativeTreeCase{"SnapsToOneThird",
                       {{1, Rect(0, 0, 340, 600)}, {2, Rect(340, 0, 660, 600)}},
                       0,
                       h(1.0 / 3.0, tile({1}), tile({2}))},
        NativeTreeCase{"FarFromAShareStays",
                       {{1, Rect(0, 0, 360, 600)}, {2, Rect(360, 0, 640, 600)}},
                       0,
                       h(0.36, tile({1}), tile({2}))},
        NativeTreeCase{"ClampedUp",
                       {{1, Rect(0, 0, 50, 600)}, {2, Rect(50, 0, 950, 600)}},
                       0,
                       h(0.1, tile({1}), tile({2}))},
        NativeTreeCase{"ClampedDown",
                       {{1, Rect(0, 0, 950, 600)}, {2, Rect(950, 0, 50, 600)}},
                       0,
                       h(0.9, tile({1}), tile({2}))},
        NativeTreeCase{"IdenticalFramesStackLowerIdFirst",
                       {{5, Rect(0, 0, 100, 100)}, {3, Rect(0, 0, 100, 100)}},
                       0,
                       tile({3, 5})},
        NativeTreeCase{"NearlyIdenticalFramesStackTopFirst",
                       {{1, Rect(48, 3, 100, 100)}, {2, Rect(50, 0, 100, 100)}},
                       5,
                       tile({2, 1})},
        NativeTreeCase{"AFrameInBothGroupsIsNoCut",
                       {{1, Rect(0, 0, 500, 100)},
                        {2, Rect(510, 0, 490, 100)},
                        {3, Rect(495, 200, 10, 100)},
                        {4, Rect(0, 300, 1000, 100)}},
                       20,
                       v(0.375, h(0.5, tile({1}), tile({2})), v(0.5, tile({3}), tile({4})))},
        NativeTreeCase{"OverlappingFramesGiveNone",
                       {{1, Rect(0, 0, 600, 600)}, {2, Rect(400, 0, 600, 600)}},
                       12,
                       std::nullopt},
        NativeTreeCase{"OneFrame", {{7, Rect(10, 10, 100, 100)}}, 12, tile({7})},
        NativeTreeCase{"AFrameThatIsNoNumberGivesNone",
                       {{1, Rect(0, 0, 500, 600)}, {2, Rect(std::nan(""), 0, 500, 600)}},
                       12,
                       std::nullopt},
        NativeTreeCase{"NoFrames", {}, 12, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- covers ----

TEST(NativeTilingCovers, AddsTheFramesPartsInsideTheArea) {
    // The parts of each frame inside the area are added without removing overlaps, so left twice
    // counts as full. Against 0.85, left plus 350 of the right reaches exactly 0.85 and passes. A
    // frame half outside adds only its 500 inside, and a zero-width area is not covered.
    const Rect area(0, 0, 1000, 1000);
    const Rect left(0, 0, 500, 1000), right(500, 0, 500, 1000);
    const struct {
        std::vector<Rect> frames;
        Rect area;
        bool expected;
    } cases[] = {
        {{left, right}, area, true},
        {{left}, area, false},
        {{left, left}, area, true},
        {{left, Rect(500, 0, 350, 1000)}, area, true},
        {{Rect(-1000, 0, 1500, 1000)}, area, false},
        {{left, Rect(2000, 2000, 900, 900)}, area, false},
        {{left, right}, Rect(0, 0, 0, 1000), false},
    };
    // The frame count is streamed to tell failing cases apart.
    for (const auto& c : cases)
        EXPECT_EQ(NativeTiling::covers(c.frames, c.area, 0.85), c.expected) << c.frames.size();
}

} // namespace
} // namespace quillmere
