#pragma once

#include "platform/x11/X11Connection.h"

namespace quillmere {

// Whether a compositing manager runs on the connection's screen: it holds the _NET_WM_CM_S<n> selection.
bool compositingManagerRuns(X11Connection& connection);

} // namespace quillmere
