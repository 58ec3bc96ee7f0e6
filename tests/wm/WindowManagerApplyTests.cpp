/*
 * Tests how the window manager writes layouts to a simulated desktop: what it learns when a window
 * refuses to shrink, when it switches an application's enhanced user interface off around its
 * writes, which windows it skips or leaves alone, what it does while paused or with no screen, how
 * it shows the preselection mark, how it lays out two displays, and how it animates. Each test
 * builds a ManagedDesktop around a SimulatedDesktop, launches applications and opens windows, then
 * starts the manager with its settings. It then checks the manager's snapshot, its log, the
 * desktop's frames, or the accessibility trace. The trace is a list of text lines such as "write
 * window N ...", which the helpers below search.
 */
#include "support/LoadedArrangement.h"
#include "support/ManagedDesktop.h"
#include "support/Printers.h"
#include "support/Trees.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quillmere {
namespace {

using namespace std::chrono_literals;

// True when any traced line is a window write. Lines for application attributes begin "write app",
// so they do not count.
bool anyWrite(const std::vector<std::string>& trace) {
    return std::ranges::any_of(trace, [](const std::string& line) { return line.starts_with("write window"); });
}

// The trailing space in the prefix keeps window 1 from matching a line for window 12, since "write
// window 1 " is not a prefix of "write window 12 AXSize".
bool wroteTo(const std::vector<std::string>& trace, WindowId window) {
    const std::string prefix = "write window " + std::to_string(window) + " ";
    return std::ranges::any_of(trace, [&](const std::string& line) { return line.starts_with(prefix); });
}

// A display whose two tiles are 600 points wide each: 1215 wide, 5 points of padding on each side and a gap
// of 5 between the tiles.
struct TwoTileDesktop {
    std::int32_t launch(const std::string& name) { return managed.launch(name); }
    // Every window opens at the same 500 by 400 frame at (100, 100). The default minimum is an
    // empty Size, so the window takes any frame it is given.
    WindowId open(std::int32_t app, Size minimum = {}) {
        return desktop.openWindow(app, {.frame = {100, 100, 500, 400}, .minimumSize = minimum});
    }
    // The settings go to the manager before start, so the first layout already uses them.
    void start(const Settings& settings = Settings::default_(DesktopWords::mac)) {
        managed.manager().update(settings);
        managed.start();
    }
    SpaceId current() { return desktop.currentSpace(main); }

    // Members are initialised in the order they are declared. The desktop reference is bound to
    // managed.desktop, so it must follow managed, and the display must exist before anything uses
    // main.
    ManagedDesktop managed;
    SimulatedDesktop& desktop = managed.desktop;
    // Two desktops give the tests a second Space to lay out, switch to, or open windows on.
    const DisplayId main = desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1215, 900}, .desktops = 2});
    const std::int32_t editor = launch("Editor");
};

// Mixes the two-tile world into a gtest fixture, so each TEST_F starts from a fresh display and
// Editor.
class ApplyTest : public testing::Test, public TwoTileDesktop {};

TEST_F(ApplyTest, LearnsThatAWindowRefusesToShrinkAndLaysTheSpaceOutAgain) {
    const WindowId wide = open(editor, {800, 0});
    const WindowId other = open(editor);
    start();

    // Only the width is learned here. The window's own minimum height of 0 never stops it from
    // taking the tile's height.
    EXPECT_EQ(managed.snapshot().tracked.learnedMinimumSize(wide), Size(800, 0));
    EXPECT_TRUE(managed.logged("window " + std::to_string(wide) + " minimum size 800x0"));
    EXPECT_EQ(desktop.frame(wide)->width(), 800);
    // The refusing window keeps 800 of the 1205-point area. After the 5-point gap, the other
    // window gets 1205 - 800 - 5 = 400 instead of its 600-point tile.
    EXPECT_EQ(desktop.frame(other)->width(), 1205 - 800 - 5);
    // The second window fit its tile, so nothing is recorded for it.
    EXPECT_EQ(managed.snapshot().tracked.learnedMinimumSize(other), std::nullopt);
}

TEST_F(ApplyTest, ToleratesOnePointOverTheAskedSizeButNotMore) {
    struct Case {
        double minimum;
        bool learned;
    };
    // Both tiles are 600 wide. A 600 or 601 minimum lands within one point of the asked width and
    // teaches nothing, while 601.5 overshoots by 1.5 and is learned.
    for (const Case c : {Case{600, false}, Case{601, false}, Case{601.5, true}}) {
        // A fresh world for each case, so a size learned in one case cannot carry into the next.
        TwoTileDesktop test;
        const WindowId refusing = test.open(test.editor, {c.minimum, 0});
        test.open(test.editor);
        test.start();
        // Streaming the minimum names the failing case in the message.
        EXPECT_EQ(test.managed.snapshot().tracked.learnedMinimumSize(refusing).has_value(), c.learned)
            << c.minimum;
    }
}

// A wide display with a window 1800 points wide of an application that applies writes 100 ms late, beside a
// window of a prompt one.
struct SlowApplicationDesktop {
    // Every write to the Slow application takes effect 100 ms after it is made.
    SlowApplicationDesktop() { desktop.setWriteBehaviour(slow, {.delay = 100ms}); }
    double width(WindowId window) const { return desktop.frame(window)->width(); }

    ManagedDesktop managed;
    SimulatedDesktop& desktop = managed.desktop;
    const DisplayId main = desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1920, 1080}});
    const std::int32_t slow = managed.launch("Slow");
    const WindowId wide = desktop.openWindow(slow, {.frame = {50, 50, 1800, 700}});
    const WindowId neighbour = desktop.openWindow(managed.launch("Editor"), {.frame = {100, 100, 500, 400}});
};

// Right after start, the manager's read-back can still see the wide window at 1800. That frame
// predates the delayed write and must not be taken for a refusal.
TEST(SlowApplication, AReadBackFromBeforeTheWriteTookEffectTeachesNoMinimumSize) {
    SlowApplicationDesktop world;
    world.managed.start();
    // One second is long past the 100 ms delay, so the late write has landed by the checks.
    world.managed.advance(1s);

    EXPECT_EQ(world.managed.snapshot().tracked.learnedMinimumSize(world.wide), std::nullopt);
    // Equal widths show that both windows got an even share, with no minimum holding the slow one
    // wide.
    EXPECT_EQ(world.width(world.wide), world.width(world.neighbour));
}

// As a wrong reading would leave it: learned minimum sizes only grow, so nothing else would ever mend it. The
// size is forgotten, not lowered to the frame seen, which may be no smaller than a tile the window once had.
TEST_F(ApplyTest, AMinimumSizeIsCorrectedWhenTheWindowIsSeenSmallerThanIt) {
    const WindowId wide = open(editor, {800, 300});
    open(editor);
    start();
    // The height minimum of 300 fits the tile, so only the width of 800 is learned, as in the
    // first test.
    ASSERT_EQ(managed.snapshot().tracked.learnedMinimumSize(wide), Size(800, 0));

    // Clearing the simulated minimum lets the window really be resized to 700 wide, below the 800
    // learned.
    desktop.setMinimumSize(wide, {});
    desktop.resizeWindow(wide, {700, 200});
    managed.advance(1s);

    // The learned size falls to 0x0 rather than to the 700x200 frame seen.
    EXPECT_EQ(managed.snapshot().tracked.learnedMinimumSize(wide), Size(0, 0));
    EXPECT_TRUE(managed.logged("window " + std::to_string(wide) + " minimum size 0x0"));
}

TEST_F(ApplyTest, NeverLearnsFromAWindowLargerThanTheArea) {
    // A 1207-point minimum exceeds even the whole 1205-point area, so no tile could ever fit it.
    const WindowId huge = open(editor, {1207, 0});
    start();

    EXPECT_EQ(managed.snapshot().tracked.learnedMinimumSize(huge), std::nullopt);
}

TEST_F(ApplyTest, SwitchesAnEnhancedUserInterfaceOffForTheWriteOnly) {
    const auto assisted = launch("Assisted");
    const auto plain = launch("Plain");
    desktop.setEnhancedUserInterface(assisted, true);
    desktop.setEnhancedUserInterface(plain, false);
    const WindowId assistedWindow = open(assisted);
    open(plain);
    // Settling before tracing keeps the launch-time reads out of the trace, so it holds only what
    // start does.
    managed.settle();
    desktop.traceAccessibility(true);
    start();

    const auto& trace = desktop.accessibilityTrace();
    // Gives the index of the first line equal to the text, or the trace's size when no line
    // matches.
    const auto at = [&](const std::string& line) {
        return std::ranges::find(trace, line) - trace.begin();
    };
    const std::string off = "write app " + std::to_string(assisted) + " AXEnhancedUserInterface false";
    const std::string on = "write app " + std::to_string(assisted) + " AXEnhancedUserInterface true";
    const auto firstWrite = std::ranges::find_if(trace, [&](const std::string& line) {
        return line.starts_with("write window " + std::to_string(assistedWindow));
    });
    // Asserting here keeps the iterator difference below from being taken on the end of the trace.
    ASSERT_NE(firstWrite, trace.end());
    // The attribute goes off before the first write to the window, and back on after it.
    EXPECT_LT(at(off), firstWrite - trace.begin());
    EXPECT_GT(at(on), firstWrite - trace.begin());
    EXPECT_EQ(desktop.enhancedUserInterface(assisted), true);
    // The Plain application already has the attribute off, so none of its attributes are written
    // at all.
    EXPECT_EQ(std::ranges::count_if(trace, [&](const std::string& line) {
                  return line.starts_with("write app " + std::to_string(plain));
              }),
              0);
}

// Not even an application that would answer is asked, so that writes on such a desktop cost nothing more.
TEST_F(ApplyTest, ADesktopWithoutEnhancedUserInterfacesIsNeverAskedForOne) {
    // Turned off on the managed desktop before start, so the manager never reads or writes the
    // attribute. The Editor's own value stays true throughout.
    managed.enhancedUserInterface = false;
    desktop.setEnhancedUserInterface(editor, true);
    const WindowId window = open(editor);
    managed.settle();
    desktop.traceAccessibility(true);
    start();

    const auto& trace = desktop.accessibilityTrace();
    EXPECT_TRUE(wroteTo(trace, window));
    EXPECT_FALSE(std::ranges::any_of(trace, [](const std::string& line) {
        return line.find("AXEnhancedUserInterface") != std::string::npos;
    }));
    EXPECT_EQ(desktop.enhancedUserInterface(editor), true);
}

TEST_F(ApplyTest, LeavesTheSkippedWindowAsItIs) {
    const WindowId dragged = open(editor);
    const WindowId other = open(editor);
    start();
    // Holding the mouse button makes the moves look like a drag in progress.
    desktop.pressButton(0);
    desktop.moveWindow(dragged, {30, 40});
    desktop.resizeWindow(other, {100, 100});
    managed.advance(1s);
    desktop.traceAccessibility(true);

    // The second argument names the window to skip. The other window is still put back to its
    // 600-point tile.
    managed.manager().layOut(current(), dragged);

    EXPECT_EQ(desktop.frame(dragged)->origin, Point(30, 40));
    EXPECT_FALSE(wroteTo(desktop.accessibilityTrace(), dragged));
    EXPECT_EQ(desktop.frame(other)->width(), 600);
}

// That a rewrite which changed nothing leaves the time of the last write alone is told in the outside moves'
// tests: only then does a later move not look like an answer to it.
TEST_F(ApplyTest, WritesAFrameAgainOnlyWhenItReallyChanged) {
    const WindowId window = open(editor);
    start();
    const Rect tile = *desktop.frame(window);

    // Two seconds put the check well past the start's own writes.
    managed.advance(2s);
    desktop.traceAccessibility(true);
    // The frame already equals its tile, so laying out again writes nothing.
    managed.manager().layOut(current());
    EXPECT_FALSE(wroteTo(desktop.accessibilityTrace(), window));

    desktop.pressButton(0);
    // With the button held, the move is treated as the user's. The next layout then finds the
    // frame changed and writes the tile back.
    desktop.moveWindow(window, {50, 50});
    managed.advance(2s);
    managed.manager().layOut(current());
    EXPECT_TRUE(wroteTo(desktop.accessibilityTrace(), window));
    EXPECT_EQ(desktop.frame(window), tile);
}

// The empty tile is left by a loaded arrangement that names a window of an application not running.
TEST_F(ApplyTest, WritesTrackedWindowsOnlyBesideAnEmptyTile) {
    const WindowId window = open(editor);
    start();
    // An id offset far past any window opened here, standing for a window of an application that
    // is not running.
    const WindowId absent = window + 1000;
    // The split leaves the present window the left half and a hole on the right.
    loadArrangement(managed.manager(), 1, trees::h(0.5, trees::tile({window}), trees::tile({absent})));
    ASSERT_EQ(managed.snapshot().layouts.storedLayout(current())->tree.holes().size(), 1u);
    desktop.pressButton(0);
    desktop.moveWindow(window, {50, 50});
    managed.settle();
    desktop.traceAccessibility(true);

    managed.manager().layOut(current());

    EXPECT_TRUE(wroteTo(desktop.accessibilityTrace(), window));
    // Every window write in the trace must go to the tracked window; wroteTo is reused on a
    // one-line trace.
    for (const std::string& line : desktop.accessibilityTrace())
        EXPECT_TRUE(!line.starts_with("write window") || wroteTo({line}, window)) << line;
    // The hole keeps its half, so the window is written back to 600 and does not fill the display.
    EXPECT_EQ(desktop.frame(window)->width(), 600);
}

TEST_F(ApplyTest, WhilePausedOnlyRepublishesTheStatusOfTheSpaceShown) {
    const WindowId window = open(editor);
    start();
    // Pausing by hand before the outside move keeps the manager from answering it.
    managed.manager().togglePause();
    desktop.moveWindow(window, {50, 50});
    desktop.traceAccessibility(true);

    // Status counts are compared before and after, since start and pause publish statuses of their
    // own.
    const std::size_t published = managed.statuses.size();
    managed.manager().layOut(current());
    EXPECT_EQ(managed.statuses.size(), published + 1);
    // The second Space is not shown, so laying it out while paused publishes nothing.
    managed.manager().layOut(desktop.spaceOrder(main)[1]);
    EXPECT_EQ(managed.statuses.size(), published + 1);
    EXPECT_FALSE(anyWrite(desktop.accessibilityTrace()));
    EXPECT_EQ(desktop.frame(window)->origin, Point(50, 50));
}

// Whether "Next window goes here" is on screen.
bool preselectionMarked(SimulatedDesktop& desktop) {
    // A panel counts only if its content is a preselect overlay view and it is not ordered out.
    // Any other content fails the dynamic_cast and gives null.
    return std::ranges::any_of(desktop.panels(), [](const sim::Panel* panel) {
        const auto* view = dynamic_cast<const OverlayView*>(panel->content.get());
        return view && view->kind == Overlay::Kind::preselect() && panel->ordering != WindowOrderingMode::out;
    });
}

TEST_F(ApplyTest, MarksALivePreselectionAfterEveryApplyUntilItIsGone) {
    const WindowId window = open(editor);
    start();
    const auto marked = [&] { return preselectionMarked(desktop); };

    // The preselection acts on the focused window, so focus is settled first.
    desktop.focus(window);
    managed.settle();

    managed.manager().perform(*Command::parse("preselect east"));
    managed.manager().layOut(current());
    EXPECT_TRUE(marked());

    // A second identical preselect command removes the first, and the next layout finds no mark to
    // show.
    managed.manager().perform(*Command::parse("preselect east"));
    managed.manager().layOut(current());
    EXPECT_FALSE(marked());
}

// The mark stays with the Space it belongs to, makes way for Quillmere's own windows, and goes with the
// window that takes the place.
TEST_F(ApplyTest, MarksThePreselectionOnlyWhereAndWhileItWaits) {
    // The manager is told its own pid before its settings window opens, so that window counts as
    // the manager's own.
    managed.ownPid = launch("Quillmere");
    const WindowId settingsWindow = open(managed.ownPid);
    const WindowId window = open(editor);
    start();
    desktop.focus(window);
    managed.settle();
    managed.manager().perform(*Command::parse("preselect south"));
    ASSERT_TRUE(preselectionMarked(desktop));

    desktop.switchSpace(main, desktop.spaceOrder(main)[1]);
    managed.settle();
    EXPECT_FALSE(preselectionMarked(desktop)) << "on another Desktop";
    desktop.switchSpace(main, desktop.spaceOrder(main)[0]);
    managed.settle();
    EXPECT_TRUE(preselectionMarked(desktop)) << "back on its own";

    desktop.focus(settingsWindow);
    managed.settle();
    EXPECT_FALSE(preselectionMarked(desktop)) << "over Quillmere's own window";
    desktop.focus(window);
    managed.settle();
    EXPECT_TRUE(preselectionMarked(desktop));

    const WindowId next = open(editor);
    managed.settle();
    EXPECT_FALSE(preselectionMarked(desktop)) << "the next window took its place";
    // The preselection was south, so the next window lands below the focused one.
    EXPECT_GT(desktop.frame(next)->minY(), desktop.frame(window)->minY());
}

TEST_F(ApplyTest, DoesNothingWithoutAnyScreen) {
    const WindowId window = open(editor);
    start();
    const SpaceId space = current();
    // With the only display gone, the stored Space id no longer belongs to any screen.
    desktop.removeDisplay(main);
    managed.settle();
    desktop.traceAccessibility(true);

    managed.manager().layOut(space);

    EXPECT_FALSE(anyWrite(desktop.accessibilityTrace()));
    // Nothing is written, and the window stays tracked, so it can be laid out again once a screen
    // returns.
    EXPECT_TRUE(managed.snapshot().tracked.contains(window));
}

// A display of another height above, below or beside the first: a lone window on each display fills that
// display below its own menu bar, whatever the first display's height.
TEST(ApplyOnTwoDisplays, LaysEachSpaceOutInItsOwnDisplaysVisibleFrame) {
    const struct {
        const char* where;
        Rect second;
    } arrangements[] = {
        {"taller, above", {0, -1200, 1920, 1200}},
        {"shorter, below", {200, 900, 1280, 720}},
        {"taller, to the right and reaching higher", {1440, -300, 1920, 1200}},
        {"shorter, to the left with the bottoms aligned", {-1280, 180, 1280, 720}},
    };
    // Assumes a 25-point menu bar at the top of each display. The first display {0, 0, 1440, 900}
    // becomes {0, 25, 1440, 875}.
    const auto belowMenuBar = [](const Rect& bounds) {
        return Rect(bounds.minX(), bounds.minY() + 25, bounds.width(), bounds.height() - 25);
    };
    for (const auto& arrangement : arrangements) {
        SCOPED_TRACE(arrangement.where);
        ManagedDesktop managed;
        SimulatedDesktop& desktop = managed.desktop;
        const Rect first(0, 0, 1440, 900);
        const Rect& second = arrangement.second;
        desktop.addDisplay({.name = "First", .bounds = first});
        desktop.addDisplay({.name = "Second", .bounds = second});
        const std::int32_t editor = managed.launch("Editor");
        const WindowId onFirst = desktop.openWindow(editor, {.frame = {100, 100, 500, 400}});
        // Each window opens 100 points inside its own display's origin, so it starts out on that
        // display.
        const WindowId onSecond =
            desktop.openWindow(editor, {.frame = {second.minX() + 100, second.minY() + 100, 500, 400}});
        Settings settings = Settings::default_(DesktopWords::mac);
        // Spacing off, so a lone window fills its display's visible frame exactly, with no
        // padding.
        settings.spacing = false;
        managed.manager().update(settings);
        managed.start();

        EXPECT_EQ(desktop.frame(onFirst), belowMenuBar(first));
        EXPECT_EQ(desktop.frame(onSecond), belowMenuBar(second));
    }
}

// Windows glide when animation is on: steps on the main queue every 1/120 s for 0.15 s, then the exact frame.
class AnimationTest : public ApplyTest {
  protected:
    // Lays the first window out without haste, then records its tile as the target after a second.
    // It then moves and shrinks the window away from the tile, so each test's layout has a
    // distance to glide back.
    AnimationTest() {
        Settings settings = Settings::default_(DesktopWords::mac);
        settings.animateWindows = true;
        first = open(editor);
        start(settings);
        managed.advance(1s);
        target = *desktop.frame(first);
        desktop.moveWindow(first, {300, 300});
        desktop.resizeWindow(first, {300, 200});
        managed.settle();
    }

    WindowId first = 0;
    Rect target;
};

TEST_F(AnimationTest, GlidesInStepsOnTheQueueAndEndsExactly) {
    desktop.traceAccessibility(true);
    managed.manager().layOut(current());
    EXPECT_TRUE(managed.snapshot().animating);
    EXPECT_NE(desktop.frame(first), target);

    std::vector<Rect> seen;
    // The cap of 30 steps bounds the loop if the animation never ends.
    for (int step = 0; step < 30 && managed.snapshot().animating; ++step) {
        // One step of 1/120 s, converted to the queue's own duration type.
        managed.advance(std::chrono::duration_cast<MainQueue::Duration>(std::chrono::duration<double>(1.0 / 120)));
        seen.push_back(*desktop.frame(first));
    }

    EXPECT_FALSE(managed.snapshot().animating);
    EXPECT_EQ(desktop.frame(first), target);
    // 0.15 s at 120 steps a second is 18 steps. The range 17 to 20 allows for rounding at either
    // end.
    EXPECT_GE(seen.size(), 17u);
    EXPECT_LE(seen.size(), 20u);
    // The window starts at x 300 and its tile lies to the left. Frames sorted by minX under
    // greater mean x never moves back.
    EXPECT_TRUE(std::ranges::is_sorted(seen, std::greater<>(), &Rect::minX)) << "always toward the target";
    EXPECT_LT(seen.front().minX(), 300);
    EXPECT_GT(seen.front().minX(), target.minX());
}

TEST_F(AnimationTest, DoesNotGlideOnASpaceNotShownNorWhenMotionIsReduced) {
    // With reduced motion, the layout writes the target at once and does not glide.
    desktop.setReduceMotion(true);
    managed.manager().layOut(current());
    EXPECT_FALSE(managed.snapshot().animating);
    EXPECT_EQ(desktop.frame(first), target);

    desktop.setReduceMotion(false);
    const SpaceId hidden = desktop.spaceOrder(main)[1];
    // Opened on the second Space while the first is shown. Its layout takes effect at once,
    // filling the whole 1205-point width.
    const WindowId away = desktop.openWindow(editor, {.frame = {100, 100, 300, 200}, .space = hidden});
    managed.settle();
    EXPECT_FALSE(managed.snapshot().animating);
    EXPECT_EQ(desktop.frame(away)->width(), 1205);
}

TEST_F(AnimationTest, KeepsTheEnhancedUserInterfaceOffForTheWholeGlide) {
    desktop.setEnhancedUserInterface(editor, true);
    managed.manager().layOut(current());
    // 50 ms falls inside the 150 ms glide, so the attribute is still off. By 250 ms the glide is
    // over and it is on again.
    managed.advance(50ms);
    EXPECT_EQ(desktop.enhancedUserInterface(editor), false);
    managed.advance(200ms);
    EXPECT_EQ(desktop.enhancedUserInterface(editor), true);
}

TEST_F(AnimationTest, PausingStopsTheGlideWhereItIs) {
    desktop.setEnhancedUserInterface(editor, true);
    managed.manager().layOut(current());
    managed.advance(50ms);
    const Rect halfway = *desktop.frame(first);

    // Pausing partway leaves the frame where the glide had reached and restores the attribute.
    managed.manager().togglePause();
    managed.advance(1s);

    EXPECT_FALSE(managed.snapshot().animating);
    EXPECT_EQ(desktop.frame(first), halfway);
    EXPECT_EQ(desktop.enhancedUserInterface(editor), true);
}

TEST_F(AnimationTest, ANewApplyOrAClosingWindowStartsTheGlideAfresh) {
    // Opening a second window starts a glide that splits the Space.
    const WindowId second = open(editor);
    managed.settle();
    managed.advance(20ms);
    ASSERT_TRUE(managed.snapshot().animating);

    // Closing the second window mid-glide starts a new glide, which ends with the first window
    // back in its full tile.
    desktop.closeWindow(second);
    managed.settle();
    EXPECT_TRUE(managed.snapshot().animating);
    managed.advance(1s);

    EXPECT_FALSE(managed.snapshot().animating);
    EXPECT_EQ(desktop.frame(first), target);
}

} // namespace
} // namespace quillmere
