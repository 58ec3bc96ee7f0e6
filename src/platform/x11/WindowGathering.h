#pragma once

#include "core/Geometry.h"
#include "platform/Accessibility.h"
#include "platform/Displays.h"
#include "platform/WindowList.h"

#include <optional>
#include <vector>

namespace quillmere {

// Where a window of a monitor that went away is gathered to: the place it had on that monitor, carried to
// the main monitor and kept inside it. None when it needs no gathering, because it still shows on a
// monitor or was on none that went.
std::optional<Rect> gatheredFrame(const Rect& frame, const std::vector<Rect>& before,
                                  const std::vector<Rect>& now, const Rect& main);

// What the Mac's window server does when a display goes and no X11 window manager does: the windows left
// on it are gathered onto the main display, where they can be reached and tiled. Told each time the
// monitors may have changed, it compares them with the ones it saw last.
class WindowGathering {
  public:
    WindowGathering(Displays& displays, WindowList& list, Accessibility& accessibility);

    void monitorsChanged();

  private:
    std::vector<Rect> monitorFrames();

    Displays& displays_;
    WindowList& list_;
    Accessibility& accessibility_;
    std::vector<Rect> before_;
};

} // namespace quillmere
