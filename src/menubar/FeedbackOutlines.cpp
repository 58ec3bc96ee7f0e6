/*
 * Outlines the focus border in its own colour, or else the palette's accent, with alpha scaled by
 * the border's opacity. Every other view gets no outline.
 */
#include "menubar/FeedbackOutlines.h"

#include "menubar/PanelColors.h"
#include "system/FocusHighlight.h"

namespace quillmere {

std::optional<PanelOutline> FeedbackOutlines::outline(const PanelView& view) const {
    const auto* border = dynamic_cast<const BorderView*>(&view);
    if (!border)
        return std::nullopt;
    Color color = border->color.value_or([&] {
        const QColor accent = PanelColors::accent(palette_);
        return Color{accent.redF(), accent.greenF(), accent.blueF(), accent.alphaF()};
    }());
    color.alpha *= border->opacity;
    return PanelOutline{color, BorderView::lineWidth};
}

} // namespace quillmere
