#pragma once

#include "platform/Color.h"
#include "platform/Panels.h"

#include <optional>

namespace quillmere {

// A view drawn as a frame of one colour along a panel's edges, `lineWidth` points wide: what a desktop
// without a compositing manager shows as a shaped window.
struct PanelOutline {
    Color color;
    double lineWidth = 0;

    friend bool operator==(const PanelOutline&, const PanelOutline&) = default;
};

// Which views are drawn as outlines, and how, for a desktop that draws nothing else; the layers that make
// the views know them.
class PanelOutlines {
  public:
    virtual ~PanelOutlines() = default;

    virtual std::optional<PanelOutline> outline(const PanelView& view) const = 0;
};

} // namespace quillmere
