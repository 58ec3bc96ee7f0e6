/*
 * Tells the compositor by comparing a process ID with the listener on the Wayland socket, and, for
 * a wrapper, also accepts a direct child of that listener whose /proc entry belongs to this
 * process's effective user.
 */
#include "platform/bridge/CompositorProcess.h"

#include "platform/bridge/CompositorSocket.h"
#include "platform/linux/ProcessFacts.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere {

namespace {

bool ownedByThisUser(std::int32_t pid) {
    struct stat status {};
    return ::stat(("/proc/" + std::to_string(pid)).c_str(), &status) == 0 && status.st_uid == ::geteuid();
}

} // namespace

std::optional<bool> isCompositorProcess(std::int32_t pid, SocketHolder holder) {
    const auto listening = compositorSocketProcess();
    if (!listening)
        return std::nullopt;
    // Checked only after the listener lookup, so an unreachable socket gives none rather than
    // false, even for a bad ID.
    if (pid <= 0)
        return false;
    if (pid == *listening)
        return true;
    return holder == SocketHolder::compositorOrItsWrapper && parentProcess(pid) == *listening &&
           ownedByThisUser(pid);
}

} // namespace quillmere
