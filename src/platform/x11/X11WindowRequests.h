#pragma once

#include "core/Geometry.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11WindowHints.h"

#include <optional>

namespace quillmere {

// The requests that change a client window, each one message to the window manager as EWMH and ICCCM define
// it, sent as coming from a tool acting for the user. Nothing waits for an answer: what took is read back
// from the events that follow, and a window that vanished meanwhile costs nothing.
class X11WindowRequests {
  public:
    explicit X11WindowRequests(X11Connection& connection) : connection_(connection) {}

    // One _NET_MOVERESIZE_WINDOW: the window manager configures the window once and the application lays
    // itself out once. The frame a person sees lands at `position` with `size`, given how the window is
    // framed; what is not given stays.
    void moveResize(XWindow window, const Framing& framing, std::optional<Point> position,
                    std::optional<Size> size);
    void minimize(XWindow window);
    // Restores a minimized window too.
    void activate(XWindow window);
    void setFullScreen(XWindow window, bool fullScreen);
    // Takes the window manager's maximized state off the window, in both directions.
    void unmaximize(XWindow window);
    // Asks the application to close the window, so that it may ask about unsaved work.
    void close(XWindow window);

  private:
    X11Connection& connection_;
};

} // namespace quillmere
