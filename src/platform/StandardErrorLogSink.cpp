/*
 * Writes each entry as one line on standard error, such as "12:03:07.045 [category] warning:
 * text", and leaves out the subsystem. Entries at the default level and all signposts pass only
 * while everyStep_ is set. tellEveryStep may change that between writes.
 */
#include "platform/StandardErrorLogSink.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace quillmere {
namespace {

std::string timeOfDay() {
    const auto now = std::chrono::system_clock::now();
    const auto seconds = std::chrono::system_clock::to_time_t(now);
    // to_time_t drops the fraction of a second, so the milliseconds are taken separately from the
    // epoch count.
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    // The POSIX reentrant form fills `local` rather than a shared buffer.
    localtime_r(&seconds, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(milliseconds));
    return text;
}

// One call per line, so that lines of other writers never cut into it.
void writeLine(std::string_view category, std::string_view text) {
    const auto line = timeOfDay() + " [" + std::string(category) + "] " + std::string(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

std::string prefixed(const LogEntry& entry) {
    // Only errors and warnings get a prefix. Notices and default-level steps are written bare.
    switch (entry.level) {
    case LogLevel::error:
        return "error: " + entry.message;
    case LogLevel::warning:
        return "warning: " + entry.message;
    case LogLevel::default_:
    case LogLevel::notice:
        break;
    }
    return entry.message;
}

} // namespace

void StandardErrorLogSink::write(const LogEntry& entry) {
    if (entry.level == LogLevel::default_ && !everyStep_)
        return;
    writeLine(entry.category, prefixed(entry));
}

void StandardErrorLogSink::write(const SignpostEntry& entry) {
    if (!everyStep_)
        return;
    const auto edge = entry.edge == SignpostEdge::begin ? "begin " : "end ";
    // For example, "begin layout #3"; the number pairs an end with its begin.
    writeLine(entry.category, edge + entry.name + " #" + std::to_string(entry.interval));
}

} // namespace quillmere
