/*
 * These tests drive a FocusHighlight against a simulated desktop and a main queue that moves only
 * when a test advances it. They check the two panels it places around the followed window: a
 * border panel ordered above the window and a shade panel with no content ordered below it,
 * covering the window's screen. The fixture builds one 1440 by 900 display, one application with
 * an 800 by 600 window at (100, 100), and a highlight with both border and dimming turned on.
 * Notifications from the desktop arrive only through `settle`, and the delayed second look fires
 * only when the queue is advanced far enough.
 */
#include "platform/ManualMainQueue.h"
#include "platform/sim/SimulatedDesktop.h"
#include "support/Printers.h"
#include "support/WindowHandles.h"
#include "system/AXWindow.h"
#include "system/FocusHighlight.h"

#include <chrono>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

namespace quillmere {
namespace {

using namespace std::chrono_literals;

class FocusHighlightTest : public testing::Test {
  protected:
    // Both features start on, so a plain `follow` in any test is expected to show both panels.
    FocusHighlightTest() {
        highlight->setShowsBorder(true);
        highlight->setDims(true);
    }

    // The first argument is the window number, the second the owning process id; the one-argument
    // form uses the fixture's application.
    AXWindow handle(WindowId number, std::int32_t of) { return windowHandle(desktop, of, number); }
    AXWindow handle(WindowId number) { return handle(number, app); }

    // The border panel is recognised by its BorderView content, and the first such panel is
    // returned; null when none exists, which is why `borderShown` checks for null before reading
    // `visible`.
    const sim::Panel* border() const {
        for (const sim::Panel* panel : desktop.panels())
            if (dynamic_cast<const BorderView*>(panel->content.get()))
                return panel;
        return nullptr;
    }
    // The shade is recognised as the panel with no content view at all; its colour is read from
    // `style.background` instead.
    const sim::Panel* shade() const {
        for (const sim::Panel* panel : desktop.panels())
            if (!panel->content)
                return panel;
        return nullptr;
    }
    bool borderShown() const { return border() && border()->visible; }
    bool shadeShown() const { return shade() && shade()->visible; }

    // Delivers the notifications the desktop has queued.
    void settle() { queue.advance(0ms); }

    // Members are built in declaration order, so the queue, desktop, display, application and
    // window all exist before the highlight that uses them is made.
    ManualMainQueue queue;
    SimulatedDesktop desktop{queue};
    const DisplayId main = desktop.addDisplay({.bounds = {0, 0, 1440, 900}});
    const std::int32_t app = desktop.launch({.bundleIdentifier = "com.example.editor"});
    const WindowId window = desktop.openWindow(app, {.frame = {100, 100, 800, 600}});
    // A process id other than `app`, so the application's windows do not count as the highlight's
    // own.
    static constexpr std::int32_t ownPid = 1;
    // Held by pointer so a test can destroy the highlight midway and check what it leaves behind.
    std::unique_ptr<FocusHighlight> highlight =
        std::make_unique<FocusHighlight>(desktop, desktop, desktop, desktop, queue, ownPid);
};

TEST_F(FocusHighlightTest, FramesTheWindowFromAboveAndShadesItsScreenFromBelow) {
    highlight->follow(handle(window));

    ASSERT_TRUE(borderShown());
    // The border grows the window frame by 4 on every side: (100, 100, 800, 600) becomes (96, 96,
    // 808, 608).
    EXPECT_EQ(border()->frame, Rect(96, 96, 808, 608));
    EXPECT_EQ(border()->ordering, WindowOrderingMode::above);
    EXPECT_EQ(border()->relativeTo, window);
    ASSERT_TRUE(shadeShown());
    // The shade covers the full bounds of the display that holds the window.
    EXPECT_EQ(shade()->frame, Rect(0, 0, 1440, 900));
    EXPECT_EQ(shade()->ordering, WindowOrderingMode::below);
    EXPECT_EQ(shade()->relativeTo, window);
    EXPECT_EQ(shade()->style.background, Color::black(0.3));
    EXPECT_TRUE(highlight->isShowing());

    // Both panels share one style: normal level, mouse events passing through, and no shadow,
    // opacity, hiding on deactivation or animation.
    for (const sim::Panel* panel : {border(), shade()}) {
        EXPECT_EQ(panel->style.level, WindowLevel::normal);
        EXPECT_EQ(panel->style.collectionBehavior, 0x49u);
        EXPECT_TRUE(panel->style.ignoresMouseEvents);
        EXPECT_FALSE(panel->style.hasShadow || panel->style.opaque || panel->style.hidesOnDeactivate ||
                     panel->style.animates);
    }
}

TEST_F(FocusHighlightTest, FollowsTheWindowAsItMovesAndResizes) {
    highlight->follow(handle(window));
    desktop.moveWindow(window, {200, 50});
    desktop.resizeWindow(window, {400, 300});
    settle();
    // The border follows the new frame through the observer's notifications: origin (200, 50) and
    // size 400 by 300 give (196, 46, 408, 308).
    EXPECT_EQ(border()->frame, Rect(196, 46, 408, 308));
}

// Following a window on another Space shows nothing at first; the second look 150 ms after
// `follow` finds it once that Space is current.
TEST_F(FocusHighlightTest, LooksAgainShortlyAfterFollowing) {
    const SpaceId first = desktop.currentSpace(main);
    const SpaceId second = desktop.addDesktop(main);
    const WindowId elsewhere = desktop.openWindow(app, {.space = second});
    highlight->follow(handle(elsewhere));
    EXPECT_FALSE(borderShown());

    // A Space change tells the window's observer nothing.
    desktop.switchSpace(main, second);
    queue.advance(149ms);
    EXPECT_FALSE(borderShown());
    queue.advance(1ms);
    EXPECT_TRUE(borderShown());
    // The second look runs once and schedules nothing further.
    EXPECT_EQ(queue.scheduledCount(), 0u);

    desktop.switchSpace(main, first);
    highlight->follow(handle(window));
    highlight->follow(handle(window));
    // Each follow replaces the pending look.
    EXPECT_EQ(queue.scheduledCount(), 1u);
}

// `name` labels the case in test names and output; `change` puts the followed window into a state
// the highlight cannot decorate.
struct HiddenCase {
    const char* name;
    std::function<void(SimulatedDesktop&, WindowId)> change;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const HiddenCase& hiddenCase, std::ostream* out) {
    *out << hiddenCase.name;
}

class HiddenTest : public FocusHighlightTest, public testing::WithParamInterface<HiddenCase> {};

// `settle` delivers the change's notifications, and the second `follow` makes the highlight read
// the window again, so either path may be what hides the panels.
TEST_P(HiddenTest, HidesBothPanelsFromAWindowThatCannotBeDecorated) {
    const AXWindow target = handle(window);
    highlight->follow(target);
    ASSERT_TRUE(borderShown() && shadeShown());
    GetParam().change(desktop, window);
    settle();
    highlight->follow(target);
    EXPECT_FALSE(borderShown());
    EXPECT_FALSE(shadeShown());
    EXPECT_FALSE(highlight->isShowing());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenTest,
    testing::Values(
        HiddenCase{"minimized", [](SimulatedDesktop& d, WindowId w) { d.minimize(w, true); }},
        HiddenCase{"full screen", [](SimulatedDesktop& d, WindowId w) { d.enterFullScreen({w}); }},
        HiddenCase{"on another Space",
                   [](SimulatedDesktop& d, WindowId) {
                       // Opens a new desktop Space on the first active display and switches to it,
                       // leaving the window behind on its old Space.
                       const DisplayId shown = d.activeDisplays().front();
                       d.switchSpace(shown, d.addDesktop(shown));
                   }},
        HiddenCase{"frame unreadable",
                   [](SimulatedDesktop& d, WindowId w) { d.failAttribute(w, AXAttribute::position); }},
        HiddenCase{"application not answering",
                   [](SimulatedDesktop& d, WindowId w) {
                       // Marks the window's owning process, found through `describe`, as not
                       // responding.
                       d.setResponding(d.describe({w}).front().ownerPid, false);
                   }}),
    [](const auto& info) {
        // gtest parameter names may not hold spaces, so "full screen" becomes "fullscreen".
        std::string name = info.param.name;
        std::erase(name, ' ');
        return name;
    });

TEST_F(FocusHighlightTest, NeverDecoratesItsOwnWindowsOrAnEmptyFrame) {
    // A frame of zero width.
    const AXWindow flat = handle(desktop.openWindow(app, {.frame = {10, 10, 0, 300}}));
    highlight->follow(flat);
    EXPECT_FALSE(borderShown() || shadeShown());

    // Passing `app` as the highlight's own process id makes the application's window one of its
    // own, so following it shows nothing.
    FocusHighlight own(desktop, desktop, desktop, desktop, queue, app);
    own.setShowsBorder(true);
    own.follow(handle(window));
    EXPECT_FALSE(own.isShowing());
}

TEST_F(FocusHighlightTest, HidesWhenTheWindowIsMinimizedWithoutAnotherFollow) {
    highlight->follow(handle(window));
    desktop.minimize(window, true);
    settle();
    EXPECT_FALSE(borderShown() || shadeShown());
}

TEST_F(FocusHighlightTest, ClosingTheWindowHidesThePanelsAndStopsWatching) {
    highlight->follow(handle(window));
    // Lets the pending second look run first, so the zero count below reflects only the missing
    // observer.
    queue.advance(150ms);
    desktop.closeWindow(window);
    settle();
    EXPECT_FALSE(borderShown() || shadeShown());

    // Nothing watches the application any more: another window of it changes without a notification.
    const WindowId other = desktop.openWindow(app, {});
    desktop.moveWindow(other, {300, 300});
    EXPECT_EQ(queue.scheduledCount(), 0u);
}

// After both features are turned off, a new `follow` hides the panels, schedules no second look
// and registers no observer, so moving the window queues nothing.
TEST_F(FocusHighlightTest, WithNothingToDrawItNeitherWatchesNorLooksAgain) {
    highlight->follow(handle(window));
    highlight->setShowsBorder(false);
    highlight->setDims(false);
    highlight->follow(handle(window));
    EXPECT_FALSE(borderShown() || shadeShown());
    EXPECT_EQ(queue.scheduledCount(), 0u);
    desktop.moveWindow(window, {300, 300});
    EXPECT_EQ(queue.scheduledCount(), 0u);
}

TEST_F(FocusHighlightTest, SuspendingHidesAndStopsWatchingUntilResumed) {
    highlight->follow(handle(window));
    // Drains the pending second look so the counts below see only observer work.
    queue.advance(150ms);
    highlight->setSuspended(true);
    EXPECT_FALSE(borderShown() || shadeShown());
    desktop.moveWindow(window, {300, 300});
    EXPECT_EQ(queue.scheduledCount(), 0u);

    // Resuming reads the window's current frame, (300, 300) grown by 4 to (296, 296), and watches
    // it again, as the later move shows.
    highlight->setSuspended(false);
    EXPECT_TRUE(borderShown() && shadeShown());
    EXPECT_EQ(border()->frame, Rect(296, 296, 808, 608));
    desktop.moveWindow(window, {200, 300});
    settle();
    EXPECT_EQ(border()->frame, Rect(196, 296, 808, 608));
}

// Each setting takes effect at once, without another `follow`.
TEST_F(FocusHighlightTest, ABorderAloneOrAShadeAloneShowsOnlyThatPanel) {
    highlight->setDims(false);
    highlight->follow(handle(window));
    EXPECT_TRUE(borderShown());
    EXPECT_FALSE(shadeShown());

    highlight->setDims(true);
    highlight->setShowsBorder(false);
    EXPECT_FALSE(borderShown());
    EXPECT_TRUE(shadeShown());
}

TEST_F(FocusHighlightTest, NewColourOpacityAndDimmingReachThePanels) {
    highlight->follow(handle(window));
    // Keeps the content pointer so the next check can tell whether the border view was replaced.
    const auto before = border()->content;
    highlight->setBorderOpacity(1.0);
    // Setting the opacity to 1.0 here leaves the same content object in place.
    EXPECT_EQ(border()->content, before);

    const Color red{1, 0, 0, 1};
    highlight->setBorderColor(red);
    highlight->setBorderOpacity(0.5);
    const auto* drawn = dynamic_cast<const BorderView*>(border()->content.get());
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->color, red);
    EXPECT_EQ(drawn->opacity, 0.5);

    highlight->setDimOpacity(0.6);
    EXPECT_EQ(shade()->style.background, Color::black(0.6));
}

// A second screen beside, above or below the 1440 by 900 one, and a window somewhere on them.
struct TwoScreens {
    // `second` is the added screen's bounds, `window` the frame the followed window is given.
    Rect second;
    Rect window;
    // 0 for the first screen, 1 for the second.
    int shaded = 0;
};

class TwoScreenHighlightTest : public FocusHighlightTest, public testing::WithParamInterface<TwoScreens> {
  protected:
    // Added after the fixture's display, so `main` stays first in the system's list and wins a
    // tie.
    const DisplayId second = desktop.addDisplay({.bounds = GetParam().second});
};

// Screens of different heights stacked on each other are where a frame counted from the wrong edge lands
// on the other screen.
TEST_P(TwoScreenHighlightTest, FramesTheWindowAndShadesTheScreenThatHoldsMoreOfIt) {
    // `bounds` here is the second screen's rectangle; only `frame` and `shaded` are used.
    const auto [bounds, frame, shaded] = GetParam();
    desktop.moveWindow(window, frame.origin);
    desktop.resizeWindow(window, frame.size);
    highlight->follow(handle(window));
    ASSERT_TRUE(borderShown() && shadeShown());
    EXPECT_EQ(border()->frame, frame.insetBy(-4, -4));
    EXPECT_EQ(shade()->frame, desktop.bounds(shaded == 0 ? main : second));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoScreenHighlightTest,
    testing::Values(TwoScreens{{1440, 0, 1440, 900}, {1000, 100, 800, 600}, 0},
                    TwoScreens{{1440, 0, 1440, 900}, {1200, 100, 800, 600}, 1},
                    // Equal parts: the first screen in the system's list.
                    TwoScreens{{1440, 0, 1440, 900}, {1040, 100, 800, 600}, 0},
                    TwoScreens{{1440, 0, 1440, 900}, {1500, 100, 800, 600}, 1},
                    // A taller screen above, a shorter one below, a taller one beside with its bottom lower.
                    TwoScreens{{0, -1200, 1920, 1200}, {100, -700, 800, 600}, 1},
                    TwoScreens{{0, -1200, 1920, 1200}, {100, -200, 800, 600}, 0},
                    TwoScreens{{200, 900, 1280, 720}, {300, 1000, 800, 600}, 1},
                    TwoScreens{{200, 900, 1280, 720}, {300, 500, 800, 600}, 0},
                    TwoScreens{{1440, -300, 1920, 1200}, {1500, 300, 800, 600}, 1}));

// Destroying the highlight cancels its pending second look, removes both panels and drops its
// observer, so later desktop changes queue nothing and advancing a second runs nothing.
TEST_F(FocusHighlightTest, AHighlightThatGoesAwayLeavesNothingToCallItBack) {
    highlight->follow(handle(window));
    ASSERT_EQ(queue.scheduledCount(), 1u);
    highlight.reset();
    EXPECT_EQ(queue.scheduledCount(), 0u);
    EXPECT_TRUE(desktop.panels().empty());

    desktop.moveWindow(window, {300, 300});
    desktop.closeWindow(window);
    EXPECT_EQ(queue.scheduledCount(), 0u);
    queue.advance(1s);
}

} // namespace
} // namespace quillmere
