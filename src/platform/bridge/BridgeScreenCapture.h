#pragma once

#include "platform/DesktopPictures.h"
#include "platform/LifetimeGuard.h"
#include "platform/ScreenCapture.h"
#include "platform/WindowList.h"
#include "platform/bridge/Bridge.h"

#include <optional>
#include <string>

namespace quillmere {

// Window pictures on a Wayland session, where only the compositor can take them and gives them to few
// programs if any.
//
// Where the bridge paints them (GNOME Shell's extension), each capture asks the bridge for the window's
// picture, which it writes as PNG into a folder of its own and names in its answer, and takes the file
// from there (PictureFile); the bridge removes what was left there when its session ends. A capture fails
// (and the application shows the window's icon) when the window is gone, the bridge answers an error or too
// late, or the file is not a picture in a folder of the bridge's.
//
// Where it does not (KWin grants its ScreenShot2 only to programs whose installed desktop entry asks for it),
// pictures are declined, so the application shows icons instead, as with previews off, and the log says why
// once, in `whyNone`'s words.
//
// The windows that could be captured are those of the window list. Desktop pictures are not known either way.
class BridgeScreenCapture final : public ScreenCapture, public DesktopPictures {
  public:
    BridgeScreenCapture(Bridge& bridge, WindowList& windows, std::optional<std::string> whyNone);

    bool preflightAccess() override { return !whyNone_; }
    void requestAccess() override;
    void shareableContent(const ShareableContentRequest& request, ContentCompletion completion) override;
    void captureDesktopIndependentWindow(WindowId window, const ScreenshotConfiguration& configuration,
                                         ImageCompletion completion) override;

    std::optional<std::string> desktopImageURL(const Screen&) override { return std::nullopt; }

  private:
    void answer(ImageCompletion completion, Result<Image, CaptureError> answer);
    void failed(ImageCompletion completion, WindowId window, const std::string& why);

    Bridge& bridge_;
    WindowList& windows_;
    const std::optional<std::string> whyNone_;
    bool toldRequest_ = false;
    LifetimeGuard lifetime_;
};

} // namespace quillmere
