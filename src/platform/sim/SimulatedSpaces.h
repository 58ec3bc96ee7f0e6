#pragma once

#include "platform/LifetimeGuard.h"
#include "platform/MainQueue.h"
#include "platform/WindowServer.h"
#include "platform/sim/SimulatedWorld.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillmere {

class SimulatedDesktop;

// The simulated desktop's Spaces and processes as its window server tells them: the Space list of each
// display (or one list for all, in the shared form), the Spaces of windows, the front process and the
// event records posted to processes. A bridged move takes effect on the main queue, never inside the call.
class SimulatedSpaces final : public WindowServer {
  public:
    static constexpr std::int32_t windowServerPid = 88;
    static constexpr ConnectionId connection = 0x5A07;

    SimulatedSpaces(SimulatedDesktop& desktop, sim::World& world, MainQueue& queue)
        : desktop_(desktop), world_(world), queue_(queue) {}
    SimulatedSpaces(const SimulatedSpaces&) = delete;
    SimulatedSpaces& operator=(const SimulatedSpaces&) = delete;

    std::optional<std::int32_t> processId() const override { return windowServerPid; }
    ConnectionId mainConnection() override { return connection; }
    std::optional<SpaceLists> managedDisplaySpaces(ConnectionId connection) override;
    std::optional<std::string> activeMenuBarDisplayIdentifier(ConnectionId connection) override;
    std::optional<std::vector<SpaceId>> spacesForWindows(ConnectionId connection, int mask,
                                                         const std::vector<WindowId>& windows) override;
    bool bridgedMoveIsAvailable() override;
    bool moveWindowsToManagedSpace(const std::vector<WindowId>& windows, SpaceId space) override;
    Result<std::int32_t, StatusCode> frontProcess() override;
    StatusCode setFrontProcess(std::int32_t pid, WindowId window, FrontProcessOptions options) override;
    StatusCode changeKeyWindow(std::int32_t pid, WindowId window, KeyWindowChange change) override;
    Result<SymbolicHotKey, StatusCode> symbolicHotKey(int hotKey) override;

  private:
    SpaceLists::Space listed(const sim::Space& space) const;
    SpaceLists::Display listed(const std::string& identifier, const sim::SpaceList& list) const;

    SimulatedDesktop& desktop_;
    sim::World& world_;
    MainQueue& queue_;
    // Lets queued moves find out that the Spaces are gone.
    LifetimeGuard lifetime_;
};

} // namespace quillmere
