#include "platform/x11/KnownWindows.h"

#include <set>
#include <utility>

namespace quillmere {

const KnownWindows::Window* KnownWindows::find(XWindow window) const {
    const auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : &found->second;
}

std::vector<XWindow> KnownWindows::windows() const {
    std::vector<XWindow> windows;
    windows.reserve(windows_.size());
    for (const auto& [window, known] : windows_)
        windows.push_back(window);
    return windows;
}

std::vector<XWindow> KnownWindows::ownedBy(std::int32_t pid) const {
    std::vector<XWindow> owned;
    for (const auto& [window, known] : windows_)
        if (known.pid == pid)
            owned.push_back(window);
    return owned;
}

std::vector<XWindow> KnownWindows::unlisted(std::span<const XWindow> listed) const {
    const std::set<XWindow> now(listed.begin(), listed.end());
    std::vector<XWindow> gone;
    for (const auto& [window, known] : windows_)
        if (!now.contains(window))
            gone.push_back(window);
    return gone;
}

std::vector<XWindow> KnownWindows::newlyListed(std::span<const XWindow> listed) const {
    std::set<XWindow> seen;
    std::vector<XWindow> added;
    for (XWindow window : listed)
        if (!windows_.contains(window) && seen.insert(window).second)
            added.push_back(window);
    return added;
}

WindowChange KnownWindows::add(XWindow window, const Window& known) {
    windows_[window] = known;
    return {WindowChange::Kind::created, window, known.pid};
}

std::optional<WindowChange> KnownWindows::remove(XWindow window) {
    const auto change = this->change(WindowChange::Kind::destroyed, window);
    windows_.erase(window);
    return change;
}

std::vector<WindowChange> KnownWindows::framed(XWindow window, const Rect& frame) {
    const auto known = windows_.find(window);
    if (known == windows_.end())
        return {};
    const std::optional<Rect> before = std::exchange(known->second.frame, frame);
    std::vector<WindowChange> changes;
    if (!before || before->origin != frame.origin)
        changes.push_back({WindowChange::Kind::moved, window, known->second.pid});
    if (!before || before->size != frame.size)
        changes.push_back({WindowChange::Kind::resized, window, known->second.pid});
    return changes;
}

std::optional<WindowChange> KnownWindows::minimized(XWindow window, bool minimized) {
    const auto known = windows_.find(window);
    if (known == windows_.end() || std::exchange(known->second.minimized, minimized) == minimized)
        return std::nullopt;
    return change(minimized ? WindowChange::Kind::minimized : WindowChange::Kind::restored, window);
}

std::optional<WindowChange> KnownWindows::reframed(XWindow window, const Framing& framing) {
    if (const auto known = windows_.find(window); known != windows_.end())
        known->second.framing = framing;
    return change(WindowChange::Kind::reframed, window);
}

std::optional<WindowChange> KnownWindows::sizeLimitsChanged(XWindow window,
                                                            const std::optional<SizeHints>& hints) {
    const auto known = windows_.find(window);
    if (known != windows_.end() && hints)
        known->second.hints = *hints;
    return change(WindowChange::Kind::sizeLimitsChanged, window);
}

std::optional<WindowChange> KnownWindows::titleChanged(XWindow window) {
    return change(WindowChange::Kind::titleChanged, window);
}

std::optional<WindowChange> KnownWindows::statesChanged(XWindow window) {
    return change(WindowChange::Kind::statesChanged, window);
}

std::optional<WindowChange> KnownWindows::activated(std::optional<XWindow> window) {
    if (std::exchange(active_, window) == window || !window)
        return std::nullopt;
    return change(WindowChange::Kind::activated, *window);
}

std::optional<WindowChange> KnownWindows::change(WindowChange::Kind kind, XWindow window) const {
    const Window* known = find(window);
    if (!known)
        return std::nullopt;
    return WindowChange{kind, window, known->pid};
}

} // namespace quillmere
