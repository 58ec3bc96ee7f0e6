#pragma once

#include <chrono>
#include <functional>

namespace quillmere {

// Qt's Wayland platform ends the process itself when its connection to the compositor breaks, from Qt 6.8
// at once with status 255, before any of our code would run. It says so first through Qt's message
// handler, which is the one hook it offers: from then on `leave` runs once, on the main thread, and the
// process ends with status 1 right after it, as it does when the compositor is seen to go away elsewhere.
// `leave` saves what must outlive the process before any step that touches the display: such a step meets
// the broken connection again, which ends the process there. Other messages pass on to the handler
// installed before.
//
// Said on Qt's own event thread, the leaving is handed to the main loop, which may have ended already or be
// held up: the main thread may even wait for that very thread, as Qt's teardown does. So whatever the main
// thread does, the process ends within `within` of the loss: with the main loop's status once it has ended
// (see mainLoopEnded), else with status 1 and what was saved before.
void leaveWhenWaylandConnectionBreaks(std::function<void()> leave,
                                      std::chrono::milliseconds within = std::chrono::seconds(3));

// The main loop ended in order with `status`, the session saved: a broken connection from now on ends the
// process with that status at once, without `leave`, for no turn of the main loop is left to run it on.
void mainLoopEnded(int status);

// Whether a message of Qt's Wayland platform says that its connection broke for good.
bool saysWaylandConnectionBroke(const char* message);

} // namespace quillmere
