#pragma once

#include "menubar/FeedbackPainter.h"
#include "platform/PanelDrawings.h"

#include <QPalette>

namespace quillmere {

// The on-screen feedback for a desktop that draws panels itself: the focus border as an outline, in its
// colour (the palette's accent when it has none) and line width, and every view the feedback painter knows
// as a picture.
class FeedbackDrawings final : public PanelDrawings {
  public:
    explicit FeedbackDrawings(const QPalette& palette) : palette_(palette), painter_(palette) {}

    std::optional<PanelOutline> outline(const PanelView& view) const override;
    std::optional<Image> picture(const PanelView& view, int width, int height) const override;

  private:
    QPalette palette_;
    FeedbackPainter painter_;
};

} // namespace quillmere
