#pragma once

#include "core/Desktops.h"
#include "core/Geometry.h"
#include "wm/SpaceGeometry.h"

#include <optional>

namespace quillmere {

// What the writing of layouts asks of the window manager besides the shared layouts: the settings, where a
// Space is laid out, and what follows a write of the active Space. Main thread only.
class LayoutWriterTarget {
  public:
    virtual ~LayoutWriterTarget() = default;

    virtual bool animatesWindows() const = 0;
    virtual std::optional<SpaceGeometry> geometry(SpaceId space, const Desktops& desktops) = 0;
    // The active Space has been written; what is shown about it follows.
    virtual void activeSpaceWritten(SpaceId space, const Desktops& desktops, const Rect& area,
                                    double gap) = 0;
};

} // namespace quillmere
