#pragma once

#include "core/Geometry.h"
#include "core/SizeLimits.h"
#include "core/SpaceLayout.h"
#include "core/WindowId.h"
#include "system/AXWindow.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace quillmere {

// Where a window sat in a Space's layout, to put it back there.
struct SavedSlot {
    std::int32_t pid = 0;
    SpaceId space = 0;
    SpaceLayout::Slot slot;
};

// The windows under management and what is known of each: its accessibility element, the minimum size that
// writing it taught, and where it sat on the Space it was last sent away from. Forgetting a window forgets
// all of it at once and tells the concerns that keep more of it. Also keeps what outlives a window's record:
// where a minimized window sat, and which applications are hidden. Main thread only.
class TrackedWindows {
  public:
    // No tile is laid out narrower or lower than this, even for a window that has not shown a minimum size of
    // its own: a smaller window shows nothing usable and is hard to hit, so the layout moves its borders or
    // stacks the window instead.
    static constexpr Size smallestTile{100, 100};

    // Told of every window forgotten, so that what another concern keeps of it goes with it.
    void onForget(std::function<void(WindowId)> forgotten);

    // Answers false when the window is tracked already.
    bool track(const AXWindow& window);
    void forget(WindowId window);

    bool contains(WindowId window) const { return records_.contains(window); }
    // None when the window is not tracked.
    const AXWindow* find(WindowId window) const;
    std::optional<AXWindow> window(WindowId window) const;
    // The tracked window of the accessibility element, as notifications name it.
    std::optional<AXWindow> window(AXElement element) const;
    // In ascending id order.
    std::vector<AXWindow> windows() const;
    std::vector<AXWindow> windowsOf(std::int32_t pid) const;

    std::optional<Size> learnedMinimumSize(WindowId window) const;
    // Only a tracked window keeps what it taught.
    void rememberMinimumSize(WindowId window, Size size);
    // The minimum sizes the tiling engine works with: every tracked window's learned size, raised to the
    // smallest tile.
    MinimumSizes tileMinimumSizes() const;

    // Where the window sat on the Space it was last sent away from; taking it forgets it.
    void rememberSentFrom(WindowId window, SavedSlot slot);
    std::optional<SavedSlot> takeSentFrom(WindowId window);

    // Where a window that left its layout (minimized, gone full screen) sat; kept while its application
    // runs, and taking it forgets it.
    void rememberSlot(WindowId window, SavedSlot slot);
    std::optional<SavedSlot> takeSlot(WindowId window);
    const std::map<WindowId, SavedSlot>& savedSlots() const { return savedSlots_; }

    // A hidden application's windows stay out of the layouts until it is shown again.
    void hide(std::int32_t pid) { hiddenPIDs_.insert(pid); }
    void show(std::int32_t pid) { hiddenPIDs_.erase(pid); }
    bool isHidden(std::int32_t pid) const { return hiddenPIDs_.contains(pid); }
    // The application quit: nothing of it is kept.
    void forgetApplication(std::int32_t pid);

  private:
    struct Record {
        AXWindow window;
        std::optional<Size> minimumSize;
        std::optional<SavedSlot> sentFrom;
    };

    std::map<WindowId, Record> records_;
    std::unordered_map<std::uint64_t, WindowId> byElement_;
    std::map<WindowId, SavedSlot> savedSlots_;
    std::set<std::int32_t> hiddenPIDs_;
    std::vector<std::function<void(WindowId)>> forgetListeners_;
};

} // namespace quillmere
