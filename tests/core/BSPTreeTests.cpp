/*
 * Tests building and reading a BSPTree: inserting windows under the placement rules, removing
 * windows and holes, the list and frame queries, and recording a window's slot so that it can be
 * put back where it was. Insertion gathers insert's eight arguments with defaults of a 1000 by 600
 * area, a gap of 10 and a ratio of 0.5, so each test names only what it varies. With a gap of 10,
 * each split loses 10 from the length it divides. Slots are meant to round-trip: slot, remove and
 * reinsert give back the same tree.
 */
#include "core/BSPTree.h"
#include "support/Printers.h"
#include "support/TreeWindows.h"
#include "support/Trees.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace trees;

// beside names the target window, preselect a direction from it, minimumSizes the sizes windows
// need, and keeping the holes insert must not fill.
struct Insertion {
    Rect area{0, 0, 1000, 600};
    double gap = 10;
    std::optional<WindowId> beside;
    std::optional<Direction> preselect;
    double ratio = 0.5;
    MinimumSizes minimumSizes;
    IdSet keeping;

    void into(BSPTree& tree, WindowId id) const {
        tree.insert(id, beside, area, gap, preselect, ratio, minimumSizes, keeping);
    }
};

TEST(BSPTreeInsertTest, EmptyTreeGetsOneTileAndRepeatedInsertChangesNothing) {
    BSPTree tree;
    // The first window becomes the single leaf, and inserting it again leaves the tree as it is.
    Insertion{}.into(tree, A);
    EXPECT_EQ(tree, treeOf(Node::leaf(A)));
    Insertion{}.into(tree, A);
    EXPECT_EQ(tree, treeOf(Node::leaf(A)));
}

TEST(BSPTreeInsertTest, SplitsAcrossTheLongerSideWithTheNewWindowSecond) {
    BSPTree wide = treeOf(Node::leaf(A));
    Insertion{}.into(wide, B);
    EXPECT_EQ(wide, treeOf(h(0.5, Node::leaf(A), Node::leaf(B))));
    // The 1000 wide area minus the 10 gap leaves 990, so each half is 495 and B starts at 495 plus
    // 10, which is 505.
    const auto frames = wide.frames({0, 0, 1000, 600}, 10);
    EXPECT_EQ(frames.at(A), Rect(0, 0, 495, 600));
    EXPECT_EQ(frames.at(B), Rect(505, 0, 495, 600));

    BSPTree tall = treeOf(Node::leaf(A));
    // The area is taller than wide, so the split is vertical.
    Insertion{.area = {0, 0, 600, 1000}}.into(tall, B);
    EXPECT_EQ(tall, treeOf(v(0.5, Node::leaf(A), Node::leaf(B))));
}

TEST(BSPTreeInsertTest, LeadingPreselectionPutsTheNewWindowFirstWithTheInvertedRatio) {
    BSPTree tree = treeOf(Node::leaf(A));
    // West of A puts B first with the ratio inverted to 1 minus 0.6, so B gets 0.4 and A keeps
    // 0.6; south puts B second and keeps 0.6.
    Insertion{.beside = A, .preselect = Direction::west, .ratio = 0.6}.into(tree, B);
    EXPECT_EQ(tree, treeOf(h(1.0 - 0.6, Node::leaf(B), Node::leaf(A))));

    BSPTree south = treeOf(Node::leaf(A));
    Insertion{.beside = A, .preselect = Direction::south, .ratio = 0.6}.into(south, B);
    EXPECT_EQ(south, treeOf(v(0.6, Node::leaf(A), Node::leaf(B))));
}

TEST(BSPTreeInsertTest, AbsentTargetFallsBackToTheLastWindowInTreeOrder) {
    BSPTree tree = treeOf(h(0.5, Node::leaf(A), Node::leaf(B)));
    // Id 99 is absent, so the last window, B, is used; B's tile is 495 by 600, taller than wide,
    // so it splits vertically with C second.
    Insertion{.beside = 99}.into(tree, C);
    EXPECT_EQ(tree.root->first(), Node::leaf(A));
    EXPECT_EQ(tree.root->second(), v(0.5, Node::leaf(B), Node::leaf(C)));
}

TEST(BSPTreeInsertTest, HoleOnlyTreeFillsTheFirstFreeHoleOrSplitsTheLastKeptOne) {
    const BSPTree holes = treeOf(h(0.3, Node::leaf(H0), Node::leaf(H1)));

    BSPTree free = holes;
    // With nothing kept, A fills H0, the first hole in tree order, and takes its place in the
    // split.
    Insertion{}.into(free, A);
    EXPECT_EQ(free, treeOf(h(0.3, Node::leaf(A), Node::leaf(H1))));

    BSPTree firstKept = holes;
    // With H0 kept, A fills the next free hole, H1.
    Insertion{.keeping = {H0}}.into(firstKept, A);
    EXPECT_EQ(firstKept, treeOf(h(0.3, Node::leaf(H0), Node::leaf(A))));

    BSPTree allKept = holes;
    // With both holes kept, the last one, H1, is split at 0.5 with A second; H1's tile is wider
    // than tall, so the split is horizontal.
    Insertion{.keeping = {H0, H1}}.into(allKept, A);
    EXPECT_EQ(allKept.root->second(), h(0.5, Node::leaf(H1), Node::leaf(A)));
}

TEST(BSPTreeInsertTest, TriesTheShorterSideThenOtherTilesLargestFirst) {
    // A's tile is 330 wide: a new window of minimum width 200 cannot sit beside it but fits below it.
    const Node start = h(1.0 / 3.0, Node::leaf(A), Node::leaf(B));
    BSPTree below = treeOf(start);
    // A's tile is 990 / 3 = 330 wide; beside it each half is (330 minus 10) / 2 = 160, under the
    // 200 needed, while below it the halves are 295 high and a minimum height of 0 fits.
    Insertion{.beside = A, .minimumSizes = {{C, {200, 0}}}}.into(below, C);
    EXPECT_EQ(below.root->first(), v(0.5, Node::leaf(A), Node::leaf(C)));

    // Too tall to go below A as well: the larger tile B takes it.
    BSPTree other = treeOf(start);
    // 400 is more than the 295 below A, so B's larger 660 wide tile is split instead, and (660
    // minus 10) / 2 = 325 holds the 200.
    Insertion{.beside = A, .minimumSizes = {{C, {200, 400}}}}.into(other, C);
    EXPECT_EQ(other.root->first(), Node::leaf(A));
    EXPECT_EQ(other.root->second(), h(0.5, Node::leaf(B), Node::leaf(C)));
}

TEST(BSPTreeInsertTest, KeptWindowsMinimumSizesCountToo) {
    BSPTree tree = treeOf(Node::leaf(A));
    // Side by side, A would get 495 of the 800 it needs, so the split goes vertical and A keeps
    // the full width.
    Insertion{.minimumSizes = {{A, {800, 0}}}}.into(tree, B);
    EXPECT_EQ(tree, treeOf(v(0.5, Node::leaf(A), Node::leaf(B))));
}

TEST(BSPTreeInsertTest, NothingFitsStacksAtTheFrontAndKeepsEveryRectangle) {
    BSPTree tree = treeOf(h(0.5, Node::leaf(A), Node::leaf(B)));
    const auto before = tree.tiles({0, 0, 1000, 600}, 10);
    // C needs 900 wide, more than any half and more than either 495 wide tile, so it joins A's
    // stack at the front and no rectangle moves.
    Insertion{.beside = A, .minimumSizes = {{C, {900, 0}}}}.into(tree, C);
    EXPECT_EQ(tree.stack(A), (std::vector<WindowId>{C, A}));
    const auto after = tree.tiles({0, 0, 1000, 600}, 10);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].rect, before[i].rect);
}

struct ToleranceCase {
    double areaWidth;
    double gap;
    double minimumWidth;
    bool fits;
};

class BSPTreeToleranceTest : public testing::TestWithParam<ToleranceCase> {};

TEST_P(BSPTreeToleranceTest, MinimumSizeMayExceedThePartByMaxOfGapAndOne) {
    const auto& c = GetParam();
    // Too tall for the half below, so the window either fits beside A or is stacked.
    BSPTree tree = treeOf(Node::leaf(A));
    Insertion{.area = {0, 0, c.areaWidth, 100}, .gap = c.gap, .minimumSizes = {{B, {c.minimumWidth, 60}}}}
        .into(tree, B);
    // The part beside A is (areaWidth minus gap) / 2, and a minimum may exceed it by max(gap, 1):
    // at 1010 with gap 10 the part is 500, so 510 fits and 511 does not, and at 1001 with gap 0.5
    // the part is 500.5 with a tolerance of 1, so 501.5 fits. The height 60 exceeds every half
    // below (at most 50) by more than the tolerance, so a split means B went beside A.
    EXPECT_EQ(tree.root->isSplit(), c.fits);
}

INSTANTIATE_TEST_SUITE_P(Cases, BSPTreeToleranceTest,
                         testing::Values(ToleranceCase{1000, 0, 501, true}, // part 500, tolerance 1
                                         ToleranceCase{1000, 0, 502, false},
                                         ToleranceCase{998, 0, 501, false},  // part 499
                                         ToleranceCase{1010, 10, 510, true}, // part 500, tolerance 10
                                         ToleranceCase{1010, 10, 511, false},
                                         ToleranceCase{1001, 0.5, 501.5, true}, // part 500.5, tolerance 1
                                         ToleranceCase{1001, 0.5, 501.6, false}));

TEST(BSPTreeRemoveTest, SiblingTakesTheParentsPlaceAndTheLastWindowEmptiesTheTree) {
    BSPTree tree = treeOf(h(0.3, Node::leaf(A), v(0.7, Node::leaf(B), tile({C, D}))));
    // Removing B lifts its sibling tile {C, D} into the vertical split's place under the 0.3 root;
    // removing C and then A leaves D alone, and removing D leaves no root.
    tree.remove(B);
    EXPECT_EQ(tree, treeOf(h(0.3, Node::leaf(A), tile({C, D}))));
    tree.remove(C);
    tree.remove(A);
    EXPECT_EQ(tree, treeOf(Node::leaf(D)));
    tree.remove(D);
    EXPECT_FALSE(tree.root);
}

TEST(BSPTreeRemoveTest, RemovingHolesLetsNeighboursGrow) {
    BSPTree tree = treeOf(h(0.3, tile({H0}), tile({A, H1})));
    // The tile holding only H0 disappears, and A's tile, rid of H1, fills the area.
    tree.removeHoles();
    EXPECT_EQ(tree, treeOf(Node::leaf(A)));
}

TEST(BSPTreeQueryTest, ListsAndFramesFollowTreeOrderAndStacksShareARectangle) {
    const BSPTree tree = treeOf(h(0.5, tile({A, H0}), v(0.5, Node::leaf(B), tile({C, D}))));
    // leaves includes holes in tree order, windows and holes split them apart, and contains
    // answers only for windows.
    EXPECT_EQ(tree.leaves(), (std::vector<WindowId>{A, H0, B, C, D}));
    EXPECT_EQ(tree.windows(), (std::vector<WindowId>{A, B, C, D}));
    EXPECT_EQ(tree.holes(), (std::vector<WindowId>{H0}));
    EXPECT_TRUE(tree.contains(A));
    EXPECT_FALSE(tree.contains(H0));
    EXPECT_EQ(tree.stack(D), (std::vector<WindowId>{C, D}));
    // An absent id has an empty stack.
    EXPECT_TRUE(tree.stack(99).empty());
    // With no gap, A's tile is the left half, and C's tile is the bottom half of the right side;
    // stacked ids share their tile's rectangle.
    const auto frames = tree.frames({0, 0, 1000, 600}, 0);
    EXPECT_EQ(frames.at(A), Rect(0, 0, 500, 600));
    EXPECT_EQ(frames.at(H0), frames.at(A));
    EXPECT_EQ(frames.at(C), Rect(500, 300, 500, 300));
    EXPECT_EQ(frames.at(D), frames.at(C));
}

TEST(BSPTreeSlotTest, RecordsTheThreeKindsOfSlot) {
    // Alone for a single leaf; Stacked holds the other windows and A's index 1 in the tile.
    EXPECT_EQ(treeOf(Node::leaf(A)).slot(A), BSPTree::Slot{BSPTree::Slot::Alone{}});
    EXPECT_EQ(treeOf(tile({B, A, C})).slot(A), (BSPTree::Slot{BSPTree::Slot::Stacked{{B, C}, 1}}));
    const BSPTree tree = treeOf(v(0.3, h(0.5, Node::leaf(B), Node::leaf(C)), Node::leaf(A)));
    // Split records the parent's axis and ratio, false because A is the second child, and the
    // windows of its sibling subtree.
    EXPECT_EQ(tree.slot(A), (BSPTree::Slot{BSPTree::Slot::Split{Axis::vertical, 0.3, false, {B, C}}}));
    // An absent id, or an empty tree, has no slot.
    EXPECT_EQ(tree.slot(99), std::nullopt);
    EXPECT_EQ(BSPTree{}.slot(A), std::nullopt);
}

TEST(BSPTreeSlotTest, ReinsertWrapsTheSmallestSubtreeHoldingTheSurvivingSiblings) {
    // A sat first beside B and C; since then B and C were split apart further with D in between.
    const BSPTree::Slot slot{BSPTree::Slot::Split{Axis::horizontal, 0.4, true, {B, C}}};
    const Node bc = v(0.5, Node::leaf(B), Node::leaf(C));
    BSPTree tree = treeOf(h(0.5, Node::leaf(D), bc));
    // The smallest subtree holding both B and C is the vertical split, so A goes first beside it
    // at 0.4, and D's split above stays as it was.
    EXPECT_TRUE(tree.reinsert(A, slot));
    EXPECT_EQ(tree, treeOf(h(0.5, Node::leaf(D), h(0.4, Node::leaf(A), bc))));

    // Only C survives, deep inside: A goes right beside it.
    BSPTree deep = treeOf(h(0.5, Node::leaf(D), Node::leaf(C)));
    // Only C survives, so C's leaf itself is wrapped with A first at 0.4.
    EXPECT_TRUE(deep.reinsert(A, slot));
    EXPECT_EQ(deep.root->second(), h(0.4, Node::leaf(A), Node::leaf(C)));
}

TEST(BSPTreeSlotTest, ReinsertAnswersFalseWhenNothingIsLeftToReturnTo) {
    BSPTree tree = treeOf(Node::leaf(D));
    // Neither B nor C is in the tree, so the split and stack slots have nothing to return to; D is
    // already there, an Alone slot is refused whether the tree holds D or nothing, and the tree
    // stays unchanged.
    EXPECT_FALSE(tree.reinsert(A, BSPTree::Slot{BSPTree::Slot::Alone{}}));
    EXPECT_FALSE(tree.reinsert(A, BSPTree::Slot{BSPTree::Slot::Split{Axis::horizontal, 0.5, true, {B}}}));
    EXPECT_FALSE(tree.reinsert(A, BSPTree::Slot{BSPTree::Slot::Stacked{{B, C}, 0}}));
    EXPECT_FALSE(tree.reinsert(D, BSPTree::Slot{BSPTree::Slot::Stacked{{D}, 0}}));
    EXPECT_FALSE(BSPTree{}.reinsert(A, BSPTree::Slot{BSPTree::Slot::Alone{}}));
    EXPECT_EQ(tree, treeOf(Node::leaf(D)));
}

TEST(BSPTreeSlotTest, ReinsertIntoAStackUsesTheFirstSurvivorAndClampsTheIndex) {
    BSPTree tree = treeOf(h(0.5, Node::leaf(C), Node::leaf(D)));
    // B is absent, so D is the first survivor in the listed order; index 5 is past the end of D's
    // one-window stack and is clamped, so A lands last.
    EXPECT_TRUE(tree.reinsert(A, BSPTree::Slot{BSPTree::Slot::Stacked{{B, D, C}, 5}}));
    EXPECT_EQ(tree.stack(D), (std::vector<WindowId>{D, A}));
}

TEST(BSPTreeSlotTest, SlotThenReinsertRestoresTheTree) {
    const BSPTree original = treeOf(h(0.35, Node::leaf(A), v(0.6, tile({B, C}), Node::leaf(D))));
    for (WindowId id : {A, B, C, D}) {
        // Each window's slot, taken before it is removed, must put it back exactly where it was.
        BSPTree tree = original;
        const auto slot = tree.slot(id);
        ASSERT_TRUE(slot);
        tree.remove(id);
        EXPECT_TRUE(tree.reinsert(id, *slot));
        EXPECT_EQ(tree, original) << id;
    }
}

} // namespace
} // namespace quillmere
