#pragma once

#include "wm/WindowManager.h"

namespace quillmere {

struct WindowManager::CommandTarget {
    AXWindow window;
    SpaceId space = 0;
    // The visible area inset by the padding.
    Rect area;
    double gap = 0;
    // The Space's layout where the manager keeps it: a command changes it only once nothing can refuse.
    SpaceLayout& layout;
};

// How a command that changed the layout ends.
enum class WindowManager::Ending {
    // Nothing is applied: the layout is as it was.
    none,
    // Applied as a new arrangement: a later restore has nothing to go back to.
    clearingRestorePoint,
    // Applied within a sizing run, which restore can still undo.
    keepingRestorePoint,
};

} // namespace quillmere
