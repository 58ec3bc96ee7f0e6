#pragma once

#include "platform/Displays.h"
#include "platform/PanelOutline.h"
#include "platform/Panels.h"
#include "platform/x11/X11Connection.h"

namespace quillmere {

// Panels as override-redirect windows of our own, which the window manager never manages, lists or
// focuses, and which no click ever reaches (their input shape is empty). A view drawn as an outline (the
// focus border) is a window whose bounding shape is that frame, filled with its colour, so it needs no
// compositing manager; other views and backgrounds (the shade, overlays, notices) are not drawn, and the
// first such panel says so in the log. Alpha (times the outline's own) is the window's
// _NET_WM_WINDOW_OPACITY, which only a compositing manager honours; without one the first panel that is not
// opaque says so in the log. Alpha animations
// complete on the main queue once their time is up, as the interface promises.
class X11Panels final : public Panels {
  public:
    X11Panels(X11Connection& connection, Displays& displays, const PanelOutlines& outlines)
        : connection_(connection), displays_(displays), outlines_(outlines) {}

    std::unique_ptr<Panel> makePanel(const PanelStyle& style) override;

  private:
    friend class X11Panel;
    void tellUndrawn();
    void tellAlphaWithoutCompositor();

    X11Connection& connection_;
    Displays& displays_;
    const PanelOutlines& outlines_;
    bool toldUndrawn_ = false;
    bool toldAlpha_ = false;
};

} // namespace quillmere
