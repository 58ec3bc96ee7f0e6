#pragma once

#include "platform/Image.h"
#include "platform/x11/X11Connection.h"

namespace quillmere {

// Pictures of managed windows at their own size in pixels, read from the server with GetImage. The picture
// is of the window manager's frame, decorations included, as the window list's frame is.
//
// When a compositing manager runs (_NET_WM_CM_S0 has an owner), the frame's contents are read from the
// pixmap Composite keeps for it, so a covered window still shows itself whole. Without one the server keeps
// no hidden contents: the parts that windows stacked above cover and the parts off the screen stay
// transparent, so a window covered whole gives a picture that shows nothing. A window that is not viewable (on another desktop, minimized) has no
// picture either way, as the server keeps no pixels for an unmapped window.
class WindowPictures {
  public:
    explicit WindowPictures(X11Connection& connection) : connection_(connection) {}

    // The picture of the client window's frame; gone for a window that vanished, failed for one that is
    // not viewable or whose pixels cannot be read.
    X11Result<Image> picture(XWindow client);

  private:
    bool compositing();
    // A pixmap that holds the frame's contents, named for this request; freed by the caller.
    std::uint32_t namedPixmap(XWindow frame);

    X11Connection& connection_;
    // Composite answers a client only after it has asked for the version.
    bool compositeNegotiated_ = false;
};

} // namespace quillmere
