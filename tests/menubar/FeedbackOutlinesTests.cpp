/*
 * Tests that FeedbackOutlines, built from a palette, maps a BorderView to a PanelOutline at
 * BorderView::lineWidth. It uses the border's colour with its opacity as alpha, or the palette's
 * Highlight as the accent when the border has no colour. Any other PanelView yields nothing.
 */
#include "menubar/FeedbackOutlines.h"
#include "system/FocusHighlight.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

// A PanelView with nothing added, standing for a view kind that outline does not recognise.
struct UnknownView final : PanelView {};

TEST(FeedbackOutlines, TheFocusBorderIsAnOutlineOfItsColourOrTheAccentAndNothingElseIs) {
    const QColor highlight = QColor::fromRgbF(0.2f, 0.4f, 0.6f);
    QPalette palette;
    palette.setColor(QPalette::Highlight, highlight);
    const FeedbackOutlines outlines(palette);
    const Color red{1, 0, 0, 1};
    const Color accent{highlight.redF(), highlight.greenF(), highlight.blueF(), 1};

    EXPECT_EQ(outlines.outline(BorderView(red, 1)), (PanelOutline{red, BorderView::lineWidth}));
    EXPECT_EQ(outlines.outline(BorderView(red, 0.5)), (PanelOutline{{1, 0, 0, 0.5}, BorderView::lineWidth}))
        << "the border's opacity is the outline's alpha";
    // A border with no colour takes the palette's Highlight, at alpha 1 here because the opacity
    // is 1.
    EXPECT_EQ(outlines.outline(BorderView(std::nullopt, 1)), (PanelOutline{accent, BorderView::lineWidth}));
    EXPECT_EQ(outlines.outline(UnknownView()), std::nullopt);
}

} // namespace
} // namespace quillmere
