/*
 * Checks how the simulated desktop behaves around panels, menus, full screen and screen capture:
 * panel fades and order-outs, panels that hide when their application deactivates, tiling offered
 * through a menu item, menu items read through accessibility attributes, the full-screen button
 * and capture answers. The desktop schedules its timed work on a ManualMainQueue, so nothing
 * delayed happens until a test calls queue.advance. Assertions placed between advances therefore
 * see the state before and after that work. Each test starts with one 1000x800 display and one
 * launched application.
 */
#include "platform/ManualMainQueue.h"
#include "platform/sim/SimulatedDesktop.h"
#include "support/Printers.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

class SimulatedFeedbackTest : public testing::Test {
  protected:
    // Expects the attribute read to succeed and to hold alternative T; std::get throws
    // std::bad_variant_access when it holds another, which fails the test.
    template <class T> T read(AXElement element, AXAttribute name) {
        const auto answer = desktop.attribute(element, name);
        return std::get<T>(answer.value());
    }
    std::vector<AXElement> children(AXElement element) {
        return read<std::vector<AXElement>>(element, AXAttribute::children);
    }
    // In the order the panels were made.
    std::vector<bool> panelsVisible() const {
        std::vector<bool> result;
        for (const sim::Panel* panel : desktop.panels())
            result.push_back(panel->visible);
        return result;
    }

    // Declared before desktop, which is built with a reference to it; main and app rely on desktop
    // already being constructed, as members initialize in declaration order.
    ManualMainQueue queue;
    SimulatedDesktop desktop{queue};
    const DisplayId main = desktop.addDisplay({.bounds = {0, 0, 1000, 800}});
    const std::int32_t app = desktop.launch({.bundleIdentifier = "com.example.editor"});
};

TEST_F(SimulatedFeedbackTest, AFadeStoppedBySettingAlphaStillCompletesWhenDue) {
    auto panel = desktop.makePanel({});
    int completions = 0;
    panel->animateAlpha(0, 0.3, [&] { ++completions; });
    queue.advance(100ms);
    // Setting alpha 100ms into the 0.3 fade holds the value at 0.5, yet the completion still runs
    // once when the fade falls due, 100ms + 200ms after it began.
    panel->setAlpha(0.5);
    queue.advance(200ms);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(desktop.panels().front()->alpha, 0.5);

    panel->animateAlpha(0, 0.3, [&] { ++completions; });
    queue.advance(300ms);
    EXPECT_EQ(desktop.panels().front()->alpha, 0);
    EXPECT_EQ(completions, 2);

    panel->animateAlpha(1, 0.3, [&] { ++completions; });
    // With the handle reset before the fade ends, the panel leaves desktop.panels() and its
    // completion never runs, so the count stays at 2.
    panel.reset();
    queue.advance(300ms);
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(desktop.panels().empty());
}

TEST_F(SimulatedFeedbackTest, OnlyAnAnimatingPanelTakesTheSystemsTimeToLeaveTheScreen) {
    auto animating = desktop.makePanel({.animates = true});
    auto immediate = desktop.makePanel({.animates = false});
    animating->orderFrontRegardless();
    immediate->orderFrontRegardless();
    EXPECT_THAT(panelsVisible(), ElementsAre(true, true));

    // Both are ordered out together, but only the non-animating one hides immediately; the
    // animating one stays visible until panelOrderOutTime has passed.
    animating->orderOut();
    immediate->orderOut();
    EXPECT_THAT(panelsVisible(), ElementsAre(true, false));
    queue.advance(SimulatedDesktop::panelOrderOutTime - 1ms);
    EXPECT_THAT(panelsVisible(), ElementsAre(true, false));
    queue.advance(1ms);
    EXPECT_THAT(panelsVisible(), ElementsAre(false, false));

    // Shown again while the system takes it off, it stays.
    animating->orderFrontRegardless();
    animating->orderOut();
    queue.advance(100ms);
    // Ordering it in 100ms into the pending order-out cancels the hide, so a full second later it
    // is still visible.
    animating->order(WindowOrderingMode::above, 0);
    queue.advance(1s);
    EXPECT_THAT(panelsVisible(), ElementsAre(true, false));
}

TEST_F(SimulatedFeedbackTest, PanelsThatHideOnDeactivationLeaveWhileAnotherApplicationIsActive) {
    const std::int32_t own = desktop.launch({.bundleIdentifier = "com.brenvald.quillmere"});
    desktop.setOwnApplication(own);
    desktop.activate(own);
    auto hiding = desktop.makePanel({.hidesOnDeactivate = true, .animates = false});
    auto staying = desktop.makePanel({.hidesOnDeactivate = false, .animates = false});
    // This third panel is never ordered in, so it stays hidden through every activation below.
    auto out = desktop.makePanel({.hidesOnDeactivate = true, .animates = false});
    hiding->orderFrontRegardless();
    staying->orderFrontRegardless();

    // Activating the other application hides only the panel marked hidesOnDeactivate; reactivating
    // the own application brings it back.
    desktop.activate(app);
    EXPECT_THAT(panelsVisible(), ElementsAre(false, true, false));
    desktop.activate(own);
    EXPECT_THAT(panelsVisible(), ElementsAre(true, true, false));

    // Ordered in while another application is active, it shows regardless.
    desktop.focus(desktop.openWindow(app, {}));
    hiding->orderFrontRegardless();
    EXPECT_THAT(panelsVisible(), ElementsAre(true, true, false));
}

TEST_F(SimulatedFeedbackTest, AClickBesideTheOfferedWindowsPutsEveryWindowBack) {
    const WindowId first = desktop.openWindow(app, {.frame = {100, 100, 300, 200}});
    const WindowId second = desktop.openWindow(app, {.frame = {200, 200, 300, 200}});
    desktop.focus(first);
    desktop.setMenuBar(app, {{.role = "AXMenuBarItem",
                              .children = {{.role = "AXMenu",
                                            .children = {{.identifier = "_tileRight:",
                                                          .effect = sim::MenuEffect::tileRight}}}}}});
    // Walks menu bar, bar item, menu and item through the children attribute, taking the first
    // child at each level.
    const AXElement bar =
        std::get<AXElement>(desktop.attribute(desktop.applicationElement(app), AXAttribute::menuBar).value());
    const auto barItems =
        std::get<std::vector<AXElement>>(desktop.attribute(bar, AXAttribute::children).value());
    const auto menus =
        std::get<std::vector<AXElement>>(desktop.attribute(barItems.front(), AXAttribute::children).value());
    const auto items =
        std::get<std::vector<AXElement>>(desktop.attribute(menus.front(), AXAttribute::children).value());
    ASSERT_EQ(desktop.perform(items.front(), AXAction::press), AXError::success);

    // The focused window fills the right half of the 1000x800 display right after the press; the
    // other window's offered frame is checked after 200ms.
    EXPECT_EQ(desktop.frame(first), Rect(500, 0, 500, 800));
    queue.advance(200ms);
    EXPECT_EQ(desktop.frame(second), Rect(50, 80, 400, 640));
    // A mouse-up at (600, 600) lies outside the second window's offered frame (50..450 by
    // 80..720), so it ends tile picking and restores both windows' frames.
    desktop.post(EventTapLocation::hid, desktop.createMouseEvent(EventType::leftMouseUp, {600, 600}).value());
    EXPECT_FALSE(desktop.isPickingTile());
    EXPECT_EQ(desktop.frame(first), Rect(100, 100, 300, 200));
    EXPECT_EQ(desktop.frame(second), Rect(200, 200, 300, 200));
    // Only the current Space remains, so picking leaves no extra Desktop behind.
    EXPECT_THAT(desktop.spaceOrder(main), ElementsAre(desktop.currentSpace(main)));
}

TEST_F(SimulatedFeedbackTest, MenusAnswerLikeAnApplicationsMenus) {
    EXPECT_EQ(desktop.attribute(desktop.applicationElement(app), AXAttribute::menuBar).error(),
              AXError::noValue);
    desktop.setMenuBar(app, {{.role = "AXMenuBarItem", .title = "Window", .enabled = std::nullopt}});
    // An empty menu bar is refused and the earlier one stays, as the reads below still find its
    // Window item.
    EXPECT_THROW(desktop.setMenuBar(app, {}), std::invalid_argument);

    const AXElement bar =
        std::get<AXElement>(desktop.attribute(desktop.applicationElement(app), AXAttribute::menuBar).value());
    const AXElement item =
        std::get<std::vector<AXElement>>(desktop.attribute(bar, AXAttribute::children).value()).front();
    EXPECT_EQ(std::get<std::string>(desktop.attribute(item, AXAttribute::title).value()), "Window");
    // The item was set with enabled as nullopt and no identifier, so both reads answer noValue
    // rather than a default.
    EXPECT_EQ(desktop.attribute(item, AXAttribute::enabled).error(), AXError::noValue);
    EXPECT_EQ(desktop.attribute(item, AXAttribute::identifier).error(), AXError::noValue);
    EXPECT_EQ(desktop.perform(item, AXAction::raise), AXError::actionUnsupported);
    desktop.quit(app);
    // Once its application has quit, pressing the item answers cannotComplete.
    EXPECT_EQ(desktop.perform(item, AXAction::press), AXError::cannotComplete);
}

TEST_F(SimulatedFeedbackTest, TheFullScreenButtonTogglesAndGoesWithItsWindow) {
    const WindowId window = desktop.openWindow(app, {});
    const AXElement element =
        read<std::vector<AXElement>>(desktop.applicationElement(app), AXAttribute::windows).front();
    const AXElement button = read<AXElement>(element, AXAttribute::fullScreenButton);
    // Each press toggles full screen, adding and then removing a Space on the display; after the
    // window closes, the button element is invalid.
    EXPECT_EQ(desktop.perform(button, AXAction::press), AXError::success);
    EXPECT_EQ(desktop.spaceOrder(main).size(), 2u);
    EXPECT_EQ(desktop.perform(button, AXAction::press), AXError::success);
    EXPECT_EQ(desktop.spaceOrder(main).size(), 1u);
    desktop.closeWindow(window);
    EXPECT_EQ(desktop.perform(button, AXAction::press), AXError::invalidUIElement);
}

TEST_F(SimulatedFeedbackTest, CaptureAnswersArriveOnTheQueue) {
    const WindowId window = desktop.openWindow(app, {.title = "Notes"});
    std::vector<ShareableWindow> listed;
    // The listing is delivered through the queue, so it stays empty until even a 0ms advance runs
    // it.
    desktop.shareableContent({.onScreenWindowsOnly = true}, [&](auto content) { listed = content.value(); });
    EXPECT_TRUE(listed.empty());
    queue.advance(0ms);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front().windowID, window);
    EXPECT_EQ(listed.front().title, "Notes");

    std::optional<CaptureError> error;
    // With screen-capture access off, the capture answer, also delivered on the queue, is
    // userDeclined.
    desktop.setScreenCaptureAccess(false);
    desktop.captureDesktopIndependentWindow(window, {.width = 2, .height = 2},
                                            [&](auto picture) { error = picture.error(); });
    queue.advance(0ms);
    EXPECT_EQ(error, CaptureError::userDeclined);
}

} // namespace
} // namespace quillmere
