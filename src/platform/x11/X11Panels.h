#pragma once

#include "platform/PanelDrawings.h"
#include "platform/Panels.h"
#include "platform/x11/X11Connection.h"

namespace quillmere {

// Panels as override-redirect windows of our own, which the window manager never manages, lists or
// focuses, and which no click ever reaches (their input shape is empty). A view drawn as an outline (the
// focus border) is a window whose bounding shape is that frame, filled with its colour. Other views are
// pictures: while a compositing manager runs, in a window of a visual with alpha, blended as painted; without
// one, in a window shaped to the picture's mostly opaque pixels, so that a drop preview or a notice shows its
// lines and label over the windows instead of a block. A background of its own (the shade) needs a
// compositing manager and is not drawn without one. Alpha (times the outline's own) is the window's
// _NET_WM_WINDOW_OPACITY, which only a compositing manager honours; the first panel that would need one
// when none runs says so in the log. Alpha animations complete on the main queue once their time is up, as
// the interface promises.
class X11Panels final : public Panels {
  public:
    X11Panels(X11Connection& connection, const PanelDrawings& drawings)
        : connection_(connection), drawings_(drawings) {}

    std::unique_ptr<Panel> makePanel(const PanelStyle& style) override;

  private:
    friend class X11Panel;
    void tellWithoutCompositor();

    X11Connection& connection_;
    const PanelDrawings& drawings_;
    bool toldWithoutCompositor_ = false;
};

} // namespace quillmere
