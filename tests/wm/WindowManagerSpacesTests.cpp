/*
 * Tests how the window manager reacts to Space changes on a simulated desktop: the per-display
 * history that "space last" follows, the search for windows missed earlier, and the Space pass
 * being held back while tiling is paused. The fixture gives a main display with two desktops and
 * an editor application. passes counts the begun "Space change" signpost intervals, so each test
 * compares counts taken before and after its step.
 */
#include "support/ManagedDesktop.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quillmere {
namespace {

using namespace std::chrono_literals;

class SpaceChangeTest : public testing::Test {
  protected:
    void start() {
        managed.start();
    }
    std::size_t passes() const {
        return static_cast<std::size_t>(std::ranges::count_if(managed.log.signposts(), [](const SignpostEntry& entry) {
            return entry.name == "Space change" && entry.edge == SignpostEdge::begin;
        }));
    }

    ManagedDesktop managed;
    SimulatedDesktop& desktop = managed.desktop;
    const DisplayId main = desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1440, 900}, .desktops = 2});
    const std::int32_t editor = desktop.launch({.bundleIdentifier = "com.example.Editor", .name = "Editor"});
};

// "space last" goes back to the Space the display showed before.
TEST_F(SpaceChangeTest, RemembersTheSpaceEachDisplayShowedBefore) {
    const SpaceId a = desktop.spaceOrder(main)[0];
    const SpaceId b = desktop.spaceOrder(main)[1];
    // Each call performs the command and then advances three seconds so the switch is done before
    // the current Space is read.
    const auto last = [&] {
        managed.manager().perform(*Command::parse("space last"));
        managed.advance(3s);
        return desktop.currentSpace(main);
    };
    start();
    EXPECT_EQ(last(), a) << "none before the first";

    desktop.switchSpace(main, b);
    managed.settle();
    // Two calls in a row go from b back to a, then from a back to b, so the history swaps with
    // each use.
    EXPECT_EQ(last(), a);
    EXPECT_EQ(last(), b);
}

TEST_F(SpaceChangeTest, LooksForWindowsItMissedAtEverySpaceChange) {
    start();
    const auto late = desktop.launch({.bundleIdentifier = "com.example.Late", .name = "Late"});
    const WindowId missed =
        desktop.openWindow(late, {.frame = {100, 100, 500, 400}, .space = desktop.spaceOrder(main)[1]});
    // Because reading the window number fails, the window is not tracked at first. Restoring the
    // answer before the switch lets the Space change pick it up.
    desktop.setWindowNumberAnswer(missed, sim::WindowNumberAnswer::error);
    managed.settle();
    ASSERT_FALSE(managed.snapshot().tracked.contains(missed));
    desktop.setWindowNumberAnswer(missed, sim::WindowNumberAnswer::number);

    desktop.switchSpace(main, desktop.spaceOrder(main)[1]);
    managed.settle();

    EXPECT_EQ(managed.manager().layoutSpace(missed), desktop.spaceOrder(main)[1]);
    // The missed window becomes the only tile, 10 points narrower than the 1440-wide display.
    EXPECT_EQ(desktop.frame(missed)->width(), 1440 - 10);
    EXPECT_EQ(managed.manager().status().space, 2);
}

TEST_F(SpaceChangeTest, DisplaysThatSettleWhilePausedWaitForTheResume) {
    start();
    managed.manager().togglePause();
    const std::size_t before = passes();
    desktop.addDisplay({.bounds = {1440, 0, 800, 600}});
    managed.advance(2s);

    // The new display settles while paused, yet no Space change pass runs for it.
    EXPECT_FALSE(managed.snapshot().displaysUnsettled);
    EXPECT_EQ(passes(), before);
}

} // namespace
} // namespace quillmere
