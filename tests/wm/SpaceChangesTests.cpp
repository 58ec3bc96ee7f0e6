/*
 * Tests how the manager follows Space changes made outside its commands: a display appearing,
 * windows dragged between Desktops, full screen, Space lists read before a Desktop existed, shared
 * Space lists, Space previews and loading a saved layout. TwoDesktops sets up one display with two
 * Desktops and two editor windows on the first. Tests act on the simulated desktop directly, let
 * the managed clock run, then read the stored layouts, tracking, the log and the preview images.
 */
#include "support/CommandedDesktop.h"
#include "support/Printers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Two editor windows on the first of two Desktops of a 1440 x 900 display.
struct TwoDesktops : CommandedDesktop {
    const SpaceLayout& layout(SpaceId space) { return *snapshot().layouts.storedLayout(space); }
    // Window ids appear in log messages as plain decimal numbers.
    std::string id(WindowId window) const { return std::to_string(window); }
    // Lists every window that has a preview image, on any Space.
    std::vector<WindowId> pictured() const {
        std::vector<WindowId> windows;
        for (const auto& [window, image] : managed.previews.images())
            windows.push_back(window);
        return windows;
    }

    const DisplayId main = desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1440, 900}, .desktops = 2});
    const SpaceId first = desktop.spaceOrder(main)[0];
    const SpaceId second = desktop.spaceOrder(main)[1];
    const std::int32_t editor = launch("Editor");
    const WindowId left = open(editor, {.frame = {100, 100, 500, 400}});
    const WindowId right = open(editor, {.frame = {200, 100, 500, 400}});
};

class SpaceChangesTest : public testing::Test, public TwoDesktops {};

TEST_F(SpaceChangesTest, ADisplaySeenForTheFirstTimeHasNoPreviousSpace) {
    start();
    // Switching first gives Main a previous Space to go back to.
    desktop.switchSpace(main, second);
    managed.settle();

    const DisplayId side =
        desktop.addDisplay({.name = "Side", .bounds = {1440, 0, 1280, 800}, .desktops = 2});
    // Two seconds let the manager take in the new display before it becomes active.
    managed.advance(2s);
    const SpaceId shown = desktop.currentSpace(side);
    desktop.setActiveDisplay(side);
    run("space last");
    // Side has shown only one Space, so "space last" leaves it where it is; on Main the same
    // command returns to first.
    EXPECT_EQ(desktop.currentSpace(side), shown);

    desktop.setActiveDisplay(main);
    run("space last");
    EXPECT_EQ(desktop.currentSpace(main), first);
}

TEST_F(SpaceChangesTest, AWindowDraggedToAnotherDesktopInMissionControlTakesItsTileAlong) {
    start();
    // The move goes through the simulated desktop, not a command, as a drag in Mission Control
    // would.
    desktop.moveWindowToSpace(right, second);
    desktop.switchSpace(main, second);
    managed.settle();

    EXPECT_THAT(layout(first).tree.windows(), ElementsAre(left));
    EXPECT_THAT(layout(second).tree.windows(), ElementsAre(right));
    EXPECT_TRUE(managed.logged("window " + id(right) + " moved outside Quillmere to space 2"));
}

TEST_F(SpaceChangesTest, AWindowInFullScreenLeavesTilingAndComesBackToItsPlace) {
    start();
    // The tree order and left's frame are kept to show that it returns to the same tile.
    const std::vector<WindowId> order = layout(first).tree.windows();
    const Rect tile = *desktop.frame(left);

    desktop.enterFullScreen({left});
    managed.settle();
    EXPECT_FALSE(snapshot().tracked.contains(left));
    EXPECT_THAT(layout(first).tree.windows(), ElementsAre(right));
    EXPECT_TRUE(managed.logged("window " + id(left) + " went full screen, no longer tiled"));

    desktop.exitFullScreen(left);
    // 1.5 s after leaving full screen, the window must be tracked again, at its old place in the
    // order and with its old frame.
    managed.advance(1500ms);
    EXPECT_TRUE(snapshot().tracked.contains(left));
    EXPECT_EQ(layout(first).tree.windows(), order);
    EXPECT_EQ(desktop.frame(left), tile);
}

// Right after a display change the pass trusts the layouts, so it does not see the window go full screen;
// hiding and showing its application must not leave it tracked but out of tiling for good.
TEST_F(SpaceChangesTest, AWindowThatWentFullScreenWhileDisplaysSettledIsTiledAgainWhenItLeaves) {
    start();
    // Sleep and wake is the display change after which the pass trusts the layouts.
    desktop.sleepAndWake();
    managed.settle();
    desktop.enterFullScreen({left});
    managed.advance(1600ms);
    desktop.hide(editor);
    managed.settle();
    desktop.unhide(editor);
    managed.settle();

    desktop.exitFullScreen(left);
    managed.advance(1500ms);
    // Once out of full screen, the window must be back in Desktop 1's layout.
    EXPECT_EQ(manager().layoutSpace(left), first);
}

// The list read before the Desktop was added does not know it: the window stays until a read does.
TEST(SpaceMembership, AWindowOnASpaceTheReadDoesNotKnowStaysWhereItIs) {
    CommandedDesktop world;
    const DisplayId main = world.desktop.addDisplay({.bounds = {0, 0, 1440, 900}});
    // Taken before the Desktop is added, so this list lacks it.
    const auto stale = world.desktop.managedDisplaySpaces(SimulatedDesktop::connection);
    const SpaceId first = world.desktop.currentSpace(main);
    const SpaceId added = world.desktop.addDesktop(main);
    const WindowId window = world.open(world.launch("Editor"), {.frame = {100, 100, 500, 400}});
    world.start();
    world.desktop.moveWindowToSpace(window, added);

    // While reads return the stale list, the window on the unknown Space stays tracked in first's
    // layout.
    world.desktop.overrideSpaceList(stale);
    world.run("retile");
    EXPECT_TRUE(world.snapshot().tracked.contains(window));
    EXPECT_EQ(world.manager().layoutSpace(window), first);

    // Clearing the override lets the next read know the added Desktop, and the window's layout
    // moves there.
    world.desktop.overrideSpaceList(std::nullopt);
    world.run("retile");
    EXPECT_EQ(world.manager().layoutSpace(window), added);
}

// Displays that share one Space list: a window belongs to the display that holds most of it, but moves
// there only once at least half of it lies on that display.
TEST(SpaceMembership, AWindowMovesToTheOtherDisplayOfASharedSpaceOnlyWithHalfOfItThere) {
    struct Case {
        // The window spans 100 points of the left display, all of the right one and the rest beyond it.
        double rightWidth;
        bool moves;
    };
    // After the move the window spans 900 to 1300: 100 points on Left, then rightWidth on Right.
    // At 196, Right holds the most but under half of 400, so the window stays on Left's Space; at
    // 204 it holds over half and moves.
    for (const Case c : {Case{196, false}, Case{204, true}}) {
        CommandedDesktop world(SimulatedDesktop::SpaceListForm::shared);
        world.desktop.addDisplay({.name = "Left", .bounds = {0, 0, 1000, 800}});
        world.desktop.addDisplay({.name = "Right", .bounds = {1000, 0, c.rightWidth, 800}});
        const WindowId window = world.open(world.launch("Editor"), {.frame = {100, 100, 400, 300}});
        world.start();
        const std::vector<SpaceId> visible = world.managed.spaces.desktops().visible();
        ASSERT_EQ(world.manager().layoutSpace(window), visible[0]);

        // Resetting the size makes those spans exact, whatever frame tiling gave the window at
        // start.
        world.desktop.resizeWindow(window, {400, 300});
        world.desktop.moveWindow(window, {900, 100});
        world.run("retile");
        EXPECT_EQ(world.manager().layoutSpace(window), c.moves ? visible[1] : visible[0]) << c.rightWidth;
    }
}

TEST_F(SpaceChangesTest, PicturesAreTakenHalfASecondAfterTheLastPassAndOnlyOfVisibleSpaces) {
    const WindowId away = open(editor, {.frame = {300, 100, 500, 400}, .space = second});
    managed.previews.setEnabled(true);
    start();
    // The retile at 400 ms is the last pass; the captures are checked 400 ms and then 500 ms after
    // it.
    managed.advance(400ms);
    manager().perform(*Command::parse("retile"));
    managed.advance(400ms);
    // No capture has been asked for yet, 100 ms before one is due.
    EXPECT_EQ(desktop.shareableContentRequests(), 0);
    managed.advance(100ms);
    // Only windows on the shown Space are pictured; away, on the hidden Desktop, is not.
    EXPECT_THAT(pictured(), UnorderedElementsAre(left, right));

    desktop.switchSpace(main, second);
    managed.advance(500ms);
    EXPECT_THAT(pictured(), UnorderedElementsAre(left, right, away)) << "hidden Spaces keep their pictures";

    desktop.closeWindow(left);
    manager().perform(*Command::parse("retile"));
    managed.advance(500ms);
    // Closing left removes its picture after the next pass.
    EXPECT_THAT(pictured(), UnorderedElementsAre(right, away));
}

TEST_F(SpaceChangesTest, NoPictureIsTakenWhilePreviewsAreOff) {
    start();
    // setEnabled is never called here, so even two seconds after a Space switch no capture may be
    // requested.
    desktop.switchSpace(main, second);
    managed.advance(2s);
    EXPECT_EQ(desktop.shareableContentRequests(), 0);
    EXPECT_THAT(pictured(), IsEmpty());
}

TEST_F(SpaceChangesTest, RestoringTakesItsWindowsFromOtherSpacesAndKeepsTheRestOfTheOldLayout) {
    const WindowId away = open(editor, {.frame = {300, 100, 500, 400}, .space = second});
    const WindowId note = open(launch("Notes"), {.frame = {300, 200, 400, 300}});
    // Mail cannot be watched, so its window is on screen but not tracked.
    const auto mailApp = launch("Mail");
    desktop.refuseObservers(mailApp);
    open(mailApp, {.frame = {400, 200, 400, 300}});
    Settings settings = Settings::default_(DesktopWords::mac);
    // Notes is a float app and the tiling algorithm is master-stack, so the test can tell what the
    // restore keeps from the current settings.
    settings.floatApps = {"Notes"};
    settings.tiling = TileAlgorithm::masterStack;
    manager().update(settings);
    start();
    ASSERT_TRUE(layout(second).contains(away));

    // References are an application id plus a per-application index within the Space.
    const auto editor = [](std::int64_t index) { return WindowRef{"com.example.Editor", index}; };
    const WindowRef mail{"com.example.Mail", 0};
    // A second Notes window, which is not open.
    const WindowRef notes{"com.example.Notes", 1};
    // Desktop 1 is split in half: Editor#0 on the left, and on the right Editor#2 above a row of
    // Mail and the unopened Notes#1.
    const SpaceSnapshot snapshot{
        .space = 1,
        .tree = LayoutSnapshot::split(
            Axis::horizontal, 0.5, LayoutSnapshot::tile({editor(0)}),
            LayoutSnapshot::split(Axis::vertical, 0.5, LayoutSnapshot::tile({editor(2)}),
                                  LayoutSnapshot::split(Axis::horizontal, 0.5, LayoutSnapshot::tile({mail}),
                                                        LayoutSnapshot::tile({notes}))))};
    manager().load({.name = "Restored", .spaces = {snapshot}});

    EXPECT_TRUE(managed.logged("restore desktop 1: com.example.Editor#0=" + id(left) +
                               ", com.example.Editor#2=" + id(away) +
                               ", com.example.Mail#0 waits (not tracked yet), com.example.Notes#1 waits "
                               "(not open)"));
    const SpaceLayout& restored = layout(first);
    // left and away take their tiles; right, which the snapshot does not name, stays in the tree
    // too.
    EXPECT_THAT(restored.tree.windows(), UnorderedElementsAre(left, away, right));
    // Mail is untracked and Notes#1 is not open, which leaves two holes to fill later.
    EXPECT_EQ(restored.tree.holes().size(), 2u);
    // note still floats and master-stack still applies; both come from the current settings, not
    // from the snapshot.
    EXPECT_THAT(restored.floating, ElementsAre(note));
    EXPECT_EQ(restored.tiling, TileAlgorithm::masterStack);
    EXPECT_FALSE(layout(second).contains(away)) << "a window is in one layout only";
}

} // namespace
} // namespace quillmere
