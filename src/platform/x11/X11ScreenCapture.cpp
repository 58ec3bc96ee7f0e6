/*
 * Lists the window list's windows as shareable content and captures one window's pixels scaled to
 * a requested size. Both answers are worked out at call time but handed to the completion through
 * the main queue with no delay, so they arrive on a later turn rather than inside the call. Each
 * delivery is wrapped by lifetime_, and pixels come from WindowPictures.
 */
#include "platform/x11/X11ScreenCapture.h"

#include "platform/x11/ImageScaling.h"

namespace quillmere {

X11ScreenCapture::X11ScreenCapture(X11Connection& connection, WindowList& windows)
    : queue_(connection.queue()), windows_(windows), pictures_(connection) {}

// The window list holds managed windows only, so the desktop's own windows are left out either way.
void X11ScreenCapture::shareableContent(const ShareableContentRequest& request, ContentCompletion completion) {
    std::vector<ShareableWindow> shareable;
    // The request's flag picks the on-screen list or every window; a window without known bounds
    // is listed with an empty Rect.
    for (const WindowDescription& window :
         request.onScreenWindowsOnly ? windows_.onScreenWindows() : windows_.allWindows())
        shareable.push_back({window.number, window.ownerPid, window.name, window.bounds.value_or(Rect()),
                             window.isOnscreen});
    queue_.after(MainQueue::Duration::zero(),
                 lifetime_.guarded([shareable = std::move(shareable), completion = std::move(completion)] {
                     completion(shareable);
                 }));
}

void X11ScreenCapture::captureDesktopIndependentWindow(WindowId window,
                                                       const ScreenshotConfiguration& configuration,
                                                       ImageCompletion completion) {
    // The capture happens here, while the lambda is built; only the delivery of its result waits
    // for the queue.
    queue_.after(MainQueue::Duration::zero(),
                 lifetime_.guarded([answer = capture(window, configuration), completion = std::move(completion)] {
                     completion(answer);
                 }));
}

// The cursor is never in a window's pixels on X11, and frames cast no shadows of their own.
Result<Image, CaptureError> X11ScreenCapture::capture(WindowId window, const ScreenshotConfiguration& configuration) {
    // A zero or negative size fails before any pixels are read.
    if (configuration.width <= 0 || configuration.height <= 0)
        return CaptureError::failed;
    const auto picture = pictures_.picture(static_cast<XWindow>(window));
    if (!picture)
        return CaptureError::failed;
    // Scaling can fail too, and that also answers failed rather than an unscaled picture.
    auto scaled = scaledImage(picture.value(), configuration.width, configuration.height);
    if (!scaled)
        return CaptureError::failed;
    return std::move(*scaled);
}

} // namespace quillmere
