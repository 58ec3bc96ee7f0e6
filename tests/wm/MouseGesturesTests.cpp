/*
 * Drives mouse events through a simulated desktop with two tiled windows and checks what the
 * manager's event tap does with them: which events reach the applications, how frames and tiles
 * change, and which overlays show. Plain clicks and title-bar drags pass through to the
 * application and become a swap or a drop on release. fn gestures are swallowed and move or resize
 * the window directly, or send it to another desktop. Pausing turns the tap off and ends any
 * gesture at once, stopMouse drops pending work, and a refused tap leaves every event untouched.
 */
#include "support/Printers.h"
#include "support/TwoTiles.h"

#include <algorithm>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// An unmoved click should deliver exactly these two events at one point.
std::vector<sim::MouseEvent> pressAndRelease(EventType down, EventType up, Point at) {
    return {{down, at}, {up, at}};
}

// The trailing space in the prefix keeps window 1 from matching lines written to window 12.
std::vector<std::string> writesTo(const std::vector<std::string>& trace, WindowId window) {
    std::vector<std::string> writes;
    for (const std::string& line : trace)
        if (line.starts_with("write window " + std::to_string(window) + " "))
            writes.push_back(line);
    return writes;
}

// The last drag reaches the centre of the right tile, which the preview offers to swap with, as the release
// does.
void releaseOverTheRightTile(TwoTiles& w, const Rect& left, const Rect& right) {
    // Settling before the release makes the swap preview visible so it can be checked.
    w.desktop.mouseDrag(right.center());
    w.managed.settle();
    EXPECT_THAT(w.overlays(), ElementsAre(Overlay::Kind::swap("Mail")));
    // After the release and one second, each tile holds exactly the other's old frame.
    w.desktop.mouseUp(0);
    w.managed.advance(std::chrono::seconds(1));
    EXPECT_EQ(w.frame(w.left), right);
    EXPECT_EQ(w.frame(w.right), left);
}

// Counts log lines announcing an east-edge resize of the left window, one for each time a drag was
// turned into the tiling.
int resizeLines(const TwoTiles& w) {
    const std::string prefix = "resize " + std::to_string(w.left) + ": east edge by ";
    return static_cast<int>(std::ranges::count_if(w.managed.log.entries(), [&prefix](const LogEntry& entry) {
        return entry.message.starts_with(prefix);
    }));
}

// A drag with no intermediate points is a plain press and release on the right tile: both events
// reach Mail and focus its window.
TEST(MouseGesturesTest, APlainClickPassesBothEventsAndChangesNothing) {
    TwoTiles w;
    const Rect was = w.frame(w.left);
    w.drag(w.centre(w.right), {});
    EXPECT_EQ(w.desktop.applicationMouseEvents(),
              pressAndRelease(EventType::leftMouseDown, EventType::leftMouseUp, w.centre(w.right)));
    EXPECT_EQ(w.frame(w.left), was);
    EXPECT_EQ(w.keyWindowOf(w.mail), w.right) << "the click reached the application";
}

// Two one-point drags stay under the preview threshold; the drag to the right tile's centre passes
// it. Six events reach the application: the press, four drags (two here, one at 533 and one in the
// helper) and the release.
TEST(MouseGesturesTest, ATitleBarDragPreviewsOncePastTwoPointsAndDropsOnRelease) {
    TwoTiles w;
    const Rect left = w.frame(w.left);
    const Rect right = w.frame(w.right);
    const Point title = TwoTiles::above(left, 10);
    w.desktop.mouseDown(0, title);
    w.desktop.mouseDrag({title.x + 1, title.y});
    w.desktop.mouseDrag({title.x + 2, title.y});
    w.managed.settle();
    EXPECT_THAT(w.overlays(), IsEmpty()) << "two points may be the application's rounding";
    w.desktop.mouseDrag(w.centre(w.right));
    releaseOverTheRightTile(w, left, right);
    EXPECT_THAT(w.overlays(), IsEmpty());
    EXPECT_EQ(w.desktop.applicationMouseEvents().size(), 6u) << "a plain drag passes every event";
}

// On a busy machine the window manager may have carried the window off the press point before the first drag
// event is read; the drag is still seen from where the window was tiled.
TEST(MouseGesturesTest, ATitleBarDragReadLateIsStillPreviewedAndDropped) {
    TwoTiles w;
    const Rect left = w.frame(w.left);
    const Rect right = w.frame(w.right);
    const Point title = TwoTiles::above(left, 10);
    w.desktop.mouseDown(0, title);
    // The window is moved half its width plus 40 before any drag is read, yet the swap is still
    // judged from where it was tiled.
    w.desktop.moveWindow(w.left, {left.minX() + left.width() / 2 + 40, left.minY()});
    releaseOverTheRightTile(w, left, right);
}

// A pointer whose moves came as no input (warped, as xdotool and some remote desktops move it) drags the
// window by its title bar while the tap sees no drag at all, or only its start: the window manager has
// carried the window to where it is let go. The release still ends the drag, swapped or dropped, else back in
// its tile; never left where the window manager put it.
TEST(MouseGesturesTest, ATitleBarDragWhoseMotionWentUnseenEndsAtItsRelease) {
    struct Case {
        const char* name;
        // The drags the tap saw, as offsets from the press point.
        std::vector<Point> seen;
        // Runs before the frames and the release point are read, to change what lies under the
        // release.
        std::function<void(TwoTiles&)> before;
        std::function<Point(TwoTiles&)> releasedAt;
        bool swapped;
    };
    const auto nothing = [](TwoTiles&) {};
    // Only a release over the other tile swaps; a release in its own tile, in the gap or over a
    // full-screen Space puts the window back in its tile.
    const std::vector<Case> cases{
        {"over the other tile", {}, nothing, [](TwoTiles& w) { return w.centre(w.right); }, true},
        {"over the other tile after a first step", {{1, 0}}, nothing,
         [](TwoTiles& w) { return w.centre(w.right); }, true},
        // The window hangs past the bottom of the screen.
        {"low in its own tile", {}, nothing,
         [](TwoTiles& w) { return Point{w.centre(w.left).x, w.frame(w.left).maxY() - 5}; }, false},
        {"in the gap between the tiles", {{1, 0}}, nothing,
         [](TwoTiles& w) { return Point{w.frame(w.left).maxX() + 1, w.centre(w.left).y}; }, false},
        {"over a full-screen Space",
         {},
         [](TwoTiles& w) {
             w.desktop.enterFullScreen({w.other});
             w.managed.advance(2s);
         },
         [](TwoTiles&) { return Point{2000, 400}; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoTiles w;
        c.before(w);
        const Rect left = w.frame(w.left);
        const Rect right = w.frame(w.right);
        const Point title = TwoTiles::above(left, 10);
        const Point releasedAt = c.releasedAt(w);
        w.desktop.mouseDown(0, title);
        for (const Point& by : c.seen)
            w.desktop.mouseDrag({title.x + by.x, title.y + by.y});
        w.managed.settle();
        // Carries the window by the offset from the press point to the release point, as the
        // window manager would, with the tap seeing none of these moves.
        w.desktop.moveWindow(w.left, {left.minX() + releasedAt.x - title.x, left.minY() + releasedAt.y - title.y});
        ASSERT_NE(w.frame(w.left), left) << "the window manager carried the window off";
        // Told of the move while the button is still held.
        w.managed.settle();
        // The pointer is warped rather than dragged, so the tap sees only the release at the new
        // point.
        w.desktop.warpMouseCursorPosition(releasedAt);
        w.desktop.mouseUp(0);
        w.managed.advance(1s);
        EXPECT_EQ(w.frame(w.left), c.swapped ? right : left);
        EXPECT_EQ(w.frame(w.right), c.swapped ? left : right);
        EXPECT_THAT(w.overlays(), IsEmpty());
    }
}

// A floating window gets no preview and no tile: its origin moves by the press-to-centre offset,
// where its application put it.
TEST(MouseGesturesTest, AFloatingWindowDraggedByItsTitleShowsAndDropsNothing) {
    TwoTiles w;
    w.run("float");
    const Rect floating = w.frame(w.left);
    const Point title = TwoTiles::above(floating, 10);
    w.desktop.mouseDown(0, title);
    w.desktop.mouseDrag({title.x + 30, title.y});
    w.desktop.mouseDrag(w.centre(w.right));
    w.managed.settle();
    EXPECT_THAT(w.overlays(), IsEmpty());
    w.desktop.mouseUp(0);
    w.managed.advance(1s);
    EXPECT_FALSE(w.mouseTarget().isTiled(w.left));
    EXPECT_EQ(w.frame(w.left).origin, (Point{floating.minX() + w.centre(w.right).x - title.x,
                                             floating.minY() + w.centre(w.right).y - title.y}))
        << "where its application put it";
}

// The user drags the left tile's right edge; the neighbour follows after each pause, the dragged window is
// the application's until the release, which turns what is left of the drag into the tiling.
TEST(MouseGesturesTest, AnEdgeDragRetilesTheNeighboursAfterPausesAndOnRelease) {
    // The neighbour waits for a pause: at 50 ms it has not moved, at 70 ms it follows the 40-point
    // drag to within a point. The dragged window is never written; the release logs once and puts
    // all 80 points into the tiling.
    TwoTiles w;
    const Rect left = w.frame(w.left);
    const Rect right = w.frame(w.right);
    // Records accessibility writes so the test can show that none went to the dragged window.
    w.desktop.traceAccessibility(true);
    const Point edge{left.maxX() - 2, left.midY()};
    w.desktop.mouseDown(0, edge);
    w.desktop.mouseDrag({edge.x + 20, edge.y});
    w.desktop.mouseDrag({edge.x + 40, edge.y});
    w.managed.advance(50ms);
    EXPECT_EQ(w.frame(w.right), right) << "not before the pointer pauses";
    w.managed.advance(20ms);
    EXPECT_NEAR(w.frame(w.right).minX(), right.minX() + 40, 1);
    EXPECT_EQ(resizeLines(w), 0);
    w.desktop.mouseDrag({edge.x + 80, edge.y});
    w.desktop.mouseUp(0);
    w.managed.settle();
    EXPECT_THAT(writesTo(w.desktop.accessibilityTrace(), w.left), IsEmpty());
    EXPECT_EQ(resizeLines(w), 1) << "only the release turns the drag into the tiling with a log line";
    EXPECT_NEAR(w.frame(w.right).minX(), right.minX() + 80, 1);
    w.managed.advance(1s);
    EXPECT_NEAR(w.frame(w.left).width(), left.width() + 80, 1);
}

// With fn held the manager moves the window itself: a drag of 30 by 20 moves its origin by exactly
// 30 by 20.
TEST(MouseGesturesTest, FnDragMovesTheWindowItselfAndSwapsOnRelease) {
    TwoTiles w;
    const Rect left = w.frame(w.left);
    const Rect right = w.frame(w.right);
    w.desktop.mouseDown(0, w.centre(w.left), TwoTiles::fn);
    w.desktop.mouseDrag({left.midX() + 30, left.midY() + 20});
    w.managed.settle();
    EXPECT_EQ(w.frame(w.left).origin, (Point{left.minX() + 30, left.minY() + 20}));
    releaseOverTheRightTile(w, left, right);
    EXPECT_THAT(w.desktop.applicationMouseEvents(), IsEmpty()) << "fn gestures never reach the application";
}

// Dragging with fn to x 0 shows the send overlay, and the release moves the window onto the added
// Space and clears the overlay.
TEST(MouseGesturesTest, FnDragReleasedAtAnOuterEdgeSendsTheWindowToTheNextDesktop) {
    TwoTiles w;
    const SpaceId second = w.desktop.addDesktop(w.main);
    w.managed.settle();
    w.desktop.mouseDown(0, w.centre(w.left), TwoTiles::fn);
    w.desktop.mouseDrag({0, w.centre(w.left).y});
    w.managed.settle();
    EXPECT_THAT(w.overlays(), ElementsAre(Overlay::Kind::send(2)));
    w.desktop.mouseUp(0);
    w.managed.advance(3s);
    EXPECT_THAT(w.desktop.spaces(w.left), ElementsAre(second));
    EXPECT_THAT(w.overlays(), IsEmpty());
}

// Both fn with Shift and fn with the secondary button resize from the nearest corner: a drag of
// -30, +10 from near the lower right gives width - 30 and height + 10. Dragging far past the
// opposite corner keeps the origin and at least a 1 by 1 size.
TEST(MouseGesturesTest, FnCornerResizeMovesTheNearestCornerAndStopsAtTheMinimum) {
    struct Case {
        const char* name;
        EventFlags flags;
        int button;
    };
    for (const Case& c : {Case{"fn and Shift", TwoTiles::fn | TwoTiles::shift, 0},
                          Case{"fn and secondary", TwoTiles::fn, 1}}) {
        SCOPED_TRACE(c.name);
        TwoTiles w;
        w.run("float");
        const Rect was = w.frame(w.left);
        const Point lowerRight{was.maxX() - 20, was.maxY() - 20};
        w.desktop.mouseDown(c.button, lowerRight, c.flags);
        w.desktop.mouseDrag({lowerRight.x - 30, lowerRight.y + 10});
        w.managed.settle();
        EXPECT_EQ(w.frame(w.left), (Rect{was.minX(), was.minY(), was.width() - 30, was.height() + 10}));
        w.desktop.mouseDrag({was.minX() - 500, was.minY() - 500});
        w.managed.settle();
        EXPECT_EQ(w.frame(w.left).origin, was.origin) << "the opposite corner stays";
        EXPECT_GE(w.frame(w.left).width(), 1);
        EXPECT_GE(w.frame(w.left).height(), 1);
        w.desktop.mouseUp(c.button);
        w.managed.advance(1s);
        EXPECT_THAT(w.desktop.applicationMouseEvents(), IsEmpty());
    }
}

// With the minimum of 600 x 300 given to TwoTiles, dragging the upper-left corner far past the
// lower right one stops at 600 x 300, ending at the old lower-right corner.
TEST(MouseGesturesTest, PastTheOppositeCornerATiledWindowKeepsItsLearnedMinimum) {
    TwoTiles w({600, 300});
    const Rect was = w.frame(w.left);
    const Point upperLeft{was.minX() + 20, was.minY() + 20};
    w.desktop.mouseDown(0, upperLeft, TwoTiles::fn | TwoTiles::shift);
    w.desktop.mouseDrag({was.maxX() + 500, was.maxY() + 500});
    w.managed.settle();
    EXPECT_EQ(w.frame(w.left), (Rect{was.maxX() - 600, was.maxY() - 300, 600, 300}))
        << "the lower right corner stays";
    w.desktop.mouseUp(0);
}

// While paused even an fn gesture passes: the press, one drag and the release make 3 events, and
// the frame stays.
TEST(MouseGesturesTest, WhilePausedEveryEventPassesAndNothingMoves) {
    TwoTiles w;
    w.run("pause");
    const Rect was = w.frame(w.left);
    w.drag(w.centre(w.left), {{was.midX() + 100, was.midY()}}, TwoTiles::fn);
    EXPECT_EQ(w.desktop.applicationMouseEvents().size(), 3u);
    EXPECT_EQ(w.frame(w.left), was);
}

// A paused Quillmere takes nothing from the user: its tap is off (on X11 no button grab is left) until tiling
// resumes, but for the release of a press it swallowed before the pause, which the application never saw.
TEST(MouseGesturesTest, APauseSwitchesTheTapOffUntilTilingResumes) {
    TwoTiles w;
    ASSERT_TRUE(w.desktop.tapEnabled());
    w.manager().togglePause();
    EXPECT_FALSE(w.desktop.tapEnabled());
    w.manager().togglePause();
    EXPECT_TRUE(w.desktop.tapEnabled());

    // The fn press is swallowed; a pause while the button is held keeps the tap on, so the
    // matching release is swallowed too, and only then does the tap go off.
    w.desktop.mouseDown(0, w.centre(w.left), TwoTiles::fn);
    w.manager().togglePause();
    EXPECT_TRUE(w.desktop.tapEnabled()) << "off before the release of the swallowed press";
    w.desktop.mouseUp(0);
    EXPECT_FALSE(w.desktop.tapEnabled());
    EXPECT_THAT(w.desktop.applicationMouseEvents(), IsEmpty());
}

// Pausing mid fn-resize ends the gesture: the release is not passed on because the application
// never saw its press. After resuming, a secondary-button drag is ordinary: it reaches the
// application and leaves the frame alone.
TEST(MouseGesturesTest, APauseInTheMiddleEndsTheGesture) {
    TwoTiles w;
    const Rect was = w.frame(w.left);
    w.desktop.mouseDown(0, {was.maxX() - 20, was.maxY() - 20}, TwoTiles::fn | TwoTiles::shift);
    w.desktop.mouseDrag({was.maxX() - 40, was.maxY() - 40});
    w.managed.settle();
    w.manager().togglePause();
    w.managed.settle();
    w.desktop.mouseDrag({was.maxX() - 80, was.maxY() - 80});
    w.desktop.mouseUp(0);
    w.managed.settle();
    const Rect paused = w.frame(w.left);
    EXPECT_THAT(w.overlays(), IsEmpty());
    for (const sim::MouseEvent& event : w.desktop.applicationMouseEvents())
        EXPECT_NE(event.type, EventType::leftMouseUp) << "the release of a press the application never saw";

    w.manager().togglePause();
    w.managed.advance(1s);
    const Rect resumed = w.frame(w.left);
    w.drag(w.centre(w.left), {{was.midX() - 100, was.midY() - 100}}, 0, 1);
    w.managed.advance(1s);
    EXPECT_EQ(w.frame(w.left), resumed) << "an old resize does not come back";
    EXPECT_NE(paused, Rect()) << "only to keep the frame read after the pause";
    EXPECT_THAT(
        w.desktop.applicationMouseEvents(),
        Contains(sim::MouseEvent{EventType::rightMouseDragged, {was.midX() - 100, was.midY() - 100}}));
}

// Without waiting for the next mouse event: nothing of the gesture stays on screen, nothing pending changes
// the layouts while paused, and after the pause the next drag is an ordinary one that reaches the
// application.
TEST(MouseGesturesTest, APauseEndsTheGestureAtOnce) {
    struct Case {
        const char* name;
        // Starts a gesture and leaves the button held.
        std::function<void(TwoTiles&)> begin;
        // The tile that the gesture, had it stayed, would move on the next drag.
        bool movesLeft;
    };
    const std::vector<Case> cases{
        {"an fn move previewing a swap",
         [](TwoTiles& w) {
             w.desktop.mouseDown(0, w.centre(w.left), TwoTiles::fn);
             w.desktop.mouseDrag(w.centre(w.right));
             w.managed.settle();
             EXPECT_THAT(w.overlays(), ElementsAre(Overlay::Kind::swap("Mail")));
         },
         true},
        {"an fn move showing the send strip",
         [](TwoTiles& w) {
             w.desktop.addDesktop(w.main);
             w.managed.settle();
             w.desktop.mouseDown(0, w.centre(w.left), TwoTiles::fn);
             w.desktop.mouseDrag({0, w.centre(w.left).y});
             w.managed.settle();
             EXPECT_THAT(w.overlays(), ElementsAre(Overlay::Kind::send(2)));
         },
         true},
        {"an edge drag with its live re-tiling pending",
         [](TwoTiles& w) {
             const Point edge{w.frame(w.left).maxX() - 2, w.frame(w.left).midY()};
             w.desktop.mouseDown(0, edge);
             w.desktop.mouseDrag({edge.x + 20, edge.y});
             w.desktop.mouseDrag({edge.x + 40, edge.y});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoTiles w;
        c.begin(w);
        // Taken before the pause, so that any change a second later would show pending work ran
        // while paused.
        const auto layouts = w.snapshot().layouts.bySpace();
        w.manager().togglePause();
        w.managed.advance(1s);
        EXPECT_THAT(w.overlays(), IsEmpty());
        EXPECT_EQ(w.snapshot().layouts.bySpace(), layouts);

        w.manager().togglePause();
        w.managed.advance(1s);
        const WindowId moved = c.movesLeft ? w.left : w.right;
        const Rect resumed = w.frame(moved);
        // Exactly one more event after the drag shows it reached the application untouched.
        const std::size_t seen = w.desktop.applicationMouseEvents().size();
        w.desktop.mouseDrag({w.centre(w.left).x + 50, w.centre(w.left).y + 50});
        w.managed.advance(1s);
        EXPECT_EQ(w.frame(moved), resumed) << "no gesture left to go on with";
        EXPECT_EQ(w.desktop.applicationMouseEvents().size(), seen + 1) << "the drag reached the application";
        w.desktop.mouseUp(0);
    }
}

// Each time the system disables the tap, a notice is counted; the tap is turned back on only while
// the app is trusted.
TEST(MouseGesturesTest, ATapTheSystemDisablesComesBackOnlyWhileTrusted) {
    TwoTiles w;
    w.desktop.disableTap(true);
    EXPECT_TRUE(w.desktop.tapEnabled());
    EXPECT_EQ(w.disabledNotices, 1);
    w.desktop.setTrusted(false);
    w.desktop.disableTap(false);
    EXPECT_FALSE(w.desktop.tapEnabled());
    EXPECT_EQ(w.disabledNotices, 2);
}

// Members are set up before the constructor body, so taps are refused and both windows exist
// before startWithMouse runs.
struct RefusedTap : PointerDesktop {
    RefusedTap() {
        desktop.refuseEventTaps(true);
        startWithMouse();
    }
    const DisplayId main = desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1440, 900}});
    const std::int32_t editor = launch("Editor");
    const WindowId first = open(editor, {.frame = {100, 100, 500, 400}});
    const WindowId second = open(editor, {.frame = {200, 100, 500, 400}});
};

// Without a tap, an fn drag reaches the application as 3 events, and hovering over second does not
// focus it.
TEST(MouseGesturesTest, WithoutATapNothingIsSwallowedAndFocusDoesNotFollowTheMouse) {
    RefusedTap w;
    EXPECT_TRUE(w.managed.logged("mouse event tap unavailable"));
    w.click(w.first);
    const Rect was = *w.desktop.frame(w.first);
    w.drag(was.center(), {{was.midX() + 50, was.midY()}}, TwoTiles::fn);
    EXPECT_EQ(w.desktop.applicationMouseEvents().size(), 3u);
    w.desktop.movePointer(w.desktop.frame(w.second)->center());
    w.managed.advance(1s);
    EXPECT_EQ(w.keyWindowOf(w.editor), w.first);
}

// With focus-follows-mouse off, only display crossings refresh the status: two moves on the far
// display add one status, and coming back adds one more.
TEST(MouseGesturesTest, CrossingToAnotherDisplayRefreshesTheStatusOncePerCrossing) {
    TwoTiles w;
    Settings settings = Settings::default_(DesktopWords::mac);
    settings.focusFollowsMouse = false;
    w.manager().update(settings);
    w.desktop.movePointer({100, 100});
    w.managed.advance(1s);
    const std::size_t before = w.managed.statuses.size();
    w.desktop.movePointer({2000, 100});
    w.desktop.movePointer({2100, 200});
    EXPECT_EQ(w.managed.statuses.size(), before + 1);
    w.desktop.movePointer({300, 200});
    EXPECT_EQ(w.managed.statuses.size(), before + 2);
}

// Three separate worlds, one for each pending thing: a hover focus, a live edge retiling and an fn
// move preview. stopMouse drops each of them, and the preview goes at once.
TEST(MouseGesturesTest, AfterStopNeitherAPendingFocusNorAPendingRetilingRuns) {
    TwoTiles hovering;
    hovering.desktop.movePointer(hovering.centre(hovering.right));
    hovering.manager().stopMouse();
    hovering.managed.advance(1s);
    EXPECT_EQ(hovering.frontApp(), hovering.editor);
    EXPECT_FALSE(hovering.desktop.tapEnabled());

    TwoTiles resizing;
    const Rect left = resizing.frame(resizing.left);
    const Rect right = resizing.frame(resizing.right);
    resizing.desktop.mouseDown(0, {left.maxX() - 2, left.midY()});
    resizing.desktop.mouseDrag({left.maxX() + 20, left.midY()});
    resizing.desktop.mouseDrag({left.maxX() + 40, left.midY()});
    resizing.manager().stopMouse();
    resizing.managed.advance(1s);
    EXPECT_EQ(resizing.frame(resizing.right), right);
    EXPECT_THAT(resizing.overlays(), IsEmpty());

    TwoTiles moving;
    moving.desktop.mouseDown(0, moving.centre(moving.left), TwoTiles::fn);
    moving.desktop.mouseDrag(moving.centre(moving.right));
    moving.managed.settle();
    ASSERT_THAT(moving.overlays(), Not(IsEmpty()));
    moving.manager().stopMouse();
    EXPECT_THAT(moving.overlays(), IsEmpty()) << "the drop preview goes with the gesture";
}

} // namespace
} // namespace quillmere
