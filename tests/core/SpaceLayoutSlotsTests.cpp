/*
 * Checks SpaceLayout's pop-out swap, slot recording and reinsertion, the replacement of one window
 * id by another, and edge and border moves that run into holes. popOut swaps a window into a
 * target tile chosen per tiling algorithm and records the pair in popped. Popping the same window
 * again, or calling popIn, swaps the pair back. slot describes where a window sits (its side,
 * ratio and sibling in a split, its place in a stack, or floating), and reinsert rebuilds that
 * position, refusing any slot that no longer fits.
 */
#include "core/SpaceLayout.h"
#include "support/Layouts.h"
#include "support/Printers.h"
#include "support/TreeWindows.h"
#include "support/Trees.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace trees;
using layouts::Given;

constexpr WindowId N = 7;

// ---- pop-out ----

struct PopCase {
    const char* name;
    TileAlgorithm tiling;
    Node before;
    WindowId window;
    Node after;
    // Expected pop record, holding the popped window and the window it displaced, or nullopt when
    // nothing moves.
    std::optional<SpaceLayout::Pop> popped;
};

class SpaceLayoutPopOutTest : public testing::TestWithParam<PopCase> {};

TEST_P(SpaceLayoutPopOutTest, SwapsWithThePopTarget) {
    const auto& c = GetParam();
    SpaceLayout layout = Given().tiling(c.tiling).tree(c.before).zoomed(c.window);
    layout.popOut(c.window, square);
    EXPECT_EQ(layout.tree.root, c.after);
    EXPECT_EQ(layout.popped, c.popped);
    // Zoom is cleared only when a swap happened. Otherwise it stays on the window.
    EXPECT_EQ(layout.zoomed, c.popped ? std::nullopt : std::optional(c.window));
}

using Pop = SpaceLayout::Pop;
using enum TileAlgorithm;

// In the i3 case, B and C have equal areas (0.5 by 0.8), but C's top edge is at 0 while B's is at
// 0.2, so C wins although B comes first. A tile whose front is a hole is passed over, so B swaps
// with A. Under masterStack the main tile is the target even when it is the smaller one; if that
// tile holds a hole, nothing pops.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceLayoutPopOutTest,
    testing::Values(
        PopCase{"LargestTile", bsp, h(0.6, tile({A}), tile({B})), B, h(0.6, tile({B}), tile({A})), Pop{B, A}},
        PopCase{"EqualAreasTheUpperBeatsTheEarlier", i3,
                h(0.5, v(0.2, tile({A}), tile({B})), v(0.8, tile({C}), tile({D}))), A,
                h(0.5, v(0.2, tile({C}), tile({B})), v(0.8, tile({A}), tile({D}))), Pop{A, C}},
        PopCase{"EqualAreasAtOneHeightTheLeft", bsp, h(0.5, tile({A}), tile({B})), B,
                h(0.5, tile({B}), tile({A})), Pop{B, A}},
        PopCase{"AlreadyInTheTarget", bsp, h(0.6, tile({A, C}), tile({B})), C,
                h(0.6, tile({A, C}), tile({B})), std::nullopt},
        PopCase{"TilesFrontedByHolesAreSkipped", bsp, h(0.7, tile({H0, C}), v(0.5, tile({A}), tile({B}))), B,
                h(0.7, tile({H0, C}), v(0.5, tile({B}), tile({A}))), Pop{B, A}},
        PopCase{"MasterStackMainFirstEvenWhenSmaller", masterStack,
                h(0.3, tile({A}), v(0.5, tile({B}), tile({C}))), C,
                h(0.3, tile({C}), v(0.5, tile({B}), tile({A}))), Pop{C, A}},
        PopCase{"MasterStackMainLast", masterStack, h(0.4, v(0.5, tile({A}), tile({B})), tile({C})), A,
                h(0.4, v(0.5, tile({C}), tile({B})), tile({A})), Pop{A, C}},
        PopCase{"MasterStackMainHoleIsNoTarget", masterStack,
                h(0.5, tile({H0}), v(0.5, tile({B}), tile({C}))), B,
                h(0.5, tile({H0}), v(0.5, tile({B}), tile({C}))), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpaceLayoutPopOut, TheSameWindowAgainPopsItBackIn) {
    SpaceLayout layout = Given().tree(h(0.6, tile({A}), tile({B})));
    layout.popOut(B, square);
    // The second call on the popped window swaps it back and clears popped, giving exactly the
    // starting layout.
    layout.popOut(B, square);
    EXPECT_EQ(layout, Given().tree(h(0.6, tile({A}), tile({B}))).value);
}

TEST(SpaceLayoutPopOut, AnotherWindowReplacesThePopWithoutSwappingBack) {
    SpaceLayout layout = Given().tree(h(0.6, tile({A}), v(0.5, tile({B}), tile({C}))));
    layout.popOut(B, square);
    // After B is popped into A's tile, popping C swaps C with B in the target tile. B does not
    // first go back home; A stays where B used to be.
    layout.popOut(C, square);
    EXPECT_EQ(layout.tree.root, h(0.6, tile({C}), v(0.5, tile({A}), tile({B}))));
    EXPECT_EQ(layout.popped, (Pop{C, B}));
}

TEST(SpaceLayoutPopOut, OutsideBspOnlyThePoppedWindowMoves) {
    SpaceLayout layout = Given().tree(h(0.6, tile({A}), v(0.5, tile({B}), tile({C}))));
    layout.popOut(B, square);
    layout.mode = LayoutMode::stack;
    const SpaceLayout popped = layout;
    // In stack mode, popping a different window and calling popIn both leave the layout as it is.
    layout.popOut(C, square);
    EXPECT_EQ(layout, popped);
    layout.popIn();
    EXPECT_EQ(layout, popped);

    // Popping the already popped B still works outside BSP: it swaps back and clears the record.
    layout.popOut(B, square);
    EXPECT_EQ(layout,
              Given().mode(LayoutMode::stack).tree(h(0.6, tile({A}), v(0.5, tile({B}), tile({C})))).value);
}

TEST(SpaceLayoutPopIn, SwapsThePairBackOnlyWhenBothAreTiled) {
    SpaceLayout layout = Given().tree(h(0.6, tile({B}), tile({A}))).popped(B, A).zoomed(A);
    // Both windows of the pair are tiled, so popIn swaps them back and clears both popped and
    // zoom.
    layout.popIn();
    EXPECT_EQ(layout, Given().tree(h(0.6, tile({A}), tile({B}))).value);

    layout = Given().tree(h(0.6, tile({B}), tile({A}))).floating({F}).popped(B, F);
    const SpaceLayout stranded = layout;
    // F floats, so the pair cannot be swapped and the record stays as it was.
    layout.popIn();
    EXPECT_EQ(layout, stranded);
}

// ---- slots ----

struct SlotCase {
    const char* name;
    SpaceLayout layout;
    WindowId window;
    // Expected slot. In a Split, the bool is true when the window is the first child and the list
    // names the sibling's windows. In Stacked, the list holds the tile's other windows and the
    // number is the window's index.
    SpaceLayout::Slot slot;
};

class SpaceLayoutSlotTest : public testing::TestWithParam<SlotCase> {};

TEST_P(SpaceLayoutSlotTest, RecordsAndPutsBack) {
    const auto& c = GetParam();
    SpaceLayout layout = c.layout;
    // ASSERT stops the case here, because remove and reinsert below rely on the slot read being
    // right.
    ASSERT_EQ(layout.slot(c.window), c.slot);
    layout.remove(c.window);
    ASSERT_FALSE(layout.contains(c.window));
    EXPECT_TRUE(layout.reinsert(c.window, c.slot));
    // A successful reinsert must reproduce the starting layout exactly, including ratio, side and
    // stack order.
    EXPECT_EQ(layout, c.layout);
}

using Tiled = SpaceLayout::Slot::Tiled;
using Floating = SpaceLayout::Slot::Floating;
using TreeSlot = BSPTree::Slot;

INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceLayoutSlotTest,
    testing::Values(
        SlotCase{"FirstOfASplit",
                 Given().tree(h(0.5, tile({A}), v(0.3, tile({B}), tile({C})))),
                 B,
                 {Tiled{{TreeSlot::Split{Axis::vertical, 0.3, true, {C}}}}}},
        SlotCase{"SecondOfASplit",
                 Given().tree(h(0.5, tile({A}), v(0.3, tile({B}), tile({C})))),
                 C,
                 {Tiled{{TreeSlot::Split{Axis::vertical, 0.3, false, {B}}}}}},
        SlotCase{"Stacked",
                 Given().tree(h(0.5, tile({A}), tile({B, C, D}))),
                 C,
                 {Tiled{{TreeSlot::Stacked{{B, D}, 1}}}}},
        SlotCase{"Floating", Given().tree(h(0.5, tile({A}), tile({B}))).floating({F}), F, {Floating{}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpaceLayoutSlot, UnknownWindowsHaveNone) {
    const SpaceLayout layout = Given().tree(tile({A}));
    // A window that is in no part of the layout has no slot. A window filling the only tile is
    // Alone.
    EXPECT_EQ(layout.slot(B), std::nullopt);
    EXPECT_EQ(layout.slot(A), (SpaceLayout::Slot{Tiled{{TreeSlot::Alone{}}}}));
}

TEST(SpaceLayoutReinsert, ATiledReturnClearsZoomAndAFloatingOneDoesNot) {
    SpaceLayout layout = Given().tree(h(0.5, tile({A}), tile({B}))).zoomed(A);
    // A floating slot puts F back in the floating set and leaves the zoom on A.
    EXPECT_TRUE(layout.reinsert(F, {Floating{}}));
    EXPECT_EQ(layout.zoomed, A);
    // A Stacked slot with index 0 next to B puts C in front of B in B's tile, and this tiled
    // return clears the zoom.
    EXPECT_TRUE(layout.reinsert(C, {Tiled{{TreeSlot::Stacked{{B}, 0}}}}));
    EXPECT_EQ(layout, Given().tree(h(0.5, tile({A}), tile({C, B}))).floating({F}).value);
}

TEST(SpaceLayoutReinsert, RefusesWhatCannotBePutBack) {
    const SpaceLayout before = Given().tree(h(0.5, tile({A}), tile({B}))).floating({F}).zoomed(A);
    const SpaceLayout::Slot besideC{Tiled{{TreeSlot::Split{Axis::vertical, 0.5, true, {C}}}}};
    const SpaceLayout::Slot besideB{Tiled{{TreeSlot::Split{Axis::vertical, 0.5, true, {B}}}}};
    const std::pair<WindowId, SpaceLayout::Slot> cases[] = {
        {A, {Floating{}}},                 // still tiled
        {F, besideB},                      // still floating
        {D, besideC},                      // its neighbours are gone
        {D, {Tiled{{TreeSlot::Alone{}}}}}, // alone: the caller adds it afresh
        {H0, {Floating{}}},                // a hole is never a window
    };
    for (const auto& [window, slot] : cases) {
        SpaceLayout layout = before;
        EXPECT_FALSE(layout.reinsert(window, slot));
        // Every refusal returns false and leaves the layout exactly as it was.
        EXPECT_EQ(layout, before);
    }
}

// ---- replacing an id ----

TEST(SpaceLayoutReplace, CarriesTheTileZoomAndPopButNotThePreselection) {
    SpaceLayout layout = Given()
                             .tree(h(0.5, tile({A}), v(0.5, tile({B}), tile({C}))))
                             .floating({N})
                             .zoomed(A)
                             .preselection(A, Direction::east)
                             .popped(A, B)
                             .front(A)
                             .waiting({{H0, "app"}});
    // N floated before, so it leaves the floating set and takes A's tile, zoom and pop. The
    // preselection on A is dropped, while front still names A and the waiting list stays.
    layout.replace(A, N);
    EXPECT_EQ(layout, Given()
                          .tree(h(0.5, tile({N}), v(0.5, tile({B}), tile({C}))))
                          .zoomed(N)
                          .popped(N, B)
                          .front(A)
                          .waiting({{H0, "app"}})
                          .value);
}

TEST(SpaceLayoutReplace, ANewIdTiledElsewhereLeavesItsOwnPlaceFirst) {
    SpaceLayout layout = Given().tree(h(0.5, tile({A}), v(0.5, tile({B}), tile({N})))).popped(B, A);
    // N's own tile is removed first, collapsing its column into B. N then takes A's tile, and the
    // pop record (B, A) becomes (B, N).
    layout.replace(A, N);
    EXPECT_EQ(layout, Given().tree(h(0.5, tile({N}), tile({B}))).popped(B, N).value);
}

TEST(SpaceLayoutReplace, AFloatingOldIdPassesItsFloatOn) {
    SpaceLayout layout = Given().tree(h(0.5, tile({A}), tile({N}))).floating({F}).zoomed(N).popped(N, A);
    // N's tile closes up, leaving A alone, and N joins the floating set in F's place.
    layout.replace(F, N);
    // N now floats, so its zoom and pop cannot stand.
    EXPECT_EQ(layout, Given().tree(tile({A})).floating({N}).value);
}

TEST(SpaceLayoutReplace, NothingForTheSameIdAnUnknownOneOrAHole) {
    const SpaceLayout before = Given().tree(h(0.5, tile({A}), tile({B}))).floating({F});
    // The cases are: the same id twice, an old id found nowhere, and a hole id offered as the new
    // window.
    const std::pair<WindowId, WindowId> cases[] = {{A, A}, {C, N}, {A, H0}};
    for (const auto& [old, with] : cases) {
        SpaceLayout layout = before;
        layout.replace(old, with);
        EXPECT_EQ(layout, before);
    }
}

// ---- border moves ----

TEST(SpaceLayoutMoveEdge, ChangesTheRatioByPointsOverLength) {
    SpaceLayout layout = Given().mode(LayoutMode::float_).tree(h(0.5, tile({A}), tile({B})));
    // Float mode still moves edges. 50 points lift the ratio from 0.5 to 0.55.
    layout.moveEdge(Direction::east, A, 50, square);
    EXPECT_TRUE(matches(layout.tree.root, h(0.55, tile({A}), tile({B}))));
}

struct HoleSideCase {
    const char* name;
    // Whether H0 is reserved in the waiting list before the move.
    bool reserved;
    // Chooses moveEdge when true and moveBorder when false.
    bool edge;
    Node after;
};

class SpaceLayoutBorderPastHolesTest : public testing::TestWithParam<HoleSideCase> {};

TEST_P(SpaceLayoutBorderPastHolesTest, KeepsReservedHolesAndDropsFreeOnes) {
    const auto& c = GetParam();
    // A holds 0.85 and the hole the last 0.15, so a 100-point push runs into the hole.
    SpaceLayout layout = Given().tree(h(0.85, tile({A}), tile({H0})));
    if (c.reserved)
        layout.waiting = {{H0, "app"}};
    if (c.edge)
        layout.moveEdge(Direction::east, A, 100, square);
    else
        layout.moveBorder(A, Axis::horizontal, 100, square);
    // A reserved hole stops the push at 0.9. A free hole is dropped, and A fills the whole area.
    EXPECT_EQ(layout.tree.root, c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpaceLayoutBorderPastHolesTest,
                         testing::Values(HoleSideCase{"EdgeClampsBeforeAReservedHole", true, true,
                                                      h(0.9, tile({A}), tile({H0}))},
                                         HoleSideCase{"EdgeDropsAFreeHole", false, true, tile({A})},
                                         HoleSideCase{"BorderClampsBeforeAReservedHole", true, false,
                                                      h(0.9, tile({A}), tile({H0}))},
                                         HoleSideCase{"BorderDropsAFreeHole", false, false, tile({A})}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillmere
