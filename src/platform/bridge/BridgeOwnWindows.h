#pragma once

#include "platform/bridge/Bridge.h"

#include "core/Geometry.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace quillmere {

// The application's own windows other than its panels (the guide, Settings, a message) brought to the front
// with the focus, or kept above the others. A Wayland client cannot raise its window, give it the focus nor
// keep it above, and KWin holds back one that opens without the user's input there (at start, from the
// tray's menu): the bridge does it, finding the window by this process and its title. A window shown again
// is a new window in the compositor, which reports it a moment after Qt showed it, so one that is asked for
// is also awaited for a while. One asked for before the bridge answers (it loads slowly at the start of a
// session) is awaited until it does: the request would reach no bridge, and the compositor reports the
// window only then.
class BridgeOwnWindows {
  public:
    // Longer than a compositor takes to show a window the application has just shown.
    static constexpr MainQueue::Duration awaited = std::chrono::seconds(5);

    BridgeOwnWindows(Bridge& bridge, std::int32_t ownPid);
    ~BridgeOwnWindows();
    BridgeOwnWindows(const BridgeOwnWindows&) = delete;
    BridgeOwnWindows& operator=(const BridgeOwnWindows&) = delete;

    // A frame given also puts the window there and keeps it above the others: a frameless panel of the
    // application's own, which the compositor would otherwise place as it places any new window.
    void bringForward(const std::string& title, std::optional<Rect> frame = std::nullopt);
    // Keeps the window of that title above the others, without the focus, until told otherwise: the one
    // shown now, and each the compositor shows under that title until then.
    void keepAbove(const std::string& title, bool above);

  private:
    struct Awaited {
        // None until the bridge answers, from when the while counts.
        std::optional<MainQueue::Instant> until;
        std::optional<Rect> frame;
    };

    void appeared(const MirrorChange& change);
    void sessionBegan();
    // The topmost of that title, which is the latest shown.
    std::optional<std::string> latest(const std::string& title) const;
    void bringWindowForward(const std::string& window, const std::optional<Rect>& frame);

    Bridge& bridge_;
    const std::int32_t ownPid_;
    Bridge::ListenerId listener_;
    // Title -> until when a window with it comes forward as soon as the compositor shows it, and where.
    std::map<std::string, Awaited> awaited_;
    // The titles whose windows are kept above.
    std::set<std::string> keptAbove_;
};

} // namespace quillmere
