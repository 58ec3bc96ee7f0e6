/*
 * Checks how SpaceLayout rebuilds its tree when a tiled window is placed in a screen region (edge,
 * corner, sixth, centre or column), how resize grows or shrinks a window's tile, and how restore
 * brings back the tree remembered at the start of a run of these moves. Each case builds its
 * starting layout with the Given builder, calls one operation and compares the outcome with an
 * expected layout. The place and resize suites also check that previousTree records the tree from
 * before the run. The restore suite checks that the remembered tree is rebuilt with the windows
 * present now and that the memory is then cleared.
 */
#include "core/SpaceLayout.h"
#include "support/Layouts.h"
#include "support/Printers.h"
#include "support/Regions.h"
#include "support/TreeWindows.h"
#include "support/Trees.h"

#include <functional>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace trees;
using layouts::Given;
using enum Direction;

using namespace regions;

// ---- place ----

struct PlaceCase {
    const char* name;
    Node before;
    WindowId window;
    Region region;
    Node after;
    // Number of fresh holes the placement must mint. The expected nextHole is H0 plus this count,
    // because a plain Given layout hands out H0 first.
    int holesMade;
};

class SpaceLayoutPlaceTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(SpaceLayoutPlaceTest, RebuildsTheTreeAroundTheRegion) {
    const auto& c = GetParam();
    // Zoom and an east preselection are set on the moved window so that the whole-layout
    // comparison below proves place clears both.
    SpaceLayout layout = Given().tree(c.before).zoomed(c.window).preselection(c.window, east);
    layout.place(c.window, c.region, square);
    EXPECT_TRUE(matches(layout.tree.root, c.after));
    // Once matches has checked the rebuilt tree, the root is overwritten with the exact expected
    // tree. The equality check then covers only the other state: previousTree holds the old tree,
    // zoom and preselection are gone, and nextHole has advanced by holesMade.
    layout.tree.root = c.after;
    EXPECT_EQ(layout, Given().tree(c.after).previousTree(c.before).nextHole(H0 + c.holesMade).value);
}

// Worked examples from the expected trees: edge(east, 0.3) gives A the trailing 0.3, so the root
// ratio is 0.7 with the rest first. sixth(1, 0) is a three-by-two grid whose first column takes
// 1/3; A fills column 1, row 0. When seven others share the five free cells, B and C fill the
// first column, D and E come next, and F, G and H stack in the last cell. column(0.25, 0.75) gives
// ratios 0.25 and 2/3, because 0.5 out of the remaining 0.75 is 2/3. Tiles are sorted by their
// centre: a centre of 0.5 or more goes right, so a lone left side becomes a hole.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceLayoutPlaceTest,
    testing::Values(
        PlaceCase{"EdgeKeepsTheRestArranged", h(0.5, tile({A}), v(0.5, tile({B}), tile({C}))), C, edge(west),
                  h(0.5, tile({C}), h(0.5, tile({A}), tile({B}))), 0},
        PlaceCase{"EdgeShareOnTheTrailingSide", h(0.5, tile({A}), v(0.5, tile({B}), tile({C}))), A,
                  edge(east, 0.3), h(0.7, v(0.5, tile({B}), tile({C})), tile({A})), 0},
        PlaceCase{"EdgeDropsTheOldHoles", h(0.5, tile({A}), v(0.5, tile({B}), tile({H2}))), B, edge(north),
                  v(0.5, tile({B}), tile({A})), 0},
        PlaceCase{"EdgeOfTheOnlyWindowMakesAHole", tile({A}), A, edge(south, 0.25),
                  v(0.75, tile({H0}), tile({A})), 1},
        PlaceCase{"CornerTakesThePartnerBelow",
                  v(0.5, h(0.5, tile({C}), tile({A})), h(0.5, tile({D}), tile({B}))), A, corner(north, east),
                  h(0.5, v(0.5, tile({C}), tile({D})), v(0.5, tile({A}), tile({B}))), 0},
        PlaceCase{"CornerTakesOnlyThePartnersFrontWindow", v(0.5, tile({A}), tile({B, C})), A,
                  corner(north, west), h(0.5, v(0.5, tile({A}), tile({B})), tile({C})), 0},
        PlaceCase{"CornerWithoutPartnerSharesWithAHole", h(0.5, tile({A}), tile({B})), A, corner(south, west),
                  h(0.5, v(0.5, tile({H0}), tile({A})), tile({B})), 1},
        PlaceCase{"CornerAloneMakesThePartnerHoleFirst", tile({A}), A, corner(north, west),
                  h(0.5, v(0.5, tile({A}), tile({H0})), tile({H1})), 2},
        PlaceCase{"SixthStacksTheFifthAndLaterInTheLastCell", h(0.5, tile({A}), tile({B, C, D, E, F, G, H})),
                  A, sixth(1, 0),
                  h(1.0 / 3.0, v(0.5, tile({B}), tile({C})),
                    h(0.5, v(0.5, tile({A}), tile({D})), v(0.5, tile({E}), tile({F, G, H})))),
                  0},
        PlaceCase{"SixthFillsEmptyCellsWithHolesInCellOrder", h(0.5, tile({A}), v(0.5, tile({B}), tile({C}))),
                  A, sixth(1, 0),
                  h(1.0 / 3.0, v(0.5, tile({B}), tile({C})),
                    h(0.5, v(0.5, tile({A}), tile({H0})), v(0.5, tile({H1}), tile({H2})))),
                  3},
        PlaceCase{"SixthInTheLastCell", h(0.5, tile({A}), v(0.5, tile({B}), tile({C}))), A, sixth(2, 1),
                  h(1.0 / 3.0, v(0.5, tile({B}), tile({C})),
                    h(0.5, v(0.5, tile({H0}), tile({H1})), v(0.5, tile({H2}), tile({A})))),
                  3},
        PlaceCase{"CenterSplitsTheOthersIntoEqualColumns",
                  v(0.5, h(0.5, tile({A}), tile({B})),
                    h(0.5, tile({C}), h(0.5, tile({D}), v(0.5, tile({E}), tile({F}))))),
                  A, center,
                  h(1.0 / 3.0, v(1.0 / 3.0, tile({B}), v(0.5, tile({C}), tile({D}))),
                    h(0.5, tile({A}), v(0.5, tile({E}), tile({F})))),
                  0},
        PlaceCase{"CenterAloneMakesAHoleOnEachSide", tile({A}), A, center,
                  h(1.0 / 3.0, tile({H0}), h(0.5, tile({A}), tile({H1}))), 2},
        PlaceCase{"ColumnSnapsToTheLeftSide", v(0.5, tile({A}), tile({B})), A, column(std::pair(0.01, 0.5)),
                  h(0.5, tile({A}), tile({B})), 0},
        PlaceCase{"ColumnSnapsToTheRightSide", v(0.5, tile({A}), tile({B})), A, column(std::pair(0.6, 0.985)),
                  h(0.6, tile({B}), tile({A})), 0},
        PlaceCase{"ColumnInTheMiddleSortsByTileCentre",
                  h(0.5, v(0.5, tile({B}), tile({C})), v(0.5, tile({A}), tile({D}))), A,
                  column(std::pair(0.25, 0.75)),
                  h(0.25, v(0.5, tile({B}), tile({C})), h(2.0 / 3.0, tile({A}), tile({D}))), 0},
        PlaceCase{"ColumnCentredOnTheMiddleGoesRight", v(0.5, tile({B}), h(0.5, tile({A}), tile({C}))), A,
                  column(std::pair(0.25, 0.75)),
                  h(0.25, tile({H0}), h(2.0 / 3.0, tile({A}), v(0.5, tile({B}), tile({C})))), 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Placing the same window on the same edge again cycles its share: 1/2, 2/3, 1/3, then back to
// 1/2. For east, A is the second child, so the ratios run 0.5, 1/3, 2/3, 0.5.
TEST(SpaceLayoutPlace, RepeatedEdgePlacementsStepThroughTheCycle) {
    const struct {
        Direction edge;
        std::vector<Node> trees;
    } cases[] = {
        {west,
         {h(0.5, tile({A}), tile({B})), h(2.0 / 3.0, tile({A}), tile({B})),
          h(1.0 / 3.0, tile({A}), tile({B})), h(0.5, tile({A}), tile({B}))}},
        {east,
         {h(0.5, tile({B}), tile({A})), h(1.0 / 3.0, tile({B}), tile({A})),
          h(2.0 / 3.0, tile({B}), tile({A})), h(0.5, tile({B}), tile({A}))}},
    };
    for (const auto& c : cases) {
        // The layout is built once per edge and kept across the inner loop, so each place call
        // continues the cycle from the one before.
        SpaceLayout layout = Given().tree(v(0.5, tile({A}), tile({B})));
        for (const auto& expected : c.trees) {
            layout.place(A, edge(c.edge), square);
            EXPECT_TRUE(matches(layout.tree.root, expected)) << static_cast<int>(c.edge);
        }
    }
}

// The root already gives A 2/3, yet B placed on the west edge still starts at 1/2, so the cycle is
// tracked per window. A and C keep the old 2/3 between them.
TEST(SpaceLayoutPlace, AnotherWindowOnTheEdgeStartsAtHalf) {
    SpaceLayout layout = Given().tree(h(2.0 / 3.0, tile({A}), v(0.5, tile({B}), tile({C}))));
    layout.place(B, edge(west), square);
    EXPECT_TRUE(matches(layout.tree.root, h(0.5, tile({B}), h(2.0 / 3.0, tile({A}), tile({C})))));
}

// A span of 0.01 to 0.99 and a missing span both count as the whole width. The tree, nextHole and
// the absent previousTree stay as they were; only zoom and the preselection are cleared.
TEST(SpaceLayoutPlace, ASpanOverTheWholeWidthOnlyClearsZoomAndPreselection) {
    for (const auto& span :
         {std::optional(std::pair(0.01, 0.99)), std::optional<std::pair<double, double>>()}) {
        const Node before = h(0.5, tile({A}), tile({H0}));
        SpaceLayout layout = Given().tree(before).zoomed(A).preselection(A, east).nextHole(H1);
        layout.place(A, column(span), square);
        EXPECT_EQ(layout, Given().tree(before).nextHole(H1).value);
    }
}

TEST(SpaceLayoutPlace, DoesNothingOutsideBspOrForWindowsNotTiled) {
    const SpaceLayout stacked = Given().mode(LayoutMode::stack).tree(h(0.5, tile({A}), tile({B})));
    const SpaceLayout floating = Given().tree(h(0.5, tile({A}), tile({B}))).floating({C}).zoomed(A);
    const struct {
        SpaceLayout layout;
        WindowId window;
    } cases[] = {{stacked, A}, {floating, C}, {floating, D}, {floating, H0}};
    for (const auto& c : cases) {
        SpaceLayout layout = c.layout;
        layout.place(c.window, center, square);
        EXPECT_EQ(layout, c.layout);
    }
}

// ---- resize ----

struct ResizeCase {
    const char* name;
    // A's minimum width in points, passed to resize through the minimum-size map.
    double minimumWidthOfA;
    // Root ratio expected after B grows, so A's share is this ratio.
    double ratio;
};

class SpaceLayoutGrowTest : public testing::TestWithParam<ResizeCase> {};

// B is the right half; its east edge is the area's, so only its west edge can move.
TEST_P(SpaceLayoutGrowTest, FallsBackToSmallerStepsBeforeOverflowing) {
    const auto& c = GetParam();
    const Node before = h(0.5, tile({A}), tile({B}));
    SpaceLayout layout = Given().tree(before);
    // The step shrinks from 0.1 to 0.05 to 0.025, and the largest one that still leaves A its
    // minimum width is taken. If A already overflows at 0.5, the whole step is taken anyway. If no
    // step fits, the ratio stays at 0.5.
    layout.resize(B, true, square, 0, {{A, Size{c.minimumWidthOfA, 100}}});
    EXPECT_TRUE(matches(layout.tree.root, h(c.ratio, tile({A}), tile({B}))));
    // previousTree is set only when the tree actually changed.
    EXPECT_EQ(layout.previousTree, c.ratio == 0.5 ? std::nullopt : std::optional(BSPTree{before}));
}

INSTANTIATE_TEST_SUITE_P(Cases, SpaceLayoutGrowTest,
                         testing::Values(ResizeCase{"WholeStep", 0, 0.4}, ResizeCase{"HalfStep", 450, 0.45},
                                         ResizeCase{"QuarterStep", 470, 0.475},
                                         ResizeCase{"NoStepFitsSoTheSideStays", 490, 0.5},
                                         ResizeCase{"AlreadyOverflowingTakesTheWholeStep", 600, 0.4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpaceLayoutResize, ShrinkingMovesEveryEdgeWithASplitBesideIt) {
    const Node before = h(0.5, tile({A}), v(0.5, tile({B}), tile({C})));
    SpaceLayout layout = Given().tree(before);
    // Shrinking B moves both of its movable edges by 0.1: the root split goes from 0.5 to 0.6 and
    // B's share of its column from 0.5 to 0.4.
    layout.resize(B, false, square, 0, {});
    EXPECT_TRUE(matches(layout.tree.root, h(0.6, tile({A}), v(0.4, tile({B}), tile({C})))));
    EXPECT_EQ(layout.previousTree, BSPTree{before});
}

TEST(SpaceLayoutResize, KeepsTheTreeFromBeforeTheRun) {
    // An earlier previousTree from the same run is kept, not replaced by the tree as it stands
    // before this resize.
    SpaceLayout layout = Given().tree(h(0.5, tile({A}), tile({B}))).previousTree(tile({A, B}));
    layout.resize(A, true, square, 0, {});
    EXPECT_TRUE(matches(layout.tree.root, h(0.6, tile({A}), tile({B}))));
    EXPECT_EQ(layout.previousTree, BSPTree{tile({A, B})});
}

TEST(SpaceLayoutResize, DoesNothingOutsideBspOrForWindowsNotTiled) {
    const SpaceLayout stacked = Given().mode(LayoutMode::stack).tree(h(0.5, tile({A}), tile({B})));
    const SpaceLayout floating = Given().tree(h(0.5, tile({A}), tile({B}))).floating({C});
    const struct {
        SpaceLayout layout;
        WindowId window;
    } cases[] = {{stacked, A}, {floating, C}, {floating, D}};
    for (const auto& c : cases) {
        SpaceLayout layout = c.layout;
        // The same three kinds of no-op as for place; D is in neither the tree nor the floating
        // set.
        layout.resize(c.window, true, square, 0, {});
        EXPECT_EQ(layout, c.layout);
    }
}

// ---- restore ----

struct RestoreCase {
    const char* name;
    // Operations performed between building the layout and calling restore.
    std::function<void(SpaceLayout&)> run;
    Node after;
};

class SpaceLayoutRestoreTest : public testing::TestWithParam<RestoreCase> {};

TEST_P(SpaceLayoutRestoreTest, BringsBackTheTreeFromBeforeTheRunWithTodaysWindows) {
    const auto& c = GetParam();
    // nextHole starts at H1 because H0 already sits in the tree.
    SpaceLayout layout = Given().tree(h(0.5, tile({A}), v(0.5, tile({B}), tile({H0})))).nextHole(H1);
    c.run(layout);
    // Zoom is set after the run so the test shows restore clears it, along with previousTree.
    layout.zoomed = A;
    layout.restore(square);
    EXPECT_TRUE(matches(layout.tree.root, c.after));
    EXPECT_EQ(layout.previousTree, std::nullopt);
    EXPECT_EQ(layout.zoomed, std::nullopt);
}

// The first placement remembers the starting tree. On restore, C, which arrived after that tree
// was remembered, is split beside B. B, which was floated away, is dropped from its column,
// leaving A beside H0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceLayoutRestoreTest,
    testing::Values(RestoreCase{"TwoPlacementsGoBackToTheFirstTreeWithItsHoles",
                                [](SpaceLayout& layout) {
                                    layout.place(A, center, square);
                                    layout.place(B, edge(east, 0.3), square);
                                },
                                h(0.5, tile({A}), v(0.5, tile({B}), tile({H0})))},
                    RestoreCase{"ANewWindowGoesBesideTheLastWindow",
                                [](SpaceLayout& layout) {
                                    layout.place(A, edge(east), square);
                                    layout.add(C, std::nullopt, std::nullopt, square, 0, false, 0.5, {});
                                },
                                h(0.5, tile({A}), v(0.5, h(0.5, tile({B}), tile({C})), tile({H0})))},
                    RestoreCase{"AWindowThatLeftStaysAway",
                                [](SpaceLayout& layout) {
                                    layout.resize(A, true, square, 0, {});
                                    layout.toggleFloat(B, std::nullopt, square);
                                },
                                h(0.5, tile({A}), tile({H0}))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpaceLayoutRestore, WithoutARememberedTreeDoesNothing) {
    SpaceLayout layout = Given().tree(h(0.5, tile({A}), tile({B}))).zoomed(A);
    // endSizingRun discards the remembered tree, so the restore that follows must change nothing,
    // not even the zoom.
    layout.place(A, edge(east), square);
    layout.endSizingRun();
    const SpaceLayout ended = layout;
    layout.restore(square);
    EXPECT_EQ(layout, ended);
}

} // namespace
} // namespace quillmere
