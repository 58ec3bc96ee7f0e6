/*
 * Tests WindowPreviews, which captures window pictures through a simulated screen capture service
 * driven by a manual queue. A refresh asks once for shareable content, then captures the listed
 * windows on screen one at a time, at a third of their size. Pictures are stored by window, and
 * observers are told once per stored change. The tests also cover permission, failed captures
 * keeping old pictures, pruning with keep, turning previews off and on, pictures that show
 * nothing, and captures ending after the previews are gone.
 */
#include "platform/ManualMainQueue.h"
#include "platform/sim/SimulatedDesktop.h"
#include "support/Printers.h"
#include "system/WindowPreviews.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// Lists windows in the Images container's own order, which here differs from capture order.
std::vector<WindowId> keys(const WindowPreviews::Images& images) {
    std::vector<WindowId> result;
    for (const auto& [window, image] : images)
        result.push_back(window);
    return result;
}

class WindowPreviewsTest : public testing::Test {
  protected:
    // Every test starts enabled, with a counter of observer calls.
    WindowPreviewsTest() {
        previews.setEnabled(true);
        previews.observe([this](const WindowPreviews::Images&) { ++changes; });
    }

    std::vector<WindowId> captured() const {
        std::vector<WindowId> result;
        for (const sim::CaptureRequest& request : desktop.captureRequests())
            result.push_back(request.window);
        return result;
    }

    // One second outlasts all the simulated captures here, including the 100ms delays.
    void settle() { queue.advance(1s); }

    ManualMainQueue queue;
    SimulatedDesktop desktop{queue};
    const DisplayId main = desktop.addDisplay({.bounds = {0, 0, 1920, 1080}});
    const SpaceId other = desktop.addDesktop(main);
    const std::int32_t app = desktop.launch({.bundleIdentifier = "com.example.editor"});
    const WindowId large = desktop.openWindow(app, {.frame = {0, 0, 1200, 900}});
    const WindowId narrow = desktop.openWindow(app, {.frame = {0, 0, 2, 600}});
    // Opened on the other Desktop, so it is off screen and not captured.
    const WindowId hidden = desktop.openWindow(app, {.space = other});
    WindowPreviews previews{desktop};
    int changes = 0;
};

TEST_F(WindowPreviewsTest, CapturesTheRequestedWindowsOnScreenAtAThirdOfTheirSize) {
    // Nothing is stored before the queue runs. At a third, large's 1200 by 900 becomes 400 by 300,
    // and narrow's 2 by 600 becomes 1 by 200: the width is 1 rather than 0. Each stored picture
    // counts as one change, so two.
    previews.refresh({large, narrow, hidden});
    EXPECT_THAT(previews.images(), IsEmpty());
    settle();

    // The service lists windows front to back.
    EXPECT_THAT(captured(), ElementsAre(narrow, large));
    EXPECT_EQ(desktop.captureRequests()[0].configuration,
              (ScreenshotConfiguration{
                  .width = 1, .height = 200, .showsCursor = false, .ignoreShadowsSingleWindow = true}));
    EXPECT_EQ(desktop.captureRequests()[1].configuration.width, 400);
    EXPECT_EQ(desktop.captureRequests()[1].configuration.height, 300);
    EXPECT_THAT(keys(previews.images()), ElementsAre(large, narrow));
    EXPECT_EQ(previews.images().at(large)->width, 400);
    EXPECT_EQ(changes, 2);
}

// With a 100ms capture delay, the second capture starts only after the first ends, so both are
// requested by 200ms and only narrow is stored.
TEST_F(WindowPreviewsTest, CapturesOneWindowAtATime) {
    desktop.setCaptureDelay(100ms);
    previews.refresh({large, narrow});
    queue.advance(100ms);
    EXPECT_THAT(captured(), ElementsAre(narrow));
    queue.advance(100ms);
    EXPECT_THAT(captured(), ElementsAre(narrow, large));
    EXPECT_THAT(keys(previews.images()), ElementsAre(narrow));
}

// After access is revoked, later refreshes ask nothing of the service, yet the earlier picture
// stays.
TEST_F(WindowPreviewsTest, WithoutPermissionNothingIsAskedOfTheService) {
    previews.refresh({large});
    settle();
    desktop.setScreenCaptureAccess(false);
    previews.refresh({large, narrow});
    previews.refresh({});
    settle();
    EXPECT_EQ(desktop.shareableContentRequests(), 1);
    EXPECT_THAT(keys(previews.images()), ElementsAre(large));
}

// After the switch, large and narrow are off screen and hidden's capture fails, so no picture
// changes. A failed content request also leaves both pictures. keep with a superset changes
// nothing; keep({narrow}) drops large and tells once.
TEST_F(WindowPreviewsTest, WindowsNotCapturedKeepTheirPictureUntilDropped) {
    previews.refresh({large, narrow});
    settle();
    desktop.switchSpace(main, other);
    desktop.failCapture(hidden);
    previews.refresh({large, narrow, hidden});
    settle();
    EXPECT_THAT(keys(previews.images()), ElementsAre(large, narrow));

    desktop.failShareableContent(true);
    previews.refresh({large});
    settle();
    EXPECT_THAT(keys(previews.images()), ElementsAre(large, narrow));

    changes = 0;
    previews.keep({large, narrow, hidden});
    EXPECT_EQ(changes, 0);
    previews.keep({narrow});
    EXPECT_THAT(keys(previews.images()), ElementsAre(narrow));
    EXPECT_EQ(changes, 1);
}

// The second capture gives the same picture and is not counted as a change. Resizing to 900 gives
// a new width of 300 and one change.
TEST_F(WindowPreviewsTest, TheSamePictureAgainIsNoChange) {
    previews.refresh({large});
    settle();
    const auto first = previews.images().at(large);
    previews.refresh({large});
    settle();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(desktop.captureRequests().size(), 2u);

    desktop.resizeWindow(large, {900, 900});
    previews.refresh({large});
    settle();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(previews.images().at(large)->width, 300);
}

// Turning off clears both pictures with one change (2 + 1 = 3); turning off again tells nothing. A
// refresh made while off is not carried out once previews are turned on again.
TEST_F(WindowPreviewsTest, TurningPreviewsOffForgetsEveryPictureAndOnCapturesNothing) {
    previews.refresh({large, narrow});
    settle();
    previews.setEnabled(false);
    EXPECT_THAT(previews.images(), IsEmpty());
    EXPECT_EQ(changes, 3);
    previews.setEnabled(false);
    EXPECT_EQ(changes, 3);

    previews.refresh({large});
    previews.setEnabled(true);
    settle();
    EXPECT_THAT(previews.images(), IsEmpty());
    EXPECT_EQ(desktop.captureRequests().size(), 2u);
}

// A capture still in flight when previews turn off stores nothing and starts no further capture.
TEST_F(WindowPreviewsTest, ACaptureThatEndsAfterPreviewsWereTurnedOffStoresNothing) {
    desktop.setCaptureDelay(100ms);
    previews.refresh({large, narrow});
    queue.advance(100ms);
    ASSERT_THAT(captured(), ElementsAre(narrow));

    previews.setEnabled(false);
    settle();
    EXPECT_THAT(previews.images(), IsEmpty());
    EXPECT_EQ(changes, 0);
    // Nor is the next window captured.
    EXPECT_THAT(captured(), ElementsAre(narrow));
}

// keep({}) drops large, a change, but the observer that stopped is not told.
TEST_F(WindowPreviewsTest, ObserversThatStoppedAreNotTold) {
    int told = 0;
    const auto id = previews.observe([&](const WindowPreviews::Images&) { ++told; });
    previews.refresh({large});
    settle();
    previews.stopObserving(id);
    previews.keep({});
    EXPECT_EQ(told, 1);
}

// The simulated service, except that the pictures of some windows are given.
class GivenPictures final : public ScreenCapture {
  public:
    explicit GivenPictures(SimulatedDesktop& desktop) : desktop_(desktop) {}

    bool preflightAccess() override { return desktop_.preflightAccess(); }
    void requestAccess() override { desktop_.requestAccess(); }
    void shareableContent(const ShareableContentRequest& request, ContentCompletion completion) override {
        desktop_.shareableContent(request, std::move(completion));
    }
    void captureDesktopIndependentWindow(WindowId window, const ScreenshotConfiguration& configuration,
                                         ImageCompletion completion) override {
        desktop_.captureDesktopIndependentWindow(
            window, configuration, [this, window, completion](Result<Image, CaptureError> answer) {
                // The request still goes through the simulator, so its timing and records stay;
                // only the answer is replaced by a given picture.
                const auto given = pictures.find(window);
                completion(given == pictures.end() ? std::move(answer) : given->second);
            });
    }

    std::map<WindowId, Image> pictures;

  private:
    SimulatedDesktop& desktop_;
};

// On X11 without a compositor, a window covered whole gives a transparent picture, and one covered in part
// a picture with transparent parts.
TEST_F(WindowPreviewsTest, APictureThatShowsNothingLeavesItsWindowWithoutOne) {
    GivenPictures capture(desktop);
    WindowPreviews covered(capture);
    covered.setEnabled(true);
    covered.refresh({large, narrow});
    settle();
    ASSERT_THAT(keys(covered.images()), ElementsAre(large, narrow));

    // Two pixels of four bytes each: partly has one transparent pixel and one opaque one. Large's
    // all-zero picture is wholly transparent, so large loses its old picture, while partly is
    // stored as given.
    Image partly{1, 2, {9, 9, 9, 0, 9, 9, 9, 255}};
    capture.pictures = {{large, Image{2, 1, std::vector<std::uint8_t>(8, 0)}}, {narrow, partly}};
    covered.refresh({large, narrow});
    settle();
    EXPECT_THAT(keys(covered.images()), ElementsAre(narrow));
    EXPECT_EQ(*covered.images().at(narrow), partly);
}

// The previews end before the queue runs: the content request was made, but no window capture
// follows.
TEST(WindowPreviewsLifetimeTest, CapturesEndingAfterThePreviewsAreGoneAreDropped) {
    ManualMainQueue queue;
    SimulatedDesktop desktop{queue};
    desktop.addDisplay({});
    const std::int32_t app = desktop.launch({});
    const WindowId window = desktop.openWindow(app, {});
    {
        WindowPreviews previews{desktop};
        previews.setEnabled(true);
        previews.refresh({window});
    }
    queue.advance(1s);
    EXPECT_EQ(desktop.shareableContentRequests(), 1);
    EXPECT_THAT(desktop.captureRequests(), IsEmpty());
}

} // namespace
} // namespace quillmere
