#pragma once

#include "platform/WindowServer.h"

#include <cstdint>
#include <span>

namespace quillmere {

// How the Linux desktops name processes to the window server's calls: by their pid, in the low half of
// the serial number, for as long as the process runs.
Result<ProcessSerialNumber, StatusCode> processOfPid(std::int32_t pid);
Result<std::int32_t, StatusCode> pidOfProcess(const ProcessSerialNumber& process);
// The serial number of a pid, running or not.
ProcessSerialNumber processNamed(std::int32_t pid);

// The window that a key-window event record makes key (the second record of the pair, or the one that gains
// the key); none for a record that makes none key.
std::optional<std::uint32_t>
windowMadeKey(std::span<const std::uint8_t, WindowServer::eventRecordSize> record);

} // namespace quillmere
