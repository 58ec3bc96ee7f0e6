#pragma once

#include "platform/DesktopPictures.h"
#include "platform/LifetimeGuard.h"
#include "platform/MainQueue.h"
#include "platform/ScreenCapture.h"
#include "platform/WindowList.h"

namespace quillmere {

// Window pictures on KWin's Wayland session. KWin grants pictures of windows (its ScreenShot2 interface)
// only to programs whose installed desktop entry asks for it, which a program started from a build folder
// does not have: pictures are declined, so the application shows icons instead, as with previews off. The
// windows that could be captured are those of the window list. Desktop pictures are not known either.
class KWinScreenCapture final : public ScreenCapture, public DesktopPictures {
  public:
    KWinScreenCapture(MainQueue& queue, WindowList& windows) : queue_(queue), windows_(windows) {}

    bool preflightAccess() override { return false; }
    void requestAccess() override;
    void shareableContent(const ShareableContentRequest& request, ContentCompletion completion) override;
    void captureDesktopIndependentWindow(WindowId window, const ScreenshotConfiguration& configuration,
                                         ImageCompletion completion) override;

    std::optional<std::string> desktopImageURL(const Screen&) override { return std::nullopt; }

  private:
    MainQueue& queue_;
    WindowList& windows_;
    bool toldRequest_ = false;
    LifetimeGuard lifetime_;
};

} // namespace quillmere
