#pragma once

#include "platform/DesktopPictures.h"
#include "platform/LifetimeGuard.h"
#include "platform/MainQueue.h"
#include "platform/ScreenCapture.h"
#include "platform/WindowList.h"

namespace quillmere {

// Window pictures on a Wayland session, where the compositor gives them to few programs if any (KWin's
// ScreenShot2 only to those whose installed desktop entry asks for it): pictures are declined, so the
// application shows icons instead, as with previews off, and the log says why once, in `whyNone`'s words.
// The windows that could be captured are those of the window list. Desktop pictures are not known either.
class BridgeScreenCapture final : public ScreenCapture, public DesktopPictures {
  public:
    BridgeScreenCapture(MainQueue& queue, WindowList& windows, std::string whyNone)
        : queue_(queue), windows_(windows), whyNone_(std::move(whyNone)) {}

    bool preflightAccess() override { return false; }
    void requestAccess() override;
    void shareableContent(const ShareableContentRequest& request, ContentCompletion completion) override;
    void captureDesktopIndependentWindow(WindowId window, const ScreenshotConfiguration& configuration,
                                         ImageCompletion completion) override;

    std::optional<std::string> desktopImageURL(const Screen&) override { return std::nullopt; }

  private:
    MainQueue& queue_;
    WindowList& windows_;
    const std::string whyNone_;
    bool toldRequest_ = false;
    LifetimeGuard lifetime_;
};

} // namespace quillmere
