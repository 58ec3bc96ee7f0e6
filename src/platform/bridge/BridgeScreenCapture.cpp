#include "platform/bridge/BridgeScreenCapture.h"

#include "platform/Log.h"

namespace quillmere {

void BridgeScreenCapture::requestAccess() {
    if (!std::exchange(toldRequest_, true))
        log(LogLevel::notice, "%{public}s; Quillmere shows application icons instead", whyNone_);
}

void BridgeScreenCapture::shareableContent(const ShareableContentRequest& request,
                                           ContentCompletion completion) {
    std::vector<ShareableWindow> windows;
    for (const WindowDescription& window :
         request.onScreenWindowsOnly ? windows_.onScreenWindows() : windows_.allWindows())
        windows.push_back({.windowID = window.number,
                           .ownerPid = window.ownerPid,
                           .title = window.name,
                           .frame = window.bounds.value_or(Rect::null()),
                           .isOnScreen = window.isOnscreen});
    queue_.after(MainQueue::Duration::zero(),
                 lifetime_.guarded([windows = std::move(windows), completion = std::move(completion)] {
                     completion(windows);
                 }));
}

void BridgeScreenCapture::captureDesktopIndependentWindow(WindowId, const ScreenshotConfiguration&,
                                                          ImageCompletion completion) {
    queue_.after(MainQueue::Duration::zero(), lifetime_.guarded([completion = std::move(completion)] {
        completion(CaptureError::userDeclined);
    }));
}

} // namespace quillmere
