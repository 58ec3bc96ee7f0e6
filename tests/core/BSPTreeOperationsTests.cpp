/*
 * Tests the BSPTree operations that reshape an existing tree: moving borders and edges, swapping,
 * rotating a stack, toggling a split, balancing, mirroring and rotating. Trees are built with the
 * trees helpers (treeOf, h, v, Node::leaf, tile) from window ids A to D and hole ids H0 and H1,
 * and each result is compared whole against an expected tree with EXPECT_EQ. Each test builds its
 * own trees, so no case can affect another. Across the moveBorder cases, a move of 100 shifts a
 * root split by 0.1, and ratios stay between 0.1 and 0.9.
 */
#include "core/BSPTree.h"
#include "support/Printers.h"
#include "support/TreeWindows.h"
#include "support/Trees.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace trees;

// A two-leaf tree with A first; the second child defaults to window B, and a case can put a hole
// there instead.
BSPTree pair(Axis axis, double ratio, Node second = Node::leaf(B)) {
    return treeOf(Node::split(axis, ratio, Node::leaf(A), std::move(second)));
}

// One row of the moveBorder table: name becomes the test's parameter name, keeping lists holes
// that must not be dropped, and expected is the tree after the move.
struct BorderCase {
    const char* name;
    BSPTree tree;
    WindowId window;
    Axis along;
    double by;
    IdSet keeping;
    BSPTree expected;
};

class MoveBorderTest : public testing::TestWithParam<BorderCase> {};

TEST_P(MoveBorderTest, AdjustsTheNearestSplitOnTheAxis) {
    const auto& c = GetParam();
    // GetParam gives a const reference, so the move works on a copy.
    BSPTree tree = c.tree;
    tree.moveBorder(c.window, c.along, c.by, area, c.keeping);
    EXPECT_EQ(tree, c.expected);
}

// Worked through the rows: grows takes 0.5 to 0.6 for 100, and clamps takes 0.5 minus 0.45, which
// is 0.05, up to 0.1. Past 0.9, a free hole on the far side is removed so that A fills the area,
// while a kept hole or a window there clamps the ratio to 0.9. dropsLeadingHole does the same
// below 0.1. nearestWins moves the inner split by 50 over half the length, taking 0.5 to 0.6 and
// leaving the root alone. An absent window, or a split only on the other axis, changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveBorderTest,
    testing::Values(
        BorderCase{
            "grows", pair(Axis::horizontal, 0.5), A, Axis::horizontal, 100, {}, pair(Axis::horizontal, 0.6)},
        BorderCase{"clamps",
                   pair(Axis::horizontal, 0.5),
                   A,
                   Axis::horizontal,
                   -450,
                   {},
                   pair(Axis::horizontal, 0.1)},
        BorderCase{
            "otherAxis", pair(Axis::vertical, 0.5), A, Axis::horizontal, 100, {}, pair(Axis::vertical, 0.5)},
        BorderCase{"dropsFreeHole",
                   pair(Axis::horizontal, 0.85, Node::leaf(H0)),
                   A,
                   Axis::horizontal,
                   100,
                   {},
                   treeOf(Node::leaf(A))},
        BorderCase{"keptHoleClamps",
                   pair(Axis::horizontal, 0.85, Node::leaf(H0)),
                   A,
                   Axis::horizontal,
                   100,
                   {H0},
                   pair(Axis::horizontal, 0.9, Node::leaf(H0))},
        // Exactly at the limit is clamped, not dropped.
        BorderCase{"limitClamps",
                   pair(Axis::horizontal, 0.85, Node::leaf(H0)),
                   A,
                   Axis::horizontal,
                   50,
                   {},
                   pair(Axis::horizontal, 0.9, Node::leaf(H0))},
        BorderCase{"dropsLeadingHole",
                   treeOf(h(0.15, Node::leaf(H0), Node::leaf(A))),
                   A,
                   Axis::horizontal,
                   -100,
                   {},
                   treeOf(Node::leaf(A))},
        BorderCase{"windowSideIsNeverDropped",
                   pair(Axis::horizontal, 0.85),
                   A,
                   Axis::horizontal,
                   100,
                   {},
                   pair(Axis::horizontal, 0.9)},
        BorderCase{"absentWindow",
                   pair(Axis::horizontal, 0.5),
                   C,
                   Axis::horizontal,
                   100,
                   {},
                   pair(Axis::horizontal, 0.5)},
        BorderCase{"nearestWins",
                   treeOf(h(0.5, h(0.5, Node::leaf(A), Node::leaf(B)), Node::leaf(C))),
                   A,
                   Axis::horizontal,
                   50,
                   {},
                   treeOf(h(0.5, h(0.6, Node::leaf(A), Node::leaf(B)), Node::leaf(C)))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MoveBorderTest, ZeroLengthSplitIsLeftAlone) {
    BSPTree wide = pair(Axis::horizontal, 0.5);
    // With no extent along the split's axis there is no length to measure the move against, so
    // moveBorder and moveEdge both leave the ratio at 0.5; the tall case checks the vertical axis
    // the same way.
    wide.moveBorder(A, Axis::horizontal, 100, Rect(0, 0, 0, 600), {});
    wide.moveEdge(Direction::east, A, 100, Rect(0, 0, 0, 600), {});
    EXPECT_EQ(wide, pair(Axis::horizontal, 0.5));
    BSPTree tall = pair(Axis::vertical, 0.5);
    tall.moveBorder(A, Axis::vertical, 100, Rect(0, 0, 1000, 0), {});
    EXPECT_EQ(tall, pair(Axis::vertical, 0.5));
}

// A column beside two rows: the column has only the border between it and the rows, each row both.
TEST(MoveBorderTest, ABorderIsThereOnlyAlongTheAxisOfASplitAboveTheWindow) {
    const BSPTree tree =
        treeOf(h(0.5, Node::leaf(A), Node::split(Axis::vertical, 0.5, Node::leaf(B), Node::leaf(C))));
    // A is the root's first child, so the only split above it is horizontal; C sits under both the
    // root and the vertical split.
    EXPECT_TRUE(tree.hasBorder(A, Axis::horizontal));
    EXPECT_FALSE(tree.hasBorder(A, Axis::vertical));
    EXPECT_TRUE(tree.hasBorder(C, Axis::horizontal));
    EXPECT_TRUE(tree.hasBorder(C, Axis::vertical));
    EXPECT_FALSE(tree.hasBorder(D, Axis::horizontal)) << "a window not in the tree";
    // A lone leaf has no split above it, so it has no border on any axis.
    EXPECT_FALSE(treeOf(Node::leaf(A)).hasBorder(A, Axis::horizontal));
}

TEST(MoveEdgeTest, MovesOnlyTheSplitThatIsTheWindowsEdge) {
    BSPTree second = pair(Axis::horizontal, 0.5);
    // B is the second child, so its east edge is the area's edge and nothing moves; its west edge
    // is the root split, and -100 takes 0.5 to 0.4.
    second.moveEdge(Direction::east, B, 100, area, {});
    EXPECT_EQ(second, pair(Axis::horizontal, 0.5));
    second.moveEdge(Direction::west, B, -100, area, {});
    EXPECT_EQ(second, pair(Axis::horizontal, 0.4));

    BSPTree first = pair(Axis::horizontal, 0.5);
    // A's east edge is the root split, so 100 takes 0.5 to 0.6; its north edge has no vertical
    // split to move.
    first.moveEdge(Direction::east, A, 100, area, {});
    EXPECT_EQ(first, pair(Axis::horizontal, 0.6));
    first.moveEdge(Direction::north, A, 100, area, {});
    EXPECT_EQ(first, pair(Axis::horizontal, 0.6));
}

TEST(BSPTreeSwapTest, ExchangesWindowsOrMovesIntoAHole) {
    BSPTree windows = pair(Axis::horizontal, 0.3);
    // The leaves trade places and the ratio 0.3 stays with the split.
    windows.swap(A, B);
    EXPECT_EQ(windows, treeOf(h(0.3, Node::leaf(B), Node::leaf(A))));

    BSPTree withHole = treeOf(h(0.3, v(0.5, Node::leaf(A), Node::leaf(B)), Node::leaf(H0)));
    // A takes the hole's place, and the vertical split that held A collapses so that B fills that
    // side.
    withHole.swap(A, H0);
    EXPECT_EQ(withHole, treeOf(h(0.3, Node::leaf(B), Node::leaf(A))));
}

TEST(BSPTreeSwapTest, AnIdNotInTheTreeChangesNothing) {
    const BSPTree original = treeOf(h(0.3, Node::leaf(A), Node::leaf(H0)));
    const struct {
        WindowId a, b;
    } cases[] = {{C, A}, {A, C}, {A, H1}, {C, H0}, {H0, H0}};
    for (const auto& c : cases) {
        BSPTree tree = original;
        tree.swap(c.a, c.b);
        EXPECT_EQ(tree, original) << c.a << " " << c.b;
    }
}

TEST(BSPTreeBringToFrontTest, RotatesTheStack) {
    BSPTree tree = treeOf(Node::tile({1, 2, 3, 4}));
    // The stack rotates rather than reorders: 3 comes first, 4 after it, then the windows that
    // were before it, so {1,2,3,4} becomes {3,4,1,2}. Bringing the front window forward again, or
    // an absent id 9, changes nothing.
    tree.bringToFront(3);
    EXPECT_EQ(tree, treeOf(Node::tile({3, 4, 1, 2})));
    tree.bringToFront(3);
    EXPECT_EQ(tree, treeOf(Node::tile({3, 4, 1, 2})));
    tree.bringToFront(9);
    EXPECT_EQ(tree, treeOf(Node::tile({3, 4, 1, 2})));
}

TEST(BSPTreeToggleSplitTest, FlipsTheParentOfTheWindowsTile) {
    BSPTree tree = treeOf(h(0.3, Node::leaf(A), v(0.6, Node::leaf(B), Node::leaf(C))));
    // Only the axis of C's parent flips, from vertical to horizontal; its ratio 0.6 and its
    // children stay.
    tree.toggleSplit(C);
    EXPECT_EQ(tree, treeOf(h(0.3, Node::leaf(A), h(0.6, Node::leaf(B), Node::leaf(C)))));
    BSPTree single = treeOf(Node::leaf(A));
    single.toggleSplit(A);
    EXPECT_EQ(single, treeOf(Node::leaf(A)));
}

TEST(BSPTreeBalanceTest, EvensOutRunsOfSameAxisSplitsAndDropsHoles) {
    // Three windows in a run of horizontal splits get a third each: the outer split gives A 1/3,
    // and the inner one halves the remaining two thirds.
    BSPTree run = treeOf(h(0.8, Node::leaf(A), h(0.2, Node::leaf(B), Node::leaf(C))));
    run.balance();
    EXPECT_EQ(run, treeOf(h(1.0 / 3.0, Node::leaf(A), h(0.5, Node::leaf(B), Node::leaf(C)))));

    // A split on the other axis ends the run, so each split has two parts and gets 0.5.
    BSPTree crossed = treeOf(h(0.8, Node::leaf(A), v(0.2, Node::leaf(B), Node::leaf(C))));
    crossed.balance();
    EXPECT_EQ(crossed, treeOf(h(0.5, Node::leaf(A), v(0.5, Node::leaf(B), Node::leaf(C)))));

    // H0 is dropped first, which leaves the inner pair, and that pair evens out to 0.5.
    BSPTree holes = treeOf(h(0.8, Node::leaf(H0), pair(Axis::horizontal, 0.2).root.value()));
    holes.balance();
    EXPECT_EQ(holes, pair(Axis::horizontal, 0.5));
}

TEST(BSPTreeBalanceTest, LongRunsLeaveTheClampRange) {
    Node chain = Node::leaf(11);
    // Builds a run of 11 windows, each split putting the next id first: h(0.5, 1, h(0.5, 2, ...
    // 11)).
    for (WindowId id = 10; id >= 1; --id)
        chain = h(0.5, Node::leaf(id), chain);
    BSPTree tree = treeOf(chain);
    tree.balance();
    // 1/11 is about 0.091, below the 0.1 that moveBorder clamps to, so balance does not apply that
    // clamp.
    EXPECT_EQ(tree.root->ratio(), 1.0 / 11.0);
}

TEST(BSPTreeMirrorTest, MirrorsOnlySplitsOnTheAxis) {
    BSPTree tree = pair(Axis::horizontal, 0.3);
    // Mirroring the vertical axis leaves a horizontal split alone; mirroring the horizontal axis
    // swaps the children and turns 0.3 into 1 minus 0.3, which is 0.7.
    tree.mirror(Axis::vertical);
    EXPECT_EQ(tree, pair(Axis::horizontal, 0.3));
    tree.mirror(Axis::horizontal);
    EXPECT_EQ(tree, treeOf(h(0.7, Node::leaf(B), Node::leaf(A))));
}

struct RotationCase {
    Rotation rotation;
    Axis from;
    BSPTree expected;
};

class BSPTreeRotateTest : public testing::TestWithParam<RotationCase> {};

TEST_P(BSPTreeRotateTest, TurnsEverySplit) {
    const auto& c = GetParam();
    BSPTree tree = pair(c.from, 0.3);
    tree.rotate(c.rotation);
    EXPECT_EQ(tree, c.expected);
}

// The pair with its children exchanged: B first at 0.7, which keeps each window's share the same
// as A first at 0.3.
BSPTree exchanged(Axis axis) {
    return treeOf(Node::split(axis, 0.7, Node::leaf(B), Node::leaf(A)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BSPTreeRotateTest,
    testing::Values(RotationCase{Rotation::quarter, Axis::horizontal, pair(Axis::vertical, 0.3)},
                    RotationCase{Rotation::quarter, Axis::vertical, exchanged(Axis::horizontal)},
                    RotationCase{Rotation::half, Axis::horizontal, exchanged(Axis::horizontal)},
                    RotationCase{Rotation::half, Axis::vertical, exchanged(Axis::vertical)},
                    RotationCase{Rotation::threeQuarter, Axis::horizontal, exchanged(Axis::vertical)},
                    RotationCase{Rotation::threeQuarter, Axis::vertical, pair(Axis::horizontal, 0.3)}));

TEST(BSPTreeRotateTest, FourQuarterTurnsGiveTheSameLayout) {
    const BSPTree original = treeOf(h(0.3, Node::leaf(A), v(0.6, Node::leaf(B), Node::leaf(C))));
    BSPTree tree = original;
    for (int turn = 0; turn < 4; ++turn)
        tree.rotate(Rotation::quarter);
    const Rect square(0, 0, 1000, 1000);
    // The trees are compared through their frames on a square, so the test asks only that the
    // layout comes back.
    EXPECT_EQ(tree.frames(square, 0), original.frames(square, 0));
}

} // namespace
} // namespace quillmere
