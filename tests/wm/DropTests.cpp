/*
 * Checks how a drop of a dragged window is previewed and carried out across the main and side
 * displays of the TwoTiles arrangement. Each table case sets up the desktop and records the three
 * windows' frames. It asks dropHighlight for the preview at a chosen point, then drops there and
 * lets a second pass before checking frames, Space membership and the stored layout against the
 * recorded frames. Two further tests cover a drop into the empty part of the side display, and an
 * insert that the windows' minimum widths turn into a stack with a timed notice.
 */
#include "support/LoadedArrangement.h"
#include "support/Printers.h"
#include "support/Trees.h"
#include "support/TwoTiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;

// The three windows' frames from before the drop, so a check can tell what moved where.
struct Frames {
    Rect left, right, other;
};

TEST(DropTest, DropsSwapInsertAndMoveAcrossDisplays) {
    // The drop point is a function run after before(), so it can depend on the layout that setup
    // produced; preview is nullopt where no highlight is expected.
    struct Case {
        const char* name;
        std::function<void(TwoTiles&)> before;
        std::function<Point(TwoTiles&)> at;
        std::optional<Overlay::Kind> preview;
        std::function<void(TwoTiles&, const Frames&)> check;
    };
    const auto nothing = [](TwoTiles&) {};
    // Shared check for drops that must change nothing: all three frames and the dragged window's
    // Space stay as recorded.
    const auto unchanged = [](TwoTiles& w, const Frames& was) {
        EXPECT_EQ(w.frame(w.left), was.left);
        EXPECT_EQ(w.frame(w.right), was.right);
        EXPECT_EQ(w.frame(w.other), was.other);
        EXPECT_THAT(w.desktop.spaces(w.left), ElementsAre(w.space));
    };
    const std::vector<Case> cases{
        {"centre of the other tile", nothing, [](TwoTiles& w) { return w.centre(w.right); },
         Overlay::Kind::swap("Mail"),
         [](TwoTiles& w, const Frames& was) {
             // A swap trades the two tiles exactly, each window taking the other's old frame.
             EXPECT_EQ(w.frame(w.left), was.right);
             EXPECT_EQ(w.frame(w.right), was.left);
         }},
        {"bottom edge of the other tile", nothing,
         [](TwoTiles& w) { return Point{w.centre(w.right).x, w.frame(w.right).maxY() - 10}; },
         Overlay::Kind::insert(Direction::south, "Mail"),
         [](TwoTiles& w, const Frames&) {
             // A point 10 points above the right tile's bottom edge previews an insert south, so
             // the dragged window ends up in the right tile's column, below it.
             EXPECT_EQ(w.frame(w.left).minX(), w.frame(w.right).minX());
             EXPECT_GT(w.frame(w.left).minY(), w.frame(w.right).maxY());
         }},
        {"edge of a window on the other display", nothing,
         [](TwoTiles& w) { return Point{w.frame(w.other).minX() + 10, w.centre(w.other).y}; },
         Overlay::Kind::insert(Direction::west, "Notes"),
         [](TwoTiles& w, const Frames& was) {
             // The point lies 10 points inside the west edge of the window on the side display, so
             // the dragged window joins that display's Space at x 1440 or beyond, west of the
             // window it was dropped on.
             EXPECT_THAT(w.desktop.spaces(w.left), ElementsAre(w.sideSpace)) << "moved by the window server";
             EXPECT_FALSE(w.snapshot().layouts.storedLayout(w.space)->contains(w.left));
             // The main Space's layout no longer holds the dragged window, so the right tile
             // widens into the freed width.
             EXPECT_GT(w.frame(w.right).width(), was.right.width()) << "the Space it left is written";
             EXPECT_LT(w.frame(w.left).maxX(), w.frame(w.other).minX());
             EXPECT_GE(w.frame(w.left).minX(), 1440);
         }},
        // The dragged window already shares the display with it, to its east.
        {"centre of a window on the other display", nothing, [](TwoTiles&) { return Point{1440 + 1280 / 4, 400}; },
         Overlay::Kind::swap("Notes"),
         [](TwoTiles& w, const Frames& was) {
             EXPECT_THAT(w.desktop.spaces(w.left), ElementsAre(w.sideSpace));
             EXPECT_THAT(w.desktop.spaces(w.other), ElementsAre(w.space));
             EXPECT_EQ(w.frame(w.other), was.left) << "in the dragged window's old slot";
             EXPECT_EQ(w.frame(w.left), was.other);
         }},
        {"an empty tile",
         [](TwoTiles& w) {
             // An id 1000 past the last open window, so the loaded tree has a tile that no window
             // fills, which the layout treats as a hole.
             const WindowId absent = w.other + 1000;
             loadArrangement(w.manager(), 1,
                             trees::h(0.5, trees::tile({w.left}),
                                      trees::v(0.5, trees::tile({w.right}), trees::tile({absent}))));
             w.managed.settle();
         },
         [](TwoTiles& w) {
             // The drop point is the centre of the last entry of the stored layout's frames over
             // the visible area, which the preview must report as the hole.
             const FrameMap tiles =
                 w.snapshot().layouts.storedLayout(w.space)->frames(*w.manager().visibleArea(w.space), 0);
             return std::prev(tiles.end())->second.center();
         },
         Overlay::Kind::fillHole(),
         [](TwoTiles& w, const Frames&) {
             // The hole is the lower half of the right column, so filling it puts the dragged
             // window below the right tile.
             EXPECT_TRUE(w.snapshot().layouts.storedLayout(w.space)->tree.holes().empty());
             EXPECT_GT(w.frame(w.left).minY(), w.frame(w.right).maxY());
             EXPECT_THAT(w.desktop.spaces(w.other), ElementsAre(w.sideSpace)) << "nothing sent back";
         }},
        {"a full-screen Space",
         [](TwoTiles& w) {
             // Two seconds let the full-screen change finish before the point x 2000 on the side
             // display is tried.
             w.desktop.enterFullScreen({w.other});
             w.managed.advance(2s);
         },
         [](TwoTiles&) { return Point{2000, 400}; }, std::nullopt,
         [](TwoTiles& w, const Frames& was) {
             EXPECT_EQ(w.frame(w.left), was.left);
             EXPECT_THAT(w.desktop.spaces(w.left), ElementsAre(w.space));
         }},
        {"outside every display", nothing, [](TwoTiles&) { return Point{5000, 5000}; }, std::nullopt, unchanged},
        {"a stacking layout", [](TwoTiles& w) { w.run("layout stack"); },
         [](TwoTiles& w) { return w.centre(w.right); }, std::nullopt, [](TwoTiles& w, const Frames&) {
             EXPECT_THAT(w.desktop.spaces(w.left), ElementsAre(w.space));
         }},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh TwoTiles, so no case sees the effects of another's drop.
        SCOPED_TRACE(c.name);
        TwoTiles w;
        c.before(w);
        const Frames was{w.frame(w.left), w.frame(w.right), w.frame(w.other)};
        const Point at = c.at(w);
        const auto preview = w.mouseTarget().dropHighlight(w.left, at);
        // Only the preview's kind is compared; no highlight must give nullopt.
        EXPECT_EQ(preview ? std::optional(preview->kind) : std::nullopt, c.preview);
        w.mouseTarget().drop(w.left, at);
        // A second of simulated time lets the moves and any window-server Space change land before
        // the check.
        w.managed.advance(1s);
        c.check(w, was);
    }
}

TEST(DropTest, ADropIntoTheEmptyPartOfAnotherDisplayMovesTheWindowThere) {
    TwoTiles w;
    // Closing the only window on the side display leaves the point x 2000, y 400 over no window,
    // so the preview is a move to the display rather than a swap or insert.
    w.desktop.closeWindow(w.other);
    w.managed.advance(1s);
    const auto preview = w.mouseTarget().dropHighlight(w.left, {2000, 400});
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->kind, Overlay::Kind::moveToDisplay("Side"));
    w.mouseTarget().drop(w.left, {2000, 400});
    w.managed.advance(1s);
    EXPECT_THAT(w.desktop.spaces(w.left), ElementsAre(w.sideSpace));
    EXPECT_TRUE(w.managed.logged("drop " + std::to_string(w.left) + " onto Side"));
}

// The Editor window has told that it cannot be narrower than 700.4 points, the Notes window from the other
// display not narrower than 300: dropped beside the Editor window, it finds the tile too narrow for both.
TEST(DropTest, AnInsertThatForcesAStackSaysWhoseMinimumSizeWasInTheWay) {
    // The two sizes are the minimum widths and heights the comment above gives for the Editor and
    // Notes windows.
    TwoTiles w({700.4, 0}, {300, 200});
    // A point 10 points inside the left tile's east edge, where a drop previews an insert beside
    // the Editor window.
    const Point eastOfLeft{w.frame(w.left).maxX() - 10, w.centre(w.left).y};
    w.mouseTarget().drop(w.other, eastOfLeft);
    w.managed.settle();
    // The reported width 700.4 is shown rounded, as 700 pt.
    const std::string notice = "No room to split: Editor needs to be at least 700 pt wide";
    EXPECT_THAT(w.overlays(), Contains(Overlay::Kind::refused(notice)));
    EXPECT_TRUE(w.managed.logged("drop " + std::to_string(w.other) + ": stacked, " + notice));
    // The refusal is still shown after 1.9 s and gone by 2.9 s.
    w.managed.advance(1900ms);
    EXPECT_THAT(w.overlays(), Contains(Overlay::Kind::refused(notice)));
    w.managed.advance(1s);
    EXPECT_THAT(w.overlays(), ::testing::Not(Contains(Overlay::Kind::refused(notice))));
}

} // namespace
} // namespace quillmere
