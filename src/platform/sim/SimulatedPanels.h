#pragma once

#include "platform/ApplicationWindows.h"
#include "platform/LifetimeGuard.h"
#include "platform/MainQueue.h"
#include "platform/Panels.h"
#include "platform/sim/SimulatedWorld.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quillmere {

class SimulatedDesktop;

// The panels of the system's own application on the simulated desktop, and its windows as that application
// sees them, once the script has said which application it is.
class SimulatedPanels final : public Panels, public ApplicationWindows {
  public:
    // How long the system takes to animate a panel off screen, unless the panel does not animate.
    static constexpr MainQueue::Duration panelOrderOutTime = std::chrono::milliseconds(200);
    // Window numbers of panels start here, far from those of applications' windows.
    static constexpr WindowId panelNumbers = 900000;

    SimulatedPanels(SimulatedDesktop& desktop, sim::World& world, MainQueue& queue)
        : desktop_(desktop), world_(world), queue_(queue) {}
    SimulatedPanels(const SimulatedPanels&) = delete;
    SimulatedPanels& operator=(const SimulatedPanels&) = delete;

    std::unique_ptr<Panel> makePanel(const PanelStyle& style) override;

    std::vector<ApplicationWindow> windows() override;
    std::optional<std::int64_t> keyWindowNumber() override;

    // The system takes the panels that hide on deactivation off screen at once, and brings them back when
    // the application is active again.
    void ownApplicationActivated(bool active);

  private:
    class SimPanel;

    void showPanel(std::uint64_t id, bool shown);

    SimulatedDesktop& desktop_;
    sim::World& world_;
    MainQueue& queue_;
    // Lets panel handles and queued animations find out that the panels are gone.
    LifetimeGuard lifetime_;
};

} // namespace quillmere
