/*
 * Tests FeedbackDrawings, which is built from a Qt palette and does three jobs. outline turns a
 * BorderView into a PanelOutline and gives nothing for any other view. picture renders an
 * OverlayView into a row-major RGBA byte buffer of the requested pixel size. symbolIcon must
 * return a drawing for every overlay kind's symbol. The palette's Highlight colour is the accent
 * that a border without its own colour falls back to.
 */
#include "menubar/FeedbackDrawings.h"
#include "menubar/UnknownView.h"
#include "platform/qt/Symbols.h"
#include "system/FocusHighlight.h"
#include "system/Overlay.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(FeedbackDrawings, TheFocusBorderIsAnOutlineOfItsColourOrTheAccentAndNothingElseIs) {
    const QColor highlight = QColor::fromRgbF(0.2f, 0.4f, 0.6f);
    QPalette palette;
    palette.setColor(QPalette::Highlight, highlight);
    const FeedbackDrawings outlines(palette);
    const Color red{1, 0, 0, 1};
    // The expected accent is the highlight's float channels at full alpha, because a colourless
    // border at opacity 1 should take the palette accent unchanged.
    const Color accent{highlight.redF(), highlight.greenF(), highlight.blueF(), 1};

    EXPECT_EQ(outlines.outline(BorderView(red, 1)), (PanelOutline{red, BorderView::lineWidth}));
    // With red at alpha 1 and opacity 0.5 the outline's alpha becomes 0.5, while the line width
    // stays BorderView::lineWidth whatever the opacity.
    EXPECT_EQ(outlines.outline(BorderView(red, 0.5)), (PanelOutline{{1, 0, 0, 0.5}, BorderView::lineWidth}))
        << "the border's opacity is the outline's alpha";
    EXPECT_EQ(outlines.outline(BorderView(std::nullopt, 1)), (PanelOutline{accent, BorderView::lineWidth}));
    EXPECT_EQ(outlines.outline(UnknownView()), std::nullopt);
    // An overlay is drawn as a picture, so even an OverlayView gets no outline.
    EXPECT_EQ(outlines.outline(OverlayView(Overlay::Kind::fillHole())), std::nullopt);
}

// An overlay is a picture at the panel's size: its rounded corners clear, its stroke opaque, its fill faint
// and its label's capsule opaque in the middle.
TEST(FeedbackDrawings, AnOverlayIsPaintedAtThePanelsSizeWithItsOwnAlpha) {
    const FeedbackDrawings drawings{QPalette()};
    const auto picture = drawings.picture(OverlayView(Overlay::Kind::swap("Terminal")), 240, 160);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 240);
    ASSERT_EQ(picture->height, 160);
    ASSERT_EQ(picture->rgba.size(), 240u * 160u * 4u);
    // Each pixel is four bytes with alpha last, so pixel (x, y) starts at (y * 240 + x) * 4: for
    // (30, 30) that is 7230 * 4 = 28920, and alpha is byte 28923.
    const auto alphaAt = [&](int x, int y) { return int(picture->rgba[(std::size_t(y) * 240 + x) * 4 + 3]); };
    EXPECT_EQ(alphaAt(0, 0), 0) << "the rounded corner";
    EXPECT_GE(alphaAt(0, 80), 128) << "the stroke";
    // The expected fill alpha is fillOpacity(false) scaled to 0–255 and rounded, with two levels
    // of slack for rounding in the renderer.
    EXPECT_NEAR(alphaAt(30, 30), std::lround(OverlayView::fillOpacity(false) * 255), 2) << "the fill";
    EXPECT_EQ(alphaAt(120, 80), 255) << "the label's capsule";

    EXPECT_EQ(drawings.picture(UnknownView(), 240, 160), std::nullopt);
    // A zero width gives no picture, even for a kind that does have one.
    EXPECT_EQ(drawings.picture(OverlayView(Overlay::Kind::fillHole()), 0, 160), std::nullopt);
}

// Each overlay shows its symbol before its label; a symbol without a drawing leaves a gap there.
TEST(FeedbackDrawings, EveryOverlaysSymbolHasADrawing) {
    const Overlay::Kind kinds[] = {
        Overlay::Kind::swap("Terminal"),        Overlay::Kind::insert(Direction::west, "Terminal"),
        Overlay::Kind::insert(Direction::east, "Terminal"), Overlay::Kind::insert(Direction::north, "Terminal"),
        Overlay::Kind::insert(Direction::south, "Terminal"), Overlay::Kind::send(2),
        Overlay::Kind::moveToDisplay("DELL U2720Q"), Overlay::Kind::refused("no window has focus"),
        Overlay::Kind::hint("Click the other window"), Overlay::Kind::fillHole(),
        Overlay::Kind::preselect(),
    };
    // The streamed symbol name and label identify which kind failed.
    for (const Overlay::Kind& kind : kinds)
        EXPECT_FALSE(symbolIcon(kind.symbol()).isNull()) << kind.symbol() << " for \"" << kind.label() << "\"";
}

} // namespace
} // namespace quillmere
