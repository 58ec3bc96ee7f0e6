#pragma once

#include "core/Desktops.h"
#include "core/Geometry.h"
#include "core/WindowId.h"
#include "system/AXWindow.h"
#include "wm/SpaceGeometry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillmere {

// What the reading of moves made by others asks of the window manager besides the shared layouts and the
// writer: the settings and gates, the focus, where a Space is laid out, and its writes. Main thread only.
class OutsideMovesTarget {
  public:
    virtual ~OutsideMovesTarget() = default;

    virtual bool adoptsNativeTiling() const = 0;
    virtual bool pausedByHand() const = 0;
    // From a display change until the displays settle, when every Space is laid out again anyway.
    virtual bool displaysUnsettled() const = 0;
    // The focused window of the frontmost application, tracked or not.
    virtual std::optional<AXWindow> focusedWindow() = 0;
    virtual std::string localizedName(std::int32_t pid) = 0;
    // The Space's display without menu bar and Dock, global points; none without any screen.
    virtual std::optional<Rect> visibleArea(SpaceId space) = 0;
    virtual std::optional<SpaceGeometry> geometry(SpaceId space, const Desktops& desktops) = 0;

    // Writes the Space's layout to the screen, as far as the pause gates let it.
    virtual void layOut(SpaceId space) = 0;
};

} // namespace quillmere
