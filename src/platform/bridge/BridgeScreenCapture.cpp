/*
 * Serves window lists and window pictures to the application through the bridge. Window lists are
 * read from the window list at once but answered on the main queue a turn later. A capture first
 * checks the requested size and that the bridge's mirror still knows the window. It then asks the
 * bridge for a picture under the window's bridge id, takes the file the bridge names and scales it
 * to the requested size. Every failure is logged and answered as failed, and every answer passes
 * through `lifetime_`, so none reaches a completion after this object is gone.
 */
#include "platform/bridge/BridgeScreenCapture.h"

#include "platform/Log.h"
#include "platform/bridge/BridgeProtocol.h"
#include "platform/bridge/PictureFile.h"
#include "platform/x11/ImageScaling.h"

namespace quillmere {

BridgeScreenCapture::BridgeScreenCapture(Bridge& bridge, WindowList& windows,
                                         std::optional<std::string> whyNone)
    : bridge_(bridge), windows_(windows), whyNone_(std::move(whyNone)) {}

void BridgeScreenCapture::requestAccess() {
    // `std::exchange` sets `toldRequest_` and yields its old value, so the notice is logged at
    // most once per object however often access is requested, and never when `whyNone_` is empty.
    if (whyNone_ && !std::exchange(toldRequest_, true))
        log(LogLevel::notice, "%{public}s; Quillmere shows application icons instead", *whyNone_);
}

void BridgeScreenCapture::shareableContent(const ShareableContentRequest& request,
                                           ContentCompletion completion) {
    // Only what the completion reads is copied; a window without bounds is kept with a null
    // rectangle rather than dropped.
    std::vector<ShareableWindow> windows;
    for (const WindowDescription& window :
         request.onScreenWindowsOnly ? windows_.onScreenWindows() : windows_.allWindows())
        windows.push_back({.windowID = window.number,
                           .ownerPid = window.ownerPid,
                           .title = window.name,
                           .frame = window.bounds.value_or(Rect::null()),
                           .isOnScreen = window.isOnscreen});
    // The zero delay keeps the completion from running inside the caller's own call, as it cannot
    // for captures, whose answers always arrive later.
    bridge_.queue().after(MainQueue::Duration::zero(),
                          lifetime_.guarded([windows = std::move(windows),
                                             completion = std::move(completion)] { completion(windows); }));
}

void BridgeScreenCapture::captureDesktopIndependentWindow(WindowId window,
                                                          const ScreenshotConfiguration& configuration,
                                                          ImageCompletion completion) {
    // Declined rather than failed, so the application can tell a withheld permission from a broken
    // capture.
    if (whyNone_)
        return answer(std::move(completion), CaptureError::userDeclined);
    const int width = configuration.width;
    const int height = configuration.height;
    // For example, a 0×300 request, or one wider than `bridge::largestPicture`, is refused here
    // without the bridge being asked.
    if (width <= 0 || height <= 0 || width > bridge::largestPicture || height > bridge::largestPicture)
        return failed(std::move(completion), window,
                      "it is not drawn at " + std::to_string(width) + "×" + std::to_string(height) +
                          " pixels");
    const BridgeMirror::Window* known = bridge_.mirror().window(window);
    if (!known)
        return failed(std::move(completion), window, "the window is gone");
    // The id is copied so that it does not depend on the mirror's entry, which may change or
    // vanish before the answer comes.
    const std::string id = known->reported.id;
    bridge_.ask(
        [&](std::int64_t request) {
            return BridgeMessages::Request::captureWindow(request, id, width, height);
        },
        lifetime_.guarded([this, window, width, height,
                           completion = std::move(completion)](const BridgeMessages::RequestResult& result) {
            if (!result.ok)
                return failed(completion, window, result.error);
            const auto picture = PictureFile::take(result.file);
            if (!picture)
                return failed(completion, window, "the bridge wrote no picture: " + picture.error());
            // `scaledImage` yields nothing for a picture it cannot scale to `width`×`height`, and
            // that case is answered as a failure.
            auto scaled = scaledImage(picture.value(), width, height);
            if (!scaled)
                return failed(completion, window, "the bridge wrote an empty picture");
            completion(std::move(*scaled));
        }));
}

void BridgeScreenCapture::answer(ImageCompletion completion, Result<Image, CaptureError> answer) {
    // Every capture answer, even one known at once, is posted with zero delay, so a completion
    // never runs inside `captureDesktopIndependentWindow` itself.
    bridge_.queue().after(MainQueue::Duration::zero(),
                          lifetime_.guarded([answer = std::move(answer), completion = std::move(completion)] {
                              completion(answer);
                          }));
}

// Said only when the log tells every step: previews ask for every window again at each refresh.
void BridgeScreenCapture::failed(ImageCompletion completion, WindowId window, const std::string& why) {
    // Logged at default level with the window number and the reason.
    log(LogLevel::default_, "no picture of window %u: %{public}s", window, why);
    answer(std::move(completion), CaptureError::failed);
}

} // namespace quillmere
