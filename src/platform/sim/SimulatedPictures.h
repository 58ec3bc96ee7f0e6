#pragma once

#include "platform/DesktopPictures.h"
#include "platform/ImageSource.h"
#include "platform/LifetimeGuard.h"
#include "platform/MainQueue.h"
#include "platform/ScreenCapture.h"
#include "platform/sim/SimulatedWorld.h"

#include <cstddef>
#include <optional>
#include <string>

namespace quillmere {

// Pictures of the simulated desktop's windows, of its displays' desktops and of picture files, each of one
// colour that tells them apart. Captures answer through the main queue, after the delay the script set.
class SimulatedPictures final : public ScreenCapture, public DesktopPictures, public ImageSource {
  public:
    SimulatedPictures(sim::World& world, MainQueue& queue) : world_(world), queue_(queue) {}
    SimulatedPictures(const SimulatedPictures&) = delete;
    SimulatedPictures& operator=(const SimulatedPictures&) = delete;

    bool preflightAccess() override { return world_.captureAccess; }
    void requestAccess() override { ++world_.captureAccessRequests; }
    void shareableContent(const ShareableContentRequest& request, ContentCompletion completion) override;
    void captureDesktopIndependentWindow(WindowId window, const ScreenshotConfiguration& configuration,
                                         ImageCompletion completion) override;

    std::optional<std::string> desktopImageURL(const Screen& screen) override;
    std::optional<Image> thumbnail(const std::string& url, std::size_t index,
                                   const ThumbnailOptions& options) override;

  private:
    sim::World& world_;
    MainQueue& queue_;
    // Lets queued answers find out that the pictures are gone.
    LifetimeGuard lifetime_;
};

} // namespace quillmere
