/*
 * Compares two snapshots of the running applications, keyed by pid, and returns the workspace
 * notifications that lead from the first to the second. They come in a fixed order of groups:
 * launches, then hide and unhide changes, then at most one activation, then terminations, each
 * group in its snapshot's iteration order.
 */
#include "platform/x11/ApplicationChanges.h"

namespace quillmere {

std::vector<WorkspaceNotification> applicationChanges(const ApplicationsSnapshot& before,
                                                      const ApplicationsSnapshot& after) {
    std::vector<WorkspaceNotification> changes;
    const auto tell = [&](WorkspaceNotificationName name, const RunningApplication& application) {
        changes.push_back({name, application});
    };
    for (const auto& [pid, entry] : after.applications)
        if (!before.applications.contains(pid))
            tell(WorkspaceNotificationName::didLaunchApplication, entry.application);
    for (const auto& [pid, entry] : after.applications) {
        const auto old = before.applications.find(pid);
        // Only pids present in both snapshots are compared, so an application that is already
        // hidden when it launches gives no hide notice.
        if (old != before.applications.end() && old->second.hidden != entry.hidden)
            tell(entry.hidden ? WorkspaceNotificationName::didHideApplication
                              : WorkspaceNotificationName::didUnhideApplication,
                 entry.application);
    }
    // Losing the frontmost application to none gives no notice, and neither does a frontmost pid
    // missing from the new snapshot's applications.
    if (after.frontmost && after.frontmost != before.frontmost)
        if (const auto front = after.applications.find(*after.frontmost); front != after.applications.end())
            tell(WorkspaceNotificationName::didActivateApplication, front->second.application);
    for (const auto& [pid, entry] : before.applications)
        if (!after.applications.contains(pid))
            tell(WorkspaceNotificationName::didTerminateApplication, entry.application);
    return changes;
}

} // namespace quillmere
