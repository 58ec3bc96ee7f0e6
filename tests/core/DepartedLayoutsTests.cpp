/*
 * Checks how DepartedLayouts::update parks and restores layouts. It takes the desktops before and
 * after a change plus the current space layouts. When a display leaves, the layouts of its Spaces
 * that hold tiled windows are parked in saved under the display's identity signature. When that
 * signature shows up again, the parked layouts for Spaces it shows are returned for restoring, and
 * the entry is dropped. The namedDisplay and tiled helpers build the displays and layouts the
 * cases compare.
 */
#include "core/DepartedLayouts.h"
#include "support/Layouts.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

// Builds a display with a fixed 1000 × 800 frame at x and the given id and name. Its first Space
// is the current one. The identity numbers are the same for every call, so displays that share a
// name also share a signature.
DisplaySpaces namedDisplay(std::string id, std::string name, double x, std::vector<SpaceId> spaces) {
    const SpaceId current = spaces.front();
    return DisplaySpaces(std::move(id), DisplayIdentity{std::move(name), 1, 2, 0, false}, Rect(x, 0, 1000, 800),
                         std::move(spaces), current);
}

// Builds a BSP layout whose tree receives the windows in order. An empty list gives a layout with
// nothing tiled.
SpaceLayout tiled(std::vector<WindowId> windows) {
    SpaceLayout layout(LayoutMode::bsp, TileAlgorithm::bsp, StackAlgorithm::fill);
    for (WindowId window : windows)
        layout.tree.insert(window, std::nullopt, Rect(0, 0, 1000, 800), 0, std::nullopt, 0.5, {}, {});
    return layout;
}

// The built-in display appears on both sides of every change in these tests, so it is never
// parked.
const DisplaySpaces builtIn = namedDisplay("B", "Built-in", 0, {1, 2});
const Desktops alone({builtIn});

class DepartedLayoutsTest : public testing::Test {
  protected:
    DepartedLayouts departed;
    const DisplaySpaces external = namedDisplay("E", "Studio", 1000, {10, 11, 12});
    const Desktops both{{builtIn, external}};
    // Space 11 holds nothing tiled (only a floating window), so it is never parked.
    SpaceLayouts layouts{{1, tiled({1})}, {10, tiled({100, 101})}, {11, tiled({})}, {12, tiled({120})}};

    // Gives space 11 a floating window, so it is not empty, yet it still has nothing tiled.
    DepartedLayoutsTest() { layouts.at(11).floating.insert(110); }
};

// A pure departure restores nothing. Of the external display's three Spaces, only 10 and 12 hold
// tiled windows and get parked.
TEST_F(DepartedLayoutsTest, ParksOnlyTheTiledSpacesOfTheDisplayThatLeft) {
    EXPECT_TRUE(departed.update(both, alone, layouts).empty());
    ASSERT_EQ(departed.saved.size(), 1u);
    const auto& parked = departed.saved.at(external.identity.signature());
    EXPECT_EQ(parked.size(), 2u);
    EXPECT_TRUE(parked.contains(10));
    EXPECT_TRUE(parked.contains(12));
}

// The display returns with id E2, but its signature is unchanged, so the entry matches. Space 12
// was retiled meanwhile with window 7, so only space 10 comes back. A further change that shows
// the display again finds no entry and restores nothing.
TEST_F(DepartedLayoutsTest, GivesBackOnceUnderAnotherIdWithoutOverwritingRetiledSpaces) {
    departed.update(both, alone, layouts);
    DisplaySpaces returned = external;
    returned.id = "E2";
    SpaceLayouts now{{1, tiled({1})}, {12, tiled({7})}};
    const auto restored = departed.update(alone, Desktops({builtIn, returned}), now);
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored.at(10).tree.windows(), (std::vector<WindowId>{100, 101}));
    EXPECT_TRUE(departed.saved.empty());
    EXPECT_TRUE(departed.update(Desktops({builtIn, returned}), Desktops({builtIn, external}), now).empty());
}

// Departing with nothing tiled replaces the older entry with an empty one rather than keeping the
// stale layouts.
TEST_F(DepartedLayoutsTest, AnEmptyDepartureWipesAnOlderEntry) {
    departed.saved.insert_or_assign(external.identity.signature(), SpaceLayouts{{10, tiled({5})}});
    departed.update(both, alone, SpaceLayouts{{10, tiled({})}});
    EXPECT_TRUE(departed.saved.at(external.identity.signature()).empty());
}

TEST_F(DepartedLayoutsTest, SpacesThatReturnUnderOtherIdsRestoreNothingAndTheEntryIsGone) {
    departed.update(both, alone, layouts);
    // The signature matches, but the returned display's Spaces 20 and 21 are not ones that were
    // parked. Nothing is restored, and the entry is still removed.
    const auto restored =
        departed.update(alone, Desktops({builtIn, namedDisplay("E", "Studio", 1000, {20, 21})}), {});
    EXPECT_TRUE(restored.empty());
    EXPECT_TRUE(departed.saved.empty());
}

TEST_F(DepartedLayoutsTest, TwoDisplaysWithOneSignatureKeepTheLaterInDisplayOrder) {
    // Shares name and identity numbers with external, so it has the same signature. Since it comes
    // later in display order, its space 30 replaces external's parked spaces 10 and 12.
    const DisplaySpaces twin = namedDisplay("T", "Studio", 2000, {30});
    SpaceLayouts all = layouts;
    all.emplace(30, tiled({300}));
    departed.update(Desktops({builtIn, external, twin}), alone, all);
    const auto& parked = departed.saved.at(external.identity.signature());
    EXPECT_EQ(parked.size(), 1u);
    EXPECT_TRUE(parked.contains(30));
}

// GNOME with workspaces on the primary monitor only: the primary leaves and hands its workspaces (1, 2) to
// the second monitor, whose one Space of its own (10) goes; the workspace comes along with the windows
// gathered onto it. When the primary returns, each display shows its own Spaces again and gets their layouts
// back, the workspace's replacing the gathered one.
TEST_F(DepartedLayoutsTest, ADisplayThatTookOverTheSpacesOfOneThatLeftGetsItsOwnBack) {
    const DisplaySpaces primary = namedDisplay("P", "Primary", 0, {1, 2});
    const DisplaySpaces second = namedDisplay("S", "Second", 1000, {10});
    // The remaining monitor keeps the second display's id and name but now shows the primary's
    // Spaces 1 and 2 at x = 0.
    const DisplaySpaces alonePrimary = namedDisplay("S", "Second", 0, {1, 2});
    const SpaceLayouts before{{1, tiled({1, 2})}, {10, tiled({100, 101})}};

    EXPECT_TRUE(departed.update(Desktops({primary, second}), Desktops({alonePrimary}), before).empty());
    EXPECT_TRUE(departed.saved.at(second.identity.signature()).contains(10));

    // Space 1 now holds every window and space 10 is empty. On return, both come back with their
    // layouts from before the departure.
    const SpaceLayouts gathered{{1, tiled({1, 2, 100, 101})}, {10, tiled({})}};
    const auto restored = departed.update(Desktops({alonePrimary}), Desktops({primary, second}), gathered);
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored.at(1).tree.windows(), (std::vector<WindowId>{1, 2}));
    EXPECT_EQ(restored.at(10).tree.windows(), (std::vector<WindowId>{100, 101}));
    EXPECT_TRUE(departed.saved.empty());
}

// Two displays of one model that give no serial share a signature: each still gets its own Spaces back.
TEST_F(DepartedLayoutsTest, TwinsThatTookOverEachOthersSpacesGetTheirOwnBack) {
    // The same name gives both displays one signature, yet the restore still maps space 1 and
    // space 10 each to its own layout.
    const DisplaySpaces primary = namedDisplay("P", "Twin", 0, {1});
    const DisplaySpaces second = namedDisplay("S", "Twin", 1000, {10});
    const SpaceLayouts before{{1, tiled({1})}, {10, tiled({100})}};
    departed.update(Desktops({primary, second}), Desktops({namedDisplay("S", "Twin", 0, {1})}), before);

    const auto restored = departed.update(Desktops({namedDisplay("S", "Twin", 0, {1})}),
                                          Desktops({primary, second}), {{1, tiled({1, 100})}});
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored.at(1).tree.windows(), (std::vector<WindowId>{1}));
    EXPECT_EQ(restored.at(10).tree.windows(), (std::vector<WindowId>{100}));
}

// A display that merely loses a Space of its own, with no display leaving, parks nothing.
TEST_F(DepartedLayoutsTest, ASpaceRemovedWhileEveryDisplayStaysIsNotParked) {
    // The external display stays and only loses space 12; with no display leaving, nothing is
    // parked.
    const DisplaySpaces fewer = namedDisplay("E", "Studio", 1000, {10, 11});
    EXPECT_TRUE(departed.update(both, Desktops({builtIn, fewer}), layouts).empty());
    EXPECT_TRUE(departed.saved.empty());
}

TEST_F(DepartedLayoutsTest, ADisplayPresentOnBothSidesIsNeitherParkedNorRestored) {
    // The same desktops before and after give an empty result and leave saved empty.
    EXPECT_TRUE(departed.update(both, both, layouts).empty());
    EXPECT_TRUE(departed.saved.empty());
}

} // namespace
} // namespace quillmere
