#pragma once

#include "platform/ActivationPolicySwitch.h"
#include "platform/InstalledApplications.h"
#include "platform/LifetimeGuard.h"
#include "platform/MainQueue.h"
#include "platform/RunningApplications.h"
#include "platform/Workspace.h"
#include "platform/sim/SimulatedWorld.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

class SimulatedDesktop;

// The simulated desktop's running and installed applications and the workspace's requests to them.
// Installed applications live at "/Applications/<name>.app". Opening one that is not running launches it on
// the main queue as a regular application, which posts its launch; opening one that runs only passes it the
// URLs. An application asked to quit quits on the main queue unless it refuses.
class SimulatedApplications final : public RunningApplications,
                                    public ActivationPolicySwitch,
                                    public Workspace,
                                    public InstalledApplications {
  public:
    SimulatedApplications(SimulatedDesktop& desktop, sim::World& world, MainQueue& queue)
        : desktop_(desktop), world_(world), queue_(queue) {}
    SimulatedApplications(const SimulatedApplications&) = delete;
    SimulatedApplications& operator=(const SimulatedApplications&) = delete;

    std::vector<RunningApplication> runningApplications() override;
    std::optional<RunningApplication> application(std::int32_t pid) override;
    std::optional<RunningApplication> frontmostApplication() override;
    bool activate(std::int32_t pid) override;

    void setActivationPolicy(std::int32_t pid, ActivationPolicy policy) override;

    std::optional<std::string> urlForApplication(std::string_view bundleIdentifier) override;
    void openApplication(const std::string& at, const OpenConfiguration& configuration) override;
    void open(const std::vector<std::string>& urls, const std::string& withApplicationAt,
              const OpenConfiguration& configuration) override;
    void hideApplication(std::int32_t pid) override;
    bool terminateApplication(std::int32_t pid) override;

    std::vector<InstalledApplication> installedApplications() override;

  private:
    void activateNextAfter(std::int32_t pid);
    void openInstalled(const std::string& at, const std::vector<std::string>& urls,
                       const OpenConfiguration& configuration);
    void launchInstalled(const sim::InstalledAppSetup& setup);

    SimulatedDesktop& desktop_;
    sim::World& world_;
    MainQueue& queue_;
    // Lets queued launches and quits find out that the applications are gone.
    LifetimeGuard lifetime_;
};

} // namespace quillmere
