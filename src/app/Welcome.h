#pragma once

#include "app/WelcomeModel.h"
#include "app/WelcomeView.h"
#include "platform/HeldWork.h"
#include "platform/MainQueue.h"
#include "platform/UserDefaults.h"
#include "settings/DockPresence.h"

#include <chrono>
#include <memory>
#include <optional>

namespace quillmere {

// The first-run guide: its model, its window (made on first show and kept) and, while the window is open, a
// refresh once a second so that the permission page sees the moment the permission is granted and the checks
// follow the system's settings. Every close records "welcomeSeen". Each show keeps the window above the
// others until the user answers it (leaves the page, opens a setting from it, or closes it), so that windows
// that open after it, as other applications starting at a login do, cannot hide it. Main thread only.
class Welcome {
  public:
    static constexpr MainQueue::Duration refreshInterval = std::chrono::seconds(1);
    static constexpr std::string_view seenKey = "welcomeSeen";

    Welcome(WelcomeModel::Services services, MainQueue& queue, UserDefaults& defaults,
            DockPresence& dockPresence, std::function<void(const KeyPreset::KeyMap&)> saveKeys);
    ~Welcome();
    Welcome(const Welcome&) = delete;
    Welcome& operator=(const Welcome&) = delete;

    // Opens the guide at the given page, or at the one the trust picks, and restarts the refresh.
    void show(std::optional<WelcomeModel::Page> page = std::nullopt);

    WelcomeModel& model() { return model_; }
    // None before the first show.
    WelcomeView* window() { return window_.get(); }
    bool refreshing() const { return refresh_.isPending(); }
    bool keptAbove() const { return keptAbove_; }

  private:
    void scheduleRefresh();
    void stopRefreshing();
    void answered();

    WelcomeModel model_;
    MainQueue& queue_;
    UserDefaults& defaults_;
    DockPresence& dockPresence_;
    std::function<void(const std::string&)> openSettings_;
    HeldWork refresh_{queue_};
    std::unique_ptr<WelcomeView> window_;
    bool keptAbove_ = false;
    // The page the guide was shown at, which the user leaves by answering it.
    WelcomeModel::Page shownAt_ = WelcomeModel::Page::permission;
};

} // namespace quillmere
