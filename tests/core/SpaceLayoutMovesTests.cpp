/*
 * Tests how SpaceLayout finds neighbours and moves windows. nearest picks the closest frame in a
 * direction and neighbor applies it per mode. swap and join move a window relative to its
 * neighbour, and preselect marks half a tile. drop maps a dragged point to a zone of the tile
 * under it, and perform carries the resulting action out.
 */
#include "core/SpaceLayout.h"
#include "support/Layouts.h"
#include "support/Printers.h"
#include "support/TreeWindows.h"
#include "support/Trees.h"

#include <gtest/gtest.h>

namespace quillmere {

// Lets gtest print a DropOutcome on failure: the action's kind and target, the insert side as a
// number, then the highlight.
inline void PrintTo(const DropOutcome& outcome, std::ostream* out) {
    if (const auto* swap = std::get_if<DropAction::Swap>(&outcome.action.value))
        *out << "swap(with: " << swap->with << ")";
    else if (const auto* insert = std::get_if<DropAction::Insert>(&outcome.action.value))
        *out << "insert(beside: " << insert->beside << ", side: " << static_cast<int>(insert->side) << ")";
    *out << " highlighting ";
    PrintTo(outcome.highlight, out);
}

namespace {

using namespace trees;
using layouts::Given;

// ---- nearest rectangle ----

struct NearestCase {
    const char* name;
    FrameMap frames;
    WindowId from;
    Direction toward;
    std::optional<WindowId> answer;
};

class SpaceLayoutNearestTest : public testing::TestWithParam<NearestCase> {};

TEST_P(SpaceLayoutNearestTest, FindsTheClosestOverlappingRectangle) {
    const auto& c = GetParam();
    EXPECT_EQ(SpaceLayout::nearest(c.from, c.toward, c.frames), c.answer);
}

// A fills the left column at full height; B over C fill the right column, each 500 wide.
const FrameMap threeFrames{
    {A, Rect(0, 0, 500, 1000)}, {B, Rect(500, 0, 500, 500)}, {C, Rect(500, 500, 500, 500)}};
const Rect source(0, 0, 500, 500);

// A candidate must overlap the source across the direction and may reach at most one point back
// into it. The smallest gap then wins: C at 10 beats B at 20 though it overlaps less. Next comes
// the centre nearest the source's: C's 400 is 150 from 250, B's −100 is 350. Then the upper, then
// the left, then the lower id. From A east in threeFrames, B and C both sit 250 from 500, so upper
// B wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceLayoutNearestTest,
    testing::Values(
        NearestCase{"EqualOffsetsGoToTheUpper", threeFrames, A, Direction::east, B},
        NearestCase{"WestOfTheLowerRight", threeFrames, C, Direction::west, A},
        NearestCase{"NorthOfTheLowerRight", threeFrames, C, Direction::north, B},
        NearestCase{"SouthOfTheUpperRight", threeFrames, B, Direction::south, C},
        NearestCase{"NothingNorthOfTheTop", threeFrames, A, Direction::north, std::nullopt},
        NearestCase{"SourceWithoutAFrame", threeFrames, D, Direction::east, std::nullopt},
        NearestCase{
            "OnePointOfOverlapCounts", {{A, source}, {B, Rect(499, 0, 500, 500)}}, A, Direction::east, B},
        NearestCase{"TwoPointsOfOverlapDoNot",
                    {{A, source}, {B, Rect(498, 0, 500, 500)}},
                    A,
                    Direction::east,
                    std::nullopt},
        NearestCase{"TouchingAtACornerIsNoNeighbour",
                    {{A, source}, {B, Rect(500, 500, 500, 500)}},
                    A,
                    Direction::east,
                    std::nullopt},
        NearestCase{"TheLeastGapWins",
                    {{A, source}, {B, Rect(520, 0, 100, 500)}, {C, Rect(510, 400, 100, 500)}},
                    A,
                    Direction::east,
                    C},
        NearestCase{"ThenTheBestCentred",
                    {{A, source}, {B, Rect(500, -300, 100, 400)}, {C, Rect(500, 200, 100, 400)}},
                    A,
                    Direction::east,
                    C},
        NearestCase{"ThenTheUpperOfTwoEquallyCentred",
                    {{A, Rect(0, 0, 500, 1000)}, {B, Rect(500, 500, 500, 500)}, {C, Rect(500, 0, 500, 500)}},
                    A,
                    Direction::east,
                    C},
        NearestCase{"ThenTheLeftOfTwoEquallyHigh",
                    {{A, Rect(0, 500, 500, 500)}, {B, Rect(250, 0, 250, 500)}, {C, Rect(0, 0, 250, 500)}},
                    A,
                    Direction::north,
                    C},
        NearestCase{"AFullTieKeepsTheLowestId",
                    {{A, source}, {C, Rect(500, 0, 100, 500)}, {B, Rect(500, 0, 100, 500)}},
                    A,
                    Direction::east,
                    B}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- neighbours by mode ----

TEST(SpaceLayoutNeighbor, StackedWindowsSearchFromTheirTilesFront) {
    const SpaceLayout layout = Given().tree(h(0.5, tile({A, D}), v(0.5, tile({B}), tile({C}))));
    // D lies behind A, yet its search starts from their tile's frame, so it finds B just as A
    // does; F belongs to no tile and gets nothing.
    EXPECT_EQ(layout.neighbor(D, Direction::east, area), B);
    EXPECT_EQ(layout.neighbor(A, Direction::east, area), B);
    EXPECT_EQ(layout.neighbor(C, Direction::west, area), A);
    EXPECT_EQ(layout.neighbor(F, Direction::west, area), std::nullopt);
}

TEST(SpaceLayoutNeighbor, TilesFrontedByHolesAreSkipped) {
    // The middle tile is fronted by the hole H0, so the search passes over it to the tile beyond,
    // in both directions.
    const SpaceLayout layout = Given().tree(h(1.0 / 3, tile({A}), h(0.5, tile({H0, B}), tile({C}))));
    EXPECT_EQ(layout.neighbor(A, Direction::east, area), C);
    EXPECT_EQ(layout.neighbor(C, Direction::west, area), A);
}

TEST(SpaceLayoutNeighbor, StackModeStepsThroughTheWindowsAndWraps) {
    // Stack mode walks A, B, C in tree order with H0 left out: east and south step forward, west
    // and north step back, and the ends wrap.
    SpaceLayout layout =
        Given().mode(LayoutMode::stack).tree(h(0.5, tile({A}), v(0.5, tile({B, H0}), tile({C}))));
    EXPECT_EQ(layout.neighbor(C, Direction::east, area), A);
    EXPECT_EQ(layout.neighbor(A, Direction::west, area), C);
    EXPECT_EQ(layout.neighbor(A, Direction::south, area), B);
    EXPECT_EQ(layout.neighbor(B, Direction::north, area), A);

    // Float mode has no neighbours, and a stack of one window does not wrap onto itself.
    layout.mode = LayoutMode::float_;
    EXPECT_EQ(layout.neighbor(A, Direction::east, area), std::nullopt);
    layout.mode = LayoutMode::stack;
    layout.tree.root = tile({A});
    EXPECT_EQ(layout.neighbor(A, Direction::east, area), std::nullopt);
}

// ---- swap and join ----

TEST(SpaceLayoutSwap, ExchangesWithTheNeighbourAndKeepsEverythingElse) {
    // Only the front windows change places: D stays behind, now behind B, while zoom and front
    // keep naming A in its new tile.
    SpaceLayout layout = Given().tree(h(0.5, tile({A, D}), tile({B}))).zoomed(A).front(A);
    layout.swap(A, Direction::east, area);
    EXPECT_EQ(layout, Given().tree(h(0.5, tile({B, D}), tile({A}))).zoomed(A).front(A).value);

    const SpaceLayout unchanged = layout;
    // B now has nothing to its west, so the layout stays equal.
    layout.swap(B, Direction::west, area);
    EXPECT_EQ(layout, unchanged);
}

struct SpaceJoinCase {
    const char* name;
    TileAlgorithm tiling;
    Node before;
    WindowId window;
    Direction toward;
    Node after;
};

class SpaceLayoutJoinTest : public testing::TestWithParam<SpaceJoinCase> {};

TEST_P(SpaceLayoutJoinTest, SplitsTheNeighboursTileAcrossTheMove) {
    const auto& c = GetParam();
    SpaceLayout layout = Given().tiling(c.tiling).tree(c.before).zoomed(c.window);
    layout.join(c.window, c.toward, area, 0);
    EXPECT_TRUE(matches(layout.tree.root, c.after));
    EXPECT_EQ(layout.zoomed, std::nullopt);
}

// The window leaves its tile and the neighbour's tile is split around the move. Going west puts
// the window below the neighbour, east above it, north to its right and south to its left; the
// neighbour's whole stack moves. Across three columns at 1/3, i3 evens the two left to 0.5. bsp
// keeps 1/3 and lets B's column take C's space.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceLayoutJoinTest,
    testing::Values(SpaceJoinCase{"WestGoesBelow", TileAlgorithm::bsp, h(0.5, tile({B}), tile({A})), A,
                                  Direction::west, v(0.5, tile({B}), tile({A}))},
                    SpaceJoinCase{"EastGoesAbove", TileAlgorithm::bsp, h(0.5, tile({A}), tile({B})), A,
                                  Direction::east, v(0.5, tile({A}), tile({B}))},
                    SpaceJoinCase{"NorthGoesRight", TileAlgorithm::bsp, v(0.5, tile({B}), tile({A})), A,
                                  Direction::north, h(0.5, tile({B}), tile({A}))},
                    SpaceJoinCase{"SouthGoesLeft", TileAlgorithm::bsp, v(0.5, tile({A}), tile({B})), A,
                                  Direction::south, h(0.5, tile({A}), tile({B}))},
                    SpaceJoinCase{"TheNeighboursStackMovesWhole", TileAlgorithm::bsp,
                                  h(0.5, tile({B, D}), v(0.5, tile({A}), tile({C}))), A, Direction::west,
                                  h(0.5, v(0.5, tile({B, D}), tile({A})), tile({C}))},
                    SpaceJoinCase{"I3ClosesTheRowFirst", TileAlgorithm::i3,
                                  h(1.0 / 3, tile({A}), h(0.5, tile({B}), tile({C}))), C, Direction::west,
                                  h(0.5, tile({A}), v(0.5, tile({B}), tile({C})))},
                    SpaceJoinCase{"BspLetsTheSiblingGrow", TileAlgorithm::bsp,
                                  h(1.0 / 3, tile({A}), h(0.5, tile({B}), tile({C}))), C, Direction::west,
                                  h(1.0 / 3, tile({A}), v(0.5, tile({B}), tile({C})))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpaceLayoutJoin, WithoutANeighbourNothingChanges) {
    SpaceLayout layout = Given().tree(h(0.5, tile({A}), tile({B}))).zoomed(A);
    const SpaceLayout before = layout;
    // A is already at the west edge, so join finds no neighbour and even the zoom stays.
    layout.join(A, Direction::west, area, 0);
    EXPECT_EQ(layout, before);
}

// ---- preselection ----

TEST(SpaceLayoutPreselect, TogglesAndReplaces) {
    SpaceLayout layout = Given().tree(h(0.5, tile({A}), tile({B}))).floating({F});
    // A new direction replaces the old one and the same direction again clears it; floating F
    // never becomes a preselection.
    layout.preselect(Direction::east, A);
    EXPECT_EQ(layout.preselection, (SpaceLayout::Preselection{A, Direction::east}));
    layout.preselect(Direction::north, A);
    EXPECT_EQ(layout.preselection, (SpaceLayout::Preselection{A, Direction::north}));
    layout.preselect(Direction::north, A);
    EXPECT_EQ(layout.preselection, std::nullopt);
    layout.preselect(Direction::north, F);
    EXPECT_EQ(layout.preselection, std::nullopt);
}

TEST(SpaceLayoutPreselectionRect, IsTheHalfOfTheTileTowardTheDirection) {
    SpaceLayout layout = Given().tree(h(0.5, tile({A}), tile({B}))).zoomed(A);
    // With gap 10 across 1610, each tile is (1610 − 10) / 2 = 800 wide, A at 0 and B at 810.
    // Without a preselection there is no rectangle.
    const Rect in(0, 0, 1610, 600);
    EXPECT_EQ(layout.preselectionRect(in, 10), std::nullopt);

    layout.preselection = SpaceLayout::Preselection{A, Direction::south};
    // South of A keeps its width and takes the lower half minus the gap: (600 − 10) / 2 = 295
    // high, starting at 305.
    EXPECT_EQ(layout.preselectionRect(in, 10), Rect(0, 305, 800, 295));
    layout.preselection = SpaceLayout::Preselection{B, Direction::west};
    // West of B: (800 − 10) / 2 = 395 wide from x 810; floating F yields no rectangle.
    EXPECT_EQ(layout.preselectionRect(in, 10), Rect(810, 0, 395, 600));
    layout.preselection = SpaceLayout::Preselection{F, Direction::west};
    EXPECT_EQ(layout.preselectionRect(in, 10), std::nullopt);
}

// ---- drops ----

struct DropCase {
    const char* name;
    Point at;
    std::optional<DropOutcome> outcome;
};

class SpaceLayoutDropTest : public testing::TestWithParam<DropCase> {};

// A is the left 600 × 400 tile; C is dragged from the right one, where it lies behind B.
TEST_P(SpaceLayoutDropTest, ZonesOfTheTileUnderThePoint) {
    const auto& c = GetParam();
    const SpaceLayout layout = Given().tree(h(0.5, tile({A}), tile({B, C})));
    // The 1200×400 area splits into A's tile, x 0 to 600, and the B/C tile, x 600 to 1200.
    EXPECT_EQ(layout.drop(C, c.at, Rect(0, 0, 1200, 400), 0), c.outcome);
}

DropOutcome swapWith(WindowId id, Rect highlight) {
    return {{DropAction::Swap{id}}, highlight};
}
DropOutcome insertBeside(WindowId id, Direction side, Rect highlight) {
    return {{DropAction::Insert{id, side}}, highlight};
}

const Rect tileA(0, 0, 600, 400);

// The centre zone is the middle half of the tile on both axes, bounds included: x 150 to 450 and y
// 100 to 300 for A. Elsewhere the nearest side wins, measured as a share of the tile's width or
// height. At (60, 40) west and north are both a tenth away, and the tie goes to west or east. The
// highlight is the half toward that side. Over its own tile the centre is no drop, but a side
// inserts beside its front B. (600, 400) lies outside every tile.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceLayoutDropTest,
    testing::Values(
        DropCase{"CentreIncludesItsBounds", {150, 300}, swapWith(A, tileA)},
        DropCase{"CentreUpperLeftBound", {150, 100}, swapWith(A, tileA)},
        DropCase{"JustOutsideTheCentre", {149, 200}, insertBeside(A, Direction::west, Rect(0, 0, 300, 400))},
        DropCase{
            "WestBeatsAnEquallyNearNorth", {60, 40}, insertBeside(A, Direction::west, Rect(0, 0, 300, 400))},
        DropCase{"EastBeatsAnEquallyNearSouth",
                 {540, 360},
                 insertBeside(A, Direction::east, Rect(300, 0, 300, 400))},
        DropCase{"EastAtMidHeight", {540, 200}, insertBeside(A, Direction::east, Rect(300, 0, 300, 400))},
        DropCase{"North", {300, 40}, insertBeside(A, Direction::north, Rect(0, 0, 600, 200))},
        DropCase{"South", {300, 380}, insertBeside(A, Direction::south, Rect(0, 200, 600, 200))},
        DropCase{"OwnTileCentreIsNoDrop", {900, 200}, std::nullopt},
        DropCase{"OwnTileSideSplitsTheStack",
                 {1190, 200},
                 insertBeside(B, Direction::east, Rect(900, 0, 300, 400))},
        DropCase{"OutsideEveryTile", {600, 400}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpaceLayoutDrop, AHoleTakesTheWindowWhateverTheZone) {
    const SpaceLayout layout = Given().tree(h(0.5, tile({A}), tile({H0, H1})));
    const Rect holeTile(500, 0, 500, 600);
    // A hole-fronted tile takes only a swap with its hole, whole tile highlighted, from a corner
    // or the centre. Its frame (500, 0, 500, 600) shows the area is 1000×600.
    EXPECT_EQ(layout.drop(A, {510, 10}, area, 0), swapWith(H0, holeTile));
    EXPECT_EQ(layout.drop(A, {750, 300}, area, 0), swapWith(H0, holeTile));
}

TEST(SpaceLayoutDrop, OnlyTiledWindowsInBspMode) {
    // Stack mode offers no drop, and in bsp neither does dragging floating F; tiled A over B's
    // centre swaps.
    SpaceLayout layout = Given().mode(LayoutMode::stack).tree(h(0.5, tile({A}), tile({B}))).floating({F});
    EXPECT_EQ(layout.drop(A, {750, 300}, area, 0), std::nullopt);
    layout.mode = LayoutMode::bsp;
    EXPECT_EQ(layout.drop(F, {250, 300}, area, 0), std::nullopt);
    EXPECT_EQ(layout.drop(A, {750, 300}, area, 0), swapWith(B, Rect(500, 0, 500, 600)));
}

TEST(SpaceLayoutPerform, InsertMovesTheWindowBesideTheTarget) {
    SpaceLayout layout = Given().tree(h(0.5, tile({A}), v(0.5, tile({B}), tile({C})))).zoomed(C);
    // C goes above A in A's old column. C's old split collapses, so B becomes a full column, and
    // the zoom is cleared.
    layout.perform({DropAction::Insert{A, Direction::north}}, C, area, 10);
    EXPECT_EQ(layout, Given().tree(h(0.5, v(0.5, tile({C}), tile({A})), tile({B}))).value);
}

TEST(SpaceLayoutPerform, SwapWithAHoleMovesIntoItsTileAndForgetsItsApplication) {
    SpaceLayout layout = Given()
                             .tree(h(0.5, tile({A}), v(0.5, tile({B}), tile({H0}))))
                             .waiting({{H0, "app"}, {H1, "app"}})
                             .zoomed(A);
    // B moves into the hole's tile and its old tile is removed. H0's waiting entry goes while H1's
    // stays, the zoom is cleared, and a later swap onto A exchanges the two windows.
    layout.perform({DropAction::Swap{H0}}, B, area, 0);
    EXPECT_EQ(layout, Given().tree(h(0.5, tile({A}), tile({B}))).waiting({{H1, "app"}}).value);

    layout.perform({DropAction::Swap{A}}, B, area, 0);
    EXPECT_EQ(layout.tree.root, h(0.5, tile({B}), tile({A})));
}

TEST(SpaceLayoutPerform, ActionsNoDropCanAnswerChangeNothing) {
    const SpaceLayout before = Given().tree(h(0.5, tile({A}), tile({B}))).floating({F}).zoomed(A);
    // Each action targets or drags something drop never offers, so perform must leave the layout
    // as it was, zoom included.
    const std::pair<DropAction, WindowId> cases[] = {
        {{DropAction::Swap{C}}, A},                     // target not in the layout: would rename A
        {{DropAction::Swap{A}}, F},                     // dragging a floating window
        {{DropAction::Swap{A}}, A},                     // onto itself
        {{DropAction::Insert{F, Direction::west}}, A},  // beside a floating window
        {{DropAction::Insert{A, Direction::west}}, A}}; // beside itself
    for (const auto& [action, dragging] : cases) {
        SpaceLayout layout = before;
        layout.perform(action, dragging, area, 0);
        EXPECT_EQ(layout, before);
    }
}

} // namespace
} // namespace quillmere
