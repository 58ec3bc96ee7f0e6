/*
 * Tests the send commands and WindowManager::send, which move a window to another Space or display
 * together with its place in the layouts. Most cases use SendingDesktop, whose member initializers
 * build the display and the editor windows before its constructor puts a player in full screen,
 * starts the manager and focuses the first editor. Places are indexes into the display's Space
 * order, so place 1 is the full-screen Space, while text commands number places from 1. Each test
 * runs a command or calls send directly, then checks the simulated desktop's Space membership, the
 * stored layouts, the shown Space, focus and the pointer. SharedDesktop does the same for two
 * displays sharing one Space list, where a layout is keyed by a spanning id made of a real Space
 * and a display part.
 */
#include "core/SpanningSpace.h"
#include "support/CommandedDesktop.h"
#include "support/Printers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillmere {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Key;
using testing::Not;
using testing::Pair;

// One display whose order is Desktop 1, a player in full screen, Desktop 2 and Desktop 3; two editor windows
// on Desktop 1, the first one focused.
struct SendingDesktop : CommandedDesktop {
    // The body runs after the member initializers below, so the display, the editor and both of
    // its windows already exist when the player enters full screen and the manager starts.
    SendingDesktop() {
        desktop.enterFullScreen({open(launch("Player"), {.frame = {200, 200, 600, 400}})});
        start();
        // Shows place 0, so every test begins on Desktop 1 whichever Space was showing after the
        // full-screen entry.
        show(order()[0]);
        click(first);
    }
    // Places count from 0 here, while send commands count from 1: place 2 is the target of "send
    // 3".
    std::vector<SpaceId> order() const { return desktop.spaceOrder(main); }
    void show(SpaceId space) {
        desktop.switchSpace(main, space);
        managed.settle();
    }
    // False when the place has no stored layout, as for the full-screen Space, as well as when the
    // layout lacks the window.
    bool holds(std::size_t place, WindowId window) {
        const SpaceLayout* layout = snapshot().layouts.storedLayout(order()[place]);
        return layout && layout->contains(window);
    }
    // Starts from default settings, so each call resets every other setting. Pointer following is
    // switched on so that the tests can check that a followed window gets the pointer.
    void followSends(bool follow) {
        Settings settings = Settings::default_(DesktopWords::mac);
        settings.followAfterSending = follow;
        settings.mouseFollowsFocus = true;
        manager().update(settings);
    }
    bool pointerOn(WindowId window) const { return desktop.frame(window)->contains(desktop.pointer()); }

    const DisplayId main = desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1440, 900}, .desktops = 3});
    // Declaration order matters: editor must come before first and second, which open its windows.
    const std::int32_t editor = launch("Editor");
    const WindowId first = open(editor, {.frame = {100, 100, 500, 400}});
    const WindowId second = open(editor, {.frame = {300, 100, 500, 400}});
};

TEST(Send, SendingToASpaceMovesTheWindowAndItsTileAndFollowsWhenAsked) {
    struct Case {
        const char* name;
        std::string command;
        bool follows;
        // Places in the order: where the window ends up and what the display shows.
        std::size_t windowAt;
        std::size_t shown;
        // An empty string means no log line is checked.
        std::string logged = "";
    };
    // With four places (Desktop 1, full screen, Desktop 2, Desktop 3), "send 2" names the
    // full-screen place and is refused, "send 1" names the window's own place and "send 5" names
    // none, so each leaves the window on place 0. Cut to 32 bits, 4294967299 would become 3; the
    // case expects no move at all.
    const std::vector<Case> cases{
        {"to the full-screen Space", "send 2", true, 0, 0,
         "send 2: a full-screen app's Space, can't take windows"},
        {"to its own Space", "send 1", true, 0, 0},
        {"past the last place", "send 5", true, 0, 0},
        {"2^32 + 3 is not place 3", "send 4294967299", true, 0, 0},
        {"following", "send 3", true, 2, 2},
        {"staying", "send 4", false, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendingDesktop d;
        // Set before the command, so followAfterSending decides whether the view goes along.
        d.followSends(c.follows);
        // Recorded to show below that the pointer stays put when nothing is followed.
        const Point pointer = d.desktop.pointer();

        d.run(c.command);

        EXPECT_THAT(d.desktop.spaces(d.first), ElementsAre(d.order()[c.windowAt]));
        EXPECT_TRUE(d.holds(c.windowAt, d.first));
        // The old layout keeps the window only when the send did not move it.
        EXPECT_EQ(d.holds(0, d.first), c.windowAt == 0);
        EXPECT_EQ(d.manager().layoutSpace(d.first), d.order()[c.windowAt]);
        // The second editor is never sent and must still be tiled on Desktop 1.
        EXPECT_TRUE(d.holds(0, d.second));
        EXPECT_EQ(d.desktop.currentSpace(d.main), d.order()[c.shown]);
        // Focus and the pointer go to the window only when it actually left and the view went with
        // it. In every other case the pointer must not move.
        if (c.windowAt != 0 && c.follows) {
            EXPECT_EQ(d.frontApp(), d.editor);
            EXPECT_EQ(d.keyWindowOf(d.editor), d.first);
            EXPECT_TRUE(d.pointerOn(d.first));
        } else {
            EXPECT_EQ(d.desktop.pointer(), pointer);
        }
        if (!c.logged.empty()) {
            EXPECT_TRUE(d.managed.logged(c.logged)) << c.logged;
        }
    }
}

TEST(Send, ATileKeepsItsFloatingAndLeavesNoFocusBehind) {
    SendingDesktop d;
    d.followSends(false);
    // Before the send, Desktop 1 remembers first as its last focused tiled window.
    ASSERT_THAT(d.snapshot().layouts.lastFocusedTiled(), Contains(Pair(d.order()[0], d.first)));
    d.run("send 3");
    // A send without following must drop that memory rather than leave Desktop 1 pointing at a
    // window it no longer holds.
    EXPECT_THAT(d.snapshot().layouts.lastFocusedTiled(), Not(Contains(Key(d.order()[0]))));
    EXPECT_TRUE(d.snapshot().layouts.storedLayout(d.order()[2])->tree.contains(d.first));

    // second is focused and floated before it is sent, so the check below shows floating survives
    // the move, and that first is still in Desktop 3's tree.
    d.click(d.second);
    d.run("float");
    d.run("send 3");
    EXPECT_TRUE(d.snapshot().layouts.storedLayout(d.order()[2])->floating.contains(d.second));
    EXPECT_TRUE(d.snapshot().layouts.storedLayout(d.order()[2])->tree.contains(d.first));
}

TEST(Send, AWindowSentAwayAndBackReturnsToItsOwnTile) {
    for (const bool follow : {true, false}) {
        SCOPED_TRACE(follow ? "following" : "staying");
        // A wide window beside a narrower one: there is room for both only with the border where the wide
        // one's minimum size put it, not in half of the other's tile.
        CommandedDesktop d;
        const DisplayId main = d.desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1440, 900}, .desktops = 2});
        const WindowId wide =
            d.open(d.launch("Editor"), {.frame = {100, 100, 900, 600}, .minimumSize = Size{800, 500}});
        // start comes between the two opens, so narrow arrives as a window opened while the
        // manager runs.
        d.start();
        const WindowId narrow =
            d.open(d.launch("Terminal"), {.frame = {300, 420, 585, 368}, .minimumSize = Size{500, 300}});
        d.managed.settle();
        d.click(wide);
        Settings settings = Settings::default_(DesktopWords::mac);
        settings.followAfterSending = follow;
        d.manager().update(settings);
        const std::vector<SpaceId> order = d.desktop.spaceOrder(main);
        // One lambda reads both frames, so the state before and after the round trip is captured
        // the same way.
        const auto frames = [&] { return std::pair(*d.desktop.frame(wide), *d.desktop.frame(narrow)); };
        const auto before = frames();
        // The two frames must not overlap at the start, or equal frames afterwards would say
        // nothing about the border.
        ASSERT_TRUE(before.first.intersection(before.second).isNull());

        d.run("send 2");
        // Without following, the view stays on Desktop 1. The test therefore goes to Desktop 2
        // itself and focuses wide there before sending it back, then returns to Desktop 1 to
        // compare frames.
        if (!follow) {
            d.desktop.switchSpace(main, order[1]);
            d.managed.settle();
            d.click(wide);
        }
        d.run("send 1");
        if (!follow) {
            d.desktop.switchSpace(main, order[0]);
            d.managed.settle();
        }

        const SpaceLayout* layout = d.snapshot().layouts.storedLayout(order[0]);
        ASSERT_TRUE(layout);
        // wide must be alone in its tile, not stacked into narrow's, and both frames must match
        // the start, border included.
        EXPECT_EQ(layout->tree.stack(wide), std::vector<WindowId>{wide});
        EXPECT_EQ(frames(), before);
    }
}

TEST(Send, AWindowThatTilingLeftOutStaysOutWhereItGoes) {
    SendingDesktop d;
    // Its size attribute cannot be set; the test relies on this to get a window that tiling leaves
    // out while it is still tracked.
    const WindowId fixed =
        d.open(d.editor, {.frame = {400, 400, 300, 200}, .unsettable = {AXAttribute::size}});
    d.click(fixed);
    ASSERT_TRUE(d.snapshot().tracked.contains(fixed));

    d.run("send 3");

    EXPECT_THAT(d.desktop.spaces(fixed), ElementsAre(d.order()[2]));
    // After the move the window has no layout Space at all, so it is not tiled on Desktop 3
    // either.
    EXPECT_EQ(d.manager().layoutSpace(fixed), std::nullopt);
}

TEST(Send, SendingOneDesktopOnWrapsRoundAndStepsOverFullScreenSpaces) {
    struct Case {
        std::size_t from;
        std::string command;
        std::size_t to;
    };
    // The full-screen place 1 is skipped: next from 3 wraps to 0, next from 0 jumps to 2, prev
    // from 2 jumps to 0, and prev from 0 wraps to 3.
    for (const Case& c : {Case{3, "send next", 0}, Case{0, "send next", 2}, Case{2, "send prev", 0},
                          Case{0, "send prev", 3}}) {
        SCOPED_TRACE(c.command + " from " + std::to_string(c.from));
        SendingDesktop d;
        // For a start other than Desktop 1, the window is moved there directly, the view is
        // brought along and the window refocused, so the command acts on it from that place.
        if (c.from != 0) {
            d.manager().send(d.first, d.order()[c.from], false);
            d.show(d.order()[c.from]);
            d.click(d.first);
        }
        const auto adjacent = d.mouseTarget().adjacentDesktop(d.first, c.command == "send next");
        // The second value is the 1-based Desktop number, one more than the place index: 4 for
        // place 3.
        EXPECT_EQ(adjacent, (WindowManager::AdjacentDesktop{d.order()[c.to], static_cast<int>(c.to) + 1}));

        d.run(c.command);

        EXPECT_THAT(d.desktop.spaces(d.first), ElementsAre(d.order()[c.to]));
        EXPECT_TRUE(d.holds(c.to, d.first));
        EXPECT_FALSE(d.holds(c.from, d.first));
        EXPECT_EQ(d.desktop.currentSpace(d.main), d.order()[c.to]);
        EXPECT_EQ(d.keyWindowOf(d.editor), d.first);
    }
}

TEST(Send, SendingOneDesktopOnDoesNothingOnADisplayWithOne) {
    CommandedDesktop d;
    const DisplayId only = d.desktop.addDisplay({.bounds = {0, 0, 1440, 900}});
    const WindowId window = d.open(d.launch("Editor"));
    d.start();
    d.click(window);
    // Copied so the layout can be compared after the command.
    const SpaceLayout before = *d.snapshot().layouts.storedLayout(d.desktop.currentSpace(only));
    EXPECT_EQ(d.mouseTarget().adjacentDesktop(window, true), std::nullopt);

    d.run("send next");

    EXPECT_THAT(d.desktop.spaces(window), ElementsAre(d.desktop.currentSpace(only)));
    EXPECT_EQ(*d.snapshot().layouts.storedLayout(d.desktop.currentSpace(only)), before);
    // Exactly one layout exists, so the command created none elsewhere.
    EXPECT_EQ(d.snapshot().layouts.bySpace().size(), 1u);
}

TEST(Send, SendingToTheNextDisplayPutsTheWindowOnTheSpaceItShows) {
    SendingDesktop d;
    // Side is added after the constructor started the manager, so settle lets the manager take in
    // the display before the send.
    const DisplayId side = d.desktop.addDisplay({.name = "Side", .bounds = {1440, 0, 1280, 800}});
    const SpaceId sideSpace = d.desktop.currentSpace(side);
    d.managed.settle();

    d.run("send display next");

    EXPECT_THAT(d.desktop.spaces(d.first), ElementsAre(sideSpace));
    ASSERT_TRUE(d.snapshot().layouts.storedLayout(sideSpace));
    EXPECT_TRUE(d.snapshot().layouts.storedLayout(sideSpace)->contains(d.first));
    EXPECT_FALSE(d.holds(0, d.first));
    // Only the frame's center, not the whole frame, must land inside Side's bounds.
    EXPECT_TRUE(Rect(1440, 0, 1280, 800).contains(d.desktop.frame(d.first)->center()));
    EXPECT_EQ(d.keyWindowOf(d.editor), d.first);
    EXPECT_TRUE(d.pointerOn(d.first));

    // first now sits on Side, so full screen makes Side show a full-screen app. With two displays,
    // prev from Main reaches Side; that send must be refused with a log line while second stays
    // tiled on Desktop 1.
    d.desktop.enterFullScreen({d.first});
    d.managed.settle();
    d.click(d.second);
    d.run("send display prev");
    EXPECT_TRUE(d.managed.logged("send display: Side is showing a full-screen app"));
    EXPECT_TRUE(d.holds(0, d.second));
}

TEST(Send, SendingDirectlyActsOnlyForATrackedWindowAndADesktopThatIsThere) {
    struct Case {
        const char* name;
        std::function<WindowId(SendingDesktop&)> window;
        std::function<SpaceId(SendingDesktop&)> target;
    };
    const std::vector<Case> cases{
        {"an unknown Space", [](SendingDesktop& d) { return d.first; },
         [](SendingDesktop&) { return 987654; }},
        {"a Space id that names no display's part", [](SendingDesktop& d) { return d.first; },
         [](SendingDesktop& d) { return *SpanningSpace::id(d.order()[2], 0); }},
        {"the full-screen Space", [](SendingDesktop& d) { return d.first; },
         [](SendingDesktop& d) { return d.order()[1]; }},
        {"a window that is not tracked",
         [](SendingDesktop& d) { return d.open(d.editor, {.subrole = "AXFloatingWindow"}); },
         [](SendingDesktop& d) { return d.order()[2]; }},
    };
    // Each case records the window's Spaces and every layout, sends without keeping the display,
    // waits the command settle time, and requires both to be unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendingDesktop d;
        // The window is made before settling, so a newly opened window has been seen by the
        // manager before the record is taken.
        const WindowId window = c.window(d);
        d.managed.settle();
        const auto layouts = d.snapshot().layouts.bySpace();
        const std::vector<SpaceId> spaces = d.desktop.spaces(window);

        d.manager().send(window, c.target(d), false);
        d.managed.advance(CommandedDesktop::commandSettleTime);

        EXPECT_EQ(d.desktop.spaces(window), spaces);
        EXPECT_EQ(d.snapshot().layouts.bySpace(), layouts);
    }
}

// Two displays of 1440 x 900 side by side sharing two Desktops; an editor window on the right one.
struct SharedDesktop : CommandedDesktop {
    // In the shared form, both displays show parts of the same real Spaces. The body again runs
    // after the members below have made the displays and the window.
    SharedDesktop() : CommandedDesktop(SimulatedDesktop::SpaceListForm::shared) {
        start();
        click(window);
    }
    // Turns an index into Left's Space order into the spanning id of that Space's part on the
    // display whose uuid string is given.
    SpaceId on(std::size_t desktopIndex, const std::string& display) {
        const SpaceId real = desktop.spaceOrder(left)[desktopIndex];
        return *SpanningSpace::id(real, managed.spaces.displayIndexes().at(display));
    }
    std::string id(DisplayId display) { return *desktop.uuid(display); }

    const DisplayId left = desktop.addDisplay({.name = "Left", .bounds = {0, 0, 1440, 900}, .desktops = 2});
    // Right gets no Desktop count of its own, and on() reads Left's order for both displays.
    const DisplayId right = desktop.addDisplay({.name = "Right", .bounds = {1440, 0, 1440, 900}});
    // x 1600 puts the window on Right, which starts at 1440.
    const WindowId window = open(launch("Editor"), {.frame = {1600, 100, 500, 400}});
};

TEST(Send, KeepingTheDisplayInASharedSpaceListTakesTheChosenDesktopOnTheWindowsOwnDisplay) {
    for (const bool keeping : {true, false}) {
        SCOPED_TRACE(keeping ? "keeping the display" : "as named");
        SharedDesktop d;
        // chosen names Desktop 2's part on Left.
        const SpaceId chosen = d.on(1, d.id(d.left));
        // Keeping the display turns the send toward Desktop 2's part on Right, the window's own
        // display.
        const SpaceId expected = keeping ? d.on(1, d.id(d.right)) : chosen;
        ASSERT_TRUE(d.snapshot().layouts.storedLayout(d.on(0, d.id(d.right)))->contains(d.window));

        d.manager().send(d.window, chosen, keeping);
        d.managed.advance(CommandedDesktop::commandSettleTime);

        // Either way the real Space is Desktop 2, which both displays share; only the layout and
        // the frame differ.
        EXPECT_THAT(d.desktop.spaces(d.window), ElementsAre(d.desktop.spaceOrder(d.left)[1]));
        ASSERT_TRUE(d.snapshot().layouts.storedLayout(expected));
        EXPECT_TRUE(d.snapshot().layouts.storedLayout(expected)->contains(d.window));
        EXPECT_FALSE(d.snapshot().layouts.storedLayout(d.on(0, d.id(d.right)))->contains(d.window));
        // The center stays on Right exactly when the display is kept.
        EXPECT_EQ(Rect(1440, 0, 1440, 900).contains(d.desktop.frame(d.window)->center()), keeping);
    }
}

} // namespace
} // namespace quillmere
