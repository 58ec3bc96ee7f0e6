#pragma once

#include "platform/bridge/Bridge.h"

#include <map>
#include <string>

namespace quillmere {

// The application's own windows other than its panels (the guide, Settings, a message) brought to the front
// with the focus. A Wayland client cannot raise its window nor give it the focus, and KWin holds back one
// that opens without the user's input there (at start, from the tray's menu): the bridge does it, finding
// the window by this process and its title. A window shown again is a new window in the compositor, which
// reports it a moment after Qt showed it, so one that is asked for is also awaited for a while.
class BridgeOwnWindows {
  public:
    // Longer than a compositor takes to show a window the application has just shown.
    static constexpr MainQueue::Duration awaited = std::chrono::seconds(5);

    BridgeOwnWindows(Bridge& bridge, std::int32_t ownPid);
    ~BridgeOwnWindows();
    BridgeOwnWindows(const BridgeOwnWindows&) = delete;
    BridgeOwnWindows& operator=(const BridgeOwnWindows&) = delete;

    void bringForward(const std::string& title);

  private:
    void appeared(const MirrorChange& change);

    Bridge& bridge_;
    const std::int32_t ownPid_;
    Bridge::ListenerId listener_;
    // Title -> until when a window with it comes forward as soon as the compositor shows it.
    std::map<std::string, MainQueue::Instant> awaited_;
};

} // namespace quillmere
