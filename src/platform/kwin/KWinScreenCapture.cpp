/*
 * Answers capture requests without pictures: access is never granted, content lists come from the
 * window list, and each capture is declined.
 */
#include "platform/kwin/KWinScreenCapture.h"

#include "platform/Log.h"

namespace quillmere {

void KWinScreenCapture::requestAccess() {
    // std::exchange returns the flag's old value, so only the first request logs the notice.
    if (!std::exchange(toldRequest_, true))
        log(LogLevel::notice,
            "KWin gives window pictures only to installed programs that ask for them in their "
            "desktop entry; Quillmere shows application icons instead");
}

void KWinScreenCapture::shareableContent(const ShareableContentRequest& request,
                                         ContentCompletion completion) {
    std::vector<ShareableWindow> windows;
    // A window without bounds gets Rect::null() as its frame.
    for (const WindowDescription& window :
         request.onScreenWindowsOnly ? windows_.onScreenWindows() : windows_.allWindows())
        windows.push_back({.windowID = window.number,
                           .ownerPid = window.ownerPid,
                           .title = window.name,
                           .frame = window.bounds.value_or(Rect::null()),
                           .isOnScreen = window.isOnscreen});
    // Answered on a later turn of the queue, never from inside this call, wrapped by lifetime_'s
    // guard.
    queue_.after(MainQueue::Duration::zero(),
                 lifetime_.guarded([windows = std::move(windows), completion = std::move(completion)] {
                     completion(windows);
                 }));
}

void KWinScreenCapture::captureDesktopIndependentWindow(WindowId, const ScreenshotConfiguration&,
                                                        ImageCompletion completion) {
    // Declined the same deferred way, whatever window or configuration is asked.
    queue_.after(MainQueue::Duration::zero(), lifetime_.guarded([completion = std::move(completion)] {
        completion(CaptureError::userDeclined);
    }));
}

} // namespace quillmere
