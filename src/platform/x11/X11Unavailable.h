#pragma once

#include "platform/ImageSource.h"
#include "platform/LifetimeGuard.h"
#include "platform/MainQueue.h"
#include "platform/ScreenCapture.h"

namespace quillmere {

// What the X11 desktop does not offer yet: screen capture and image decoding. Each answers with its
// interface's own failure, which the system already meets on a Mac that refuses it, so nothing pretends to
// work; the first refusal of each kind is logged.
class X11Unavailable final : public ScreenCapture, public ImageSource {
  public:
    explicit X11Unavailable(MainQueue& queue) : queue_(queue) {}

    // Never allowed: the answers say the capture failed, on the main queue.
    bool preflightAccess() override { return false; }
    void requestAccess() override;
    void shareableContent(const ShareableContentRequest& request, ContentCompletion completion) override;
    void captureDesktopIndependentWindow(WindowId window, const ScreenshotConfiguration& configuration,
                                         ImageCompletion completion) override;

    std::optional<Image> thumbnail(const std::string& url, std::size_t index,
                                   const ThumbnailOptions& options) override;

  private:
    void refuseOnce(bool& told, const char* what);

    MainQueue& queue_;
    bool toldCapture_ = false;
    bool toldImages_ = false;
    LifetimeGuard lifetime_;
};

} // namespace quillmere
