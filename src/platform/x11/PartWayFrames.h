#pragma once

#include "core/Geometry.h"
#include "platform/x11/X11Connection.h"

#include <optional>
#include <set>

namespace quillmere {

// Tells a client's frame read while its window manager is part way through configuring it: the window the
// client is framed in already moved and shrank, the client not yet, so that its frame is the new place with
// the old size, one the window manager never showed. Such a frame sticks out of the window it is framed in.
// A window manager whose frame extents always stick out of that window is taken at its word, and so is a
// client until its frame has once been read fitting. No server here.
class PartWayFrames {
  public:
    // Whether `frame`, read together with `frameWindow` (the outer bounds of the window the client is framed
    // in, none for a client that is its own frame), is part way; otherwise it counts as what the client's
    // frames look like.
    bool partWay(XWindow client, const Rect& frame, const std::optional<Rect>& frameWindow);
    // Its frame extents changed, or it is gone: how its frame sits is learned anew.
    void forget(XWindow client) { fitting_.erase(client); }

  private:
    // Clients whose last frame read that was not part way fitted inside the window they are framed in.
    std::set<XWindow> fitting_;
};

} // namespace quillmere
