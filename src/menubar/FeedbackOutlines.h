#pragma once

#include "platform/PanelOutline.h"

#include <QPalette>

namespace quillmere {

// The on-screen feedback that a desktop without a compositing manager can draw as outlines: the focus
// border, in its colour (the palette's accent when it has none) and line width.
class FeedbackOutlines final : public PanelOutlines {
  public:
    explicit FeedbackOutlines(QPalette palette) : palette_(std::move(palette)) {}

    std::optional<PanelOutline> outline(const PanelView& view) const override;

  private:
    QPalette palette_;
};

} // namespace quillmere
