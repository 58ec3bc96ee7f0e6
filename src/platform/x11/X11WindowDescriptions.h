#pragma once

#include "platform/WindowList.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11WindowReader.h"

#include <optional>
#include <span>
#include <vector>

namespace quillmere {

// The window list's descriptions of client windows, in their order, asked in one round trip: a window that
// vanished is left out, and so is one not shown when only those on screen are asked for.
std::vector<WindowDescription> describeWindows(X11Connection& connection, X11WindowReader& reader,
                                               std::span<const XWindow> windows, bool onScreenOnly);
// The same for every window, none for one that vanished.
std::vector<std::optional<WindowDescription>> describeEach(X11Connection& connection, X11WindowReader& reader,
                                                           std::span<const XWindow> windows);

} // namespace quillmere
