/*
 * Answers questions about a running process from its files under /proc: when it started, what
 * program it runs, which process is its parent, and whether its pid exists. fileText reads a whole
 * /proc file, and numberOfProcessStat picks one numeric field out of a stat text.
 * processLaunchDate adds the start ticks from stat, divided by the clock's ticks per second, to
 * the boot time. The lookups answer none when the process has gone, the file cannot be read, or
 * its text does not parse.
 */
#include "platform/linux/ProcessFacts.h"

#include "platform/BootTime.h"
#include "platform/linux/ProcStat.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace quillmere {
namespace {

std::filesystem::path processFolder(std::int32_t pid) {
    return std::filesystem::path("/proc") / std::to_string(pid);
}

std::optional<std::string> fileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    // A process that ends while its file is read fails the read (ESRCH), which the file's buffer throws
    // past the stream.
    try {
        // The whole file is read in one go, since /proc files report no useful size to read by.
        return std::string(std::istreambuf_iterator<char>(file), {});
    } catch (const std::ios_base::failure&) {
        return std::nullopt;
    }
}

} // namespace

// Field 1 is the pid and field 2 the parenthesized command name, so counting starts at 3 after the
// last ')'. For "42 (a) b) S 7 ...", wanted 4 skips "S" and returns 7.
std::optional<std::uint64_t> numberOfProcessStat(std::string_view text, int wanted) {
    const auto nameEnd = text.rfind(')');
    if (nameEnd == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = text.substr(nameEnd + 1);
    for (int field = 3;; ++field) {
        const auto begin = rest.find_first_not_of(" \n");
        if (begin == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(begin);
        // The last field may have no separator after it, so npos falls back to the remaining
        // length.
        const auto end = std::min(rest.find_first_of(" \n"), rest.size());
        if (field == wanted) {
            std::uint64_t number = 0;
            const auto [stop, error] = std::from_chars(rest.data(), rest.data() + end, number);
            // The whole token must be digits; asking for field 3, which holds a state letter such
            // as "S", answers none.
            if (error != std::errc() || stop != rest.data() + end)
                return std::nullopt;
            return number;
        }
        rest.remove_prefix(end);
    }
}

std::optional<std::uint64_t> startTicksFromProcessStat(std::string_view text) {
    constexpr int startTimeField = 22;
    return numberOfProcessStat(text, startTimeField);
}

std::optional<std::chrono::system_clock::time_point> processLaunchDate(std::int32_t pid) {
    const auto text = fileText(processFolder(pid) / "stat");
    const auto boot = bootTime();
    // sysconf answers -1 when it cannot tell, which the check below turns into none rather than a
    // division by a bad rate.
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (!text || !boot || ticksPerSecond <= 0)
        return std::nullopt;
    const auto ticks = startTicksFromProcessStat(*text);
    if (!ticks)
        return std::nullopt;
    // For example, 250 ticks at 100 ticks per second gives 2.5 seconds after boot, kept as a
    // fraction before conversion.
    const auto sinceBoot = std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(static_cast<double>(*ticks) / static_cast<double>(ticksPerSecond)));
    // The boot time counts whole seconds since the epoch, so it becomes a time_point directly.
    return std::chrono::system_clock::time_point(std::chrono::seconds(*boot)) + sinceBoot;
}

std::optional<std::string> processExecutableName(std::int32_t pid) {
    std::error_code error;
    // The exe link cannot be read for kernel threads or for another user's processes without
    // permission, so comm is the fallback.
    const auto program = std::filesystem::read_symlink(processFolder(pid) / "exe", error);
    if (!error && program.has_filename())
        return program.filename().string();
    auto command = fileText(processFolder(pid) / "comm");
    if (!command || command->empty())
        return std::nullopt;
    // The kernel ends comm with a newline, which is not part of the name.
    if (command->back() == '\n')
        command->pop_back();
    return command;
}

std::optional<std::int32_t> parentProcess(std::int32_t pid) {
    constexpr int parentField = 4;
    const auto text = fileText(processFolder(pid) / "stat");
    const auto parent = text ? numberOfProcessStat(*text, parentField) : std::nullopt;
    // A parent of 0, as init has, answers none, as does a value that cannot be a pid.
    if (!parent || *parent == 0 || *parent > static_cast<std::uint64_t>(INT32_MAX))
        return std::nullopt;
    return static_cast<std::int32_t>(*parent);
}

bool processExists(std::int32_t pid) {
    // Signal 0 sends nothing and only checks that the pid exists; EPERM means it exists under
    // another user. Pids of 0 or below are refused, because kill would then address process
    // groups.
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

} // namespace quillmere
