#pragma once

#include "platform/Color.h"
#include "platform/Image.h"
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

// How the application's views look, for a desktop that puts panels on screen but cannot draw the views
// itself; the layers that make the views know them.
class PanelDrawings {
  public:
    virtual ~PanelDrawings() = default;

    // The view as a plain frame, for views that are one.
    virtual std::optional<PanelOutline> outline(const PanelView& view) const = 0;
    // The view painted at the size in pixels, one pixel a point, its alpha unpremultiplied; none for a view
    // it does not know or an empty size.
    virtual std::optional<Image> picture(const PanelView& view, int width, int height) const = 0;
};

} // namespace quillmere
