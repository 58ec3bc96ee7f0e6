#pragma once

#include "platform/ActivationPolicySwitch.h"
#include "platform/InstalledApplications.h"
#include "platform/LifetimeGuard.h"
#include "platform/QueuedNotificationCenter.h"
#include "platform/RunningApplications.h"
#include "platform/Workspace.h"
#include "platform/bridge/Bridge.h"
#include "platform/x11/ApplicationChanges.h"
#include "platform/x11/DesktopEntries.h"

#include <map>

namespace quillmere {

// The applications of a bridged session: every process that owns a window the compositor manages. They are
// named after their desktop entry, which the compositor tells for Wayland clients (else found by window class
// and program as on X11), launched through it with GIO, hidden by minimizing their windows and asked to quit
// by closing each of their windows, so that they may ask about unsaved work; no process is ever killed.
//
// Launches, terminations, activations, hides and unhides are posted on the notification center once per
// turn of the main queue after the bridge told of them. This process itself is listed as an accessory
// application, so its own windows are never tiled.
class BridgeApplications final : public RunningApplications,
                                 public Workspace,
                                 public InstalledApplications,
                                 public ActivationPolicySwitch {
  public:
    BridgeApplications(Bridge& bridge, QueuedNotificationCenter& notifications, std::int32_t ownPid);
    ~BridgeApplications() override;
    BridgeApplications(const BridgeApplications&) = delete;
    BridgeApplications& operator=(const BridgeApplications&) = delete;

    std::vector<RunningApplication> runningApplications() override;
    std::optional<RunningApplication> application(std::int32_t pid) override;
    std::optional<RunningApplication> frontmostApplication() override;
    // Activates the application's topmost window that is not minimized, else its topmost one.
    bool activate(std::int32_t pid) override;

    // A location is the path of a desktop entry.
    std::optional<std::string> urlForApplication(std::string_view bundleIdentifier) override;
    void openApplication(const std::string& at, const OpenConfiguration& configuration) override;
    void open(const std::vector<std::string>& urls, const std::string& withApplicationAt,
              const OpenConfiguration& configuration) override;
    void hideApplication(std::int32_t pid) override;
    bool terminateApplication(std::int32_t pid) override;

    std::vector<InstalledApplication> installedApplications() override;

    // There is neither Dock nor menu bar to switch: windows show in the task manager whatever the policy.
    void setActivationPolicy(std::int32_t, ActivationPolicy) override {}

  private:
    struct Known {
        ApplicationIdentity identity;
        std::optional<std::string> location;
        std::optional<std::chrono::system_clock::time_point> launchDate;
    };

    const Known& known(const BridgeWindow& window);
    ApplicationsSnapshot snapshot();
    std::vector<const BridgeWindow*> windowsOf(std::int32_t pid) const;
    std::optional<std::int32_t> runningAt(const std::string& location);
    void refreshSoon();

    Bridge& bridge_;
    QueuedNotificationCenter& notifications_;
    const std::int32_t ownPid_;
    DesktopEntries entries_;
    std::map<std::int32_t, Known> known_;
    ApplicationsSnapshot told_;
    Bridge::ListenerId listener_;
    bool refreshQueued_ = false;
    LifetimeGuard lifetime_;
};

} // namespace quillmere
