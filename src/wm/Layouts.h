#pragma once

#include "core/BSPTree.h"
#include "core/Geometry.h"
#include "core/SpaceLayout.h"
#include "core/WindowId.h"
#include "system/AXWindow.h"

#include <map>
#include <optional>

namespace quillmere {

// What the window manager's concerns share: the tracked windows, the layout of each Space with its last
// focused tile, and the minimum sizes that writing the layouts taught. The manager owns it and hands it to
// each concern that reads or changes it, so that they no longer ask the manager. Main thread only.
class Layouts {
  public:
    // No tile is laid out narrower or lower than this, even for a window that has not shown a minimum size of
    // its own: a smaller window shows nothing usable and is hard to hit, so the layout moves its borders or
    // stacks the window instead.
    static constexpr Size smallestTile{100, 100};

    std::optional<AXWindow> trackedWindow(WindowId window) const;
    // None when the Space has no layout.
    const SpaceLayout* storedLayout(SpaceId space) const;
    void storeLayout(SpaceId space, SpaceLayout layout);
    // Takes the window's tile out of the Space's layout, if that holds it.
    void takeOut(WindowId window, SpaceId space);
    // Forgets that the window was the Space's last focused tile.
    void forgetFocus(SpaceId space, WindowId window);
    // The first Space whose layout holds the window, tiled or floating.
    std::optional<SpaceId> layoutSpace(WindowId window) const;
    // Fits the Space's layout to the area with the minimum sizes known and answers its tiles; none when the
    // Space has no layout.
    std::optional<FrameMap> fitLayout(SpaceId space, const Rect& area, double gap);

    std::optional<Size> learnedMinimumSize(WindowId window) const;
    void rememberMinimumSize(WindowId window, Size size);
    // The minimum sizes the tiling engine works with: every tracked window's learned size, raised to the
    // smallest tile.
    MinimumSizes tileMinimumSizes() const;

    // Plain members, which the manager's own files work on directly.
    std::map<WindowId, AXWindow> windows;
    std::map<SpaceId, SpaceLayout> bySpace;
    std::map<SpaceId, WindowId> lastFocusedTiled;
    MinimumSizes minimumSizes;
};

} // namespace quillmere
