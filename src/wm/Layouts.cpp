/*
 * Keeps each Space's layout, the last focused tiled window per Space, and an index from window to
 * the Space whose layout holds it. Calls that can add or remove windows (storeLayout, edit,
 * replace) snapshot the window list first and call reindex after, so the index follows the change;
 * remove erases its own index entry. editEach and fitLayout skip the index, so they rely on
 * changes that keep every layout's windows.
 */
#include "wm/Layouts.h"

#include <utility>

namespace quillmere {

std::vector<WindowId> Layouts::windowsIn(const SpaceLayout& layout) {
    std::vector<WindowId> ids = layout.tree.windows();
    ids.insert(ids.end(), layout.floating.begin(), layout.floating.end());
    return ids;
}

const SpaceLayout* Layouts::storedLayout(SpaceId space) const {
    const auto found = bySpace_.find(space);
    return found == bySpace_.end() ? nullptr : &found->second;
}

void Layouts::storeLayout(SpaceId space, SpaceLayout layout) {
    // Done before storing, while the index still points at the other Space, so each window leaves
    // its old layout and that Space's focus note.
    for (WindowId window : windowsIn(layout))
        if (const auto other = layoutSpace(window); other && *other != space)
            takeOut(window, *other);
    const SpaceLayout* old = storedLayout(space);
    // Taken before insert_or_assign, because after it the pointer would show the new layout.
    const std::vector<WindowId> before = old ? windowsIn(*old) : std::vector<WindowId>();
    bySpace_.insert_or_assign(space, std::move(layout));
    reindex(space, before);
}

bool Layouts::edit(SpaceId space, const std::function<void(SpaceLayout&)>& change) {
    const auto found = bySpace_.find(space);
    if (found == bySpace_.end())
        return false;
    const std::vector<WindowId> before = windowsIn(found->second);
    change(found->second);
    reindex(space, before);
    return true;
}

void Layouts::editEach(const std::function<void(SpaceLayout&)>& change) {
    // No reindex follows, so a change that added or removed a window would leave the index stale.
    for (auto& [space, layout] : bySpace_)
        change(layout);
}

void Layouts::takeOut(WindowId window, SpaceId space) {
    remove(window, space);
    forgetFocus(space, window);
}

void Layouts::remove(WindowId window, SpaceId space) {
    if (const auto left = bySpace_.find(space); left != bySpace_.end()) {
        left->second.remove(window);
        // The entry is erased only when it names this Space, so a window indexed under another
        // Space keeps its entry.
        if (const auto indexed = spaceOf_.find(window); indexed != spaceOf_.end() && indexed->second == space)
            spaceOf_.erase(indexed);
    }
}

void Layouts::replace(SpaceId space, WindowId old, WindowId with) {
    // Goes through edit, so nothing changes when the Space has no layout, and the index is
    // updated.
    edit(space, [&](SpaceLayout& layout) { layout.replace(old, with); });
}

std::optional<WindowId> Layouts::lastFocusedTile(SpaceId space) const {
    const auto last = lastFocusedTiled_.find(space);
    return last == lastFocusedTiled_.end() ? std::nullopt : std::optional(last->second);
}

void Layouts::noteFocusedTile(SpaceId space, WindowId window) {
    lastFocusedTiled_[space] = window;
}

void Layouts::forgetFocus(SpaceId space, WindowId window) {
    if (const auto last = lastFocusedTiled_.find(space);
        last != lastFocusedTiled_.end() && last->second == window)
        lastFocusedTiled_.erase(last);
}

std::optional<SpaceId> Layouts::layoutSpace(WindowId window) const {
    const auto found = spaceOf_.find(window);
    return found == spaceOf_.end() ? std::nullopt : std::optional(found->second);
}

// Fitting moves borders and stacks tiles, but never adds or takes out a window, so the index stays.
std::optional<FrameMap> Layouts::fitLayout(SpaceId space, const Rect& area, double gap,
                                           const MinimumSizes& minimumSizes) {
    const auto found = bySpace_.find(space);
    if (found == bySpace_.end())
        return std::nullopt;
    // Normalizing first makes the frames reflect the fitted borders and stacks.
    found->second.normalize(area, gap, minimumSizes);
    return found->second.frames(area, gap);
}

// Most changes keep the windows as they were, and the index with them.
void Layouts::reindex(SpaceId space, const std::vector<WindowId>& before) {
    // The comparison is in order, so reordering the same windows also rebuilds the index, which is
    // harmless.
    if (windowsIn(bySpace_.at(space)) == before)
        return;
    // Entries that the change already moved to another Space stay. For example, if the windows go
    // from A, B to B, C, then A and B are erased and B and C are indexed again.
    for (WindowId window : before)
        if (const auto indexed = spaceOf_.find(window); indexed != spaceOf_.end() && indexed->second == space)
            spaceOf_.erase(indexed);
    index(space, bySpace_.at(space));
}

void Layouts::index(SpaceId space, const SpaceLayout& layout) {
    for (WindowId window : windowsIn(layout))
        spaceOf_.insert_or_assign(window, space);
}

} // namespace quillmere
