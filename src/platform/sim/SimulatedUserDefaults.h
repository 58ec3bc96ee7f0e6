/*
 * Adapts the UserDefaults interface to the simulated world through a reference, so the world must
 * outlive it and the values last exactly as long as that world does; copying is deleted.
 */
#pragma once

#include "platform/UserDefaults.h"
#include "platform/sim/SimulatedWorld.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// The application's own defaults, in the simulated desktop's world for the desktop's life.
class SimulatedUserDefaults final : public UserDefaults {
  public:
    explicit SimulatedUserDefaults(sim::World& world) : world_(world) {}
    SimulatedUserDefaults(const SimulatedUserDefaults&) = delete;
    SimulatedUserDefaults& operator=(const SimulatedUserDefaults&) = delete;

    std::optional<std::string> string(std::string_view key) override;
    std::optional<bool> boolean(std::string_view key) override;
    void setString(std::string_view key, const std::string& value) override;
    void setBoolean(std::string_view key, bool value) override;
    void remove(std::string_view key) override;

  private:
    sim::World& world_;
};

} // namespace quillmere
