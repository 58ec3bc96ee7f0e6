#pragma once

#include "wm/WindowManager.h"

#include <concepts>
#include <optional>
#include <utility>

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

// How a command on the focused window ends, and why it changed nothing when it did not. A layout command
// that finds nothing to change still ends as one that changed it: the layout is stored and applied, and a
// new arrangement forgets the restore point all the same.
struct WindowManager::LayoutChange {
    LayoutChange(Ending ending, std::optional<Refusal> refusal = std::nullopt)
        : ending(ending), refusal(std::move(refusal)) {}
    // Refused before the layout was touched.
    template <class Case>
        requires std::constructible_from<Refusal, Case>
    LayoutChange(Case why) : refusal(Refusal(std::move(why))) {}

    Ending ending = Ending::none;
    std::optional<Refusal> refusal;
};

} // namespace quillmere
