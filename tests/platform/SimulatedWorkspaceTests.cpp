/*
 * Checks that the simulated desktop queues workspace notifications until the main queue runs, and
 * how it lists windows across spaces, hiding, minimising and tabs. It also covers refusing
 * accessibility observers, a settable application attribute and in-memory user defaults. The
 * fixture's desktop has one display with two desktops and one launched application. listen records
 * every notification in order, with the process identifier it carries, and settle delivers
 * whatever has been posted by advancing the queue by zero.
 */
#include "platform/ManualMainQueue.h"
#include "platform/sim/SimulatedDesktop.h"
#include "support/Printers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quillmere {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Heard = std::pair<WorkspaceNotificationName, std::optional<std::int32_t>>;

class SimulatedWorkspaceTest : public testing::Test {
  protected:
    // Advancing by zero runs only work already due, so notifications posted by earlier calls
    // arrive without moving the clock.
    void settle() { queue.advance(MainQueue::Duration::zero()); }

    // Listens to every notification the workspace posts, with the process of the application it carries.
    void listen() {
        using enum WorkspaceNotificationName;
        for (const WorkspaceNotificationName name :
             {didLaunchApplication, didTerminateApplication, didActivateApplication, didHideApplication,
              didUnhideApplication, didWake, screensDidWake, screenParametersDidChange,
              applicationWillTerminate, activeSpaceDidChange})
            desktop.addObserver(name, std::function<void(const WorkspaceNotification&)>(
                                          [this](const WorkspaceNotification& notification) {
                                              // A notification without an application is recorded
                                              // with nullopt, which is how hardware and space
                                              // entries are told apart in the expectations.
                                              heard.emplace_back(notification.name,
                                                                 notification.application
                                                                     ? std::optional(
                                                                           notification.application->processIdentifier)
                                                                     : std::nullopt);
                                          }));
    }

    // Looks the window up by number among the on-screen descriptions; hidden windows and tabs that
    // were replaced are expected to be absent.
    bool onScreen(WindowId window) {
        for (const WindowDescription& description : desktop.onScreenWindows())
            if (description.number == window)
                return true;
        return false;
    }

    ManualMainQueue queue;
    SimulatedDesktop desktop{queue};
    const DisplayId main = desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1000, 800}, .desktops = 2});
    // Launched before any test calls listen, so its launch is never among the heard notifications.
    const std::int32_t app = desktop.launch({.bundleIdentifier = "com.example.editor", .name = "Editor"});
    std::vector<Heard> heard;
};

TEST_F(SimulatedWorkspaceTest, PostsWhatApplicationsAndHardwareDoAfterTheCallBehindIt) {
    using enum WorkspaceNotificationName;
    // The fixture's application launched before listening started, so only Mail's launch is heard.
    listen();
    const auto mail = desktop.launch({.name = "Mail"});
    const WindowId window = desktop.openWindow(mail, {});
    desktop.focus(window);
    // Focusing the already active window again must post no second activation.
    desktop.focus(window);
    desktop.hide(mail);
    desktop.unhide(mail);
    desktop.quit(mail);
    // Adding a display and then removing it each change the screen parameters, hence the two
    // entries below.
    desktop.removeDisplay(desktop.addDisplay({.bounds = {1000, 0, 800, 600}}));
    desktop.sleepAndWake();
    desktop.quitOwnApplication();
    // Nothing is delivered until the queue runs.
    EXPECT_THAT(heard, IsEmpty());

    settle();
    EXPECT_THAT(heard, ElementsAre(Heard{didLaunchApplication, mail},
                                   Heard{didActivateApplication, mail},
                                   Heard{didHideApplication, mail},
                                   Heard{didUnhideApplication, mail},
                                   Heard{didTerminateApplication, mail},
                                   Heard{screenParametersDidChange, std::nullopt},
                                   Heard{screenParametersDidChange, std::nullopt},
                                   Heard{didWake, std::nullopt},
                                   Heard{screensDidWake, std::nullopt},
                                   Heard{applicationWillTerminate, std::nullopt}));
}

TEST_F(SimulatedWorkspaceTest, AnObserverThatReadsNotificationsHearsSpaceChangesByName) {
    using enum WorkspaceNotificationName;
    listen();
    // Switching the main display to its second desktop posts one space change, which carries no
    // application.
    desktop.switchSpace(main, desktop.spaceOrder(main)[1]);
    settle();
    EXPECT_THAT(heard, ElementsAre(Heard{activeSpaceDidChange, std::nullopt}));
}

TEST_F(SimulatedWorkspaceTest, HiddenWindowsLeaveTheScreenButStayTheApplicationsWindows) {
    const WindowId window = desktop.openWindow(app, {});
    desktop.hide(app);

    EXPECT_FALSE(onScreen(window));
    // Hiding takes the window off screen, but the application's accessibility window list and
    // allWindows still count it.
    EXPECT_EQ(std::get<std::vector<AXElement>>(
                  desktop.attribute(desktop.applicationElement(app), AXAttribute::windows).value())
                  .size(),
              1u);
    EXPECT_EQ(desktop.allWindows().size(), 1u);

    desktop.focus(window);
    EXPECT_TRUE(onScreen(window)) << "focusing a window of a hidden application unhides it";
}

TEST_F(SimulatedWorkspaceTest, ListsEveryWindowOfEverySpaceFrontToBack) {
    const WindowId back = desktop.openWindow(app, {});
    // One window is on the other space and one is minimized, and allWindows must still list all
    // three.
    const WindowId away = desktop.openWindow(app, {.space = desktop.spaceOrder(main)[1]});
    const WindowId minimized = desktop.openWindow(app, {});
    desktop.minimize(minimized, true);

    std::vector<WindowId> listed;
    for (const WindowDescription& description : desktop.allWindows())
        listed.push_back(description.number);
    // Front to back here means the latest opened first: minimized, then away, then back.
    EXPECT_THAT(listed, ElementsAre(minimized, away, back));
}

TEST_F(SimulatedWorkspaceTest, ANewTabTakesTheOldTabsFrameAndSpaceAndFocus) {
    const WindowId old = desktop.openWindow(app, {.title = "a.txt", .frame = {10, 20, 300, 200}});
    // The tab takes old's frame, the current space of main and key focus; old then belongs to no
    // space and is off screen.
    const WindowId tab = desktop.openTab(old);

    EXPECT_EQ(desktop.frame(tab), Rect(10, 20, 300, 200));
    EXPECT_THAT(desktop.spaces(tab), ElementsAre(desktop.currentSpace(main)));
    EXPECT_THAT(desktop.spaces(old), IsEmpty());
    EXPECT_EQ(desktop.keyWindow(app), tab);
    EXPECT_FALSE(onScreen(old));
}

TEST_F(SimulatedWorkspaceTest, RefusesObserversOfAnApplicationWhenTold) {
    const auto stubborn = desktop.launch({.name = "Stubborn"});
    desktop.refuseObservers(stubborn);

    // For the refused application the observer call yields an empty result, while the other
    // application still gets one.
    EXPECT_FALSE(desktop.observer(stubborn, [](AXElement, AXNotification) {}));
    EXPECT_TRUE(desktop.observer(app, [](AXElement, AXNotification) {}));
}

TEST_F(SimulatedWorkspaceTest, AnApplicationMayHaveASettableEnhancedUserInterface) {
    const AXElement element = desktop.applicationElement(app);
    // Until it is enabled, the attribute reads and writes as unsupported.
    EXPECT_EQ(desktop.attribute(element, AXAttribute::enhancedUserInterface).error(),
              AXError::attributeUnsupported);
    EXPECT_EQ(desktop.setAttribute(element, AXAttribute::enhancedUserInterface, true),
              AXError::attributeUnsupported);

    // Enabling makes the attribute settable, and a write then shows in both the accessibility read
    // and the desktop's own getter.
    desktop.setEnhancedUserInterface(app, true);
    EXPECT_EQ(desktop.isSettable(element, AXAttribute::enhancedUserInterface).value(), true);
    EXPECT_EQ(desktop.setAttribute(element, AXAttribute::enhancedUserInterface, false), AXError::success);
    EXPECT_EQ(std::get<bool>(desktop.attribute(element, AXAttribute::enhancedUserInterface).value()), false);
    EXPECT_EQ(desktop.enhancedUserInterface(app), false);
}

TEST_F(SimulatedWorkspaceTest, KeepsUserDefaultsAndMotionPreferenceInMemory) {
    EXPECT_FALSE(desktop.shouldReduceMotion());
    desktop.setString("lastProfile", "Work");
    desktop.setBoolean("welcomeSeen", true);

    EXPECT_EQ(desktop.string("lastProfile"), "Work");
    // Reads are typed: a key holding a string reads as no boolean.
    EXPECT_EQ(desktop.boolean("lastProfile"), std::nullopt);
    EXPECT_EQ(desktop.boolean("welcomeSeen"), true);
    // Removing a key makes it read as absent.
    desktop.remove("lastProfile");
    EXPECT_EQ(desktop.string("lastProfile"), std::nullopt);
}

} // namespace
} // namespace quillmere
