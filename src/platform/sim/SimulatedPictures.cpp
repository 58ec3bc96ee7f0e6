/*
 * Answers capture, desktop-picture and thumbnail requests from the simulated world and draws every
 * image in one solid colour with generatedImage. Capture requests are counted or recorded in the
 * world so the script can check them. Each answer is decided at request time and reaches its
 * completion on the main queue after the world's capture delay. That delivery is guarded, so
 * nothing runs once the pictures are gone. A capture without access answers userDeclined before
 * any other check.
 */
#include "platform/sim/SimulatedPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace quillmere {

namespace {

// A picture of one colour, told apart by its seed.
Image generatedImage(int width, int height, std::size_t seed) {
    // Each channel is the seed multiplied and shifted and kept to its low eight bits, e.g. seed 2
    // gives red 74 and green and blue 0; alpha is always opaque.
    Image image{width, height, {}};
    image.rgba.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const std::uint8_t red = static_cast<std::uint8_t>(seed * 37);
    const std::uint8_t green = static_cast<std::uint8_t>(seed * 91 >> 8);
    const std::uint8_t blue = static_cast<std::uint8_t>(seed * 53 >> 16);
    // Appends one RGBA pixel per pass, width * height pixels in all, so a zero size gives no
    // pixels.
    for (int pixel = 0; pixel < width * height; ++pixel)
        image.rgba.insert(image.rgba.end(), {red, green, blue, 255});
    return image;
}

} // namespace

void SimulatedPictures::shareableContent(const ShareableContentRequest& request,
                                         ContentCompletion completion) {
    ++world_.shareableContentRequests;
    // Starts as failed, which remains the answer when the script makes listing fail.
    Result<std::vector<ShareableWindow>, CaptureError> answer = CaptureError::failed;
    if (!world_.captureAccess) {
        answer = CaptureError::userDeclined;
    } else if (!world_.shareableContentFails) {
        std::vector<ShareableWindow> windows;
        // Windows are listed in the world's stacking order, each with whether it is shown now.
        for (WindowId number : world_.stacking) {
            const sim::Window& listed = world_.windows.at(number);
            const bool onScreen = world_.isShown(listed);
            // Desktop windows sit below the normal level.
            if ((request.onScreenWindowsOnly && !onScreen) ||
                (request.excludeDesktopWindows && listed.layer < 0))
                continue;
            windows.push_back({number, listed.pid, listed.title, listed.frame, onScreen});
        }
        answer = std::move(windows);
    }
    // The answer is fixed now, so changes to windows during the delay are not reflected in it.
    queue_.after(world_.captureDelay,
                 lifetime_.guarded([answer = std::move(answer), completion = std::move(completion)] {
                     completion(answer);
                 }));
}

void SimulatedPictures::captureDesktopIndependentWindow(WindowId number,
                                                        const ScreenshotConfiguration& configuration,
                                                        ImageCompletion completion) {
    // Every request is recorded, even one that is then refused.
    world_.captureRequests.push_back({number, configuration});
    // Seeding the image with the window number keeps a window's colour the same across captures.
    Result<Image, CaptureError> answer = CaptureError::failed;
    // Fails for an unknown window, for one the script marks as failing, or for a size that is not
    // positive; access is checked first.
    if (!world_.captureAccess)
        answer = CaptureError::userDeclined;
    else if (world_.window(number) && !world_.failingCaptures.contains(number) && configuration.width > 0 &&
             configuration.height > 0)
        answer = generatedImage(configuration.width, configuration.height, number);
    queue_.after(world_.captureDelay,
                 lifetime_.guarded([answer = std::move(answer), completion = std::move(completion)] {
                     completion(answer);
                 }));
}

std::optional<std::string> SimulatedPictures::desktopImageURL(const Screen& screen) {
    // A screen without a number has no desktop picture, and neither does one the script gave none.
    if (!screen.number)
        return std::nullopt;
    const auto found = world_.desktopPictures.find(*screen.number);
    return found == world_.desktopPictures.end() ? std::nullopt : std::optional(found->second);
}

// Picture files hold no thumbnail of their own, so one is made only from the full image.
std::optional<Image> SimulatedPictures::thumbnail(const std::string& url, std::size_t index,
                                                  const ThumbnailOptions& options) {
    const auto found = world_.pictureFiles.find(url);
    // Answers only for the first image of a known file, and only when the options allow drawing
    // from the full image.
    if (found == world_.pictureFiles.end() || index != 0 || !options.createThumbnailFromImageAlways)
        return std::nullopt;
    // Counts full decodes, so the script can see that each thumbnail cost one.
    ++world_.pictureDecodes;
    Size pixels = found->second.pixels;
    // A quarter-turned picture swaps its sides only when the transform is asked for.
    if (found->second.quarterTurned && options.createThumbnailWithTransform)
        pixels = {pixels.height, pixels.width};
    const double longest = std::max(pixels.width, pixels.height);
    // Only shrinks: e.g. 4000 by 3000 with maxPixelSize 400 gives scale 0.1 and so 400 by 300,
    // while maxPixelSize 5000 keeps scale 1.
    const double scale = options.maxPixelSize ? std::min(1.0, *options.maxPixelSize / longest) : 1.0;
    const auto side = [scale](double length) {
        // Each side is rounded and kept at least one pixel.
        return std::max(1, static_cast<int>(std::round(length * scale)));
    };
    // Seeded by the URL's hash, so within a run one file always gives one colour.
    return generatedImage(side(pixels.width), side(pixels.height), std::hash<std::string>{}(url));
}

} // namespace quillmere
