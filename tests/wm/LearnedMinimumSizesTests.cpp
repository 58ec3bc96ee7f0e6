#include "support/CommandedDesktop.h"
#include "support/Printers.h"
#include "support/TwoTiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace quillmere {
namespace {

using namespace std::chrono_literals;

// A desktop that learns minimum sizes itself, as GNOME Shell's bridge does, and tells them as the clients'
// own: here as the simulated clients' declared minimum sizes, which forgetting takes away.
struct DesktopLearning final : LearnedMinimumSizes {
    explicit DesktopLearning(SimulatedDesktop& desktop) : desktop(desktop) {}
    void forgetMinimumSize(WindowId window) override {
        forgotten.insert(window);
        desktop.setMinimumSize(window, {});
    }
    SimulatedDesktop& desktop;
    std::set<WindowId> forgotten;
};

// A terminal, which sizes itself in whole cells of each frame written, tiled left of an editor on the only
// Desktop of a 1440 x 900 display, spacing on or off, left alone for a second so that the manager's own
// writes are past; as on Linux, the system tiles nothing itself.
struct BesideATerminal : CommandedDesktop {
    static constexpr sim::WriteBehaviour inCells{.sizeStep = {9, 11}};

    explicit BesideATerminal(bool spacing = true, bool desktopLearns = false) {
        managed.systemTiling = false;
        if (desktopLearns)
            managed.learnedMinimumSizes = &desktopLearning;
        desktop.setWriteBehaviour(terminal, inCells);
        Settings settings = Settings::default_(DesktopWords::mac);
        settings.spacing = spacing;
        manager().update(settings);
        start();
        if (desktop.frame(term)->minX() > desktop.frame(ed)->minX()) {
            click(term);
            run("swap west");
        }
        managed.advance(1s);
    }
    Rect visible() { return *manager().visibleArea(space); }
    bool learned(WindowId window) {
        return std::ranges::any_of(managed.log.entries(), [&](const LogEntry& entry) {
            return entry.message.starts_with("window " + std::to_string(window) + " minimum size ") &&
                   !entry.message.ends_with(" 0x0");
        });
    }
    Size learnedSize(WindowId window) { return mouseTarget().learnedMinimumSize(window).value_or(Size()); }
    // Side by side, each in the visible area and neither over the other.
    void expectSideBySide() {
        const Rect a = *desktop.frame(term), b = *desktop.frame(ed);
        EXPECT_EQ(a.intersection(b).area(), 0)
            << testing::PrintToString(a) << " over " << testing::PrintToString(b);
        for (const Rect& frame : {a, b}) {
            EXPECT_EQ(visible().intersection(frame), frame) << "outside the visible area";
            EXPECT_LT(frame.width(), visible().width() * 0.6) << testing::PrintToString(frame);
        }
    }
    // As the user maximizes the window through the system.
    void maximize(WindowId window) {
        desktop.moveWindow(window, visible().origin);
        desktop.resizeWindow(window, visible().size);
    }

    DesktopLearning desktopLearning{desktop};
    const DisplayId main = desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1440, 900}});
    const SpaceId space = desktop.currentSpace(main);
    const std::int32_t terminal = launch("Terminal");
    const std::int32_t editor = launch("Editor");
    const WindowId term = open(terminal, {.frame = {100, 100, 500, 400}});
    WindowId ed = open(editor, {.frame = {200, 100, 500, 400}});
};

// A busy or stopped client answers no write for 40 s while a window opens beside it; the desktop stops
// waiting after 31 s and shows the window where it stood, over its neighbour. That is no answer: nothing is
// learned, the window is asked again, and once its client goes on it stands in its tile.
TEST(LearnedMinimumSizesTest, ABusyClientTeachesNothingAndEndsInItsTile) {
    BesideATerminal world;
    world.desktop.closeWindow(world.ed);
    world.managed.advance(1s);
    ASSERT_GT(world.desktop.frame(world.term)->width(), world.visible().width() - 30);
    world.desktop.setWriteBehaviour(
        world.terminal, {.sizeStep = {9, 11}, .delay = 40s, .showsFrameAsked = true, .givesUpAfter = 31s});
    world.ed = world.open(world.editor, {.frame = {200, 100, 500, 400}});
    world.managed.advance(33s);
    EXPECT_TRUE(world.managed.logged(std::to_string(world.term) +
                                     " moved on desktop 1, not to a tile: putting it back"))
        << "the desktop did not give up";
    world.managed.advance(3min);
    EXPECT_FALSE(world.learned(world.term));
    world.expectSideBySide();
}

// The user maximizes a terminal that stands a few points short of its tile in whole cells: after a write that
// changed nothing (retile; a Desktop shown again writes alike), before its client answered a write, or right
// after it did, within the time a late echo of a write is let be. A maximized window teaches nothing and is
// put back into its tile.
TEST(LearnedMinimumSizesTest, AMaximizeTeachesNothing) {
    enum class When { afterRetile, beforeTheAnswer, rightAfterTheAnswer };
    for (const When when : {When::afterRetile, When::beforeTheAnswer, When::rightAfterTheAnswer}) {
        SCOPED_TRACE(when == When::afterRetile       ? "after retile"
                     : when == When::beforeTheAnswer ? "before its client answered"
                                                     : "right after its client answered");
        BesideATerminal world(false);
        ASSERT_LT(world.desktop.frame(world.term)->height(), world.visible().height())
            << "not in whole cells";
        if (when == When::afterRetile) {
            EXPECT_TRUE(world.run("retile").done());
        } else {
            const bool answers = when == When::rightAfterTheAnswer;
            world.desktop.setWriteBehaviour(
                world.terminal, {.sizeStep = {9, 11}, .delay = answers ? 100ms : 1s, .showsFrameAsked = true});
            world.click(world.term);
            world.manager().perform(*Command::parse("border horizontal 100"));
            world.managed.settle();
            if (answers)
                world.managed.advance(200ms);
        }
        world.maximize(world.term);
        world.managed.advance(1min);
        EXPECT_FALSE(world.learned(world.term));
        world.expectSideBySide();
    }
}

// A window taught a minimum size it does not need (its client kept a larger frame while it loaded) is
// stacked with its neighbour: retile and balance forget it, ask again and lay the windows side by side; and
// so does seeing the window smaller than it was taught, which forgets the size rather than lowering it there.
TEST(LearnedMinimumSizesTest, AWrongMinimumSizeIsForgotten) {
    for (const std::string way : {"retile", "balance", "seen smaller"}) {
        SCOPED_TRACE(way);
        BesideATerminal world;
        world.desktop.setMinimumSize(world.term, {1400, 300});
        world.click(world.term);
        world.run("swap east");
        world.managed.advance(10s);
        ASSERT_TRUE(world.learned(world.term));
        ASSERT_GT(world.desktop.frame(world.term)->intersection(*world.desktop.frame(world.ed)).area(), 0)
            << "stacked";
        world.desktop.setMinimumSize(world.term, {});
        if (way == "seen smaller") {
            world.desktop.resizeWindow(world.term, {700, 500});
            world.managed.advance(10s);
        } else {
            EXPECT_TRUE(world.run(way).done());
        }
        EXPECT_EQ(world.learnedSize(world.term), Size()) << "lowered, not forgotten";
        world.expectSideBySide();
    }
}

// The same size learned by the desktop, which tells it as the client's own: retile and balance have the
// desktop forget what it learned of every window they lay out, or it would come straight back.
TEST(LearnedMinimumSizesTest, AWrongMinimumSizeTheDesktopLearnedIsForgottenToo) {
    for (const std::string way : {"retile", "balance"}) {
        SCOPED_TRACE(way);
        BesideATerminal world(true, true);
        world.desktop.setMinimumSize(world.term, {1400, 300});
        world.click(world.term);
        world.run("swap east");
        world.managed.advance(10s);
        ASSERT_GT(world.desktop.frame(world.term)->intersection(*world.desktop.frame(world.ed)).area(), 0)
            << "stacked";
        ASSERT_TRUE(world.desktopLearning.forgotten.empty()) << "forgotten unasked";

        EXPECT_TRUE(world.run(way).done());
        EXPECT_EQ(world.desktopLearning.forgotten, (std::set<WindowId>{world.term, world.ed}));
        world.expectSideBySide();
    }
}

// The user drags the inner edge of one of two tiles far into its neighbour, whose client declares a minimum
// width: the neighbour keeps it, the windows do not overlap, and the size given by hand teaches nothing.
TEST(LearnedMinimumSizesTest, AHandResizeKeepsTheNeighboursMinimumAndTeachesNothing) {
    TwoTiles w({600, 0});
    ASSERT_EQ(w.leftApp, "Editor");
    const Rect right = w.frame(w.right);
    const Point edge{right.minX() + 2, right.midY()};
    w.desktop.mouseDown(0, edge);
    w.desktop.mouseDrag({edge.x - 200, edge.y});
    w.desktop.mouseDrag({edge.x - 400, edge.y});
    w.managed.advance(20ms);
    w.desktop.mouseUp(0);
    w.managed.advance(1min);
    const Rect squeezed = w.frame(w.left), dragged = w.frame(w.right);
    EXPECT_GE(squeezed.width(), 600);
    EXPECT_LE(squeezed.maxX(), dragged.minX())
        << testing::PrintToString(squeezed) << " over " << testing::PrintToString(dragged);
    for (const LogEntry& entry : w.managed.log.entries())
        EXPECT_FALSE(entry.message.starts_with("window " + std::to_string(w.right) + " minimum size"))
            << entry.message;
}

} // namespace
} // namespace quillmere
