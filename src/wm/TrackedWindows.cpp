/*
 * Keeps the records of managed windows in a map ordered by window id, with a second index from
 * accessibility element id to window id that track and forget keep in step. Every forget call is
 * passed to the listeners registered with onForget, even for an id that was not tracked. Saved
 * slots and hidden pids are kept apart from the records, so forgetting a window leaves them; only
 * forgetApplication and takeSlot clear them.
 */
#include "wm/TrackedWindows.h"

#include <algorithm>
#include <utility>

namespace quillmere {

void TrackedWindows::onForget(std::function<void(WindowId)> forgotten) {
    forgetListeners_.push_back(std::move(forgotten));
}

bool TrackedWindows::track(const AXWindow& window) {
    // A second track of the same id leaves the existing record, its learned size and saved slot
    // included, untouched, and adds no second element index entry.
    if (!records_.try_emplace(window.id, Record{.window = window}).second)
        return false;
    byElement_.emplace(window.element.id(), window.id);
    return true;
}

void TrackedWindows::forget(WindowId window) {
    if (const auto record = records_.find(window); record != records_.end()) {
        byElement_.erase(record->second.window.element.id());
        records_.erase(record);
    }
    // Listeners hear of the forget even when no record existed, so what they keep of the id is
    // cleared regardless.
    for (const auto& forgotten : forgetListeners_)
        forgotten(window);
}

const AXWindow* TrackedWindows::find(WindowId window) const {
    const auto record = records_.find(window);
    return record == records_.end() ? nullptr : &record->second.window;
}

std::optional<AXWindow> TrackedWindows::window(WindowId window) const {
    const AXWindow* found = find(window);
    return found ? std::optional(*found) : std::nullopt;
}

std::optional<AXWindow> TrackedWindows::window(AXElement element) const {
    const auto found = byElement_.find(element.id());
    return found == byElement_.end() ? std::nullopt : window(found->second);
}

std::vector<AXWindow> TrackedWindows::windows() const {
    std::vector<AXWindow> result;
    result.reserve(records_.size());
    for (const auto& [id, record] : records_)
        result.push_back(record.window);
    return result;
}

std::vector<AXWindow> TrackedWindows::windowsOf(std::int32_t pid) const {
    std::vector<AXWindow> result;
    for (const auto& [id, record] : records_)
        if (record.window.pid == pid)
            result.push_back(record.window);
    return result;
}

std::optional<Size> TrackedWindows::learnedMinimumSize(WindowId window) const {
    const auto record = records_.find(window);
    return record == records_.end() ? std::nullopt : record->second.minimumSize;
}

void TrackedWindows::rememberMinimumSize(WindowId window, Size size) {
    if (const auto record = records_.find(window); record != records_.end())
        record->second.minimumSize = size;
}

MinimumSizes TrackedWindows::tileMinimumSizes() const {
    MinimumSizes result;
    result.reserve(records_.size());
    for (const auto& [id, record] : records_) {
        // A window with no learned size counts as 0 by 0; each side is raised on its own, so a
        // learned 80 by 300 becomes 100 by 300.
        const Size size = record.minimumSize.value_or(Size());
        result.emplace(id,
                       Size{std::max(size.width, smallestTile.width), std::max(size.height, smallestTile.height)});
    }
    return result;
}

void TrackedWindows::rememberSentFrom(WindowId window, SavedSlot slot) {
    if (const auto record = records_.find(window); record != records_.end())
        record->second.sentFrom = std::move(slot);
}

std::optional<SavedSlot> TrackedWindows::takeSentFrom(WindowId window) {
    const auto record = records_.find(window);
    // exchange hands back the slot and empties the record's, so a second take answers none.
    return record == records_.end() ? std::nullopt : std::exchange(record->second.sentFrom, std::nullopt);
}

void TrackedWindows::rememberSlot(WindowId window, SavedSlot slot) {
    savedSlots_.insert_or_assign(window, std::move(slot));
}

std::optional<SavedSlot> TrackedWindows::takeSlot(WindowId window) {
    // extract removes the entry, so the slot is taken once.
    auto saved = savedSlots_.extract(window);
    return saved.empty() ? std::nullopt : std::optional(std::move(saved.mapped()));
}

void TrackedWindows::forgetApplication(std::int32_t pid) {
    hiddenPIDs_.erase(pid);
    // Saved slots are matched by the pid stored in them, not through the records, which may
    // already be gone.
    std::erase_if(savedSlots_, [pid](const auto& entry) { return entry.second.pid == pid; });
}

} // namespace quillmere
