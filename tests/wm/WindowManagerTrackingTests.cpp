/*
 * Drives a simulated desktop through the ManagedDesktop harness to check which windows the manager
 * tracks and tiles, and how it reacts to minimizing, hiding, quitting, tabs, hung applications,
 * display changes and focus. EditorDesktop builds one display with two Desktops and a launched
 * editor; a test opens windows, calls start, changes the simulated desktop, then calls settle or
 * advance before it reads the snapshot, the log or the stored layout of the shown Space.
 * Table-driven tests build a fresh fixture for each case, so no state carries from one case to the
 * next. Many checks count log lines or Layout and Space change signposts, which bounds how often
 * the manager may act.
 */
#include "support/ManagedDesktop.h"
#include "support/Printers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::Pair;
using testing::UnorderedElementsAre;

// One display with two Desktops and an editor application, the manager not yet started.
struct EditorDesktop {
    // Returns the id of the launched application, which open, setResponding, hide and ownPid all
    // take.
    std::int32_t launch(const std::string& name) { return managed.launch(name); }
    // Every window gets a 500 by 400 frame at y 100; only its left edge x comes from the caller.
    WindowId open(std::int32_t app, double x = 100) { return desktop.openWindow(app, {.frame = {x, 100, 500, 400}}); }
    void start() {
        managed.start();
    }
    // Dereferences the stored layout of the Space shown on the main display, so a layout must
    // already be stored for that Space; storedLayout can return null, as later tests check.
    const SpaceLayout& layout() {
        return *managed.snapshot().layouts.storedLayout(desktop.currentSpace(main));
    }
    // The user switches to the other Desktop and back.
    void switchAwayAndBack() {
        // Needs at least two Desktops, as main is built with; it visits the second and comes back
        // to the first, settling after each switch so the manager sees two Space changes.
        const std::vector<SpaceId> order = desktop.spaceOrder(main);
        for (SpaceId space : {order[1], order[0]}) {
            desktop.switchSpace(main, space);
            managed.settle();
        }
    }
    // Focus alone does not reach the manager until settle runs its pending work.
    void click(WindowId window) {
        desktop.focus(window);
        managed.settle();
    }
    // Gives the windows in the tree's order, which tests compare exactly or as an unordered set.
    std::vector<WindowId> tiled() { return layout().tree.windows(); }

    // Members initialize in declaration order: desktop binds into managed, main needs desktop, and
    // editor needs both, so these four lines must keep this order.
    ManagedDesktop managed;
    SimulatedDesktop& desktop = managed.desktop;
    const DisplayId main = desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1440, 900}, .desktops = 2});
    const std::int32_t editor = launch("Editor");
};

// Combines the gtest fixture with EditorDesktop so TEST_F bodies reach its members directly.
class WindowTrackingTest : public testing::Test, public EditorDesktop {};

TEST_F(WindowTrackingTest, TracksOnlyStandardWindowsOfObservableOtherApplications) {
    struct Case {
        const char* kind;
        std::function<WindowId(EditorDesktop&)> open;
        bool tracked;
        bool tiled;
        // Seen in full screen, its application is looked at again when the window leaves it.
        bool fullScreen;
    };
    // Tracked and tiled are checked apart: a sheet is tracked yet left out of every layout.
    const std::vector<Case> cases{
        {"standard window", [](EditorDesktop& t) { return t.open(t.editor); }, true, true, false},
        // A window that is part of another is tracked as its subrole says, but never tiled.
        {"sheet",
         [](EditorDesktop& t) {
             return t.desktop.openWindow(t.editor, {.frame = {0, 0, 300, 200}, .role = "AXSheet"});
         },
         true, false, false},
        {"dialog",
         [](EditorDesktop& t) {
             return t.desktop.openWindow(t.editor, {.frame = {0, 0, 300, 200}, .subrole = "AXDialog"});
         },
         false, false, false},
        {"own process",
         [](EditorDesktop& t) {
             // ownPid is set before the window opens, so the manager meets it already known as its
             // own process.
             t.managed.ownPid = t.launch("Quillmere");
             return t.open(t.managed.ownPid);
         },
         false, false, false},
        {"in full screen",
         [](EditorDesktop& t) {
             const WindowId window = t.open(t.launch("Player"));
             // Enters full screen before start, so the window is already in full screen when the
             // manager first sees it.
             t.desktop.enterFullScreen({window});
             return window;
         },
         false, false, true},
        {"observer refused",
         [](EditorDesktop& t) {
             const auto stubborn = t.launch("Stubborn");
             // Refusal is set before start, so the manager's first try to observe the application
             // fails.
             t.desktop.refuseObservers(stubborn);
             return t.open(stubborn);
         },
         false, false, false},
    };
    // Each case builds its own EditorDesktop rather than the fixture, because its window must
    // exist before start.
    for (const Case& c : cases) {
        EditorDesktop test;
        const WindowId window = c.open(test);
        // Starting after the window opens checks the look at start-up, not a live window-created
        // event.
        test.start();
        // The Space-change pass at the end of start hands full-screen processes to a later look.
        test.managed.advance(500ms);
        EXPECT_EQ(test.managed.snapshot().tracked.contains(window), c.tracked) << c.kind;
        EXPECT_EQ(test.managed.manager().layoutSpace(window).has_value(), c.tiled) << c.kind;
        if (c.fullScreen) {
            // Left while its Space is not shown, the window tells nothing: only the looks that follow a
            // Space change at an application seen in full screen find it.
            const SpaceId home = test.desktop.spaceOrder(test.main)[0];
            test.desktop.switchSpace(test.main, home);
            test.managed.settle();
            // Leaving full screen only after the switch home makes the window reappear on the
            // shown Space.
            test.desktop.exitFullScreen(window);
            // Two seconds leaves room for the delayed looks that follow the Space change.
            test.managed.advance(2s);
            EXPECT_EQ(test.managed.manager().layoutSpace(window), home) << c.kind;
        }
    }
}

TEST_F(WindowTrackingTest, ObservesALaunchedApplicationThreeTimesButTracksItsWindowOnce) {
    start();
    // Mail is launched after start, so it is met as a live launch rather than at start-up.
    const auto mail = launch("Mail");
    const WindowId first = open(mail);
    const WindowId late = open(mail, 300);
    // The late window reports number zero, so the first look cannot identify it.
    desktop.setWindowNumberAnswer(late, sim::WindowNumberAnswer::zero);
    managed.settle();
    EXPECT_TRUE(managed.snapshot().tracked.contains(first));
    EXPECT_FALSE(managed.snapshot().tracked.contains(late))
        << "a window without a number is passed over";

    // From here the window answers with its number, so a later look can read it.
    desktop.setWindowNumberAnswer(late, sim::WindowNumberAnswer::number);
    managed.advance(2s);

    EXPECT_TRUE(managed.snapshot().tracked.contains(late))
        << "the looks 0.5 s and 1.5 s later find what the first missed";
    // The trailing space in the prefix keeps window 1 from also matching lines about window 12.
    const auto trackedLines = std::ranges::count_if(managed.log.entries(), [&](const LogEntry& entry) {
        return entry.message.starts_with("tracked " + std::to_string(first) + " ");
    });
    // Three looks at Mail must still yield a single tracked line for a window seen by each of
    // them.
    EXPECT_EQ(trackedLines, 1);
    EXPECT_THAT(tiled(), UnorderedElementsAre(first, late));
}

TEST_F(WindowTrackingTest, PutsAMinimizedWindowBackInItsOldTile) {
    const WindowId a = open(editor, 100);
    const WindowId b = open(editor, 200);
    const WindowId c = open(editor, 300);
    start();
    // Kept to check that the restored window regains its exact position in the tree's order.
    const std::vector<WindowId> before = tiled();
    // Kept to check the restored window comes back with its old frame, not a fresh one.
    const Rect frame = *desktop.frame(b);

    desktop.minimize(b, true);
    managed.settle();
    EXPECT_THAT(tiled(), UnorderedElementsAre(a, c));

    desktop.minimize(b, false);
    managed.settle();
    EXPECT_EQ(tiled(), before);
    EXPECT_EQ(desktop.frame(b), frame);
    const std::string back = "window " + std::to_string(b) + " back in its old place";
    EXPECT_TRUE(managed.logged(back));

    // The place is used up: shown again after a hide, the window is admitted afresh.
    desktop.hide(editor);
    managed.settle();
    desktop.unhide(editor);
    managed.settle();
    // The hide and unhide round trip must not log the return again, so the saved place was spent
    // on the first restore.
    EXPECT_EQ(std::ranges::count_if(managed.log.entries(),
                                    [&](const LogEntry& entry) { return entry.message == back; }),
              1);
}

TEST_F(WindowTrackingTest, TerminatingAnApplicationForgetsItsWindowsAndSavedSlots) {
    const auto mail = launch("Mail");
    const WindowId kept = open(editor);
    const WindowId minimized = open(mail, 200);
    const WindowId shown = open(mail, 300);
    start();
    // Minimizing first gives Mail a saved slot, which the quit must also drop.
    desktop.minimize(minimized, true);
    managed.settle();

    desktop.quit(mail);
    managed.settle();

    EXPECT_FALSE(managed.snapshot().tracked.contains(minimized));
    EXPECT_FALSE(managed.snapshot().tracked.contains(shown));
    EXPECT_THAT(tiled(), ElementsAre(kept));
    // 1440 is the display's width; the lone remaining window is expected at 1430.
    EXPECT_EQ(desktop.frame(kept)->width(), 1440 - 10);

    // Launched again, Mail is watched afresh, and its windows that get the numbers the old ones had have no
    // old place to go back to.
    const auto relaunched = launch("Mail");
    managed.settle();
    // Reusing the old numbers checks that the saved slots died with the quit, since a surviving
    // slot would be found again by number.
    for (WindowId number : {shown, minimized})
        desktop.openWindow(relaunched, {.frame = {200, 100, 500, 400}, .number = number});
    managed.settle();
    EXPECT_THAT(tiled(), UnorderedElementsAre(kept, shown, minimized));
    EXPECT_FALSE(managed.logged("window " + std::to_string(minimized) + " back in its old place"));
}

TEST_F(WindowTrackingTest, HidingTakesTheWindowsOutAndUnhidingAdmitsThemAgain) {
    const auto mail = launch("Mail");
    const WindowId kept = open(editor);
    const WindowId mailWindow = open(mail, 200);
    start();

    desktop.hide(mail);
    managed.settle();
    EXPECT_THAT(tiled(), ElementsAre(kept));
    // Hiding removes the window from the layout but keeps it tracked.
    EXPECT_TRUE(managed.snapshot().tracked.contains(mailWindow));
    EXPECT_EQ(desktop.frame(kept)->width(), 1440 - 10);

    desktop.unhide(mail);
    managed.settle();
    EXPECT_THAT(tiled(), UnorderedElementsAre(kept, mailWindow));
}

TEST_F(WindowTrackingTest, UnhidingLeavesAWindowThatALayoutAlreadyHoldsWhereItIs) {
    const auto mail = launch("Mail");
    start();
    desktop.hide(mail);
    managed.settle();
    // Opened while Mail is hidden, yet it is still placed in the first Space's layout, as the
    // assert below checks.
    const WindowId openedWhileHidden = open(mail);
    managed.settle();
    const SpaceId first = desktop.currentSpace(main);
    const SpaceId second = desktop.spaceOrder(main)[1];
    ASSERT_EQ(managed.manager().layoutSpace(openedWhileHidden), first);
    // Moves the window to the second Space without a switch, which leaves no stored layout for
    // that Space.
    managed.spaces.move(openedWhileHidden, second);
    managed.settle();

    desktop.unhide(mail);
    managed.settle();

    // Unhiding does not readmit a window a layout already holds, so it stays in the first Space's
    // layout and the second gets none.
    EXPECT_EQ(managed.manager().layoutSpace(openedWhileHidden), first);
    EXPECT_EQ(managed.snapshot().layouts.storedLayout(second), nullptr);
}

TEST_F(WindowTrackingTest, ASelectedTabTakesTheTileOfTheTabBeforeIt) {
    const WindowId other = open(editor, 100);
    const WindowId tab = open(editor, 300);
    start();
    const std::vector<WindowId> before = tiled();
    const Rect frame = *desktop.frame(tab);

    const WindowId next = desktop.openTab(tab);
    // 200 ms gives the manager time to notice the tab change.
    managed.advance(200ms);

    std::vector<WindowId> expected = before;
    // Only the replaced tab's entry changes; the order of every other window is kept.
    std::ranges::replace(expected, tab, next);
    EXPECT_EQ(tiled(), expected);
    EXPECT_EQ(desktop.frame(next), frame);
    EXPECT_TRUE(managed.logged("window " + std::to_string(next) + " is the selected tab now, in " +
                               std::to_string(tab) + "'s place"));
    EXPECT_TRUE(layout().contains(other));
}

TEST_F(WindowTrackingTest, ReplacesOnlyTheFirstStaleTabAndRemovesTheOthers) {
    const SpaceId second = desktop.spaceOrder(main)[1];
    const WindowId here = open(editor, 100);
    // Opened directly on the second Desktop, which the manager does not show at start.
    const WindowId there = desktop.openWindow(editor, {.frame = {100, 100, 500, 400}, .space = second});
    start();

    // Tabs open in both windows, but only the tab on the shown Space is selected last.
    desktop.openTab(there);
    const WindowId selected = desktop.openTab(here);
    managed.advance(200ms);

    // Both old tabs leave every layout, while only the selected one takes a place, in the shown
    // Space.
    EXPECT_EQ(managed.manager().layoutSpace(here), std::nullopt);
    EXPECT_EQ(managed.manager().layoutSpace(there), std::nullopt);
    EXPECT_EQ(managed.manager().layoutSpace(selected), desktop.currentSpace(main));
    const auto replacements = std::ranges::count_if(managed.log.entries(), [](const LogEntry& entry) {
        return entry.message.find("is the selected tab now") != std::string::npos;
    });
    // A single replacement log line shows that only one stale tab was swapped and the other
    // removed.
    EXPECT_EQ(replacements, 1);
}

// Windows that open or close together, as when an application starts with its windows or quits, are laid
// out once: a layout per window made closing two hundred of them cost seconds.
TEST_F(WindowTrackingTest, WindowsOpeningOrClosingInOneTurnAreLaidOutOnce) {
    start();
    const auto layouts = [&] {
        // Each begin edge marks one layout pass; end edges are left out so a pass counts once.
        return std::ranges::count_if(managed.log.signposts(), [](const SignpostEntry& entry) {
            return entry.name == "Layout" && entry.edge == SignpostEdge::begin;
        });
    };
    const auto beforeOpening = layouts();
    for (double x : {100, 300, 500, 700})
        open(editor, x);
    managed.settle();
    EXPECT_EQ(tiled().size(), 4u);
    // Four windows opened before one settle cost a single layout pass, not four.
    EXPECT_EQ(layouts(), beforeOpening + 1);

    const auto beforeClosing = layouts();
    // tiled() returns a vector by value, so closing windows inside the loop leaves the walked
    // range unchanged.
    for (WindowId window : tiled())
        desktop.closeWindow(window);
    managed.settle();
    EXPECT_TRUE(tiled().empty());
    EXPECT_EQ(layouts(), beforeClosing + 1);
}

// A window that comes back from the Dock while its application hangs cannot be tiled; nothing tells when the
// application answers again, so it is looked at again until then, and tiled once it answers.
TEST_F(WindowTrackingTest, AWindowLeftOutWhileItsApplicationHungIsTiledOnceItAnswers) {
    start();
    const WindowId first = open(editor, 100), second = open(editor, 700);
    managed.settle();
    ASSERT_EQ(tiled().size(), 2u);
    // Minimized while the editor still answers, so it leaves its layout normally.
    desktop.minimize(second, true);
    managed.settle();
    // The hang starts before the restore, so the returning window cannot be read.
    desktop.setResponding(editor, false);
    desktop.minimize(second, false);
    managed.advance(3s);
    EXPECT_THAT(tiled(), ElementsAre(first)) << "a window of a hung application is not tiled";

    desktop.setResponding(editor, true);
    // Waiting just past one retry period lets the next look find the now answering editor.
    managed.advance(WindowManager::unansweredLookAgain + 100ms);
    EXPECT_THAT(tiled(), UnorderedElementsAre(first, second));
}

TEST_F(WindowTrackingTest, TwoDisplayChangesOneSecondApartSettleOnce) {
    start();
    const std::size_t before = std::ranges::count_if(managed.log.signposts(), [](const SignpostEntry& entry) {
        return entry.name == "Space change" && entry.edge == SignpostEdge::begin;
    });
    // The second display lies to the right of main, starting at x 1440.
    const DisplayId side = desktop.addDisplay({.bounds = {1440, 0, 800, 600}});
    managed.advance(1s);
    desktop.removeDisplay(side);
    // 2.4 s after the first change but 1.4 s after the second, the displays still count as
    // unsettled.
    managed.advance(1400ms);
    EXPECT_TRUE(managed.snapshot().displaysUnsettled);
    // At 1.6 s after the second change they have settled, so the wait restarts at each change and
    // ends between 1.4 and 1.6 s.
    managed.advance(200ms);

    const auto after = std::ranges::count_if(managed.log.signposts(), [](const SignpostEntry& entry) {
        return entry.name == "Space change" && entry.edge == SignpostEdge::begin;
    });
    // Both display changes lead to a single Space change pass.
    EXPECT_EQ(static_cast<std::size_t>(after), before + 1);
    EXPECT_FALSE(managed.snapshot().displaysUnsettled);
    EXPECT_TRUE(managed.logged("displays changed; laying out again once displays settle"));
}

TEST_F(WindowTrackingTest, WakingPushesTheSettleBackToo) {
    start();
    desktop.sleepAndWake();
    managed.settle();
    EXPECT_TRUE(managed.snapshot().displaysUnsettled);
    EXPECT_TRUE(managed.logged("woke; laying out again once displays settle"));
    // Settled after 1.5 s, within the same window the display test shows.
    managed.advance(1500ms);
    EXPECT_FALSE(managed.snapshot().displaysUnsettled);
}

TEST_F(WindowTrackingTest, FocusingAFloatingWindowLeavesTheLastFocusedTileAlone) {
    const auto utility = launch("Utility");
    // Settings are applied before start, so the Utility window floats from its first look.
    Settings settings = Settings::default_(DesktopWords::mac);
    settings.floatApps.push_back("Utility");
    managed.manager().update(settings);
    const WindowId tiledWindow = open(editor);
    const WindowId floating = open(utility, 300);
    start();

    desktop.focus(tiledWindow);
    managed.settle();
    const SpaceId space = desktop.currentSpace(main);
    // lastFocusedTiled maps each Space to its window, so the pair checks the entry for the shown
    // Space.
    EXPECT_THAT(managed.snapshot().layouts.lastFocusedTiled(), Contains(Pair(space, tiledWindow)));

    desktop.focus(floating);
    managed.settle();
    // The entry still names the tiled window after the floating one takes focus.
    EXPECT_THAT(managed.snapshot().layouts.lastFocusedTiled(), Contains(Pair(space, tiledWindow)));
}

TEST_F(WindowTrackingTest, AWindowWithoutAnySpaceStaysTrackedInNoLayout) {
    start();
    // With main removed, the window opened next belongs to no Space.
    desktop.removeDisplay(main);
    managed.settle();
    const WindowId lost = open(editor);
    managed.settle();

    EXPECT_TRUE(managed.snapshot().tracked.contains(lost));
    EXPECT_EQ(managed.manager().layoutSpace(lost), std::nullopt);
    // Nor is a layout stored under Space id 0 for the spaceless window.
    EXPECT_EQ(managed.snapshot().layouts.storedLayout(0), nullptr);
}

// An editor window beside a window of Mail, the application that will hang.
struct MailBesideEditor : EditorDesktop {
    // Base members are built first, so launch and open work here, and Mail's window opens beside
    // the editor before any start.
    const std::int32_t mail = launch("Mail");
    const WindowId kept = open(editor);
    const WindowId mailWindow = open(mail, 300);
};

// A window that comes back while its application hangs cannot be read, so it could not be admitted then.
TEST(HungApplication, AWindowThatCameBackWhileItsApplicationHungIsTiledAtTheNextChance) {
    struct Case {
        const char* name;
        std::function<void(SimulatedDesktop&, std::int32_t, WindowId)> away;
        std::function<void(SimulatedDesktop&, std::int32_t, WindowId)> back;
        // What gives the manager its next chance once the application answers again.
        std::function<void(MailBesideEditor&, WindowId)> chance;
    };
    // All four steps share one signature so any away can pair with any back; minimize ignores the
    // pid and hide ignores the window.
    const auto minimize = [](SimulatedDesktop& d, std::int32_t, WindowId w) { d.minimize(w, true); };
    const auto restore = [](SimulatedDesktop& d, std::int32_t, WindowId w) { d.minimize(w, false); };
    const auto hide = [](SimulatedDesktop& d, std::int32_t pid, WindowId) { d.hide(pid); };
    const auto unhide = [](SimulatedDesktop& d, std::int32_t pid, WindowId) { d.unhide(pid); };
    const auto switchAwayAndBack = [](MailBesideEditor& t, WindowId) { t.switchAwayAndBack(); };
    const auto click = [](MailBesideEditor& t, WindowId w) { t.click(w); };
    const std::vector<Case> cases{
        {"minimized, Space switch", minimize, restore, switchAwayAndBack},
        {"hidden, Space switch", hide, unhide, switchAwayAndBack},
        {"minimized, clicked", minimize, restore, click},
    };
    for (const Case& c : cases) {
        // Names the failing case in each assertion's message, since the cases share their
        // expectations.
        SCOPED_TRACE(c.name);
        MailBesideEditor t;
        t.start();

        c.away(t.desktop, t.mail, t.mailWindow);
        t.managed.settle();
        // Mail stops answering only after leaving has settled, so just the return meets the hang.
        t.desktop.setResponding(t.mail, false);
        c.back(t.desktop, t.mail, t.mailWindow);
        t.managed.settle();
        // The returning window was not admitted while Mail hung.
        ASSERT_EQ(t.managed.manager().layoutSpace(t.mailWindow), std::nullopt);
        t.desktop.setResponding(t.mail, true);
        c.chance(t, t.mailWindow);

        EXPECT_THAT(t.tiled(), UnorderedElementsAre(t.kept, t.mailWindow));
        // 720 is half of 1440; a narrower editor window shows it now shares the display with
        // Mail's window.
        EXPECT_LT(t.desktop.frame(t.kept)->width(), 720) << "laid out beside it";
    }
}

TEST(HungApplication, AnApplicationThatHungAtStartUpIsObservedOnceItAnswers) {
    struct Case {
        const char* name;
        std::function<void(MailBesideEditor&, WindowId)> chance;
    };
    const std::vector<Case> cases{
        {"Space switch", [](MailBesideEditor& t, WindowId) { t.switchAwayAndBack(); }},
        {"its window clicked", [](MailBesideEditor& t, WindowId w) { t.click(w); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MailBesideEditor t;
        // Mail hangs before start, so the manager's first look at it fails.
        t.desktop.setResponding(t.mail, false);
        t.start();
        ASSERT_THAT(t.tiled(), ElementsAre(t.kept));

        t.desktop.setResponding(t.mail, true);
        c.chance(t, t.mailWindow);
        ASSERT_THAT(t.tiled(), UnorderedElementsAre(t.kept, t.mailWindow));
        // Opened after the recovery, this checks that Mail is now observed live, not only found
        // once.
        const WindowId late = t.open(t.mail, 400);
        t.managed.settle();

        EXPECT_THAT(t.tiled(), UnorderedElementsAre(t.kept, t.mailWindow, late));
    }
}

} // namespace
} // namespace quillmere
