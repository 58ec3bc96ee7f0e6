/*
 * Checks how the simulated desktop handles a display leaving and coming back, a display being
 * moved, and windows being moved between Spaces. The fixture builds a main display and a side
 * display with two Desktops each and launches one application. Tests drive SimulatedDesktop
 * directly, and settle() drains the ManualMainQueue so queued workspace notifications run before
 * the assertions. watch() is optional and starts recording the application's accessibility
 * notifications only from the moment it is called.
 */
#include "platform/ManualMainQueue.h"
#include "platform/WorkspaceNotifications.h"
#include "platform/sim/SimulatedDesktop.h"
#include "support/Printers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quillmere {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

class SimulatedDisplayChangesTest : public testing::Test {
  protected:
    // Advances the manual queue by zero, so only work already due runs and the clock does not
    // move.
    void settle() { queue.advance(MainQueue::Duration::zero()); }

    // Every accessibility notification about the application's windows, from now on.
    void watch() {
        // The callback keeps only the notification kind and drops the element, so tests can only
        // compare kinds.
        observer = std::move(desktop.observer(app, [this](AXElement, AXNotification notification) {
                       notifications.push_back(notification);
                   })).value();
        // Registers moved and resized on the application element, so any frame change of its
        // windows would be recorded; an ASSERT failure here ends only this helper, not the calling
        // test.
        for (const AXNotification name : {AXNotification::moved, AXNotification::resized})
            ASSERT_EQ(observer->add(desktop.applicationElement(app), name), AXError::success);
    }


    // Members are initialized in declaration order, so the queue exists before the desktop that
    // posts to it, and main is added before side.
    ManualMainQueue queue;
    SimulatedDesktop desktop{queue};
    const DisplayId main = desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1000, 800}, .desktops = 2});
    // Kept as a member so a test can re-add the side display with the same setup after removing
    // it; its bounds start at x=1000, right of main.
    const SimulatedDesktop::DisplaySetup sideSetup{
        .name = "Side", .bounds = {1000, 0, 800, 600}, .uuid = "SIDE-UUID", .desktops = 2};
    const DisplayId side = desktop.addDisplay(sideSetup);
    const std::int32_t app = desktop.launch({.bundleIdentifier = "com.example.editor", .name = "Editor"});
    std::unique_ptr<AXObserver> observer;
    std::vector<AXNotification> notifications;
};

// Once the side display returns, its two Desktops come back in their old order while the
// full-screen Space does not; both windows stay on main's current Space, where removal gathered
// them.
TEST_F(SimulatedDisplayChangesTest, AReturningDisplayGetsItsDesktopsBackWhileItsWindowsStayGathered) {
    const std::vector<SpaceId> sideSpaces = desktop.spaceOrder(side);
    const WindowId window = desktop.openWindow(app, {.frame = {1100, 100, 300, 200}, .space = sideSpaces[1]});
    const WindowId full = desktop.openWindow(app, {.frame = {1200, 100, 300, 200}, .space = sideSpaces[0]});
    desktop.enterFullScreen({full});

    desktop.removeDisplay(side);
    const DisplayId back = desktop.addDisplay(sideSetup);

    EXPECT_THAT(desktop.spaceOrder(back), ElementsAreArray(sideSpaces)) << "the full-screen Space ended";
    EXPECT_EQ(desktop.currentSpace(back), sideSpaces[0]);
    EXPECT_THAT(desktop.spaces(window), ElementsAre(desktop.currentSpace(main)));
    EXPECT_THAT(desktop.spaces(full), ElementsAre(desktop.currentSpace(main)));
}

// With newSpaceIds set and three Desktops, the returning display gets three IDs, none reused from
// before.
TEST_F(SimulatedDisplayChangesTest, AReturningDisplayMayGetNewSpaceIds) {
    const std::vector<SpaceId> sideSpaces = desktop.spaceOrder(side);
    desktop.removeDisplay(side);
    SimulatedDesktop::DisplaySetup renumbered = sideSetup;
    renumbered.newSpaceIds = true;
    renumbered.desktops = 3;
    const DisplayId back = desktop.addDisplay(renumbered);

    const std::vector<SpaceId> now = desktop.spaceOrder(back);
    ASSERT_EQ(now.size(), 3u);
    for (SpaceId space : now)
        EXPECT_THAT(sideSpaces, testing::Not(testing::Contains(space)));
}

// Moving side from (1000,0) to (-800,100) shifts its window by (-1800,+100): (1100,100) becomes
// (-700,200); main's window stays put, and settling delivers exactly one screen-parameters
// notification.
TEST_F(SimulatedDisplayChangesTest, RearrangingCarriesTheDisplaysWindowsAndTellsOfTheChange) {
    const WindowId onSide = desktop.openWindow(app, {.frame = {1100, 100, 300, 200}});
    const WindowId onMain = desktop.openWindow(app, {.frame = {100, 100, 300, 200}});
    int screenChanges = 0;
    const ObserverToken token =
        desktop.addObserver(WorkspaceNotificationName::screenParametersDidChange, [&] { ++screenChanges; });

    desktop.moveDisplay(side, {-800, 100});
    settle();
    // Removed before asserting, so only the move itself is counted.
    desktop.removeObserver(token);

    EXPECT_EQ(desktop.bounds(side), Rect(-800, 100, 800, 600));
    EXPECT_EQ(desktop.frame(onSide), Rect(-700, 200, 300, 200));
    EXPECT_EQ(desktop.frame(onMain), Rect(100, 100, 300, 200));
    EXPECT_EQ(screenChanges, 1);
    // Moving the main display is rejected with invalid_argument.
    EXPECT_THROW(desktop.moveDisplay(main, {10, 0}), std::invalid_argument);
}

TEST_F(SimulatedDisplayChangesTest, MissionControlPutsAWindowOnAnotherDesktopWithoutTellingItsApplication) {
    const WindowId window = desktop.openWindow(app, {.frame = {100, 100, 300, 200}});
    settle();
    // Called after settle so notifications from opening the window are not recorded.
    watch();

    desktop.moveWindowToSpace(window, desktop.spaceOrder(main)[1]);
    EXPECT_THAT(desktop.spaces(window), ElementsAre(desktop.spaceOrder(main)[1]));
    // Moving to another Desktop of the same display keeps the frame unchanged.
    EXPECT_EQ(desktop.frame(window), Rect(100, 100, 300, 200));

    desktop.moveWindowToSpace(window, desktop.spaceOrder(side)[1]);
    settle();
    EXPECT_THAT(desktop.spaces(window), ElementsAre(desktop.spaceOrder(side)[1]));
    // Moving to side's Desktop offsets the frame by side's origin: (100,100) becomes (1100,100),
    // yet no moved or resized notification reaches the application.
    EXPECT_EQ(desktop.frame(window), Rect(1100, 100, 300, 200));
    EXPECT_THAT(notifications, IsEmpty());

    const WindowId full = desktop.openWindow(app, {});
    const SpaceId fullScreen = desktop.enterFullScreen({full});
    // A full-screen Space accepts no other window, and a full-screen window cannot be sent to a
    // Desktop.
    EXPECT_THROW(desktop.moveWindowToSpace(window, fullScreen), std::invalid_argument);
    EXPECT_THROW(desktop.moveWindowToSpace(full, desktop.spaceOrder(main)[0]), std::invalid_argument);
}

} // namespace
} // namespace quillmere
