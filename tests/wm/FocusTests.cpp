/*
 * Checks the focus commands on a commanded desktop: moving focus between windows, showing a window
 * on another Space, following a window routed by a rule, and walking focus across displays. Each
 * fixture builds its displays, applications and windows as members, then starts the manager and
 * clicks the window that starts with focus. The tests run a command or a manager call and then
 * check the front application, the key window, the front process requests, the log lines and where
 * the pointer was left.
 */
#include "support/CommandedDesktop.h"
#include "support/Printers.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillmere {
namespace {

// An editor window on the left half and a mail window on the right half of one display, the mail focused.
struct TwoApps : CommandedDesktop {
    // Members are initialised before this body runs, so start() sees the display, both
    // applications and both windows, and the click then makes Mail the starting focus.
    TwoApps() {
        start();
        click(mail);
    }
    // Default Mac settings that differ only in whether the pointer follows focus.
    Settings settings(bool mouseFollowsFocus) {
        Settings settings = Settings::default_(DesktopWords::mac);
        settings.mouseFollowsFocus = mouseFollowsFocus;
        return settings;
    }

    // Two Desktops on the display, so the showing test has a second Space to switch to.
    const DisplayId main = desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1440, 900}, .desktops = 2});
    const std::int32_t editorApp = launch("Editor");
    const std::int32_t mailApp = launch("Mail");
    const WindowId editor = open(editorApp, {.frame = {100, 100, 500, 400}});
    const WindowId mail = open(mailApp, {.frame = {800, 100, 500, 400}});
};

TEST(Focus, BringsTheWindowForwardAndThePointerFollowsOnlyWhenAskedAndNeeded) {
    // pointerMoves is the expected outcome of the other three flags.
    struct Case {
        const char* name;
        bool frontProcessFails;
        bool mouseFollowsFocus;
        bool pointerOnTarget;
        bool pointerMoves;
    };
    const std::vector<Case> cases{
        {"the pointer follows", false, true, false, true},
        {"plain activation when the front process is refused", true, true, false, true},
        {"the pointer stays when it need not follow", false, false, false, false},
        {"the pointer is on the window already", false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh desktop per case, so front process failures and pointer moves do not carry over.
        TwoApps d;
        d.manager().update(d.settings(c.mouseFollowsFocus));
        // Even when the front process request is refused, the case still expects Editor to become
        // the front application through plain activation.
        d.desktop.failFrontProcess(c.frontProcessFails);
        const Point centre = d.desktop.frame(d.editor)->center();
        // Twenty points off the centre is still inside the 500 by 400 Editor window; x 1400, y 880
        // is outside both windows.
        const Point pointer = c.pointerOnTarget ? Point{centre.x + 20, centre.y + 20} : Point{1400, 880};
        d.desktop.movePointer(pointer);

        // From Mail at x 800, the window to the west is Editor at x 100.
        d.run("focus west");

        EXPECT_EQ(d.frontApp(), d.editorApp);
        EXPECT_EQ(d.keyWindowOf(d.editorApp), d.editor);
        // The last front process request names Editor with bringForward, whether or not the
        // simulated desktop refused it.
        ASSERT_FALSE(d.desktop.frontProcessRequests().empty());
        EXPECT_EQ(d.desktop.frontProcessRequests().back().window, d.editor);
        EXPECT_EQ(d.desktop.frontProcessRequests().back().options, FrontProcessOptions::bringForward);
        // The pointer moves to Editor's centre only when following is asked for and it is not
        // already over the window.
        EXPECT_EQ(d.desktop.pointer(), c.pointerMoves ? d.desktop.frame(d.editor)->center() : pointer);
    }
}

TEST(Focus, ShowingAWindowSwitchesToItsSpaceAndLeavesThePointerAlone) {
    TwoApps d;
    // Index 1 of the main display's Space order is the second Desktop, where Notes is opened.
    const SpaceId second = d.desktop.spaceOrder(d.main)[1];
    const WindowId notes = d.open(d.launch("Notes"), {.frame = {300, 300, 500, 400}, .space = second});
    d.managed.settle();
    // On the menu bar, outside every window.
    const Point pointer{1400, 10};
    d.desktop.movePointer(pointer);

    // Showing switches the display to Notes' Space and makes it key, but the expected pointer is
    // the one set above.
    d.manager().show(notes);
    d.managed.advance(CommandedDesktop::commandSettleTime);

    EXPECT_EQ(d.desktop.currentSpace(d.main), second);
    EXPECT_EQ(d.keyWindowOf(d.desktop.describe({notes}).front().ownerPid), notes);
    EXPECT_EQ(d.desktop.frontmostApplication()->localizedName, "Notes");
    EXPECT_EQ(d.desktop.pointer(), pointer);
}

TEST(Focus, AWindowRoutedByARuleIsFocusedWhereItWentWhenRoutedWindowsAreFollowed) {
    TwoApps d;
    Settings settings = d.settings(true);
    // The rule sends Notes to Desktop 2; with routed windows followed and the pointer following
    // focus, the display switches there and the pointer lands in Notes.
    settings.appSpaces = {{"Notes", 2}};
    settings.followRoutedWindows = true;
    d.manager().update(settings);

    const WindowId notes = d.open(d.launch("Notes"), {.frame = {300, 300, 500, 400}});
    d.managed.advance(CommandedDesktop::commandSettleTime);

    const SpaceId second = d.desktop.spaceOrder(d.main)[1];
    EXPECT_EQ(d.desktop.currentSpace(d.main), second);
    EXPECT_EQ(d.desktop.frontmostApplication()->localizedName, "Notes");
    EXPECT_EQ(d.keyWindowOf(d.desktop.describe({notes}).front().ownerPid), notes);
    EXPECT_TRUE(d.desktop.frame(notes)->contains(d.desktop.pointer()));
}

// Three displays side by side: an editor window on the left, nothing in the middle, a mail window on the
// right.
struct ThreeDisplays : CommandedDesktop {
    // As in TwoApps, the displays and windows exist before start(), and Editor starts focused.
    ThreeDisplays() {
        start();
        click(editor);
    }
    // A display with a window is focused by making that window key and front, logging it, and
    // putting the pointer at its centre.
    void expectFocusOn(WindowId window, const std::string& display) {
        EXPECT_TRUE(managed.logged("focus display " + display + ": window " + std::to_string(window)));
        EXPECT_EQ(keyWindowOf(desktop.describe({window}).front().ownerPid), window);
        EXPECT_EQ(desktop.frontmostApplication()->processIdentifier,
                  desktop.describe({window}).front().ownerPid);
        EXPECT_EQ(desktop.pointer(), desktop.frame(window)->center());
    }
    // Each visit to the empty middle display logs one line, so the count tells how many visits
    // there were; the pointer then rests at the middle's centre, x 2080, y 400.
    void expectPointerOnEmptyMiddle(long times) {
        EXPECT_EQ(std::ranges::count(managed.log.entries(),
                                     "focus display Middle: empty, moving the pointer there",
                                     &LogEntry::message),
                  times);
        EXPECT_EQ(desktop.pointer(), Rect(1440, 0, 1280, 800).center());
    }

    // Displays sit side by side: Left spans x 0 to 1440, Middle 1440 to 2720, Right 2720 to 4160,
    // so Mail at x 2800 is on Right.
    const DisplayId left = desktop.addDisplay({.name = "Left", .bounds = {0, 0, 1440, 900}});
    const DisplayId middle = desktop.addDisplay({.name = "Middle", .bounds = {1440, 0, 1280, 800}});
    const DisplayId right = desktop.addDisplay({.name = "Right", .bounds = {2720, 0, 1440, 900}});
    const WindowId editor = open(launch("Editor"), {.frame = {100, 100, 500, 400}});
    const WindowId mail = open(launch("Mail"), {.frame = {2800, 100, 500, 400}});
};

TEST(Focus, FocusingDisplaysWalksAcrossAnEmptyOneAndBack) {
    ThreeDisplays d;

    // Moving onto the empty middle display only moves the pointer; Editor keeps its key window
    // status.
    d.run("display next");
    d.expectPointerOnEmptyMiddle(1);
    EXPECT_EQ(d.keyWindowOf(d.desktop.describe({d.editor}).front().ownerPid), d.editor);

    d.run("display next");
    d.expectFocusOn(d.mail, "Right");

    d.run("display prev");
    d.expectPointerOnEmptyMiddle(2);

    d.run("display prev");
    d.expectFocusOn(d.editor, "Left");
}

TEST(Focus, FocusingDisplaysWithOneDisplayDoesNothing) {
    TwoApps d;
    const Point pointer = d.desktop.pointer();
    // With one display the command is refused with the display count, and the pointer and Mail's
    // key window stay as they were.
    EXPECT_EQ(d.run("display next"), CommandOutcome(Refusal::NoOtherDisplay{1}));
    EXPECT_TRUE(d.managed.logged("focus display: nothing to do, 1 display(s)"));
    EXPECT_EQ(d.desktop.pointer(), pointer);
    EXPECT_EQ(d.keyWindowOf(d.mailApp), d.mail);
}

} // namespace
} // namespace quillmere
