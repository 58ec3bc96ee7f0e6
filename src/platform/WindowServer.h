#pragma once

#include "core/Result.h"
#include "core/WindowId.h"
#include "platform/SpaceLists.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// What a call of the process manager or the window server answers; any value but noError is a failure.
enum class [[nodiscard]] StatusCode : std::int32_t{
    noError = 0,
    processNotFound = -600,
    failure = 1000,
};

using ConnectionId = std::int32_t;

// How a process is brought to the front: its window raised too, or left where it stands among the others.
enum class FrontProcessOptions {
    bringForward,
    withoutRaising,
};

// What a process is told of its key window: made key outright, or one of the two halves of a switch
// between two of its windows (the window losing key status, then the one gaining it).
enum class KeyWindowChange {
    makeKey,
    resignKey,
    becomeKey,
};

// The key of one of the user's system keyboard shortcuts.
struct SymbolicHotKey {
    std::uint16_t keyCode = 0;
    std::uint32_t modifiers = 0;
    friend bool operator==(const SymbolicHotKey&, const SymbolicHotKey&) = default;
};

// The process that owns every window and every Space, and its private calls.
class WindowServer {
  public:
    // Which Spaces spacesForWindows answers: 7 asks for every Space a window is on.
    static constexpr int allSpacesMask = 7;

    virtual ~WindowServer() = default;

    // None when no window server can be found. Window ids stay valid only while the same process runs.
    virtual std::optional<std::int32_t> processId() const = 0;

    virtual ConnectionId mainConnection() = 0;

    // The Space list of every display; one display named "Main" when all displays share one Space list.
    // None when there is no answer.
    virtual std::optional<SpaceLists> managedDisplaySpaces(ConnectionId connection) = 0;
    // The identifier of the display with the active menu bar.
    virtual std::optional<std::string> activeMenuBarDisplayIdentifier(ConnectionId connection) = 0;
    // The Spaces the windows are on, each once.
    virtual std::optional<std::vector<SpaceId>> spacesForWindows(ConnectionId connection, int mask,
                                                                 const std::vector<WindowId>& windows) = 0;

    // Whether windows can be moved between Spaces at all on this system.
    virtual bool bridgedMoveIsAvailable() = 0;
    // Hands the move over; true means only that the window server took it, the move completes later.
    virtual bool moveWindowsToManagedSpace(const std::vector<WindowId>& windows, SpaceId space) = 0;

    // The pid of the process in front.
    virtual Result<std::int32_t, StatusCode> frontProcess() = 0;
    // processNotFound when no process of that pid runs.
    virtual StatusCode setFrontProcess(std::int32_t pid, WindowId window, FrontProcessOptions options) = 0;
    // Tells the process of the change; processNotFound when no process of that pid runs.
    virtual StatusCode changeKeyWindow(std::int32_t pid, WindowId window, KeyWindowChange change) = 0;

    // The key of system shortcut `hotKey` (79: one Space left, 81: one Space right).
    virtual Result<SymbolicHotKey, StatusCode> symbolicHotKey(int hotKey) = 0;
};

} // namespace quillmere
