#pragma once

#include "core/Geometry.h"
#include "platform/x11/WindowChange.h"
#include "platform/x11/X11WindowHints.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace quillmere {

// What is known of each managed window, and the changes that what is read of it anew makes: each update
// keeps the new state and answers the change it is, none when nothing changed or the window is not known.
// No server here: the events are read elsewhere.
class KnownWindows {
  public:
    struct Window {
        std::int32_t pid = 0;
        std::optional<Rect> frame;
        bool minimized = false;
        // As last read, renewed when the window manager or the client changes them, so that a frame is
        // written and limits are answered without waiting for the server.
        Framing framing;
        SizeHints hints;
    };

    const Window* find(XWindow window) const;
    bool contains(XWindow window) const { return windows_.contains(window); }
    // In the order of their ids.
    std::vector<XWindow> windows() const;
    std::vector<XWindow> ownedBy(std::int32_t pid) const;

    // A new _NET_CLIENT_LIST against what is known: the known windows it no longer names, in the order of
    // their ids, and the windows it names that are not known, in its order, each once.
    std::vector<XWindow> unlisted(std::span<const XWindow> listed) const;
    std::vector<XWindow> newlyListed(std::span<const XWindow> listed) const;

    WindowChange add(XWindow window, const Window& known);
    std::optional<WindowChange> remove(XWindow window);
    // Moved, then resized, as the frame read now differs from the one known.
    std::vector<WindowChange> framed(XWindow window, const Rect& frame);
    std::optional<WindowChange> minimized(XWindow window, bool minimized);
    // Kept, told by the frame events that follow.
    std::optional<WindowChange> reframed(XWindow window, const Framing& framing);
    // Told even when the hints could not be read, so that the limits are asked again.
    std::optional<WindowChange> sizeLimitsChanged(XWindow window, const std::optional<SizeHints>& hints);
    std::optional<WindowChange> titleChanged(XWindow window);
    std::optional<WindowChange> statesChanged(XWindow window);
    // Any window may be active; only a known one is told.
    std::optional<WindowChange> activated(std::optional<XWindow> window);
    std::optional<XWindow> active() const { return active_; }

  private:
    std::optional<WindowChange> change(WindowChange::Kind kind, XWindow window) const;

    std::map<XWindow, Window> windows_;
    std::optional<XWindow> active_;
};

} // namespace quillmere
