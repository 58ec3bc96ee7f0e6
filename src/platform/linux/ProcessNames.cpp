/*
 * Names processes by their pid alone: the serial number holds 0 in its high half and the pid in
 * its low half, and the checked conversions both refuse pids with no running process.
 * windowMadeKey reads a window id out of a fixed-size event record.
 */
#include "platform/linux/ProcessNames.h"

#include "platform/linux/ProcessFacts.h"

namespace quillmere {

ProcessSerialNumber processNamed(std::int32_t pid) {
    return {0, static_cast<std::uint32_t>(pid)};
}

Result<ProcessSerialNumber, StatusCode> processOfPid(std::int32_t pid) {
    if (!processExists(pid))
        return StatusCode::processNotFound;
    return processNamed(pid);
}

Result<std::int32_t, StatusCode> pidOfProcess(const ProcessSerialNumber& process) {
    // A nonzero high half is no serial number that processNamed makes.
    const auto pid = static_cast<std::int32_t>(process.low);
    if (process.high != 0 || !processExists(pid))
        return StatusCode::processNotFound;
    return pid;
}

std::optional<std::uint32_t>
windowMadeKey(std::span<const std::uint8_t, WindowServer::eventRecordSize> record) {
    const bool makesKey = record[0x08] == 0x02 || (record[0x08] == 0x0D && record[0x8A] == 0x01);
    if (!makesKey)
        return std::nullopt;
    std::uint32_t window = 0;
    // The id is read little-endian from four bytes: 0x01 0x02 0x00 0x00 gives 0x0201, which is
    // 513.
    for (std::size_t byte = 0; byte < sizeof window; ++byte)
        window |= static_cast<std::uint32_t>(record[0x3C + byte]) << (8 * byte);
    return window;
}

} // namespace quillmere
