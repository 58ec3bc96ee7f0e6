/*
 * Drives the first-run guide. Every settings opening is wrapped so that it first counts as an
 * answer, and the window is kept above the others until that answer comes. While the window is
 * open, the model is refreshed on the main queue, and closing the window records that the guide
 * was seen. The model's onChange treats a change of page as an answer and reloads the window.
 */
#include "app/Welcome.h"

#include <utility>

namespace quillmere {

namespace {

// Copies the services with the settings opener swapped, so the model's own requests also go
// through the guide's wrapper.
WelcomeModel::Services openingThrough(WelcomeModel::Services services,
                                      std::function<void(const std::string&)> open) {
    services.openSystemSettings = std::move(open);
    return services;
}

} // namespace

// Whatever opens a setting, the model's main button or a check's row, answers the guide.
Welcome::Welcome(WelcomeModel::Services services, MainQueue& queue, UserDefaults& defaults,
                 DockPresence& dockPresence, std::function<void(const KeyPreset::KeyMap&)> saveKeys)
    : model_(openingThrough(services, [this](const std::string& address) { openSettings_(address); })),
      queue_(queue), defaults_(defaults), dockPresence_(dockPresence),
      openSettings_([this, open = services.openSystemSettings](const std::string& address) {
          answered();
          open(address);
      }) {
    model_.saveKeys = std::move(saveKeys);
    model_.close = [this] {
        if (window_)
            window_->close();
    };
    model_.onChange = [this] {
        if (model_.page() != shownAt_)
            answered();
        if (window_)
            window_->reload();
    };
}

// Replaces the window's close callback with a no-op, so closing the window as it is destroyed
// cannot call back into this object.
Welcome::~Welcome() {
    if (window_)
        window_->onClosed = [] {};
}

void Welcome::show(std::optional<WelcomeModel::Page> page) {
    model_.refresh();
    // Refreshing first gives pageToShow the current trust.
    model_.setPage(WelcomeModel::pageToShow(page, model_.trusted()));
    shownAt_ = model_.page();
    if (!window_) {
        window_ = std::make_unique<WelcomeView>(model_, openSettings_);
        window_->onClosed = [this] {
            answered();
            stopRefreshing();
        };
    }
    // Before it is shown, so that it comes up above.
    keptAbove_ = true;
    dockPresence_.keepAbove(*window_, true);
    dockPresence_.show(*window_);
    scheduleRefresh();
}

void Welcome::scheduleRefresh() {
    // Each run refreshes the model and queues the next run, so refreshes repeat every
    // refreshInterval until stopRefreshing cancels the pending one.
    refresh_.schedule(refreshInterval, [this] {
        model_.refresh();
        scheduleRefresh();
    });
}

void Welcome::answered() {
    // exchange clears the flag, so only the first answer after a show lowers the window; later
    // answers return here.
    if (!std::exchange(keptAbove_, false) || !window_)
        return;
    dockPresence_.keepAbove(*window_, false);
}

void Welcome::stopRefreshing() {
    refresh_.cancel();
    defaults_.setBoolean(seenKey, true);
}

} // namespace quillmere
