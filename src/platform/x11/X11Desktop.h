#pragma once

#include "platform/ApplicationWindows.h"
#include "platform/Desktop.h"
#include "platform/MainQueue.h"
#include "platform/QueuedNotificationCenter.h"
#include "platform/x11/RawPointerEvents.h"
#include "platform/x11/WindowGathering.h"
#include "platform/x11/X11Applications.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11DesktopPictures.h"
#include "platform/x11/X11Displays.h"
#include "platform/x11/X11EventMonitors.h"
#include "platform/x11/X11EventTaps.h"
#include "platform/x11/X11HotKeys.h"
#include "platform/x11/X11ImageSource.h"
#include "platform/x11/X11Panels.h"
#include "platform/x11/X11Pointer.h"
#include "platform/x11/X11Preferences.h"
#include "platform/x11/X11ScreenCapture.h"
#include "platform/x11/X11Spaces.h"
#include "platform/x11/X11WindowManagerReader.h"
#include "platform/x11/X11Windows.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quillmere {

// The user's own X11 session as the interfaces the application runs on: one connection to the X server and
// one notification center, shared by every part that answers an interface. Changes of the monitors and of
// the current desktop are posted as the Mac posts screen-parameter and Space changes, the windows of a
// monitor that went away gathered first, as the Mac gathers them.
class X11Desktop {
  public:
    // Connects to the display DISPLAY names; none when no server answers. `ownPid` is this process, whose
    // windows are never tiled. Panels draw the views as `drawings` says, which must outlive the desktop.
    static std::unique_ptr<X11Desktop> open(MainQueue& queue, std::int32_t ownPid,
                                            const PanelDrawings& drawings);
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    // The interfaces, with the application's own windows answered by `ownWindows`, which must outlive
    // those given the bundle.
    Desktop bundle(ApplicationWindows& ownWindows);
    // The name the window manager gives itself; empty when it gives none.
    std::string windowManagerName();
    // Tells observers the application is about to quit, so that they save what they keep.
    void quitOwnApplication();
    // The same at once, for an end that leaves no further turn of the main queue.
    void quitOwnApplicationNow();
    // Called once, on the main queue, when the X server goes away.
    void onServerGone(std::function<void()> handler);

  private:
    X11Desktop(MainQueue& queue, std::unique_ptr<X11Connection> connection, std::int32_t ownPid,
               const PanelDrawings& drawings);

    std::unique_ptr<X11Connection> connection_;
    QueuedNotificationCenter notifications_;
    X11Windows windows_;
    X11Displays displays_;
    WindowGathering gathering_;
    X11Spaces spaces_;
    X11Applications applications_;
    UserInputTimes input_;
    X11Pointer pointer_;
    RawPointerEvents rawPointer_;
    X11EventMonitors monitors_;
    X11EventTaps taps_;
    X11HotKeys hotKeys_;
    X11Preferences preferences_;
    X11ScreenCapture capture_;
    X11DesktopPictures desktopPictures_;
    X11ImageSource images_;
    X11Panels panels_;
    X11WindowManagerReader windowManager_;
};

} // namespace quillmere
