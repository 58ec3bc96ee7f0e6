#pragma once

#include "platform/RunningApplications.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace quillmere {

// What a workspace notification announces.
enum class WorkspaceNotificationName {
    // A display shows another Space.
    activeSpaceDidChange,
    // About one application, which the notification carries.
    didLaunchApplication,
    didTerminateApplication,
    didActivateApplication,
    didHideApplication,
    didUnhideApplication,
    // The machine, or only its screens, woke from sleep.
    didWake,
    screensDidWake,
    // The application's own news, which this center delivers too: a display was connected, disconnected or
    // rearranged, and the application is about to quit.
    screenParametersDidChange,
    applicationWillTerminate,
};

// One delivered notification and what it carries.
struct WorkspaceNotification {
    WorkspaceNotificationName name;
    // The application a notification about one application is about; none when it does not say.
    std::optional<RunningApplication> application;
};

// Identifies an observer; never reused, so removing one twice cannot touch another.
struct ObserverToken {
    std::uint64_t value = 0;
    friend bool operator==(const ObserverToken&, const ObserverToken&) = default;
};

// The shared workspace's notification center. Notifications are delivered on the main queue, never inside
// the call that caused them.
class WorkspaceNotificationCenter {
  public:
    virtual ~WorkspaceNotificationCenter() = default;

    // Calls block for every notification of that name until the observer is removed.
    virtual ObserverToken addObserver(WorkspaceNotificationName name, std::function<void()> block) = 0;
    // The same, for an observer that reads what the notification carries.
    virtual ObserverToken addObserver(WorkspaceNotificationName name,
                                      std::function<void(const WorkspaceNotification&)> block) = 0;
    // Unknown and removed tokens are ignored.
    virtual void removeObserver(ObserverToken token) = 0;
};

} // namespace quillmere
