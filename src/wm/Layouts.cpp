#include "wm/Layouts.h"

#include <algorithm>
#include <utility>

namespace quillmere {

std::optional<AXWindow> Layouts::trackedWindow(WindowId window) const {
    const auto found = windows.find(window);
    return found == windows.end() ? std::nullopt : std::optional(found->second);
}

const SpaceLayout* Layouts::storedLayout(SpaceId space) const {
    const auto found = bySpace.find(space);
    return found == bySpace.end() ? nullptr : &found->second;
}

void Layouts::storeLayout(SpaceId space, SpaceLayout layout) {
    bySpace.insert_or_assign(space, std::move(layout));
}

void Layouts::takeOut(WindowId window, SpaceId space) {
    if (const auto left = bySpace.find(space); left != bySpace.end()) {
        left->second.remove(window);
        forgetFocus(space, window);
    }
}

void Layouts::forgetFocus(SpaceId space, WindowId window) {
    if (const auto last = lastFocusedTiled.find(space);
        last != lastFocusedTiled.end() && last->second == window)
        lastFocusedTiled.erase(last);
}

std::optional<SpaceId> Layouts::layoutSpace(WindowId window) const {
    for (const auto& [space, layout] : bySpace)
        if (layout.contains(window))
            return space;
    return std::nullopt;
}

std::optional<FrameMap> Layouts::fitLayout(SpaceId space, const Rect& area, double gap) {
    const auto found = bySpace.find(space);
    if (found == bySpace.end())
        return std::nullopt;
    found->second.normalize(area, gap, tileMinimumSizes());
    return found->second.frames(area, gap);
}

std::optional<Size> Layouts::learnedMinimumSize(WindowId window) const {
    const auto learned = minimumSizes.find(window);
    return learned == minimumSizes.end() ? std::nullopt : std::optional(learned->second);
}

void Layouts::rememberMinimumSize(WindowId window, Size size) {
    minimumSizes.insert_or_assign(window, size);
}

MinimumSizes Layouts::tileMinimumSizes() const {
    MinimumSizes result;
    result.reserve(windows.size());
    for (const auto& [id, window] : windows) {
        const auto learned = minimumSizes.find(id);
        const Size size = learned == minimumSizes.end() ? Size() : learned->second;
        result.emplace(id,
                       Size{std::max(size.width, smallestTile.width), std::max(size.height, smallestTile.height)});
    }
    return result;
}

} // namespace quillmere
