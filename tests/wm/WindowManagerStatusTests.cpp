/*
 * Tests the Status the window manager publishes: the current Space's number, label, total, mode
 * and window counts, the display indices, the order of step slots with their occupancy, the
 * profile, and the timing of readings and publications. The fixture's constructor labels Space 1
 * "Mail" and gives Space 2 stack mode before any test starts the manager. The main display has
 * three desktops and an editor application is already launched. Occupancy is read at most once per
 * half second, and refreshes publish at once with one trailing publication, so tests advance the
 * clock before and between their checks.
 */
#include "support/LoadedArrangement.h"
#include "support/ManagedDesktop.h"
#include "support/Printers.h"
#include "support/Trees.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

} // namespace

// Defined outside the anonymous namespace so that gtest can find it when printing a StepSlot in
// failure messages.
void PrintTo(const StepSlot& slot, std::ostream* out) {
    if (std::holds_alternative<StepSlot::FullScreen>(slot.value))
        *out << "fullScreen";
    else
        *out << "desktop(occupied: " << std::get<StepSlot::Desktop>(slot.value).occupied << ")";
}

namespace {

class StatusTest : public testing::Test {
  protected:
    // Updating here, before start, makes the Space rules apply from the first layout.
    StatusTest() {
        Settings settings = Settings::default_(DesktopWords::mac);
        settings.spaces = {{.space = 1, .label = "Mail"}, {.space = 2, .layout = LayoutMode::stack}};
        managed.manager().update(settings);
    }
    std::int32_t launch(const std::string& name) { return managed.launch(name); }
    WindowId open(std::int32_t app, std::optional<SpaceId> space = std::nullopt) {
        return desktop.openWindow(app, {.frame = {100, 100, 500, 400}, .space = space});
    }
    void start() {
        managed.start();
    }
    const WindowManager::Status& status() { return managed.manager().status(); }
    // Desktop numbers start at 1, so number 1 maps to spaceOrder index 0.
    SpaceId desktopNumbered(int number) { return desktop.spaceOrder(main)[static_cast<std::size_t>(number - 1)]; }

    ManagedDesktop managed;
    SimulatedDesktop& desktop = managed.desktop;
    const DisplayId main = desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1440, 900}, .desktops = 3});
    const std::int32_t editor = launch("Editor");
};

TEST_F(StatusTest, DescribesTheCurrentSpaceOfTheActiveDisplay) {
    desktop.addDisplay({.name = "Side", .bounds = {1440, 0, 800, 600}});
    open(editor);
    open(editor);
    open(editor, desktopNumbered(3));
    start();
    // The clock moves first so the occupancy reading is taken for this publication.
    managed.advance(1s);
    managed.manager().publishStatus();

    EXPECT_EQ(status().space, 1);
    EXPECT_EQ(status().label, "Mail");
    EXPECT_EQ(status().total, 3);
    EXPECT_EQ(status().mode, LayoutMode::bsp);
    // Only the two windows on desktop 1 count. The third is on desktop 3, which shows up only as
    // occupied in order.
    EXPECT_EQ(status().windowCount, 2);
    EXPECT_EQ(status().floating, 0);
    EXPECT_FALSE(status().paused);
    EXPECT_FALSE(status().isFullScreen);
    EXPECT_THAT(status().displays,
                ElementsAre(DisplayIndex{1, true}, DisplayIndex{1, false}));
    EXPECT_THAT(status().order,
                ElementsAre(StepSlot::desktop(true), StepSlot::desktop(false), StepSlot::desktop(true)));
}

TEST_F(StatusTest, WithoutAnyDisplayThereIsNoSpace) {
    start();
    desktop.removeDisplay(main);
    managed.manager().publishStatus();

    EXPECT_EQ(status().space, std::nullopt);
    EXPECT_EQ(status().total, 0);
    EXPECT_TRUE(status().order.empty());
    EXPECT_TRUE(status().displays.empty());
    EXPECT_FALSE(status().isFullScreen);
}

TEST_F(StatusTest, AFullScreenSpaceHasNoLabelAndItsOwnSlot) {
    const WindowId window = open(editor);
    start();
    desktop.enterFullScreen({window});
    managed.settle();

    // Entering full screen inserts a Space after desktop 1, which makes it Space 2 of 4 and puts
    // its slot at order index 1.
    EXPECT_EQ(status().space, 2);
    EXPECT_EQ(status().label, std::nullopt);
    EXPECT_TRUE(status().isFullScreen);
    EXPECT_EQ(status().mode, LayoutMode::bsp);
    EXPECT_EQ(status().total, 4);
    EXPECT_EQ(status().order[1], StepSlot::fullScreen());
}

TEST_F(StatusTest, ADesktopWithoutLayoutShowsTheModeItsRuleGives) {
    start();
    desktop.switchSpace(main, desktopNumbered(2));
    managed.settle();

    EXPECT_EQ(status().space, 2);
    EXPECT_EQ(status().mode, LayoutMode::stack);
    EXPECT_EQ(status().windowCount, 0);
    EXPECT_EQ(status().stacked, 0);
}

TEST_F(StatusTest, CountsWindowsWithoutPlaceholdersAndTheFloatingOnesApart) {
    const auto utility = launch("Utility");
    Settings settings = Settings::default_(DesktopWords::mac);
    settings.floatApps = {"Utility"};
    managed.manager().update(settings);
    const WindowId tiled = open(editor);
    open(utility);
    open(utility);
    start();
    EXPECT_EQ(status().windowCount, 3);
    EXPECT_EQ(status().floating, 2);

    // An arrangement naming a window that is not open leaves it an empty tile.
    loadArrangement(managed.manager(), 1, trees::h(0.5, trees::tile({tiled}), trees::tile({tiled + 1000})));
    // The loaded tree must hold one hole, for the window id that is not open.
    ASSERT_EQ(managed.snapshot().layouts.storedLayout(desktopNumbered(1))->tree.holes().size(), 1u);
    managed.manager().publishStatus();
    // The hole does not count, so the counts are the same as before the arrangement was loaded.
    EXPECT_EQ(status().windowCount, 3);
    EXPECT_EQ(status().floating, 2);
}

TEST_F(StatusTest, CountsTheWindowsStackedOutOfSight) {
    for (int i = 0; i < 3; ++i)
        open(editor, desktopNumbered(2));
    start();
    desktop.switchSpace(main, desktopNumbered(2));
    managed.settle();

    EXPECT_EQ(status().mode, LayoutMode::stack);
    // In stack mode, three windows leave two stacked out of sight.
    EXPECT_EQ(status().stacked, 2);
}

TEST_F(StatusTest, KeepsWhichSpacesHoldWindowsForHalfASecond) {
    start();
    // The clock moves past half a second so this publication takes a fresh reading of desktop 2 as
    // empty.
    managed.advance(1s);
    managed.manager().publishStatus();
    ASSERT_EQ(status().order[1], StepSlot::desktop(false));

    open(editor, desktopNumbered(2));
    managed.advance(400ms);
    managed.manager().publishStatus();
    EXPECT_EQ(status().order[1], StepSlot::desktop(false)) << "0.4 s later the old answer stands";

    managed.advance(200ms);
    managed.manager().publishStatus();
    EXPECT_EQ(status().order[1], StepSlot::desktop(true)) << "0.6 s after it was read it is read again";
}

TEST_F(StatusTest, ANewDesktopIsUnoccupiedUntilTheNextReading) {
    start();
    managed.advance(1s);
    managed.manager().publishStatus();
    // The new desktop shows up in order at once as slot 4, but its occupancy waits for the next
    // reading.
    const SpaceId added = desktop.addDesktop(main);
    open(editor, added);
    managed.manager().publishStatus();
    ASSERT_EQ(status().order.size(), 4u);
    EXPECT_EQ(status().order[3], StepSlot::desktop(false));

    managed.advance(600ms);
    managed.manager().publishStatus();
    EXPECT_EQ(status().order[3], StepSlot::desktop(true));
}

TEST_F(StatusTest, NamesTheProfileIconOnlyWithAProfile) {
    Profile profile;
    profile.name = "Writing";
    ASSERT_FALSE(managed.profiles.save(profile));
    managed.manager().setLastProfile("Writing");
    start();
    ASSERT_EQ(status().profileIcon, std::string(Profile::defaultIcon));

    // Clearing the profile must clear the icon and also remove the stored lastProfile string.
    managed.manager().setLastProfile(std::nullopt);
    managed.manager().publishStatus();

    EXPECT_EQ(status().profile, std::nullopt);
    EXPECT_EQ(status().profileIcon, std::nullopt);
    EXPECT_EQ(desktop.string("lastProfile"), std::nullopt);
}

// As the mouse gestures ask, on every display crossing and press.
TEST_F(StatusTest, ABurstOfRefreshesEndsWithOneMorePublication) {
    start();
    // refreshStatus is reached through the MouseTarget interface that the manager implements.
    MouseTarget& gestures = managed.manager();
    const std::size_t before = managed.statuses.size();
    for (int i = 0; i < 10; ++i) {
        gestures.refreshStatus();
        managed.advance(50ms);
    }
    // Each of the ten refreshes publishes at once.
    EXPECT_EQ(managed.statuses.size(), before + 10);
    managed.advance(99ms);
    EXPECT_EQ(managed.statuses.size(), before + 10);
    // The tenth refresh comes at 450 ms and the loop leaves the clock at 500 ms, so the trailing
    // publication lands at 600 ms, 150 ms after the last refresh.
    managed.advance(1ms);
    EXPECT_EQ(managed.statuses.size(), before + 11);
    managed.advance(1s);
    // Only one trailing publication follows the burst.
    EXPECT_EQ(managed.statuses.size(), before + 11);
}

TEST_F(StatusTest, ListsTheTitleOfEveryTrackedWindowEvenOfAnApplicationThatQuit) {
    const auto mail = launch("Mail");
    desktop.openWindow(editor, {.title = "notes.txt", .frame = {100, 100, 500, 400}});
    desktop.openWindow(mail, {.title = "Inbox", .frame = {100, 100, 500, 400}});
    start();
    desktop.quit(mail);

    // The quit application's window is still listed, but with empty application and title strings.
    EXPECT_THAT(managed.manager().windowTitles(),
                ElementsAre(WindowManager::WindowTitle{"Editor", "notes.txt"}, WindowManager::WindowTitle{"", ""}));
}

} // namespace
} // namespace quillmere
