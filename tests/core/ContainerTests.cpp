/*
 * Checks how BSPTree treats a run of same-axis splits as one row or column. BSPTree::members
 * flattens such a run into nodes with shares, and BSPTree::container builds a run back from them.
 * BSPTree::rewritingContainer finds the run that directly holds a window's tile and replaces it
 * with whatever a callback returns. insertJoining, removeFromContainer and toggleContainer are
 * then checked as edits to that row or column. Trees are built with the h, v and tile helpers; a
 * case compares with matches instead of EXPECT_EQ wherever its ratios come out of floating-point
 * division.
 */
#include "core/BSPTree.h"
#include "support/Printers.h"
#include "support/TreeWindows.h"
#include "support/Trees.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace trees;

// The lone-tile insert cases use wideArea and tallArea to show that insertJoining picks the split
// axis from the shape of the area: a wide area gives side by side, a tall one gives one above the
// other.
const Rect wideArea(0, 0, 1440, 900);
const Rect tallArea(0, 0, 900, 1440);

// Three equal members: A takes 1/3, and the remaining 2/3 is halved, so B and C each get 1/3 as
// well.
const Node row3 = h(1.0 / 3, tile({A}), h(0.5, tile({B}), tile({C})));

// A's share is the root ratio, 0.5. B lies on the root's second side (0.5) and the inner first
// side (0.5), so 0.5 × 0.5 = 0.25; C likewise gets 0.5 × 0.5 = 0.25.
TEST(MembersTest, ShareIsTheProductOfRatiosDownTheChain) {
    const Node tree = h(0.5, tile({A}), h(0.5, tile({B}), tile({C})));
    const BSPTree::Members row{{tile({A}), 0.5}, {tile({B}), 0.25}, {tile({C}), 0.25}};
    EXPECT_EQ(BSPTree::members(tree, Axis::horizontal), row);
    const BSPTree::Members whole{{tree, 1.0}};
    // Along the other axis the root is not a run at all, so the whole tree comes back as a single
    // member with share 1.
    EXPECT_EQ(BSPTree::members(tree, Axis::vertical), whole);
    // A split the other way is one member; its own members belong to the next container.
    const Node nested = h(0.3, v(0.5, tile({A}), tile({B})), tile({C}));
    // The vertical split keeps the outer first-side ratio 0.3, and C gets 1 − 0.3 = 0.7.
    const BSPTree::Members outer{{v(0.5, tile({A}), tile({B})), 0.3}, {tile({C}), 0.7}};
    EXPECT_EQ(BSPTree::members(nested, Axis::horizontal), outer);
}

// Each split takes the first member against the sum of the rest, and the rest nest on the second
// side. Shares 1, 1, 1 give ratios 1/3 and then 1/2, which is row3; shares 2, 2 give 0.5. A single
// member comes back as its own node whatever its share.
TEST(ContainerTest, LeansToTheSecondSideAndKeepsProportions) {
    EXPECT_EQ(BSPTree::container({{tile({A}), 1}, {tile({B}), 1}, {tile({C}), 1}}, Axis::horizontal), row3);
    EXPECT_EQ(BSPTree::container({{tile({A}), 2}, {tile({B}), 2}}, Axis::vertical), v(0.5, tile({A}), tile({B})));
    EXPECT_EQ(BSPTree::container({{tile({A}), 0.7}}, Axis::vertical), tile({A}));
    // Members squeezed to nothing share evenly rather than dividing by zero.
    EXPECT_EQ(BSPTree::container({{tile({A}), 0}, {tile({B}), 0}, {tile({C}), 0}}, Axis::horizontal), row3);
}

// Uses matches rather than exact equality because rebuilding the ratios 0.2 and 0.25 from products
// of shares may differ in the last bits.
TEST(ContainerTest, MembersAndContainerRoundTrip) {
    const Node tree = h(0.2, tile({A}), h(0.25, v(0.5, tile({B}), tile({C})), tile({D})));
    EXPECT_TRUE(matches(BSPTree::container(BSPTree::members(tree, Axis::horizontal), Axis::horizontal), tree));
}

// The callback receives the run's axis, its members and the index of the member holding the
// window. For D, the stacked tile {C, D} is member 0 of the inner horizontal run. For B, the run
// is the vertical split, where B is member 0 of 2.
TEST(RewritingContainerTest, FindsTheInnermostContainerHoldingTheTileDirectly) {
    const Node tree = h(0.5, tile({A}), v(0.4, tile({B}), h(0.5, tile({C, D}), tile({E}))));
    struct Case {
        WindowId id;
        Axis axis;
        std::size_t index;
        std::size_t memberCount;
    };
    for (const Case& c : {Case{A, Axis::horizontal, 0, 2}, Case{B, Axis::vertical, 0, 2},
                          Case{D, Axis::horizontal, 0, 2}, Case{E, Axis::horizontal, 1, 2}}) {
        // Records the arguments of the one expected callback call; tile 99 is what replaces the
        // run.
        std::optional<Case> seen;
        const Node result = BSPTree::rewritingContainer(c.id, tree, [&](Axis axis, const auto& members, auto index) {
            seen = Case{c.id, axis, index, members.size()};
            return tile({99});
        });
        ASSERT_TRUE(seen) << c.id;
        EXPECT_EQ(seen->axis, c.axis) << c.id;
        EXPECT_EQ(seen->index, c.index) << c.id;
        EXPECT_EQ(seen->memberCount, c.memberCount) << c.id;
        // Only the container found is replaced; the splits above it keep their axis and ratio.
        if (c.id == A) {
            // A's run is the root itself, so the whole tree becomes the replacement.
            EXPECT_EQ(result, tile({99}));
        }
        if (c.id == E) {
            // E's run is the inner horizontal split; only it is replaced, so the root 0.5 and the
            // column 0.4 survive.
            EXPECT_EQ(result, h(0.5, tile({A}), v(0.4, tile({B}), tile({99}))));
        }
    }
    // Fails the test if it is ever called, so the following cases prove that no run was found.
    const auto untouched = [](Axis, const BSPTree::Members&, std::size_t) -> Node {
        ADD_FAILURE() << "an absent id reached a container";
        return tile({99});
    };
    // The absent id 42 returns the tree unchanged.
    EXPECT_EQ(BSPTree::rewritingContainer(42, tree, untouched), tree);
    // A lone tile is not a run, so the callback is skipped even though A is present.
    EXPECT_EQ(BSPTree::rewritingContainer(A, tile({A}), untouched), tile({A}));
}

// before is the starting root, where nullopt means an empty tree. beside is the target window.
// exact selects EXPECT_EQ over matches.
struct InsertJoiningCase {
    const char* name;
    std::optional<Node> before;
    WindowId id;
    std::optional<WindowId> beside;
    Rect area;
    Node after;
    bool exact;
};

class InsertJoiningTest : public testing::TestWithParam<InsertJoiningCase> {};

TEST_P(InsertJoiningTest, JoinsTheTargetsRowOrColumn) {
    const auto& c = GetParam();
    BSPTree tree{c.before};
    tree.insertJoining(c.id, c.beside, c.area);
    if (c.exact)
        EXPECT_EQ(tree.root, c.after);
    else
        EXPECT_TRUE(matches(tree.root, c.after));
}

// The new member gets share 1/n next to n old members, and then all shares are rescaled. For
// example, 0.2 and 0.8 plus C at 0.5 total 1.5, giving 0.2/1.5, 0.8/1.5 and 0.5/1.5. With row3,
// that gives four quarters, and D is placed right after its target B. An absent target joins after
// the last window. A target inside a stacked tile makes that whole tile the member. A tree of
// holes only has its first hole replaced by the new window.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertJoiningTest,
    testing::Values(
        InsertJoiningCase{"EmptyTreeGetsATile", std::nullopt, A, std::nullopt, wideArea, tile({A}), true},
        InsertJoiningCase{"WideTileSplitsSideBySide", tile({A}), B, A, wideArea, h(0.5, tile({A}), tile({B})),
                          true},
        InsertJoiningCase{"TallTileSplitsOneAboveTheOther", tile({A}), B, A, tallArea,
                          v(0.5, tile({A}), tile({B})), true},
        InsertJoiningCase{"AlreadyTiledChangesNothing", h(0.3, tile({A}), tile({B})), B, A, wideArea,
                          h(0.3, tile({A}), tile({B})), true},
        InsertJoiningCase{"RowOfThreeBecomesFourQuartersAfterTheTarget", row3, D, B, wideArea,
                          h(0.25, tile({A}), h(1.0 / 3, tile({B}), h(0.5, tile({D}), tile({C})))), false},
        InsertJoiningCase{"AbsentTargetFallsBackToTheLastWindow", h(0.5, tile({A}), tile({B})), C, 42,
                          wideArea, h(1.0 / 3, tile({A}), h(0.5, tile({B}), tile({C}))), false},
        InsertJoiningCase{"TargetInANestedColumnJoinsTheColumn",
                          h(0.6, tile({A}), v(0.5, tile({B}), tile({C}))), D, B, wideArea,
                          h(0.6, tile({A}), v(1.0 / 3, tile({B}), v(0.5, tile({D}), tile({C})))), false},
        InsertJoiningCase{"OtherMembersKeepTheirProportions", h(0.2, tile({A}), tile({B})), C, B, wideArea,
                          h(0.2 / 1.5, tile({A}), h(0.8 / 1.3, tile({B}), tile({C}))), false},
        InsertJoiningCase{"AStackedTargetsTileIsTheMember", h(0.5, tile({A, B}), tile({C})), D, B, wideArea,
                          h(1.0 / 3, tile({A, B}), h(0.5, tile({D}), tile({C}))), false},
        InsertJoiningCase{"OnlyHolesTakesTheFirstHole", h(0.3, tile({H0}), tile({H1})), A, std::nullopt,
                          wideArea, h(0.3, tile({A}), tile({H1})), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Each window joins beside the one inserted before it. The first call passes target 0 into an
// empty tree. After six inserts, each share must stay within 1e-12 of 1/6.
TEST(InsertJoiningTest, AnEqualRowStaysEqualAsItGrows) {
    BSPTree tree;
    for (WindowId id = 1; id <= 6; ++id)
        tree.insertJoining(id, id - 1, wideArea);
    const auto members = BSPTree::members(*tree.root, Axis::horizontal);
    ASSERT_EQ(members.size(), 6u);
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(members[i].node, tile({static_cast<WindowId>(i + 1)}));
        EXPECT_NEAR(members[i].share, 1.0 / 6, 1e-12);
    }
}

// An after of nullopt expects the tree to end up empty.
struct RemoveCase {
    const char* name;
    Node before;
    WindowId id;
    std::optional<Node> after;
    bool exact;
};

class RemoveFromContainerTest : public testing::TestWithParam<RemoveCase> {};

TEST_P(RemoveFromContainerTest, TheRestOfTheRowFillsTheGap) {
    const auto& c = GetParam();
    BSPTree tree{c.before};
    tree.removeFromContainer(c.id);
    if (!c.after)
        EXPECT_EQ(tree.root, std::nullopt);
    else if (c.exact)
        EXPECT_EQ(tree.root, c.after);
    else
        EXPECT_TRUE(matches(tree.root, *c.after));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveFromContainerTest,
    testing::Values(RemoveCase{"MiddleOfARow", h(0.5, tile({A}), h(0.5, tile({B}), tile({C}))), B,
                               h(2.0 / 3, tile({A}), tile({C})), false},
                    RemoveCase{"TwoMemberRowLeavesTheOtherMemberWhole",
                               h(0.3, tile({A}), v(0.4, tile({B}), tile({C}))), A,
                               v(0.4, tile({B}), tile({C})), true},
                    RemoveCase{"InnerColumnMember",
                               h(0.3, tile({A}), v(0.25, tile({B}), v(0.5, tile({C}), tile({D})))), C,
                               h(0.3, tile({A}), v(0.4, tile({B}), tile({D}))), false},
                    RemoveCase{"StackedWindowLeavesItsTile", h(0.3, tile({A, B}), tile({C})), A,
                               h(0.3, tile({B}), tile({C})), true},
                    RemoveCase{"HoleIsRemovedPlainly", h(0.3, tile({H0}), h(0.5, tile({B}), tile({C}))), H0,
                               h(0.5, tile({B}), tile({C})), true},
                    RemoveCase{"AbsentIdChangesNothing", h(0.3, tile({A}), tile({B})), C,
                               h(0.3, tile({A}), tile({B})), true},
                    RemoveCase{"OnlyWindowEmptiesTheTree", tile({A}), A, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Flipping the root run keeps every ratio, and toggling again through C restores row3 exactly. In
// the nested case, C's run is the inner column, so only that split flips while the root 0.6 stays.
TEST(ToggleContainerTest, TurnsTheRowHoldingTheWindowIntoAColumnWithTheSameShares) {
    BSPTree tree{row3};
    tree.toggleContainer(B);
    EXPECT_EQ(tree.root, v(1.0 / 3, tile({A}), v(0.5, tile({B}), tile({C}))));
    tree.toggleContainer(C);
    EXPECT_EQ(tree.root, row3);

    BSPTree nested{h(0.6, tile({A}), v(0.3, tile({B}), tile({C})))};
    nested.toggleContainer(C);
    EXPECT_EQ(nested.root, h(0.6, tile({A}), h(0.3, tile({B}), tile({C}))));
}

// A lone tile, an empty tree and an absent id each leave the root as it was.
TEST(ToggleContainerTest, LoneTileEmptyTreeAndAbsentIdChangeNothing) {
    BSPTree lone{tile({A})};
    lone.toggleContainer(A);
    EXPECT_EQ(lone.root, tile({A}));
    BSPTree empty;
    empty.toggleContainer(A);
    EXPECT_EQ(empty.root, std::nullopt);
    BSPTree tree{row3};
    tree.toggleContainer(D);
    EXPECT_EQ(tree.root, row3);
}

} // namespace
} // namespace quillmere
