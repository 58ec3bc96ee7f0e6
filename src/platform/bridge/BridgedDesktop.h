#pragma once

#include "platform/ApplicationWindows.h"
#include "platform/Desktop.h"
#include "platform/MainQueue.h"
#include "platform/QueuedNotificationCenter.h"
#include "platform/bridge/Bridge.h"
#include "platform/bridge/BridgeApplications.h"
#include "platform/bridge/BridgeDisplays.h"
#include "platform/bridge/BridgeHotKeys.h"
#include "platform/bridge/BridgeOwnWindows.h"
#include "platform/bridge/BridgePanels.h"
#include "platform/bridge/BridgePointer.h"
#include "platform/bridge/BridgeScreenCapture.h"
#include "platform/bridge/BridgeSpaces.h"
#include "platform/bridge/BridgeWindows.h"
#include "platform/x11/X11ImageSource.h"
#include "platform/x11/X11Preferences.h"

#include <functional>
#include <memory>

namespace quillmere {

// A Wayland session as the interfaces the application runs on, through a bridge inside its compositor:
// one bridge, one connection to it and one notification center, shared by every part that answers an
// interface. Changes of the outputs and of the current desktop are posted as the Mac posts
// screen-parameter and Space changes.
class BridgedDesktop final : WindowManagerReader {
  public:
    // Serves the bridge on the connection and puts it inside the compositor through the host; none when
    // the bridge cannot be served (another Quillmere holds it), which the log says. `ownPid` is this
    // process, whose windows are never tiled. Panels draw the views as `drawings` says, which must outlive
    // the desktop.
    static std::unique_ptr<BridgedDesktop> open(MainQueue& queue, QDBusConnection connection,
                                                std::unique_ptr<Bridge::Host> host, std::int32_t ownPid,
                                                const PanelDrawings& drawings, Bridge::Timing timing = {});
    ~BridgedDesktop() override;
    BridgedDesktop(const BridgedDesktop&) = delete;
    BridgedDesktop& operator=(const BridgedDesktop&) = delete;

    // The interfaces, with the application's own windows answered by `ownWindows`, which must outlive
    // those given the bundle.
    Desktop bundle(ApplicationWindows& ownWindows);
    // Raises the application's window of that title and gives it the focus, now or once the compositor
    // shows it, which the application cannot do itself; with a frame, also puts it there and keeps it above.
    void bringOwnWindowForward(const std::string& title, std::optional<Rect> frame = std::nullopt) {
        ownWindows_.bringForward(title, frame);
    }
    // Keeps the application's window of that title above the others, or lets it go back among them, which
    // the application cannot do itself.
    void keepOwnWindowAbove(const std::string& title, bool above) { ownWindows_.keepAbove(title, above); }
    // Calls `then` once the compositor has told everything it did before now, or cannot (see
    // Bridge::catchUp).
    void catchUp(std::function<void(const Bridge::Behind&)> then,
                 std::function<void(const std::string&)> slow) {
        bridge_->catchUp(std::move(then), std::move(slow));
    }
    // Tells observers the application is about to quit, so that they save what they keep.
    void quitOwnApplication();
    // The same at once, for an end that leaves no further turn of the main queue.
    void quitOwnApplicationNow();
    // Called once, on the main queue, with what went away: the session bus or the compositor.
    void onGone(std::function<void(const std::string& what)> handler) { bridge_->onGone(std::move(handler)); }
    // The compositor's answers, for the setup checks.
    WindowManagerFacts read() override;

  private:
    BridgedDesktop(MainQueue& queue, std::unique_ptr<Bridge::Host> host, std::unique_ptr<Bridge> bridge,
                   std::int32_t ownPid, const PanelDrawings& drawings);

    std::unique_ptr<Bridge::Host> host_;
    std::unique_ptr<Bridge> bridge_;
    QueuedNotificationCenter notifications_;
    BridgeWindows windows_;
    BridgeDisplays displays_;
    BridgeSpaces spaces_;
    BridgeApplications applications_;
    BridgePointer pointer_;
    BridgeHotKeys hotKeys_;
    X11Preferences preferences_;
    BridgeScreenCapture capture_;
    X11ImageSource images_;
    BridgePanels panels_;
    BridgeOwnWindows ownWindows_;
};

} // namespace quillmere
