/*
 * Drives the layout commands through a simulated desktop and checks what they do to the stored BSP
 * tree, the window frames, the session file and the log. Each test starts from a ThreeEditors
 * world: three windows of one application tiled on a single 1440 x 900 display, with the first
 * clicked into focus before any command runs. Table-driven tests build a fresh world for each
 * case, so no sizing run, refusal or pause carries over from one case to the next. Commands go
 * through run, and the CommandOutcome it returns is compared against an expected Refusal.
 */
#include "support/CommandedDesktop.h"
#include "support/Layouts.h"
#include "support/Printers.h"

#include <algorithm>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace quillmere {
namespace {

using testing::UnorderedElementsAre;

// Three editor windows tiled on the only Desktop of a 1440 x 900 display, the first one focused.
struct ThreeEditors : CommandedDesktop {
    // Starts the manager and then clicks first, so every command a test runs acts on first as the
    // focused window.
    ThreeEditors() {
        start();
        click(first);
    }
    // Reads the stored layout of the fixture's space from a fresh snapshot and dereferences it
    // unchecked, so call it only while that space has a stored layout.
    const SpaceLayout& layout() { return *snapshot().layouts.storedLayout(space); }
    // A window the desktop has no frame for is left out, so a closed window shows up as a missing
    // key rather than as a stale rect.
    std::map<WindowId, Rect> frames() {
        std::map<WindowId, Rect> result;
        for (WindowId window : {first, second, third})
            if (const auto frame = desktop.frame(window))
                result.emplace(window, *frame);
        return result;
    }
    // The area windows are laid out in: the visible frame inset by the padding, 5 points under 1600 wide.
    Rect area() { return manager().visibleArea(space)->insetBy(5, 5); }

    // Members are initialised in declaration order before the constructor body runs: the display
    // and its space exist before the editor's windows open on them.
    const DisplayId main = desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1440, 900}});
    const SpaceId space = desktop.currentSpace(main);
    const std::int32_t editor = launch("Editor");
    const WindowId first = open(editor, {.frame = {100, 100, 500, 400}});
    const WindowId second = open(editor, {.frame = {200, 100, 500, 400}});
    // third has no close button, which CloseAsksTheWindowsOwnButton relies on.
    const WindowId third = open(editor, {.frame = {300, 100, 500, 400}, .closeButton = false});
};

// Lets TEST_F bodies reach the fixture's members directly; tests that loop over cases still build
// their own ThreeEditors for each case.
class LayoutCommandsTest : public testing::Test, public ThreeEditors {};

// Entry 0 of trees and frames is the start and entry i is the state after the i-th command;
// restore must then give back exactly the entry the case names.
TEST_F(LayoutCommandsTest, RestoreUndoesARunOfResizesUntilAnotherChangeEndsIt) {
    struct Case {
        std::vector<std::string> commands;
        // The step whose tree and frames restore gives back; 0 is the start.
        std::size_t restoresTo;
    };
    // Two grows in a row form one run, so restore goes back to step 0, before both; swap west or
    // balance ends the run, so restore leaves step 2, the state that command produced.
    const std::vector<Case> cases{
        {{"grow", "grow"}, 0},
        {{"shrink"}, 0},
        {{"grow", "swap west"}, 2},
        {{"grow", "balance"}, 2},
    };
    for (const Case& c : cases) {
        ThreeEditors world;
        SCOPED_TRACE(testing::PrintToString(c.commands));
        std::vector<BSPTree> trees{world.layout().tree};
        std::vector<std::map<WindowId, Rect>> frames{world.frames()};
        for (const std::string& command : c.commands) {
            world.run(command);
            trees.push_back(world.layout().tree);
            frames.push_back(world.frames());
            // Without this check, a command that changed nothing would make "restore goes back to
            // step 0" pass without testing anything.
            EXPECT_NE(trees.back(), trees[trees.size() - 2]) << command << " changed nothing";
        }

        world.run("restore");

        EXPECT_EQ(world.layout().tree, trees[c.restoresTo]);
        EXPECT_EQ(world.frames(), frames[c.restoresTo]);
    }
}

// A layout command that finds nothing to change ends as one that changed it: the layout is stored and
// applied (which saves the session a moment later), and all but restore forget the sizing run's tree. A
// refused focus changes no layout and ends nothing.
TEST_F(LayoutCommandsTest, ALayoutCommandThatMovesNothingStillEndsAsALayoutChange) {
    struct Case {
        // Run first, in a world of its own.
        std::string before;
        // With the side where the focused window has no neighbour.
        std::string command;
        // For NoWindowThere, the direction is filled in below from the side where first has no
        // neighbour.
        Refusal refusal;
        // Whether the sizing run's previous tree survives the command, so that a later restore
        // succeeds.
        bool restorable;
        // Whether the session file is written again, the sign that the layout was stored and
        // applied.
        bool applied;
    };
    // Refused swap, join, pop in and restore all end the run, so nothing is left to restore; a
    // refused focus leaves grow's tree, so the closing restore succeeds.
    const std::vector<Case> cases{
        {"grow", "swap", Refusal::NoWindowThere{}, false, true},
        {"grow", "join", Refusal::NoWindowThere{}, false, true},
        {"grow", "pop in", Refusal::NothingPoppedOut{}, false, true},
        {"balance", "restore", Refusal::NothingToRestore{}, false, true},
        {"grow", "focus", Refusal::NoWindowThere{}, true, false},
    };
    const std::vector<std::pair<Direction, std::string>> sides{{Direction::west, "west"},
                                                               {Direction::east, "east"},
                                                               {Direction::north, "north"},
                                                               {Direction::south, "south"}};
    // Taken by copy because the refusal's direction and the command's side word are filled in for
    // each case.
    for (Case c : cases) {
        ThreeEditors world;
        // Picks the first direction, in the order west, east, north, south, in which first has no
        // neighbour inside the padded area.
        const auto side = std::ranges::find_if(sides, [&](const auto& s) {
            return !world.layout().neighbor(world.first, s.first, world.area());
        });
        ASSERT_NE(side, sides.end());
        // Only NoWindowThere carries a direction; pop in and restore run exactly as written.
        if (auto* nowhere = std::get_if<Refusal::NoWindowThere>(&c.refusal.why)) {
            nowhere->direction = side->first;
            c.command += " " + side->second;
        }
        SCOPED_TRACE(c.command);
        world.run(c.before);
        // Confirms the starting point: grow leaves a previous tree and balance leaves none.
        ASSERT_EQ(world.layout().previousTree.has_value(), c.before == "grow");
        const std::filesystem::path session = world.managed.folder / "session.json";
        // The file is deleted so that its reappearance after the command shows the layout was
        // applied and the session saved.
        std::filesystem::remove(session);

        EXPECT_EQ(world.run(c.command), CommandOutcome(c.refusal));

        EXPECT_EQ(world.layout().previousTree.has_value(), c.restorable);
        EXPECT_EQ(std::filesystem::exists(session), c.applied)
            << "the layout was applied and the session saved";
        // Restore succeeds only when the grow tree survived, which checks restorable from the
        // outside.
        EXPECT_EQ(world.run("restore"),
                  c.restorable ? CommandOutcome() : CommandOutcome(Refusal::NothingToRestore{}));
    }
}

// Each place left on a floating window steps its share through 1/2, 2/3, 1/3 and back to 1/2;
// frames are compared after integral() so fractional points do not fail the check.
TEST_F(LayoutCommandsTest, PlacingAFloatingWindowOnAnEdgeStepsThroughTheSharesAndBack) {
    run("float");
    ASSERT_TRUE(layout().floating.contains(first));
    const Region west{Region::Edge{Direction::west, std::nullopt}};

    for (double share : {1.0 / 2, 2.0 / 3, 1.0 / 3, 1.0 / 2}) {
        run("place left");
        EXPECT_EQ(desktop.frame(first)->integral(), west.rect(area(), 5, share).integral()) << share;
    }
    EXPECT_TRUE(layout().floating.contains(first)) << "placing a floating window leaves the layout alone";
}

// Placing a tiled window changes the tree like a resize: at 2/3 it starts at the area's left edge
// and is wider than half, and one restore returns the tree.
TEST_F(LayoutCommandsTest, PlacingATiledWindowIsASizingRunThatRestoreUndoes) {
    const BSPTree before = layout().tree;
    run("place left 2/3");
    EXPECT_EQ(desktop.frame(first)->minX(), area().minX());
    EXPECT_GT(desktop.frame(first)->width(), area().width() / 2);
    run("restore");
    EXPECT_EQ(layout().tree, before);
}

// first has a close button, so it closes and drops out of the tree; third, once focused, has none,
// so it and the tree stay.
TEST_F(LayoutCommandsTest, CloseAsksTheWindowsOwnButton) {
    run("close");
    EXPECT_FALSE(desktop.frame(first)) << "the window with a button closed";
    EXPECT_THAT(layout().tree.windows(), UnorderedElementsAre(second, third));

    click(third);
    run("close");
    EXPECT_TRUE(desktop.frame(third)) << "a window without a close button stays";
    EXPECT_THAT(layout().tree.windows(), UnorderedElementsAre(second, third));
}

TEST_F(LayoutCommandsTest, WhilePausedOnlyThePauseCommandRuns) {
    // Read before pausing, so that the final focus west can be checked against the window that was
    // there.
    const auto westOfFirst = layout().neighbor(first, Direction::west, area());
    ASSERT_TRUE(westOfFirst);

    run("pause");
    ASSERT_TRUE(manager().pausedByHand());
    const BSPTree paused = layout().tree;
    for (const char* command : {"focus west", "swap west", "balance", "send display next"}) {
        EXPECT_EQ(run(command), CommandOutcome(Refusal::Paused{})) << command;
        EXPECT_TRUE(managed.logged(std::string(command) + ": paused"))
            << command;
    }
    EXPECT_EQ(keyWindowOf(editor), first);
    EXPECT_EQ(layout().tree, paused);

    run("pause");
    EXPECT_FALSE(manager().pausedByHand());
    run("focus west");
    EXPECT_EQ(keyWindowOf(editor), *westOfFirst);
}

// Removing the only display leaves the focused window on no Space; grow is only logged, and no
// layout is stored under id 0.
TEST_F(LayoutCommandsTest, ACommandForAWindowOnNoSpaceChangesNoLayout) {
    desktop.removeDisplay(main);
    run("grow");
    EXPECT_TRUE(managed.logged("grow: the focused window is on no Space"));
    EXPECT_EQ(snapshot().layouts.storedLayout(0), nullptr);
}

// The AXFloatingWindow palette takes focus but is not tracked, so each command is refused, logged,
// and shown as a notice saying the window is not tiled.
TEST_F(LayoutCommandsTest, ACommandWithoutATrackedFocusedWindowIsRefused) {
    const WindowId palette = open(editor, {.subrole = "AXFloatingWindow"});
    click(palette);
    for (const std::string command : {"swap east", "float", "zoom"}) {
        EXPECT_EQ(run(command), CommandOutcome(Refusal::FocusedWindowUntracked{})) << command;
        EXPECT_TRUE(managed.logged(command + ": no tracked window has focus")) << command;
        EXPECT_THAT(notices(), testing::ElementsAre(command + ": the focused window is not tiled"));
    }
}

} // namespace
} // namespace quillmere
