/*
 * Tests the overlay that marks a screen rectangle: each Overlay::Kind's label, symbol and tint,
 * and how show, flash and hide drive one simulated panel. The fixture wires a ManualMainQueue, a
 * SimulatedDesktop with one 1440×900 display and an Overlay over both. Time moves only when a test
 * calls queue.advance, so a flash's hold and its 300 ms fade land at exact, checkable points. Each
 * call to panel() also checks that the overlay keeps one panel for all its showings instead of
 * opening new ones.
 */
#include "platform/ManualMainQueue.h"
#include "platform/sim/SimulatedDesktop.h"
#include "support/Printers.h"
#include "system/Overlay.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using Kind = Overlay::Kind;

// One row of the parameterized test: a Kind and the label, symbol and tint it must report.
struct KindCase {
    Kind kind;
    std::string label;
    std::string symbol;
    SystemColor tint;
};

// Found by gtest through argument lookup; printing only the label keeps failure output short.
void PrintTo(const KindCase& kindCase, std::ostream* out) {
    *out << kindCase.label;
}

class KindTest : public testing::TestWithParam<KindCase> {};

// Each row checks all three presentation accessors against its expected values.
TEST_P(KindTest, SaysWhatItMeansWithItsSymbolAndTint) {
    EXPECT_EQ(GetParam().kind.label(), GetParam().label);
    EXPECT_EQ(GetParam().kind.symbol(), GetParam().symbol);
    EXPECT_EQ(GetParam().kind.tint(), GetParam().tint);
}

// Insert arrows follow the Direction, and the target name is carried into the label. Passing
// DesktopWords::linuxDesktop to send changes only the noun, from Space to Desktop, leaving symbol
// and tint as for the plain send.
INSTANTIATE_TEST_SUITE_P(
    Cases, KindTest,
    testing::Values(
        KindCase{Kind::swap("Notes"), "Swap with Notes", "arrow.left.arrow.right", SystemColor::orange},
        KindCase{Kind::insert(Direction::west, "Notes"), "Insert left of Notes", "arrow.left.to.line",
                 SystemColor::accent},
        KindCase{Kind::insert(Direction::east, "Notes"), "Insert right of Notes", "arrow.right.to.line",
                 SystemColor::accent},
        KindCase{Kind::insert(Direction::north, "Mail"), "Insert above Mail", "arrow.up.to.line",
                 SystemColor::accent},
        KindCase{Kind::insert(Direction::south, "Mail"), "Insert below Mail", "arrow.down.to.line",
                 SystemColor::accent},
        KindCase{Kind::send(3), "Send to Space 3", "rectangle.portrait.and.arrow.right", SystemColor::purple},
        KindCase{Kind::send(3, DesktopWords::linuxDesktop), "Send to Desktop 3", "rectangle.portrait.and.arrow.right",
                 SystemColor::purple},
        KindCase{Kind::moveToDisplay("Studio"), "Move to Studio", "display", SystemColor::purple},
        KindCase{Kind::refused("No room"), "No room", "exclamationmark.triangle", SystemColor::red},
        KindCase{Kind::hint("Release to drop"), "Release to drop", "hand.tap", SystemColor::blue},
        KindCase{Kind::fillHole(), "Fill empty tile", "square.dashed.inset.filled", SystemColor::green},
        KindCase{Kind::preselect(), "Next window goes here", "plus.rectangle.on.rectangle",
                 SystemColor::teal}));

// Equality needs both the same case and the same payload: a different name, a different case with
// the same text, or only a different direction all make kinds unequal.
TEST(OverlayKindTest, KindsAreEqualWithTheSameCaseAndPayload) {
    EXPECT_EQ(Kind::swap("A"), Kind::swap("A"));
    EXPECT_NE(Kind::swap("A"), Kind::swap("B"));
    EXPECT_NE(Kind::refused("A"), Kind::hint("A"));
    EXPECT_NE(Kind::insert(Direction::west, "A"), Kind::insert(Direction::east, "A"));
    // The two fill opacities are pinned to exact values, 0.4 for true and 0.22 for false.
    EXPECT_EQ(OverlayView::fillOpacity(true), 0.4);
    EXPECT_EQ(OverlayView::fillOpacity(false), 0.22);
}

class OverlayTest : public testing::Test {
  protected:
    // Records a failure unless the desktop holds exactly one panel, then returns the first.
    const sim::Panel& panel() const {
        const auto panels = desktop.panels();
        EXPECT_EQ(panels.size(), 1u);
        return *panels.front();
    }
    // A reference dynamic_cast throws std::bad_cast when the content is not an OverlayView, so a
    // wrong view fails the test instead of being read.
    const Kind& shownKind() const { return dynamic_cast<const OverlayView&>(*panel().content).kind; }
    // What the overlay did; the system's own animation then takes the panel off screen.
    bool orderedOut() const { return panel().ordering == WindowOrderingMode::out; }

    // Members initialize in declaration order: the queue before the desktop, the display before
    // the overlay. The overlay is destroyed first.
    ManualMainQueue queue;
    SimulatedDesktop desktop{queue};
    const DisplayId main = desktop.addDisplay({.bounds = {0, 0, 1440, 900}});
    const Rect area{100, 100, 400, 300};
    Overlay overlay{desktop, desktop, queue};
};

// The panel covers the area exactly, is ordered above every window (relativeTo 0), floats, lets
// clicks through and draws nothing of its own: clear, non-opaque, without shadow. The collection
// behavior is pinned as a raw value.
TEST_F(OverlayTest, ShowsAClickThroughFloatingPanelOverTheRectangle) {
    overlay.show(area, Kind::swap("Notes"));

    EXPECT_TRUE(panel().visible);
    EXPECT_EQ(panel().ordering, WindowOrderingMode::above);
    EXPECT_EQ(panel().relativeTo, 0u);
    EXPECT_EQ(panel().frame, area);
    EXPECT_EQ(shownKind(), Kind::swap("Notes"));
    EXPECT_EQ(panel().style.level, WindowLevel::floating);
    EXPECT_EQ(panel().style.collectionBehavior, 0x109u);
    EXPECT_TRUE(panel().style.ignoresMouseEvents);
    EXPECT_FALSE(panel().style.opaque || panel().style.hasShadow);
    EXPECT_EQ(panel().style.background, Color::clear());
}

// The view is rebuilt only when the Kind changes. An equal Kind at another rectangle keeps the
// same content, and a new Kind replaces it.
TEST_F(OverlayTest, KeepsTheViewForTheSameKindAndReplacesItForAnother) {
    overlay.show(area, Kind::swap("Notes"));
    const auto first = panel().content;
    overlay.show({0, 0, 10, 10}, Kind::swap("Notes"));
    EXPECT_EQ(panel().content, first);
    overlay.show(area, Kind::swap("Mail"));
    EXPECT_NE(panel().content, first);
    EXPECT_EQ(shownKind(), Kind::swap("Mail"));
}

// With no display added, show creates no panel at all.
TEST(OverlayWithoutScreensTest, ShowsNothingWithoutAScreen) {
    ManualMainQueue queue;
    SimulatedDesktop desktop{queue};
    Overlay overlay{desktop, desktop, queue};
    overlay.show({0, 0, 10, 10}, Kind::fillHole());
    EXPECT_TRUE(desktop.panels().empty());
}

// Timeline of a 1.0 s flash: at 999 ms it is still fully opaque with no fade. At 1000 ms a fade
// toward 0 starts while the panel stays visible. At 1300 ms the panel is ordered out, alpha is
// reset to 1 and the fade is cleared, so the next show starts opaque.
TEST_F(OverlayTest, AFlashStaysForItsDurationThenFadesOutAndComesBackAtFullAlpha) {
    overlay.flash(area, Kind::hint("Dropped"), 1.0);
    queue.advance(999ms);
    EXPECT_TRUE(panel().visible);
    EXPECT_EQ(panel().alpha, 1);
    EXPECT_FALSE(panel().fade);

    queue.advance(1ms);
    ASSERT_TRUE(panel().fade);
    EXPECT_EQ(panel().fade->to, 0);
    EXPECT_TRUE(panel().visible);

    queue.advance(300ms);
    EXPECT_TRUE(orderedOut());
    EXPECT_EQ(panel().alpha, 1);
    EXPECT_FALSE(panel().fade);

    overlay.show(area, Kind::hint("Again"));
    EXPECT_TRUE(panel().visible);
    EXPECT_EQ(panel().alpha, 1);
}

// The second flash at 500 ms restarts the hold: its fade starts at 1500 ms (500 + 999 + 1) instead
// of 1000 ms, and the panel is ordered out at 1800 ms.
TEST_F(OverlayTest, ASecondFlashPutsOffTheFirstOnesFade) {
    overlay.flash(area, Kind::hint("One"), 1.0);
    queue.advance(500ms);
    overlay.flash(area, Kind::hint("Two"), 1.0);
    queue.advance(999ms);
    EXPECT_FALSE(panel().fade);
    EXPECT_TRUE(panel().visible);
    queue.advance(1ms);
    EXPECT_TRUE(panel().fade);
    queue.advance(300ms);
    EXPECT_TRUE(orderedOut());
}

// The second flash comes at 1100 ms, mid-fade; the first fade finishing must neither hide nor dim
// it.
TEST_F(OverlayTest, AFlashDuringAFadeStaysShown) {
    overlay.flash(area, Kind::hint("One"), 1.0);
    queue.advance(1100ms);
    ASSERT_TRUE(panel().fade);
    overlay.flash(area, Kind::hint("Two"), 1.0);

    // The first fade ends at 1.3 s.
    queue.advance(200ms);
    EXPECT_TRUE(panel().visible);
    EXPECT_EQ(panel().alpha, 1);
    EXPECT_EQ(shownKind(), Kind::hint("Two"));

    // The second one's own fade begins at 2.1 s and ends at 2.4 s.
    queue.advance(799ms);
    EXPECT_TRUE(panel().visible);
    EXPECT_FALSE(panel().fade);
    queue.advance(1ms);
    EXPECT_TRUE(panel().fade);
    queue.advance(300ms);
    EXPECT_TRUE(orderedOut());
    EXPECT_EQ(panel().alpha, 1);
}

// hide orders the panel out at once. Running the flash's scheduled fade afterwards leaves it
// hidden with alpha back at 1, and nothing stays on the queue.
TEST_F(OverlayTest, HidingIsImmediateAndLeavesAPendingFadeToRun) {
    overlay.flash(area, Kind::hint("One"), 1.0);
    overlay.hide();
    EXPECT_TRUE(orderedOut());
    queue.advance(1300ms);
    EXPECT_FALSE(panel().visible);
    EXPECT_EQ(panel().alpha, 1);
    EXPECT_EQ(queue.scheduledCount(), 0u);
}

// show does not cancel a flash's timer: at 1300 ms the panel is ordered out although the last call
// was show.
TEST_F(OverlayTest, AShowDoesNotStopAPendingFade) {
    overlay.flash(area, Kind::hint("One"), 1.0);
    overlay.show(area, Kind::preselect());
    queue.advance(1300ms);
    EXPECT_TRUE(orderedOut());
}

// Destroying an overlay must take its scheduled work off the queue, both before the hold ends and
// mid-fade at 1100 ms. Running the queue a further second then leaves the desktop without panels.
TEST(OverlayLifetimeTest, AnOverlayThatGoesAwayLeavesNoFadeBehind) {
    ManualMainQueue queue;
    SimulatedDesktop desktop{queue};
    desktop.addDisplay({});
    {
        Overlay overlay{desktop, desktop, queue};
        overlay.flash({0, 0, 10, 10}, Kind::fillHole(), 1.0);
    }
    EXPECT_EQ(queue.scheduledCount(), 0u);
    {
        Overlay overlay{desktop, desktop, queue};
        overlay.flash({0, 0, 10, 10}, Kind::fillHole(), 1.0);
        queue.advance(1100ms);
    }
    queue.advance(1s);
    EXPECT_TRUE(desktop.panels().empty());
}

} // namespace
} // namespace quillmere
