#pragma once

#include "core/BSPTree.h"
#include "core/Geometry.h"
#include "core/SpaceLayout.h"
#include "core/WindowId.h"

#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace quillmere {

// The layout of each Space with its last focused tile, and the Space of every window they hold. The manager
// owns it and hands it to each concern that reads or changes it, so that they no longer ask the manager. Main
// thread only.
class Layouts {
  public:
    // The window ids of a layout: tree order, then the floating ones; never a placeholder.
    static std::vector<WindowId> windowsIn(const SpaceLayout& layout);

    // None when the Space has no layout.
    const SpaceLayout* storedLayout(SpaceId space) const;
    // Every stored layout, by Space.
    const std::map<SpaceId, SpaceLayout>& bySpace() const { return bySpace_; }
    // A window is in at most one layout: each window of the stored layout leaves whatever other layout held
    // it.
    void storeLayout(SpaceId space, SpaceLayout layout);
    // Changes the Space's stored layout in place; answers whether the Space has one. The change may itself
    // change the layouts (a command that sends a window away): the index follows what the Space holds after.
    bool edit(SpaceId space, const std::function<void(SpaceLayout&)>& change);
    // Changes every stored layout in place; none of them gains or loses a window.
    void editEach(const std::function<void(SpaceLayout&)>& change);
    // Takes the window's tile out of the Space's layout, if that holds it, and forgets it was focused there.
    void takeOut(WindowId window, SpaceId space);
    // Takes the window's tile out of the Space's layout, if that holds it.
    void remove(WindowId window, SpaceId space);
    // The new window takes the old one's tile in the Space's layout.
    void replace(SpaceId space, WindowId old, WindowId with);

    // The Space's last focused tile, if it still holds it.
    std::optional<WindowId> lastFocusedTile(SpaceId space) const;
    const std::map<SpaceId, WindowId>& lastFocusedTiled() const { return lastFocusedTiled_; }
    void noteFocusedTile(SpaceId space, WindowId window);
    // Forgets that the window was the Space's last focused tile.
    void forgetFocus(SpaceId space, WindowId window);

    // The Space whose layout holds the window, tiled or floating.
    std::optional<SpaceId> layoutSpace(WindowId window) const;
    // Fits the Space's layout to the area with the minimum sizes given and answers its tiles; none when the
    // Space has no layout.
    std::optional<FrameMap> fitLayout(SpaceId space, const Rect& area, double gap,
                                      const MinimumSizes& minimumSizes);

  private:
    // Keeps the index to the Space's layout after a change that may have added or taken out windows.
    void reindex(SpaceId space, const std::vector<WindowId>& before);
    void index(SpaceId space, const SpaceLayout& layout);

    std::map<SpaceId, SpaceLayout> bySpace_;
    std::map<SpaceId, WindowId> lastFocusedTiled_;
    // The Space of every window the layouts hold, so that a moved window's layout is found without walking
    // every tree.
    std::unordered_map<WindowId, SpaceId> spaceOf_;
};

} // namespace quillmere
