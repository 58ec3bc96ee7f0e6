#pragma once

#include "platform/AccessibilityDisplay.h"
#include "platform/Preferences.h"
#include "platform/sim/SimulatedWorld.h"

#include <optional>
#include <string_view>

namespace quillmere {

// The settings of the system and of other applications, and the display settings of accessibility, as the
// script left them in the simulated desktop's world.
class SimulatedPreferences final : public Preferences, public AccessibilityDisplay {
  public:
    explicit SimulatedPreferences(const sim::World& world) : world_(world) {}
    SimulatedPreferences(const SimulatedPreferences&) = delete;
    SimulatedPreferences& operator=(const SimulatedPreferences&) = delete;

    std::optional<PropertyList> copyValue(std::string_view key, PreferencesApplication application,
                                          PreferencesUser user, PreferencesHost host) override;
    std::optional<PropertyList> appValue(std::string_view key, std::string_view applicationId) override;
    // Off unless the script turns it on.
    bool shouldReduceMotion() override { return world_.reduceMotion; }

  private:
    const sim::World& world_;
};

} // namespace quillmere
