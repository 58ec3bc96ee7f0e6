/*
 * Holds the mini map's state and tells observers when it changes. refresh pulls the snapshot from
 * the window manager, can ask for window previews, and reloads the profiles, while the setters
 * take values pushed in from outside. Displays and status notify on every assignment; the other
 * setters go through assignIfChanged and stay silent when the new value compares equal. send
 * forwards a move to the window manager and queues a guarded refresh, so the map catches up once
 * the window has moved.
 */
#include "menubar/MiniMapModel.h"

#include "wm/WindowManager.h"

namespace quillmere {

MiniMapModel::MiniMapModel(WindowManager& manager, MainQueue& queue, WindowPreviews& previews,
                           const ProfileStore& profiles, MiniMapActions actions, DesktopWords words)
    : manager_(manager), queue_(queue), previews_(previews), profileStore_(profiles),
      actions_(std::move(actions)), words_(words) {}

void MiniMapModel::changed() {
    // An observer may stop observing while it is told.
    const auto observers = observers_;
    // Because the loop walks a copy, an observer removed by an earlier one in this round is still
    // called once, and one added during the round is not called until the next change.
    for (const auto& [id, observer] : observers)
        observer();
}

template <typename T> void MiniMapModel::assignIfChanged(T& field, T value) {
    // T must support ==. A fresh model starts with accessibilityLost_ false, so
    // setAccessibilityLost(false) notifies no one.
    if (field == value)
        return;
    field = std::move(value);
    changed();
}

void MiniMapModel::setDisplays(std::vector<MiniDisplay> displays) {
    displays_ = std::move(displays);
    changed();
}

void MiniMapModel::setStatus(WindowManagerStatus status) {
    status_ = std::move(status);
    changed();
}

void MiniMapModel::setSettings(Settings settings) { assignIfChanged(settings_, std::move(settings)); }

void MiniMapModel::setConfigError(std::optional<std::string> error) { assignIfChanged(configError_, std::move(error)); }

void MiniMapModel::setAccessibilityLost(bool lost) { assignIfChanged(accessibilityLost_, lost); }

void MiniMapModel::setProfiles(std::vector<Profile> profiles) { assignIfChanged(profiles_, std::move(profiles)); }

void MiniMapModel::setProfileProblems(std::vector<ProfileStore::Problem> problems) {
    assignIfChanged(profileProblems_, std::move(problems));
}

void MiniMapModel::refresh(bool previews) {
    // setDisplays notifies before the profiles are reloaded, so one refresh can notify up to three
    // times: once always, then once for each of the two profile fields that differs.
    setDisplays(manager_.miniMap());
    if (previews) {
        // Collects the ids of the windows on every Space of every display, in display, Space,
        // window order.
        std::vector<WindowId> windows;
        for (const MiniDisplay& display : displays_)
            for (const MiniSpace& space : display.spaces)
                for (const MiniWindow& window : space.windows)
                    windows.push_back(window.id);
        previews_.refresh(windows);
    }
    auto loaded = profileStore_.load();
    setProfiles(std::move(loaded.profiles));
    setProfileProblems(std::move(loaded.problems));
}

std::optional<std::string> MiniMapModel::shortcut(const std::string& command) const {
    if (!settings_.usesShortcuts())
        return std::nullopt;
    return settings_.shortcutText({command}, words_);
}

void MiniMapModel::send(WindowId window, SpaceId space, bool keepingDisplay) {
    manager_.send(window, space, keepingDisplay);
    // The guard drops the queued refresh if the model is destroyed within the delay. true asks for
    // previews again along with the snapshot.
    queue_.after(sendRefreshDelay, lifetime_.guarded([this] { refresh(true); }));
}

MiniMapModel::ObserverId MiniMapModel::observe(std::function<void()> observer) {
    // Ids start at 1 and only grow, so an id is never handed out twice by one model. The map's
    // ordering makes changed() call observers in the order they registered.
    const ObserverId id = nextObserver_++;
    observers_.emplace(id, std::move(observer));
    return id;
}

void MiniMapModel::stopObserving(ObserverId id) { observers_.erase(id); }

} // namespace quillmere
