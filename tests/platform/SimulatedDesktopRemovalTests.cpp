/*
 * Tests removing desktops from a SimulatedDesktop. The fixture has one 1000×800 display with three
 * desktops, spaces holding them in order, and one application. A removed desktop's windows go to
 * the desktop before it, or to the next one when it was the first. The display switches to that
 * desktop when it was showing the removed one, and the last desktop of a display cannot be
 * removed.
 */
#include "platform/ManualMainQueue.h"
#include "platform/WorkspaceNotifications.h"
#include "platform/sim/SimulatedDesktop.h"
#include "support/Printers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace quillmere {
namespace {

using testing::ElementsAre;

class SimulatedDesktopRemovalTest : public testing::Test {
  protected:
    // Opens a window of the fixture's application on the given space.
    WindowId openOn(SpaceId space) { return desktop.openWindow(app, {.space = space}); }

    ManualMainQueue queue;
    SimulatedDesktop desktop{queue};
    const DisplayId display = desktop.addDisplay({.bounds = {0, 0, 1000, 800}, .desktops = 3});
    const std::vector<SpaceId> spaces = desktop.spaceOrder(display);
    const std::int32_t app = desktop.launch({.bundleIdentifier = "com.example.editor", .name = "Editor"});
};

TEST_F(SimulatedDesktopRemovalTest,
       WindowsGoToTheDesktopBeforeAndTheDisplayShowsItWhenItShowedTheRemovedOne) {
    const WindowId second = openOn(spaces[1]);
    const WindowId third = openOn(spaces[2]);
    desktop.switchSpace(display, spaces[2]);
    int changes = 0;
    const ObserverToken token =
        desktop.addObserver(WorkspaceNotificationName::activeSpaceDidChange, [&] { ++changes; });
    // Turns the queue once so the notice of the switch above is heard before counting, then counts
    // from zero. That way only the removal's change is counted.
    queue.advance(MainQueue::Duration::zero());
    changes = 0;

    desktop.removeDesktop(spaces[2]);
    queue.advance(MainQueue::Duration::zero());

    EXPECT_THAT(desktop.spaceOrder(display), ElementsAre(spaces[0], spaces[1]));
    EXPECT_THAT(desktop.spaces(third), ElementsAre(spaces[1]));
    EXPECT_THAT(desktop.spaces(second), ElementsAre(spaces[1]));
    EXPECT_EQ(desktop.currentSpace(display), spaces[1]);
    // Exactly one notice of a space change came from the removal.
    EXPECT_EQ(changes, 1);
    desktop.removeObserver(token);
}

TEST_F(SimulatedDesktopRemovalTest, TheFirstDesktopHandsItsWindowsToTheNextAndTheLastOneStays) {
    const WindowId first = openOn(spaces[0]);
    // The first desktop has none before it, so its window goes to the next one, which the display
    // then shows.
    desktop.removeDesktop(spaces[0]);
    EXPECT_THAT(desktop.spaces(first), ElementsAre(spaces[1]));
    EXPECT_EQ(desktop.currentSpace(display), spaces[1]);

    desktop.removeDesktop(spaces[2]);
    // After spaces[2] is removed, spaces[1] is the display's last desktop and cannot be removed. A
    // space already removed is refused with the same exception.
    EXPECT_THROW(desktop.removeDesktop(spaces[1]), std::invalid_argument);
    EXPECT_THROW(desktop.removeDesktop(spaces[2]), std::invalid_argument) << "removed already";
}

} // namespace
} // namespace quillmere
