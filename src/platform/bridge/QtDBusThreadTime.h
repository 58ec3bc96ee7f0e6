#pragma once

#include <chrono>
#include <optional>

namespace quillmere {

// How long QtDBus's own thread, which reads and writes every connection of the process, has run on a
// processor: none where the kernel does not tell it or QtDBus names its thread otherwise. A thread that reads
// runs; one whose connection libdbus no longer reads is idle while an answer waits unread.
std::optional<std::chrono::nanoseconds> qtDBusThreadTime();

} // namespace quillmere
