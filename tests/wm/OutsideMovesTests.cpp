#include "support/CommandedDesktop.h"
#include "support/Printers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace quillmere {
namespace {

using namespace std::chrono_literals;

// Two editor windows tiled side by side on the only Desktop of a 1440 x 900 display, the left one focused,
// left alone for a second so that the manager's own writes are long past.
struct SideBySide : CommandedDesktop {
    explicit SideBySide(bool systemTiling = true) {
        managed.systemTiling = systemTiling;
        start();
        if (desktop.frame(left)->minX() > desktop.frame(right)->minX())
            std::swap(left, right);
        click(left);
        managed.advance(1s);
    }
    Rect visible() { return *manager().visibleArea(space); }
    Rect tile(WindowId window) {
        return snapshot().layouts.storedLayout(space)->frames(area(), 5).at(window);
    }
    Rect area() { return visible().insetBy(5, 5); }
    void moveTo(WindowId window, Rect frame) {
        desktop.resizeWindow(window, frame.size);
        desktop.moveWindow(window, frame.origin);
        managed.settle();
    }
    // A move collected is read when the moves settle: as the system's tiling, or else put back.
    bool putBack(WindowId window) {
        return managed.logged(id(window) + " moved on desktop 1, not to a tile: putting it back");
    }
    bool read(WindowId window) {
        return putBack(window) || std::ranges::any_of(managed.log.entries(), [&](const LogEntry& entry) {
                   return entry.message.starts_with("macOS tiled " + id(window) + " on desktop 1");
               });
    }
    std::string id(WindowId window) { return std::to_string(window); }
    long putBacks(WindowId window) {
        return std::ranges::count_if(managed.log.entries(), [&](const LogEntry& entry) {
            return entry.message == id(window) + " moved on desktop 1, not to a tile: putting it back";
        });
    }

    const DisplayId main = desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1440, 900}});
    const SpaceId space = desktop.currentSpace(main);
    const std::int32_t editor = launch("Editor");
    WindowId left = open(editor, {.frame = {100, 100, 500, 400}});
    WindowId right = open(editor, {.frame = {200, 100, 500, 400}});
};

Rect grown(Rect frame, double by) {
    return {frame.minX() - by, frame.minY() - by, frame.width() + 2 * by, frame.height() + 2 * by};
}

// Whether the move was collected shows when the moves settle, before the displays do.
TEST(OutsideMovesTest, CollectsOnlyWhatSomeoneElseMovedWhileTilingListens) {
    struct Case {
        const char* name;
        std::function<void(SideBySide&)> before;
        // How far off its tile the window ends up.
        std::function<Rect(Rect)> moved;
        bool collected;
    };
    const auto none = [](SideBySide&) {};
    const auto echo = [](Rect tile) { return grown(tile, 1.5); };
    const auto oneEdge = [](Rect tile) {
        return Rect(tile.minX() + 2.5, tile.minY(), tile.width() - 2.5, tile.height());
    };
    const auto cells = [](Rect tile) { return Rect(tile.origin, {tile.width() - 11, tile.height() - 6}); };
    const auto pastTile = [](Rect tile) { return Rect(tile.origin, {tile.width(), tile.height() + 6}); };
    const auto pastCells = [](Rect tile) { return Rect(tile.origin, {tile.width() - 13, tile.height()}); };
    const std::vector<Case> cases{
        {"1.5 points off on every edge is the manager's own write", none, echo, false},
        {"2.5 points off on one edge", none, oneEdge, true},
        {"in its tile, as a terminal keeps whole cells of it", none, cells, false},
        {"short of its tile by more than a terminal's cells", none, pastCells, true},
        {"past its tile by less than a terminal's cell, over its neighbour", none, pastTile, true},
        {"setting off",
         [](SideBySide& w) {
             Settings settings = Settings::default_(DesktopWords::mac);
             settings.nativeTiling = false;
             w.manager().update(settings);
         },
         oneEdge, false},
        {"paused", [](SideBySide& w) { w.manager().togglePause(); }, oneEdge, false},
        {"button held", [](SideBySide& w) { w.desktop.pressButton(0); }, oneEdge, false},
        {"displays unsettled",
         [](SideBySide& w) {
             w.desktop.addDisplay({.name = "Side", .bounds = {1440, 0, 1280, 800}});
             w.managed.settle();
         },
         oneEdge, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SideBySide world;
        const Rect tile = *world.desktop.frame(world.left);
        c.before(world);
        const Rect moved = c.moved(tile);
        world.moveTo(world.left, moved);
        world.managed.advance(1s);
        EXPECT_EQ(world.read(world.left), c.collected);
        if (!c.collected) {
            EXPECT_EQ(world.desktop.frame(world.left), moved);
        }
    }
}

TEST(OutsideMovesTest, AStreamOfMovesSettlesOnceAQuarterSecondAfterTheLast) {
    SideBySide world;
    const Rect tile = *world.desktop.frame(world.left);
    for (int step = 1; step <= 10; ++step) {
        world.desktop.moveWindow(world.left, {tile.minX() + 10.0 * step, tile.minY()});
        world.managed.advance(100ms);
    }
    // The tenth move came 0.1 s ago.
    world.managed.advance(149ms);
    EXPECT_FALSE(world.putBack(world.left));
    EXPECT_NE(world.desktop.frame(world.left), tile);

    world.managed.advance(1ms);
    EXPECT_TRUE(world.putBack(world.left));
    EXPECT_EQ(world.desktop.frame(world.left), tile);
}

// A terminal keeps whole character cells of the frames written to it, and a busy one answers a write long
// after: its answer, which leaves it standing in its tile a few points short, is no move off it.
TEST(OutsideMovesTest, ALateAnswerInWholeCellsLeavesTheWindowInItsTile) {
    SideBySide world(false);
    world.desktop.setWriteBehaviour(world.editor, {.sizeStep = {9, 11}, .delay = 700ms});
    world.manager().perform(*Command::parse("swap east"));
    world.managed.advance(2s);
    for (const WindowId window : {world.left, world.right}) {
        const Rect tile = world.tile(window), frame = *world.desktop.frame(window);
        EXPECT_EQ(frame.origin, tile.origin);
        EXPECT_NE(frame.size, tile.size) << "the terminal kept its tile in whole cells";
        EXPECT_FALSE(world.putBack(window));
    }
}

// A Wayland client that sizes itself in whole cells of a large font, told as a compositor tells it: standing
// in the frame asked at once, in the client's answer, well short of its tile, a second later.
struct WholeCells : SideBySide {
    WholeCells() : SideBySide(false) {
        desktop.setWriteBehaviour(editor, {.sizeStep = {0, 100}, .delay = 1s, .showsFrameAsked = true});
    }
    // Stands where its tile begins, as wide as its tile and short of its height by more than a cell of a
    // small font.
    bool answered(WindowId window) {
        const Rect tile = this->tile(window), frame = *desktop.frame(window);
        return frame.origin == tile.origin && frame.width() == tile.width() &&
               tile.height() - frame.height() > WrittenFrame::cellTolerance;
    }
};

// Put back once, the client's same answer to the same tile is its answer, for as long as the tile stays:
// laid out again, it is not asked again. A new tile is asked, put back once and answered again.
TEST(OutsideMovesTest, AClientsSameAnswerToTheSameTileTwiceIsKeptUntilTheTileChanges) {
    WholeCells world;
    world.run("swap east");
    world.managed.advance(10min);
    EXPECT_TRUE(world.answered(world.left));
    EXPECT_EQ(world.putBacks(world.left), 1);
    const Rect frame = *world.desktop.frame(world.left);
    EXPECT_TRUE(world.managed.logged(world.id(world.left) + " answered its tile on desktop 1 with " +
                                     std::to_string(long(frame.width())) + "x" +
                                     std::to_string(long(frame.height())) + " again: keeping that"));

    world.run("retile");
    world.managed.advance(10min);
    EXPECT_EQ(world.putBacks(world.left), 1);

    const Rect before = world.tile(world.left);
    world.run("border horizontal 200");
    world.managed.advance(10min);
    EXPECT_NE(world.tile(world.left).width(), before.width());
    EXPECT_TRUE(world.answered(world.left));
    EXPECT_EQ(world.putBacks(world.left), 2);
}

// A client that sizes its window away from its tile of its own accord, answering no write, has it put back
// each time, however soon or long after the last: its size is no answer to keep.
TEST(OutsideMovesTest, AWindowThatSizesItselfAwayFromItsTileIsPutBackEachTime) {
    for (const MainQueue::Duration between :
         {MainQueue::Duration(1s), MainQueue::Duration(8s), MainQueue::Duration(10min)}) {
        SCOPED_TRACE(std::chrono::duration_cast<std::chrono::seconds>(between).count());
        SideBySide world(false);
        const Rect tile = world.tile(world.left);
        for (long time = 1; time <= 3; ++time) {
            world.desktop.resizeWindow(world.left, {500, 400});
            world.managed.advance(1s);
            EXPECT_EQ(world.desktop.frame(world.left), tile) << "left off its tile the " << time << ". time";
            EXPECT_EQ(world.putBacks(world.left), time);
            world.managed.advance(between);
        }
        EXPECT_TRUE(world.run("retile").done());
        EXPECT_EQ(world.desktop.frame(world.left), tile);
    }
}

// Asked again, by retile or by balance, a client whose answer was kept is written its tile again, and the
// same answer is kept at once.
TEST(OutsideMovesTest, RetileAndBalanceAskAgainAndTheSameAnswerIsKept) {
    for (const char* command : {"retile", "balance"}) {
        SCOPED_TRACE(command);
        WholeCells world;
        world.run("swap east");
        world.managed.advance(10min);
        ASSERT_TRUE(world.answered(world.left));
        EXPECT_TRUE(world.manager().perform(*Command::parse(command)).done());
        world.managed.settle();
        EXPECT_EQ(world.desktop.frame(world.left), world.tile(world.left)) << "the window was not asked again";
        world.managed.advance(10min);
        EXPECT_TRUE(world.answered(world.left));
        EXPECT_EQ(world.putBacks(world.left), 1);
    }
}

// The answer kept goes once the window stands in its tile: its client, with cells that fit the tile now,
// sizes it to the old answer of its own accord long after any write, and it is put back.
TEST(OutsideMovesTest, AnAnswerKeptIsForgottenOnceTheWindowStandsInItsTile) {
    WholeCells world;
    world.run("swap east");
    world.managed.advance(10min);
    ASSERT_TRUE(world.answered(world.left));
    const Size answer = world.desktop.frame(world.left)->size;
    const Rect tile = world.tile(world.left);
    world.desktop.setWriteBehaviour(world.editor, {.delay = 1s, .showsFrameAsked = true});
    world.desktop.resizeWindow(world.left, tile.size);
    world.managed.advance(10min);
    world.desktop.resizeWindow(world.left, answer);
    world.managed.advance(10min);
    EXPECT_EQ(world.desktop.frame(world.left), tile);
    EXPECT_EQ(world.putBacks(world.left), 2);
}

// A Wayland client answers in its own time, long after the pass that wrote it read back, with a size it
// needs, wider than its tile: that is learned as its minimum width, and laid out again the window keeps it
// while its neighbour gives way, where one kept less than a terminal's cell past its tile used to be left
// over its neighbour.
TEST(OutsideMovesTest, ALateAnswerLargerThanTheTileTeachesAMinimumSizeTheNeighbourGivesWayTo) {
    for (const double past : {6.0, 10.0, 40.0}) {
        SCOPED_TRACE(past);
        SideBySide world(false);
        world.desktop.setWriteBehaviour(world.editor, {.delay = 1s, .showsFrameAsked = true});
        const Size needed{world.tile(world.right).width() + past, 300};
        world.desktop.setMinimumSize(world.left, needed);
        world.run("swap east");
        world.managed.advance(10min);
        const Rect left = *world.desktop.frame(world.left), right = *world.desktop.frame(world.right);
        EXPECT_EQ(left, world.tile(world.left));
        EXPECT_EQ(left.width(), needed.width);
        EXPECT_EQ(right, world.tile(world.right));
        EXPECT_EQ(left.intersection(right).area(), 0) << testing::PrintToString(left) << " over "
                                                       << testing::PrintToString(right);
        EXPECT_TRUE(world.managed.logged("window " + world.id(world.left) + " minimum size " +
                                         std::to_string(long(needed.width)) + "x0"));
        EXPECT_EQ(world.putBacks(world.left), 0);
    }
}

// The compositor resizes no window on a desktop not shown, whose client draws nothing there: what the window
// keeps there is no answer and is not put back, and the desktop shown lays it out.
TEST(OutsideMovesTest, AWindowOnADesktopNotShownIsLaidOutWhenItIsShown) {
    WholeCells world;
    world.desktop.setWriteBehaviour(world.editor, {.delay = 1s, .showsFrameAsked = true});
    const SpaceId second = world.desktop.addDesktop(world.main);
    world.managed.settle();
    world.desktop.switchSpace(world.main, second);
    world.managed.settle();
    const Size kept = world.desktop.frame(world.left)->size;
    world.desktop.closeWindow(world.right);
    world.managed.advance(10min);
    EXPECT_EQ(world.desktop.frame(world.left)->size, kept);
    EXPECT_TRUE(world.managed.logged(world.id(world.left) + " moved on hidden desktop 1: laid out when it is shown"));

    world.desktop.switchSpace(world.main, world.space);
    world.managed.advance(10min);
    EXPECT_EQ(world.desktop.frame(world.left), world.tile(world.left));
    EXPECT_EQ(world.putBacks(world.left), 0);
}

// Each story moves windows as the system's own tiling does, in a glide of three steps over 0.1 s, and looks
// at the layout once everything has settled.
struct SystemTiling : SideBySide {
    using SideBySide::SideBySide;
    void arrange(const std::map<WindowId, Rect>& frames) {
        desktop.arrangeAsSystem(frames, 100ms, 3);
        managed.advance(1s);
    }
    Rect half(Direction side) {
        const Rect v = visible();
        const double width = v.width() / 2;
        return {side == Direction::west ? v.minX() : v.minX() + width, v.minY(), width, v.height()};
    }
    Rect quarter(Direction vertical) {
        const Rect east = half(Direction::east);
        const double height = east.height() / 2;
        return {east.minX(), vertical == Direction::north ? east.minY() : east.minY() + height, east.width(),
                height};
    }
    const SpaceLayout& layout() { return *snapshot().layouts.storedLayout(space); }
    // A tile that is a half of the display reads as the system's own half: the border moves well off the
    // middle so that the tiles read as nothing the system makes.
    void moveTheBorderOffTheMiddle() {
        run("border horizontal 200");
        ASSERT_GT(std::abs(desktop.frame(left)->width() - desktop.frame(right)->width()), 100);
    }
};

// One named story told on a fresh desktop.
struct Story {
    const char* name;
    std::function<void(SystemTiling&)> tell;
};

TEST(SystemTilingTest, ReadsWhatTheSystemsTilingDid) {
    const std::vector<Story> stories{
        {"a window tiled to the left half is placed west, and restored when it goes back",
         [](SystemTiling& w) {
             w.moveTheBorderOffTheMiddle();
             const Rect before = *w.desktop.frame(w.right);
             w.arrange({{w.right, w.half(Direction::west)}});
             EXPECT_TRUE(w.managed.logged("macOS tiled " + w.id(w.right) + " on desktop 1: place left 1/2"));
             EXPECT_EQ(w.desktop.frame(w.right)->minX(), w.area().minX());

             w.arrange({{w.right, before.offsetBy(4, -4)}});
             EXPECT_TRUE(
                 w.managed.logged(w.id(w.right) + " returned to its previous size on desktop 1: restore"));
             EXPECT_EQ(w.desktop.frame(w.right), before);
         }},
        {"a window filling the display is zoomed, and unzoomed when it goes back",
         [](SystemTiling& w) {
             w.moveTheBorderOffTheMiddle();
             const Rect before = *w.desktop.frame(w.left);
             w.arrange({{w.left, w.visible()}});
             EXPECT_TRUE(w.managed.logged("macOS filled the display with " + w.id(w.left) + " on desktop 1: zoom"));
             EXPECT_EQ(w.layout().zoomed, w.left);

             w.arrange({{w.left, before.offsetBy(-5, 5)}});
             EXPECT_TRUE(
                 w.managed.logged(w.id(w.left) + " returned to its previous size on desktop 1: restore"));
             EXPECT_EQ(w.layout().zoomed, std::nullopt);
             EXPECT_EQ(w.desktop.frame(w.left), before);
         }},
        {"two windows over the display are adopted as they stand",
         [](SystemTiling& w) {
             w.arrange({{w.left, w.half(Direction::east)}, {w.right, w.half(Direction::west)}});
             EXPECT_TRUE(w.managed.logged("macOS arranged 2 windows on desktop 1: adopting it"));
             EXPECT_GT(w.desktop.frame(w.left)->minX(), w.desktop.frame(w.right)->maxX());
         }},
        {"two windows over the right half take the east half and leave the west to the rest",
         [](SystemTiling& w) {
             const WindowId third = w.open(w.editor, {.frame = {300, 100, 500, 400}});
             w.managed.advance(1s);
             w.arrange({{w.left, w.quarter(Direction::north)}, {third, w.quarter(Direction::south)}});
             EXPECT_TRUE(w.managed.logged("macOS arranged 2 windows on desktop 1 in the east half: adopting it"));
             const double middle = w.area().midX();
             EXPECT_GE(w.desktop.frame(w.left)->minX(), middle);
             EXPECT_GE(w.desktop.frame(third)->minX(), middle);
             EXPECT_LE(w.desktop.frame(w.right)->maxX(), middle);
             EXPECT_LT(w.desktop.frame(w.left)->maxY(), w.desktop.frame(third)->minY());
         }},
        {"a float Space never changes",
         [](SystemTiling& w) {
             w.run("layout float");
             w.arrange({{w.left, {300, 300, 400, 300}}});
             EXPECT_EQ(w.desktop.frame(w.left), Rect(300, 300, 400, 300));
         }},
        {"a stack Space puts the window back",
         [](SystemTiling& w) {
             w.run("layout stack");
             const Rect stacked = *w.desktop.frame(w.left);
             w.arrange({{w.left, {300, 300, 400, 300}}});
             EXPECT_EQ(w.desktop.frame(w.left), stacked);
         }},
        {"a button held when the moves settle leaves everything as it is",
         [](SystemTiling& w) {
             const SpaceLayout before = w.layout();
             w.desktop.arrangeAsSystem({{w.left, w.visible()}}, 100ms, 3);
             w.managed.advance(150ms);
             w.desktop.pressButton(0);
             w.managed.advance(1s);
             EXPECT_EQ(w.layout(), before);
             EXPECT_EQ(w.desktop.frame(w.left), w.visible());

             // The moves were dropped, not kept for the next settle: a later move reads only itself.
             w.desktop.releaseButton(0);
             w.moveTo(w.right, {900, 300, 400, 300});
             w.managed.advance(1s);
             EXPECT_TRUE(
                 w.managed.logged(w.id(w.right) + " moved on desktop 1, not to a tile: putting it back"));
             EXPECT_FALSE(
                 w.managed.logged("macOS filled the display with " + w.id(w.left) + " on desktop 1: zoom"));
             EXPECT_EQ(w.layout().zoomed, std::nullopt);
         }},
        {"a floating window moved with a tiled one stays floating",
         [](SystemTiling& w) {
             w.click(w.right);
             w.run("float");
             w.arrange({{w.left, w.half(Direction::west)}, {w.right, w.half(Direction::east)}});
             EXPECT_FALSE(w.managed.logged("macOS arranged 2 windows on desktop 1: adopting it"));
             EXPECT_TRUE(w.layout().floating.contains(w.right));
             EXPECT_EQ(w.desktop.frame(w.right), w.half(Direction::east));
         }},
    };
    for (const Story& story : stories) {
        SCOPED_TRACE(story.name);
        SystemTiling world;
        story.tell(world);
    }
}

// Where the system arranges nothing itself (X11), the same moves are nobody's tiling: each window is put
// back in its tile.
TEST(SystemTilingTest, WhereTheSystemTilesNothingItsShapesArePutBack) {
    SystemTiling world(false);
    world.moveTheBorderOffTheMiddle();
    const Rect left = *world.desktop.frame(world.left), right = *world.desktop.frame(world.right);
    world.arrange({{world.right, world.half(Direction::west)}});
    EXPECT_TRUE(world.managed.logged(world.id(world.right) + " moved on desktop 1, not to a tile: putting it back"));
    EXPECT_EQ(world.desktop.frame(world.right), right);

    world.arrange({{world.left, world.half(Direction::east)}, {world.right, world.half(Direction::west)}});
    EXPECT_FALSE(world.managed.logged("macOS arranged 2 windows on desktop 1: adopting it"));
    EXPECT_FALSE(world.managed.logged("macOS tiled " + world.id(world.right) + " on desktop 1: place left 1/2"));
    EXPECT_EQ(world.desktop.frame(world.left), left);
    EXPECT_EQ(world.desktop.frame(world.right), right);
}

TEST(SystemTilingTest, LeavesAnApplicationsAnswerToAFreshWriteButNotALaterMove) {
    struct Case {
        MainQueue::Duration afterWrite;
        bool stays;
    };
    for (const Case c : {Case{300ms, true}, Case{700ms, false}}) {
        SCOPED_TRACE(c.afterWrite.count());
        SystemTiling world;
        world.manager().perform(*Command::parse("swap east"));
        world.managed.advance(c.afterWrite);
        const Rect tile = *world.desktop.frame(world.right);
        const Rect shrunk(tile.origin, {tile.width() - 100, tile.height() - 100});
        world.moveTo(world.right, shrunk);
        world.managed.advance(1s);
        EXPECT_EQ(world.desktop.frame(world.right), c.stays ? shrunk : tile);
    }
}

// A re-apply that finds every window in place writes nothing, so it must not make a later move look like
// an answer to it.
TEST(SystemTilingTest, ARewriteThatChangedNothingHidesNoMove) {
    SystemTiling world;
    const Rect tile = *world.desktop.frame(world.left);
    world.manager().layOut(world.space);
    world.managed.advance(100ms);
    world.moveTo(world.left, {300, 300, 400, 300});
    world.managed.advance(1s);
    EXPECT_EQ(world.desktop.frame(world.left), tile);
}

// A busy application may answer a write after a later layout found it still standing where that layout
// wants it and so wrote it nothing: that answer is a move off its tile, not one to leave, even when it comes
// with the neighbour's answer to its own fresh write.
TEST(SystemTilingTest, ALateAnswerToAWriteALaterLayoutNeededNotIsPutBack) {
    for (const bool withTheNeighboursAnswer : {false, true}) {
        SCOPED_TRACE(withTheNeighboursAnswer ? "with the neighbour's answer" : "alone");
        SideBySide world(false);
        const Rect westTile = *world.desktop.frame(world.left), eastTile = *world.desktop.frame(world.right);
        world.manager().perform(*Command::parse("swap east"));
        // The application has not answered yet: its window still stands in its old tile.
        world.moveTo(world.left, westTile);
        world.managed.advance(50ms);
        world.manager().perform(*Command::parse("swap west"));
        world.managed.advance(150ms);
        // Its answer to the first swap comes now.
        world.moveTo(world.left, eastTile);
        const Rect answered(eastTile.origin, {eastTile.width() - 100, eastTile.height()});
        if (withTheNeighboursAnswer)
            world.moveTo(world.right, answered);
        world.managed.advance(1s);
        EXPECT_EQ(world.desktop.frame(world.left), westTile);
        EXPECT_EQ(world.desktop.frame(world.right)->origin, eastTile.origin);
    }
}

TEST(AdoptArrangementTest, RefusesTooFewWindowsAndAnArrangementThatLeavesTooMuchBare) {
    const std::vector<Story> stories{
        {"one window",
         [](SystemTiling& w) {
             w.desktop.closeWindow(w.right);
             w.managed.advance(1s);
             w.moveTo(w.left, w.visible());
         }},
        {"below 85 %",
         [](SystemTiling& w) {
             w.desktop.resizeWindow(w.left, {300, 300});
             w.desktop.resizeWindow(w.right, {300, 300});
             w.managed.settle();
         }},
    };
    for (const Story& story : stories) {
        SCOPED_TRACE(story.name);
        SystemTiling world;
        world.manager().togglePause();
        story.tell(world);
        const SpaceLayout before = world.layout();
        world.manager().togglePause();
        world.managed.settle();
        EXPECT_FALSE(world.managed.logged("resumed: keeping the arrangement on desktop 1"));
        EXPECT_EQ(world.layout(), before);
    }
}

TEST(AdoptArrangementTest, AFirstSeenSpaceKeepsTheArrangementOnScreen) {
    CommandedDesktop world;
    world.desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1440, 900}});
    const auto editor = world.launch("Editor");
    // Admission alone would tile the newer window first, on the left.
    const WindowId older = world.open(editor, {.frame = {0, 25, 720, 875}});
    const WindowId newer = world.open(editor, {.frame = {720, 25, 720, 875}});
    world.start();

    EXPECT_TRUE(world.managed.logged("first shown: keeping the arrangement on desktop 1"));
    EXPECT_LT(world.desktop.frame(older)->maxX(), world.desktop.frame(newer)->minX());
}

TEST(AdoptArrangementTest, ResumingKeepsWhatWasArrangedWhilePaused) {
    SystemTiling world;
    world.manager().togglePause();
    world.arrange({{world.left, world.half(Direction::east)}, {world.right, world.half(Direction::west)}});
    world.manager().togglePause();
    world.managed.settle();

    EXPECT_TRUE(world.managed.logged("resumed: keeping the arrangement on desktop 1"));
    EXPECT_GT(world.desktop.frame(world.left)->minX(), world.desktop.frame(world.right)->maxX());
}

} // namespace
} // namespace quillmere
