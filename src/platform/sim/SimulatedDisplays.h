#pragma once

#include "platform/Displays.h"
#include "platform/sim/SimulatedWorld.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// The simulated desktop's displays as the system reports them, the display at the origin first.
class SimulatedDisplays final : public Displays {
  public:
    explicit SimulatedDisplays(const sim::World& world) : world_(world) {}
    SimulatedDisplays(const SimulatedDisplays&) = delete;
    SimulatedDisplays& operator=(const SimulatedDisplays&) = delete;

    std::vector<DisplayId> activeDisplays() override;
    DisplayId mainDisplay() override;
    Rect bounds(DisplayId display) override;
    DisplayHardware hardware(DisplayId display) override;
    std::optional<std::string> uuid(DisplayId display) override;
    std::optional<std::vector<DisplayId>> displaysWithPoint(Point point, std::uint32_t maxDisplays) override;
    std::vector<Screen> screens() override;
    // The screen of the display that shows the menu bar.
    std::optional<Screen> mainScreen() override;

  private:
    Screen screen(const sim::Display& display) const;

    const sim::World& world_;
};

} // namespace quillmere
