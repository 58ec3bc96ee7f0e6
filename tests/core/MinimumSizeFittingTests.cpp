/*
 * Checks how a layout tree reacts to the minimum sizes of what it holds. minimumLength gives a
 * subtree's need along one axis. fitting moves split ratios toward those needs, and appending
 * places windows into a subtree. normalize unstacks, fits and merges until overflows finds nothing
 * left to merge. The parameterized NormalizeTest cases share one body, so every expected tree is
 * also checked to be a fixed point.
 */
#include "core/BSPTree.h"
#include "support/Printers.h"
#include "support/TreeWindows.h"
#include "support/Trees.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace trees;

// A need on width only; the zero height asks nothing across the other axis, so each case
// constrains one direction.
Size minimumWidth(double width) {
    return {width, 0};
}

// Along an axis the gap and both sides of a split add up, and across it the larger side wins.
// Horizontally that is 10 + 300 + max(200, 250) = 560. Vertically the inner split's 10 + 150 + 120
// = 280 beats A's 100.
TEST(MinimumLengthTest, AddsAlongTheAxisAndTakesTheLargestAcrossIt) {
    const MinimumSizes sizes{{A, {300, 100}}, {B, {200, 150}}, {C, {250, 120}}};
    const Node tree = h(0.5, tile({A}), v(0.5, tile({B}), tile({C})));
    EXPECT_EQ(BSPTree::minimumLength(tree, Axis::horizontal, 10, sizes), 10 + 300 + 250);
    EXPECT_EQ(BSPTree::minimumLength(tree, Axis::vertical, 10, sizes), 10 + 150 + 120);
    // A stack needs what its most demanding window needs; windows without a size need nothing.
    EXPECT_EQ(BSPTree::minimumLength(tile({D, A, B}), Axis::horizontal, 10, sizes), 300);
    // With no entry for D or H0 the need is 0, and a stack adds no gap between its members, as the
    // 300 above also shows.
    EXPECT_EQ(BSPTree::minimumLength(tile({D, H0}), Axis::vertical, 10, sizes), 0);
}

// One scenario: the tree before, the gap, the minimum sizes, and the exact tree expected once
// nothing changes any more.
struct NormalizeCase {
    const char* name;
    Node before;
    double gap;
    MinimumSizes sizes;
    Node after;
};

class NormalizeTest : public testing::TestWithParam<NormalizeCase> {};

// Landing on the expected tree is not enough: that tree must also leave the merge stage nothing to
// do.
TEST_P(NormalizeTest, ReachesItsFixedPoint) {
    const auto& c = GetParam();
    BSPTree tree{c.before};
    tree.normalize(area, c.gap, c.sizes);
    EXPECT_EQ(tree.root, c.after);
    EXPECT_FALSE(tree.overflows(area, c.gap, c.sizes));
}

// The expectations fit an area 1000 wide and 600 high. C, the back of a three-stack, leaves first
// to a 0.5 split, and the remaining 500 by 600 half divides its height. With gap 10 each half is
// 495, and 505 still unstacks because the tolerance equals the gap. In the search case B's 400
// exceeds the 300 a height split leaves, so the C and D stack splits instead.
INSTANTIATE_TEST_SUITE_P(
    Unstack, NormalizeTest,
    testing::Values(
        NormalizeCase{"TwoWindowsSideBySide", tile({A, B}), 10, {}, h(0.5, tile({A}), tile({B}))},
        NormalizeCase{"BackWindowLeavesFirstThenTheHalfIsDividedAcrossItsLongerSide",
                      tile({A, B, C}),
                      10,
                      {},
                      h(0.5, v(0.5, tile({A}), tile({B})), tile({C}))},
        NormalizeCase{"FirstStackInTreeOrderFirst",
                      h(0.5, tile({A, B}), tile({C, D})),
                      10,
                      {},
                      h(0.5, v(0.5, tile({A}), tile({B})), v(0.5, tile({C}), tile({D})))},
        NormalizeCase{
            "BackWindowTooWideStaysStacked", tile({A, B}), 10, {{B, minimumWidth(600)}}, tile({A, B})},
        NormalizeCase{
            "FrontWindowsTooWideStayStacked", tile({A, B, C}), 10, {{A, minimumWidth(506)}}, tile({A, B, C})},
        NormalizeCase{"WithinTheToleranceUnstacks",
                      tile({A, B}),
                      10,
                      {{A, minimumWidth(505)}, {B, minimumWidth(505)}},
                      h(0.5, tile({A}), tile({B}))},
        NormalizeCase{"AStackThatCannotSplitLeavesTheSearchToTheNext",
                      h(0.5, tile({A, B}), tile({C, D})),
                      0,
                      {{B, {0, 400}}},
                      h(0.5, tile({A, B}), v(0.5, tile({C}), tile({D})))},
        NormalizeCase{"HolesUnstackLikeWindows", tile({A, H0}), 0, {}, h(0.5, tile({A}), tile({H0}))}),
    [](const auto& info) { return std::string(info.param.name); });

// With gap 0, A's 700 sets 0.7, B's 300 pulls 0.9 back to 0.7, and A's 950 gives 0.95. Nested: C
// needs 600 wide, so the outer ratio drops to 0.4, and C's 450 of the 600 height leaves B 0.25.
INSTANTIATE_TEST_SUITE_P(Fit, NormalizeTest,
                         testing::Values(NormalizeCase{"NoMinimumSizesKeepEveryRatio",
                                                       h(0.3, tile({A}), v(0.8, tile({B}), tile({C}))),
                                                       10,
                                                       {},
                                                       h(0.3, tile({A}), v(0.8, tile({B}), tile({C})))},
                                         NormalizeCase{"FirstSideGrowsToItsNeed",
                                                       h(0.5, tile({A}), tile({B})),
                                                       0,
                                                       {{A, minimumWidth(700)}, {B, minimumWidth(200)}},
                                                       h(0.7, tile({A}), tile({B}))},
                                         NormalizeCase{"SecondSideGrowsToItsNeed",
                                                       h(0.9, tile({A}), tile({B})),
                                                       0,
                                                       {{B, minimumWidth(300)}},
                                                       h(0.7, tile({A}), tile({B}))},
                                         NormalizeCase{"RatioMayLeaveTheInteractiveRange",
                                                       h(0.5, tile({A}), tile({B})),
                                                       0,
                                                       {{A, minimumWidth(950)}},
                                                       h(0.95, tile({A}), tile({B}))},
                                         NormalizeCase{"ChildrenFitInTheirFittedParts",
                                                       h(0.5, tile({A}), v(0.5, tile({B}), tile({C}))),
                                                       0,
                                                       {{A, minimumWidth(200)}, {C, {600, 450}}},
                                                       h(0.4, tile({A}), v(0.25, tile({B}), tile({C})))}),
                         [](const auto& info) { return std::string(info.param.name); });

// A at 600 beside B at 500 needs 1100 of 1000, so A joins B's tile. In the nested case 700 plus
// C's 400 cannot fit, so A joins B and 0.5 then serves 400 and 400. C's 600 beside the left's 600
// sends C behind B, and the inner 0.3 becomes the root. C's 700 of height replaces the H0-only
// tile.
INSTANTIATE_TEST_SUITE_P(
    Merge, NormalizeTest,
    testing::Values(
        // A first child goes to the sibling's tile at its near end; across the axis that is the first tile.
        NormalizeCase{"FirstChildJoinsTheSiblingsFirstTileAcrossTheAxis",
                      h(0.5, tile({A}), v(0.5, tile({B}), tile({C}))),
                      0,
                      {{A, minimumWidth(600)}, {B, minimumWidth(500)}},
                      v(0.5, tile({B, A}), tile({C}))},
        NormalizeCase{"FirstChildJoinsTheSiblingsLeadingTile",
                      h(0.5, h(0.5, tile({A}), tile({B})), tile({C})),
                      0,
                      {{A, minimumWidth(300)}, {B, minimumWidth(400)}, {C, minimumWidth(400)}},
                      h(0.5, tile({B, A}), tile({C}))},
        // A second child goes to the sibling's far end along the axis, behind its windows.
        NormalizeCase{"SecondChildJoinsTheSiblingsTrailingTile",
                      h(0.5, h(0.3, tile({A, D}), tile({B})), tile({C})),
                      0,
                      {{A, minimumWidth(300)}, {B, minimumWidth(300)}, {C, minimumWidth(600)}},
                      h(0.3, tile({A, D}), tile({B, C}))},
        NormalizeCase{"HoleOnlyTileIsReplacedByTheMergedWindows",
                      h(0.5, tile({H0}), tile({C})),
                      0,
                      {{C, {0, 700}}},
                      tile({C})},
        NormalizeCase{"LoneTileThatCannotFitStays", tile({A}), 0, {{A, {2000, 2000}}}, tile({A})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NormalizeTest, EmptyTreeStaysEmpty) {
    BSPTree tree;
    tree.normalize(area, 10, {{A, minimumWidth(100)}});
    EXPECT_EQ(tree.root, std::nullopt);
    EXPECT_FALSE(tree.overflows(area, 10, {}));
}

// 1010 wide less the gap of 10 leaves 1000 to share. A 700 with B 200 fits at 0.7, but 700 plus
// 400 exceeds 1000, so no ratio serves both and the tree is returned as it was. On 1440 with gap
// 8, A's 1000 takes 1000/1432.
TEST(FittingTest, MovesRatiosOnlyWhereBothSidesCanBeServed) {
    const Node even = h(0.5, tile({A}), tile({B}));
    const Rect room(0, 0, 1010, 600);
    EXPECT_EQ(BSPTree::fitting(even, room, 10, {{A, minimumWidth(700)}, {B, minimumWidth(200)}}),
              h(0.7, tile({A}), tile({B})));
    EXPECT_EQ(BSPTree::fitting(even, room, 10, {{A, minimumWidth(700)}, {B, minimumWidth(400)}}), even);
    EXPECT_EQ(BSPTree::fitting(even, room, 10, {{A, minimumWidth(100)}, {B, minimumWidth(100)}}), even);
    EXPECT_TRUE(matches(BSPTree::fitting(even, Rect(0, 0, 1440, 900), 8, {{A, minimumWidth(1000)}}),
                        h(1000.0 / 1432, tile({A}), tile({B}))));
    // No length left once the gap is taken: nothing to share out.
    EXPECT_EQ(BSPTree::fitting(even, Rect(0, 0, 10, 600), 10, {}), even);
}

TEST(FittingTest, KeepsTheRatioAskedForSoThatABorderComesBack) {
    const Rect room(0, 0, 1010, 600);
    const Node even = h(0.5, tile({A}), tile({B}));

    // The window that needed the room has gone smaller: the border goes back where it was asked to be.
    const Node pushed = BSPTree::fitting(even, room, 10, {{A, minimumWidth(700)}});
    ASSERT_EQ(pushed, h(0.7, tile({A}), tile({B})));
    // Fitting with no needs returns 0.5, so the fitted node still carries the 0.5 it was asked for
    // while its ratio reads 0.7.
    EXPECT_EQ(BSPTree::fitting(pushed, room, 10, {}), even);

    // Turned a quarter, fitted across the other axis, where B needs most of the height, and turned back.
    const MinimumSizes sizes{{A, minimumWidth(300)}, {B, {0, 500}}};
    // A's 300 fits in 500 and B's 500 fits in the 600 height, so nothing moves at first.
    BSPTree turned{BSPTree::fitting(even, room, 10, sizes)};
    ASSERT_EQ(turned.root, even);
    turned.rotate(Rotation::quarter);
    // After the quarter turn B's height need falls along the split, so the ratio leaves 0.5.
    turned.root = BSPTree::fitting(*turned.root, room, 10, sizes);
    ASSERT_NE(turned.root->ratio(), 0.5);
    // A quarter plus three quarters is a full turn, and fitting there restores 0.5, so the
    // asked-for ratio survived the intermediate fit.
    turned.rotate(Rotation::threeQuarter);
    EXPECT_EQ(BSPTree::fitting(*turned.root, room, 10, sizes), even);
}

// Each half of the area is 500 by 600, and with gap 0 one point over still passes: 501 and 601
// pass, while 502 and 602 overflow. With gap 10 the halves shrink to 495, yet 505 passes.
TEST(OverflowsTest, AnswersWhetherTheMergeStageWouldChangeTheTree) {
    const BSPTree tree{h(0.5, tile({A}), tile({B}))};
    EXPECT_TRUE(tree.overflows(area, 0, {{A, minimumWidth(502)}}));
    EXPECT_FALSE(tree.overflows(area, 0, {{A, minimumWidth(501)}}));
    EXPECT_TRUE(tree.overflows(area, 0, {{B, {0, 602}}}));
    EXPECT_FALSE(tree.overflows(area, 0, {{B, {0, 601}}}));
    // The tolerance is the gap once the gap is wider than a point.
    EXPECT_FALSE(tree.overflows(area, 10, {{A, minimumWidth(505)}}));
    EXPECT_TRUE(tree.overflows(area, 10, {{A, minimumWidth(506)}}));
    EXPECT_FALSE(BSPTree{tile({A})}.overflows(area, 0, {{A, minimumWidth(5000)}}));
    EXPECT_FALSE(BSPTree{}.overflows(area, 0, {}));
}

// The flag picks the near or far child of a split along the axis, and a split across it continues
// into its first child. Vertically the outer split lies across the axis, so D goes to A. Several
// windows keep their order behind B, and a tile of only H0 is replaced.
TEST(AppendingTest, WalksToTheNearTileAndStacksBehindItsWindows) {
    const Node row = h(0.5, tile({A}), v(0.5, tile({B}), h(0.5, tile({C}), tile({H0}))));
    EXPECT_EQ(BSPTree::appending({D}, true, Axis::horizontal, row),
              h(0.5, tile({A, D}), v(0.5, tile({B}), h(0.5, tile({C}), tile({H0})))));
    EXPECT_EQ(BSPTree::appending({D}, false, Axis::horizontal, row),
              h(0.5, tile({A}), v(0.5, tile({B, D}), h(0.5, tile({C}), tile({H0})))));
    EXPECT_EQ(BSPTree::appending({D}, false, Axis::vertical, row),
              h(0.5, tile({A, D}), v(0.5, tile({B}), h(0.5, tile({C}), tile({H0})))));
    EXPECT_EQ(
        BSPTree::appending({D, A}, false, Axis::horizontal, v(0.5, tile({B}), h(0.5, tile({C}), tile({H0})))),
        v(0.5, tile({B, D, A}), h(0.5, tile({C}), tile({H0}))));
    EXPECT_EQ(BSPTree::appending({D}, false, Axis::horizontal, h(0.5, tile({C}), tile({H0}))),
              h(0.5, tile({C}), tile({D})));
}

} // namespace
} // namespace quillmere
