#pragma once

#include "platform/ApplicationWindows.h"
#include "platform/Desktop.h"
#include "platform/MainQueue.h"
#include "platform/QueuedNotificationCenter.h"
#include "platform/kwin/KWinApplications.h"
#include "platform/kwin/KWinBridge.h"
#include "platform/kwin/KWinDisplays.h"
#include "platform/kwin/KWinHotKeys.h"
#include "platform/kwin/KWinPanels.h"
#include "platform/kwin/KWinPointer.h"
#include "platform/kwin/KWinScreenCapture.h"
#include "platform/kwin/KWinSpaces.h"
#include "platform/kwin/KWinWindows.h"
#include "platform/x11/X11ImageSource.h"
#include "platform/x11/X11Preferences.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace quillmere {

// KDE Plasma's Wayland session as the interfaces the application runs on: one bridge inside KWin, one
// connection to it and one notification center, shared by every part that answers an interface. Changes of
// the outputs and of the current desktop are posted as the Mac posts screen-parameter and Space changes.
class KWinDesktop final : WindowManagerReader {
  public:
    // Where an installed program finds the bridge's script: share/quillmere/kwin beside its bin folder.
    static std::filesystem::path scriptBeside(const std::filesystem::path& programFolder);

    // Serves the bridge on the connection and loads the script into KWin; none when the bridge cannot be
    // served (another Quillmere holds it), which the log says. `ownPid` is this process, whose windows are
    // never tiled. Panels draw the views as `drawings` says, which must outlive the desktop.
    static std::unique_ptr<KWinDesktop> open(MainQueue& queue, QDBusConnection connection,
                                             std::int32_t ownPid, const PanelDrawings& drawings,
                                             const std::filesystem::path& script,
                                             KWinBridge::Timing timing = {});
    ~KWinDesktop() override;
    KWinDesktop(const KWinDesktop&) = delete;
    KWinDesktop& operator=(const KWinDesktop&) = delete;

    // The interfaces, with the application's own windows answered by `ownWindows`, which must outlive
    // those given the bundle.
    Desktop bundle(ApplicationWindows& ownWindows);
    // Tells observers the application is about to quit, so that they save what they keep.
    void quitOwnApplication();
    // The same at once, for an end that leaves no further turn of the main queue.
    void quitOwnApplicationNow();
    // Called once, on the main queue, with what went away: the session bus or the compositor.
    void onGone(std::function<void(const std::string& what)> handler) { bridge_->onGone(std::move(handler)); }
    // KWin's answers, for the setup checks.
    WindowManagerFacts read() override;

  private:
    KWinDesktop(MainQueue& queue, std::unique_ptr<KWinBridge> bridge, std::int32_t ownPid,
                const PanelDrawings& drawings);

    std::unique_ptr<KWinBridge> bridge_;
    QueuedNotificationCenter notifications_;
    KWinWindows windows_;
    KWinDisplays displays_;
    KWinSpaces spaces_;
    KWinApplications applications_;
    KWinPointer pointer_;
    KWinHotKeys hotKeys_;
    X11Preferences preferences_;
    KWinScreenCapture capture_;
    X11ImageSource images_;
    KWinPanels panels_;
};

} // namespace quillmere
