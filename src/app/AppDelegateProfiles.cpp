/*
 * Connects the profile alerts to the delegate and starts layout capture. Alerts are brought
 * forward through the dock presence. When the last alert closes with commands still held, runHeld
 * is queued for a later turn, so the work that ran the alert returns first. The window manager's
 * mode-mismatch question blocks on an alert, while its unplaced-window warning waits until after
 * the load.
 */
#include "app/AppDelegate.h"
#include "shell/CaptureDialog.h"
#include "shell/ProfileAlerts.h"

namespace quillmere {

void AppDelegate::connectProfileAlerts() {
    alerts_.bringForward = [this](QWidget& window) { services_.dockPresence.bringForward(window); };
    alerts_.onClose = [this] {
        if (!alerts_.open() && !held_.empty())
            later([this] { runHeld(); });
    };
    // Only button 0 confirms the load; any other button declines it.
    manager_->confirmModeMismatch = [this](const Profile& profile, bool spansNow) {
        return alerts_.run(ProfileAlerts::modeMismatch(profile, spansNow, services_.desktop.words)).button ==
               0;
    };
    // After the load has finished, never inside it.
    manager_->onProfileWarning = [this](const Profile& profile,
                                        const std::vector<ProfilePlacement>& unplaced) {
        later([this, alert = ProfileAlerts::unplaced(profile, unplaced, services_.desktop.words)] {
            alerts_.run(alert);
        });
    };
}

void AppDelegate::captureLayout() {
    // The simulated desktop's own main screen: the one Qt knows is the virtual server's.
    const std::optional<Screen> screen = services_.desktop.displays.mainScreen();
    // Passes the main screen's name when the displays report one, and none otherwise.
    quillmere::captureLayout(profiles_, manager_->lastProfile(),
                             screen ? std::optional(screen->localizedName) : std::nullopt, symbols_, alerts_,
                             {
                                 .capture = [this](const std::string& name) { manager_->capture(name, true); },
                                 .recapture = [this](const Profile& profile) { manager_->recapture(profile, true); },
                             },
                             services_.desktop.words);
}

} // namespace quillmere
