/*
 * Drives a simulated desktop through an animated, system-style arrangement of two windows, and
 * through its mouse button state. Results are checked only as the manual queue is advanced.
 * Members initialise in declaration order, so the queue exists before the desktop bound to it, and
 * the desktop exists before the 1440×900 display and the launched application it creates.
 */
#include "platform/ManualMainQueue.h"
#include "platform/sim/SimulatedDesktop.h"
#include "support/Printers.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace std::chrono_literals;

class SimulatedSystemTilingTest : public testing::Test {
  protected:
    ManualMainQueue queue;
    SimulatedDesktop desktop{queue};
    const DisplayId display = desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1440, 900}});
    const std::int32_t app = desktop.launch({.bundleIdentifier = "com.example.editor", .name = "Editor"});
};

TEST_F(SimulatedSystemTilingTest, GlidesInEvenStepsWithTheNotificationsOfEachAndKeepsMinimumSizes) {
    const WindowId small = desktop.openWindow(app, {.frame = {100, 100, 400, 300}});
    const WindowId wide = desktop.openWindow(app, {.frame = {0, 0, 800, 600}, .minimumSize = {700, 0}});
    int notifications = 0;
    auto observer =
        std::move(desktop.observer(app, [&](AXElement, AXNotification) { ++notifications; })).value();
    const auto windows = desktop.attribute(desktop.applicationElement(app), AXAttribute::windows);
    for (AXElement window : std::get<std::vector<AXElement>>(windows.value()))
        for (const AXNotification name : {AXNotification::moved, AXNotification::resized})
            ASSERT_EQ(observer->add(window, name), AXError::success);

    // Two steps over 200ms put the first step at 100ms and the last at 200ms. Wide's target width
    // of 400 is under its 700 minimum, so it ends 700 wide.
    desktop.arrangeAsSystem({{small, {0, 0, 800, 500}}, {wide, {720, 0, 400, 900}}}, 200ms, 2);
    queue.advance(99ms);
    EXPECT_EQ(desktop.frame(small), Rect(100, 100, 400, 300));

    queue.advance(1ms);
    // Halfway, each edge has moved half the distance: x goes 100→0 and gives 50, width goes
    // 400→800 and gives 600. Two windows each posting moved and resized make 4 notifications.
    EXPECT_EQ(desktop.frame(small), Rect(50, 50, 600, 400));
    EXPECT_EQ(notifications, 4);

    queue.advance(100ms);
    EXPECT_EQ(desktop.frame(small), Rect(0, 0, 800, 500));
    EXPECT_EQ(desktop.frame(wide), Rect(720, 0, 700, 900));
    EXPECT_EQ(notifications, 8);
}

TEST_F(SimulatedSystemTilingTest, HoldsEachButtonUntilItIsLetGo) {
    // Pressed buttons read as a bit mask: button 0 sets 1, button 1 sets 2, so both together give
    // 3.
    EXPECT_EQ(desktop.pressedMouseButtons(), 0u);
    desktop.pressButton(0);
    desktop.pressButton(1);
    EXPECT_EQ(desktop.pressedMouseButtons(), 3u);
    desktop.releaseButton(0);
    EXPECT_EQ(desktop.pressedMouseButtons(), 2u);
    // Button index 32 is rejected with std::invalid_argument.
    EXPECT_THROW(desktop.pressButton(32), std::invalid_argument);
}

} // namespace
} // namespace quillmere
