#pragma once

#include "platform/x11/X11Connection.h"

namespace quillmere {

// The child of the root that holds the window: the window manager's frame of a client it reparented, the
// window itself otherwise. Gone for a window that vanished.
X11Result<XWindow> topLevelWindow(X11Connection& connection, XWindow window);

} // namespace quillmere
