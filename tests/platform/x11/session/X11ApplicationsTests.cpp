/*
 * Checks X11Applications, which tracks processes with windows on the connection, answers
 * application, frontmostApplication, activate, hideApplication and terminateApplication, and posts
 * workspace notifications through a QueuedNotificationCenter. SetUp makes the center first,
 * registers one observer per application notification, and only then makes X11Applications,
 * handing it this process's pid. Every observer appends the notification's name and pid to told,
 * and wasTold waits until a given pair appears. The tests run a TestClient, wait for its launch,
 * then act on it and wait for the matching notification.
 */
#include "X11Session.h"
#include "platform/QueuedNotificationCenter.h"
#include "platform/x11/X11Applications.h"

#include <algorithm>
#include <unistd.h>

namespace quillmere {
namespace {

// The applications of the session, with every workspace notification about one application they post.
class X11ApplicationsTests : public X11Session {
  protected:
    void SetUp() override {
        X11Session::SetUp();
        // The center is built on the fixture's queue, and must exist before X11Applications, which
        // takes it by reference.
        notifications.emplace(queue);
        using enum WorkspaceNotificationName;
        // Observers are added before X11Applications is made, so that no notification it posts is
        // missed.
        for (const WorkspaceNotificationName name : {didLaunchApplication, didTerminateApplication,
                                                     didActivateApplication, didHideApplication,
                                                     didUnhideApplication})
            notifications->addObserver(name, [this](const WorkspaceNotification& notification) {
                // Only the name and the pid are kept, the pid as int32_t, the element type of
                // told.
                told.emplace_back(notification.name, notification.application->processIdentifier);
            });
        // This process's own pid; the last test expects a window of this process to be only an
        // accessory.
        applications.emplace(*connection, *notifications, ::getpid());
    }

    bool wasTold(WorkspaceNotificationName name, pid_t pid) {
        // The pid is cast so the searched pair has exactly the element type of told.
        return waitFor([&] { return std::ranges::count(told, std::pair(name, std::int32_t(pid))) > 0; });
    }

    std::optional<QueuedNotificationCenter> notifications;
    std::optional<X11Applications> applications;
    std::vector<std::pair<WorkspaceNotificationName, std::int32_t>> told;
};

TEST_F(X11ApplicationsTests, AProcessWithAManagedWindowIsARunningApplicationNamedAfterItsClass) {
    TestClient client({"--class", "QuillmereProbe"});
    ASSERT_TRUE(wasTold(WorkspaceNotificationName::didLaunchApplication, client.pid()));
    const auto app = applications->application(client.pid());
    ASSERT_TRUE(app.has_value());
    EXPECT_EQ(app->bundleIdentifier, "QuillmereProbe");
    EXPECT_EQ(app->localizedName, "QuillmereProbe");
    EXPECT_EQ(app->activationPolicy, ActivationPolicy::regular);
    ASSERT_TRUE(app->launchDate.has_value());
    EXPECT_LE(*app->launchDate, std::chrono::system_clock::now());

    // The window manager acts asynchronously, so the frontmost application is waited for rather
    // than read at once.
    EXPECT_TRUE(applications->activate(client.pid()));
    EXPECT_TRUE(waitFor([&] {
        const auto front = applications->frontmostApplication();
        return front && front->processIdentifier == client.pid();
    }));
    EXPECT_TRUE(wasTold(WorkspaceNotificationName::didActivateApplication, client.pid()));
}

TEST_F(X11ApplicationsTests, AProcessWithOnlyADialogIsNoRegularApplication) {
    // A process whose only window is a dialog is launched but gets the accessory policy.
    TestClient client({"--type", "dialog"});
    ASSERT_TRUE(wasTold(WorkspaceNotificationName::didLaunchApplication, client.pid()));
    EXPECT_EQ(applications->application(client.pid())->activationPolicy, ActivationPolicy::accessory);
}

TEST_F(X11ApplicationsTests, HidingMinimizesEveryWindowAndQuittingClosesThemWithoutKilling) {
    TestClient client({"--count", "2"}, 2);
    ASSERT_TRUE(wasTold(WorkspaceNotificationName::didLaunchApplication, client.pid()));

    // Activating a hidden application unhides it and posts didUnhideApplication.
    applications->hideApplication(client.pid());
    EXPECT_TRUE(wasTold(WorkspaceNotificationName::didHideApplication, client.pid()));
    applications->activate(client.pid());
    EXPECT_TRUE(wasTold(WorkspaceNotificationName::didUnhideApplication, client.pid()));

    // The client ends by itself once both windows were asked to close.
    EXPECT_TRUE(applications->terminateApplication(client.pid()));
    EXPECT_TRUE(wasTold(WorkspaceNotificationName::didTerminateApplication, client.pid()));
    // Once terminated the application is gone, so a second terminate finds nothing and returns
    // false.
    EXPECT_FALSE(applications->application(client.pid()).has_value());
    EXPECT_FALSE(applications->terminateApplication(client.pid())) << "nothing is left to ask";
}

TEST_F(X11ApplicationsTests, ThisProcessIsNeverARegularApplication) {
    // A window of our own, managed like any other.
    const xcb_window_t own = xcb_generate_id(connection->raw());
    const xcb_screen_t& screen = connection->screen();
    xcb_create_window(connection->raw(), XCB_COPY_FROM_PARENT, own, screen.root, 0, 0, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual, 0, nullptr);
    // One 32-bit CARDINAL, the pid as _NET_WM_PID holds it.
    const std::uint32_t pid = static_cast<std::uint32_t>(::getpid());
    xcb_change_property(connection->raw(), XCB_PROP_MODE_REPLACE, own, connection->atom(X11Atom::netWmPid),
                        XCB_ATOM_CARDINAL, 32, 1, &pid);
    xcb_map_window(connection->raw(), own);
    // The flush sends the requests before the wait, or no launch would be noticed.
    connection->flush();
    ASSERT_TRUE(wasTold(WorkspaceNotificationName::didLaunchApplication, ::getpid()));
    EXPECT_EQ(applications->application(::getpid())->activationPolicy, ActivationPolicy::accessory);
    xcb_destroy_window(connection->raw(), own);
    connection->flush();
    EXPECT_TRUE(wasTold(WorkspaceNotificationName::didTerminateApplication, ::getpid()));
}

} // namespace
} // namespace quillmere
