/*
 * Checks the "fullscreen pair" command, which puts the focused tile and a partner tile full screen
 * side by side through the application's Window menu tile items and the system's picker. Each test
 * opens four Editor windows, loads a tiling tree, focuses a window, runs the command and advances
 * simulated time so the picker can finish. The checks cover which partner and side are chosen,
 * that both windows end up on one full-screen Space, that stored layouts are untouched, and the
 * refusal and hint overlay panels with their display times.
 */
#include "support/CommandedDesktop.h"
#include "support/LoadedArrangement.h"
#include "support/Printers.h"
#include "support/Trees.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using namespace trees;
using Menu = SimulatedDesktop::MenuSetup;

// A Window menu bar item with the tile-left and tile-right items under their selector identifiers;
// each item's simulated effect is given, so none makes items that do nothing.
Menu windowMenu(sim::MenuEffect left, sim::MenuEffect right) {
    return {.role = "AXMenuBarItem",
            .title = "Window",
            .children = {{.role = "AXMenu",
                          .children = {{.identifier = "_tileLeft:", .effect = left},
                                       {.identifier = "_tileRight:", .effect = right}}}}};
}

// Four editor windows on the only Desktop of a 1440 x 900 display, arranged as each test says.
struct FourEditors : CommandedDesktop {
    FourEditors() {
        // Only the Editor application gets this menu; applications launched later have no menu bar
        // unless a test gives them one.
        desktop.setMenuBar(editor, {windowMenu(sim::MenuEffect::tileLeft, sim::MenuEffect::tileRight)});
        start();
    }
    // Loads the tree as the arrangement of the Space, lays it out, focuses the given window and
    // waits a second for the clicks to settle.
    void arrange(const Node& root, WindowId focused) {
        loadArrangement(manager(), 1, root);
        manager().layOut(space);
        click(focused);
        managed.advance(1s);
    }
    std::string id(WindowId window) { return std::to_string(window); }
    // The overlay panels on screen now, with what they say.
    std::vector<const sim::Panel*> notices() {
        // A panel counts as a notice only when its content is an OverlayView and it is visible
        // with alpha above 0, so a panel that has faded out is not counted.
        std::vector<const sim::Panel*> shown;
        for (const sim::Panel* panel : desktop.panels())
            if (dynamic_cast<const OverlayView*>(panel->content.get()) && panel->visible && panel->alpha > 0)
                shown.push_back(panel);
        return shown;
    }
    // Only for panels from notices(), whose content is known to be an OverlayView.
    static const Overlay::Kind& kind(const sim::Panel* panel) {
        return dynamic_cast<const OverlayView*>(panel->content.get())->kind;
    }

    const DisplayId main = desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1440, 900}});
    const SpaceId space = desktop.currentSpace(main);
    const std::int32_t editor = launch("Editor");
    // The four windows open overlapping; arrange() decides their tiles.
    const WindowId a = open(editor, {.frame = {100, 100, 500, 400}});
    const WindowId b = open(editor, {.frame = {150, 100, 500, 400}});
    const WindowId c = open(editor, {.frame = {200, 100, 500, 400}});
    const WindowId d = open(editor, {.frame = {250, 100, 500, 400}});
};

TEST(FullScreenPairTest, PairsTheFocusedTileWithItsPartnerOnTheSideItsTileLies) {
    struct Case {
        const char* name;
        std::function<Node(const FourEditors&)> tree;
        // The partner, and whether the focused window a goes left.
        std::function<WindowId(const FourEditors&)> partner;
        bool left;
    };
    // In each case window a is focused; partner is the window the log line and the shared Space
    // must name.
    const std::vector<Case> cases{
        {"a one-window sibling before a window to the east; equal centres go left",
         [](const FourEditors& w) { return h(0.5, v(0.5, tile({w.a}), tile({w.b})), v(0.5, tile({w.c}), tile({w.d}))); },
         [](const FourEditors& w) { return w.b; }, true},
        {"a sibling side of two windows: east before west",
         [](const FourEditors& w) {
             return h(0.3, tile({w.d}), h(0.4, tile({w.a}), v(0.5, tile({w.b}), tile({w.c}))));
         },
         [](const FourEditors& w) { return w.b; }, true},
        {"nothing to the east: west, and the focused window goes right",
         [](const FourEditors& w) {
             return h(0.6, v(0.5, tile({w.b}), h(0.5, tile({w.c}), tile({w.d}))), tile({w.a}));
         },
         [](const FourEditors& w) { return w.b; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FourEditors world;
        world.arrange(c.tree(world), world.a);
        // The stored layouts are recorded before the command, which must leave them unchanged even
        // though the picker moves windows out of their tiles.
        const auto layouts = world.snapshot().layouts.bySpace();
        const WindowId partner = c.partner(world);

        world.manager().perform(*Command::parse("fullscreen pair"));
        EXPECT_EQ(world.snapshot().layouts.bySpace(), layouts);
        EXPECT_TRUE(world.managed.logged("fullscreen pair: " + world.id(world.a) + (c.left ? " left" : " right") +
                                         " beside " + world.id(partner) + " Editor"));
        // Three seconds give the simulated picker time to take both windows full screen.
        world.managed.advance(3s);

        const std::vector<SpaceId> paired = world.desktop.spaces(world.a);
        EXPECT_EQ(world.desktop.spaces(partner), paired);
        EXPECT_NE(paired, std::vector{world.space});
        ASSERT_TRUE(world.desktop.frame(world.a) && world.desktop.frame(partner));
        // The windows' left edges tell which side a landed on: left when its minX is the smaller.
        EXPECT_EQ(world.desktop.frame(world.a)->minX() < world.desktop.frame(partner)->minX(), c.left);
    }
}

// The system's picker moves both windows out of their tiles; those are the pair's own moves, not moves
// to put back while the picker waits for the partner's thumbnail.
TEST(FullScreenPairTest, PairsTheOnlyTwoTilesWhicheverSideHasFocus) {
    for (const bool focusLeft : {true, false}) {
        SCOPED_TRACE(focusLeft ? "focus on the left tile" : "focus on the right tile");
        FourEditors world;
        // Closing c and d leaves only a and b to tile side by side.
        for (WindowId other : {world.c, world.d})
            world.desktop.closeWindow(other);
        world.managed.advance(1s);
        world.arrange(h(0.5, tile({world.a}), tile({world.b})), focusLeft ? world.a : world.b);

        world.manager().perform(*Command::parse("fullscreen pair"));
        world.managed.advance(3s);

        // The absence of this log line shows the picker offered the partner's thumbnail.
        EXPECT_FALSE(world.managed.logged("fullscreen pair: no thumbnail for " +
                                          world.id(focusLeft ? world.b : world.a) + " to choose"));
        const std::vector<SpaceId> paired = world.desktop.spaces(world.a);
        EXPECT_EQ(world.desktop.spaces(world.b), paired);
        ASSERT_THAT(paired, testing::SizeIs(1));
        // Both windows share exactly one Space, and the Spaces model reports it as full screen.
        EXPECT_TRUE(world.managed.spaces.desktops().isFullScreen(paired.front()));
    }
}

TEST(FullScreenPairTest, AnApplicationWithoutTheTileItemIsRefusedOverItsTileForThreeSeconds) {
    FourEditors world;
    // Bare has no menu bar set, so it has no tile item.
    const WindowId bare = world.open(world.launch("Bare"), {.frame = {300, 100, 500, 400}});
    world.managed.advance(1s);
    world.click(bare);

    world.manager().perform(*Command::parse("fullscreen pair"));
    EXPECT_TRUE(world.managed.logged("fullscreen pair: Bare has no Full Screen Tile menu item"));
    ASSERT_THAT(world.notices(), testing::SizeIs(1));
    EXPECT_EQ(FourEditors::kind(world.notices().front()),
              Overlay::Kind::refused("Bare can't go full screen beside another window"));
    // The notice has the same size as Bare's window, so it covers the tile.
    EXPECT_EQ(world.notices().front()->frame.size, world.desktop.frame(bare)->size);
    // Still shown after 2.9 s and gone by 3.9 s, which brackets the three seconds in the test
    // name.
    world.managed.advance(2900ms);
    EXPECT_THAT(world.notices(), testing::SizeIs(1));
    world.managed.advance(1s);
    EXPECT_THAT(world.notices(), testing::IsEmpty());
    EXPECT_EQ(world.desktop.spaces(bare), std::vector{world.space});
}

TEST(FullScreenPairTest, APickerThatNeverOffersThePartnerLeavesAHintOverTheFarHalf) {
    FourEditors world;
    const std::int32_t lazy = world.launch("Lazy");
    // The Lazy application has the menu items, but choosing them does nothing, so the picker never
    // offers the partner.
    world.desktop.setMenuBar(lazy, {windowMenu(sim::MenuEffect::none, sim::MenuEffect::none)});
    const WindowId first = world.open(lazy, {.frame = {300, 100, 500, 400}});
    for (WindowId other : {world.b, world.c, world.d})
        world.desktop.closeWindow(other);
    world.managed.advance(1s);
    // The Lazy window takes the left half and is focused; window a takes the right half.
    world.arrange(h(0.5, tile({first}), tile({world.a})), first);

    world.manager().perform(*Command::parse("fullscreen pair"));
    // Found to within 10 ms of its appearance, the hint stays four seconds and then fades and goes.
    for (int waited = 0; world.notices().empty() && waited < 300; ++waited)
        world.managed.advance(10ms);
    EXPECT_TRUE(world.managed.logged("fullscreen pair: no thumbnail for " + world.id(world.a) + " to choose"));
    ASSERT_THAT(world.notices(), testing::SizeIs(1));
    EXPECT_EQ(FourEditors::kind(world.notices().front()), Overlay::Kind::hint("Choose Editor to finish"));
    // On the 1440 by 900 display the far half is x 720 to 1440, the half that is not the focused
    // window's.
    EXPECT_EQ(world.notices().front()->frame, Rect(720, 0, 720, 900));
    // Four seconds after the hint was found, 3980 ms plus 20 ms, it begins to fade, then needs the
    // fade time and the panel order-out time before it is gone.
    world.managed.advance(3980ms);
    EXPECT_THAT(world.notices(), testing::SizeIs(1));
    world.managed.advance(20ms + std::chrono::milliseconds(static_cast<int>(Overlay::fadeSeconds * 1000)) +
                          SimulatedDesktop::panelOrderOutTime);
    EXPECT_THAT(world.notices(), testing::IsEmpty());
}

} // namespace
} // namespace quillmere
