#pragma once

#include "platform/LifetimeGuard.h"
#include "platform/ScreenCapture.h"
#include "platform/WindowList.h"
#include "platform/x11/WindowPictures.h"
#include "platform/x11/X11Connection.h"

namespace quillmere {

// Screen capture on X11, where any client may read any window's pixels: access is always allowed and
// never asked for. The shareable windows are the window list's, and a capture is the window's picture
// (WindowPictures says what it shows with and without a compositor) drawn at the size asked for. Pixels
// are read on the main queue, where the connection lives; answers come on a later turn of it, never inside
// the call. A window that cannot be captured, gone or not viewable, answers `failed`.
class X11ScreenCapture final : public ScreenCapture {
  public:
    X11ScreenCapture(X11Connection& connection, WindowList& windows);

    bool preflightAccess() override { return true; }
    void requestAccess() override {}
    void shareableContent(const ShareableContentRequest& request, ContentCompletion completion) override;
    void captureDesktopIndependentWindow(WindowId window, const ScreenshotConfiguration& configuration,
                                         ImageCompletion completion) override;

  private:
    Result<Image, CaptureError> capture(WindowId window, const ScreenshotConfiguration& configuration);

    MainQueue& queue_;
    WindowList& windows_;
    WindowPictures pictures_;
    LifetimeGuard lifetime_;
};

} // namespace quillmere
