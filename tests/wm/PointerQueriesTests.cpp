/*
 * Checks the window queries made under the pointer in a TwoTiles world, which has a left and a
 * right tile. The queries are: which single window answers at a point, which windows lie within a
 * slack distance of a point, whether a window is tiled, and which window has focus. Each check
 * reads a fresh mouseTarget() after the world has been changed by clicks, commands or covers.
 */
#include "support/Printers.h"
#include "support/TwoTiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace quillmere {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Maps an absent window to an absent id, so results compare directly with std::nullopt.
std::optional<WindowId> idOf(const std::optional<AXWindow>& window) {
    return window ? std::optional(window->id) : std::nullopt;
}

// Keeps the query's order, so ElementsAre checks order as well as membership.
std::vector<WindowId> idsOf(const std::vector<AXWindow>& windows) {
    std::vector<WindowId> ids;
    for (const AXWindow& window : windows)
        ids.push_back(window.id);
    return ids;
}

TEST(PointerQueriesTest, TheFirstDecidingWindowUnderThePointerAnswers) {
    struct Case {
        const char* name;
        // Puts something over the middle of the left tile, and answers what must live while it is asked.
        std::function<std::shared_ptr<void>(TwoTiles&)> cover;
        bool leftAnswers;
    };
    // A null pointer, returned by the covers that leave nothing needing to stay alive.
    const std::shared_ptr<void> nothing;
    // A 100 by 100 square centred on the left tile: a centre at (360, 450), for example, gives a
    // square from (310, 400) to (410, 500).
    const auto middle = [](TwoTiles& w) { return Rect(w.centre(w.left).x - 50, w.centre(w.left).y - 50, 100, 100); };
    const std::vector<Case> cases{
        {"nothing", [&](TwoTiles&) { return nothing; }, true},
        {"a pop-up menu of a background application",
         [&](TwoTiles& w) {
             w.desktop.openPopUpMenu(w.mail, middle(w));
             return nothing;
         },
         false},
        {"a utility panel of a background application",
         [&](TwoTiles& w) {
             const std::int32_t notes = w.launch("Notes");
             w.open(notes, {.frame = middle(w), .subrole = "AXFloatingWindow", .layer = 3});
             return nothing;
         },
         true},
        {"a utility panel of the front application",
         [&](TwoTiles& w) {
             const std::int32_t notes = w.launch("Notes");
             // Clicking the panel brings Notes to the front, and that alone turns the same panel
             // from letting the pointer through into answering it.
             w.click(w.open(notes, {.frame = middle(w), .subrole = "AXFloatingWindow", .layer = 3}));
             return nothing;
         },
         false},
        {"our own click-through overlay",
         [&](TwoTiles& w) {
             auto overlay = std::make_shared<Overlay>(w.desktop, w.desktop, w.managed.queue);
             overlay->show(middle(w), Overlay::Kind::hint("look"));
             return std::shared_ptr<void>(overlay);
         },
         true},
        {"our own panel that takes clicks",
         [&](TwoTiles& w) {
             std::shared_ptr<Panel> panel = w.desktop.makePanel({.level = WindowLevel::normal});
             panel->setFrame(middle(w));
             panel->orderFrontRegardless();
             return std::shared_ptr<void>(panel);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoTiles w;
        // The returned object is kept here as its owner until the end of the iteration, so an
        // overlay or panel is still shown when the pointer is queried.
        const std::shared_ptr<void> kept = c.cover(w);
        // Lets queued work run, so the manager has seen the cover before the queries.
        w.managed.settle();
        EXPECT_EQ(idOf(w.mouseTarget().window(w.centre(w.left))),
                  c.leftAnswers ? std::optional(w.left) : std::nullopt);
        // The right tile's centre lies outside the 100-point square, so the right tile answers in
        // every case.
        EXPECT_EQ(idOf(w.mouseTarget().window(w.centre(w.right))), w.right) << "beside the cover";
    }
}

TEST(PointerQueriesTest, NearFindsWindowsWithinTheSlackOnEverySideAndAroundThePoint) {
    TwoTiles w;
    const Rect left = w.frame(w.left);
    const Rect right = w.frame(w.right);
    EXPECT_THAT(idsOf(w.mouseTarget().windows(w.centre(w.left), 8)), ElementsAre(w.left));
    // Exactly 8 left of the left edge with a slack of 8 still finds the tile, while 8.5 above the
    // top edge finds nothing, so the slack includes its bound.
    EXPECT_THAT(idsOf(w.mouseTarget().windows({left.minX() - 8, left.midY()}, 8)), ElementsAre(w.left));
    EXPECT_THAT(idsOf(w.mouseTarget().windows({left.midX(), left.minY() - 8.5}, 8)), IsEmpty());
    const Point between{(left.maxX() + right.minX()) / 2, left.midY()};
    // Halfway across the gap both tiles are found, which holds while each tile lies within 8 of
    // that point.
    EXPECT_EQ(idsOf(w.mouseTarget().windows(between, 8)).size(), 2u);
}

TEST(PointerQueriesTest, TiledMeansInATreeAndFocusIsOurKeyWindowWhileWeAreInFront) {
    TwoTiles w;
    EXPECT_TRUE(w.mouseTarget().isTiled(w.left));
    // The click focuses the right tile, so the "float" command acts on it and takes it out of its
    // tree.
    w.click(w.right);
    w.run("float");
    EXPECT_FALSE(w.mouseTarget().isTiled(w.right));
    EXPECT_EQ(w.mouseTarget().focusedWindowID(), w.right);

    // A window of our own application; once clicked, it is reported as focused in place of the
    // tiled window focused before.
    const WindowId settings = w.open(w.own, {.title = "Settings", .frame = {300, 300, 400, 300}});
    w.click(settings);
    EXPECT_EQ(w.mouseTarget().focusedWindowID(), settings);
}

} // namespace
} // namespace quillmere
