#pragma once

#include <functional>

namespace quillmere {

// Qt's Wayland platform ends the process itself when its connection to the compositor breaks, from Qt 6.8
// at once with status 255, before any of our code would run. It says so first through Qt's message
// handler, which is the one hook it offers: from then on `leave` runs once, on the main thread, and the
// process ends with status 1 right after it, as it does when the compositor is seen to go away elsewhere.
// Other messages pass on to the handler installed before.
void leaveWhenWaylandConnectionBreaks(std::function<void()> leave);

// Whether a message of Qt's Wayland platform says that its connection broke for good.
bool saysWaylandConnectionBroke(const char* message);

} // namespace quillmere
