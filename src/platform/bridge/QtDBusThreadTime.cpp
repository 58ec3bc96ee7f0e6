/*
 * Scans this process's threads under /proc for the one named QDBusConnection and reads its
 * processor time from schedstat; the first such thread found gives the answer.
 */
#include "platform/bridge/QtDBusThreadTime.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace quillmere {

std::optional<std::chrono::nanoseconds> qtDBusThreadTime() {
    std::error_code error;
    for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::string name;
        // The thread's name is read with getline, which drops the trailing newline; an unreadable
        // name stays empty, and the thread is skipped.
        std::getline(std::ifstream(thread.path() / "comm"), name);
        if (name != "QDBusConnection")
            continue;
        // The first of schedstat's numbers: nanoseconds on a processor.
        long long ran = -1;
        std::ifstream(thread.path() / "schedstat") >> ran;
        // ran stays -1 when schedstat is missing or unreadable.
        if (ran < 0)
            return std::nullopt;
        return std::chrono::nanoseconds(ran);
    }
    return std::nullopt;
}

} // namespace quillmere
