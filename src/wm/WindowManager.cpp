/*
 * Builds the window manager's parts from the services it is given, sharing the layouts, the
 * tracked windows and the writer with the outside-move and profile parts. start, which runs once,
 * subscribes to workspace notifications, observes running applications, loads the session, settles
 * and lays out Spaces, then creates mouse and hotkey handling last. Every notification handler
 * runs inside a Gathering of layoutsOfTheTurn_, so the layouts it asks for are batched. update
 * copies settings into config_ and lays out visible Spaces again when spacing or algorithms
 * change; pausing cancels animations and narrows the hotkeys, and resuming adopts the windows on
 * screen.
 */
#include "wm/WindowManager.h"

#include "core/SettingFields.h"
#include "system/ColorHex.h"
#include "wm/Hotkeys.h"
#include "wm/Mouse.h"

#include <utility>

namespace quillmere {

// Members are built in their declaration order, not this list's, so writer_, fullScreen_, notice_
// and outsideMoves_ must be declared before the members given them here.
WindowManager::WindowManager(const WindowManagerServices& services)
    : services_(services), ax_(services.desktop.accessibility), spaces_(services.spaces),
      queue_(services.queue), config_(services.desktop.words),
      notice_(services.desktop.panels, services.desktop.displays, services.queue),
      preselectOverlay_(services.desktop.panels, services.desktop.displays, services.queue),
      highlight_(services.desktop.accessibility, services.desktop.windowList, services.desktop.displays,
                 services.desktop.panels, services.queue, services.ownPid),
      fullScreen_(services.desktop.accessibility, services.desktop.windowList, services.desktop.events,
                  services.queue, services.switcher.switchGeneration),
      writer_(*this, layouts_, tracked_, services.desktop.accessibility,
              services.desktop.accessibilityDisplay, services.spaces, services.queue,
              services.desktop.enhancedUserInterface, services.desktop.learnedMinimumSizes),
      statusRecheck_(services.queue), displaySettle_(services.queue),
      session_(services.sessions, services.queue, [this] { saveSession(); }),
      lastDisplay_(services.spaces.desktops().fingerprint()), previewCapture_(services.queue),
      outsideMoves_(*this, layouts_, tracked_, writer_, services.desktop.accessibility,
                    services.desktop.mouseButtons, services.spaces, services.queue, fullScreen_, notice_,
                    services.desktop.systemTiling),
      profiles_(*this, layouts_, tracked_, outsideMoves_,
                ProfileServices{.accessibility = services.desktop.accessibility,
                                .applications = services.desktop.applications,
                                .workspace = services.desktop.workspace,
                                .spaces = services.spaces,
                                .switcher = services.switcher,
                                .fullScreen = fullScreen_,
                                .queue = services.queue,
                                .defaults = services.defaults,
                                .symbols = services.symbols,
                                .profiles = services.profiles,
                                .alerts = services.alerts,
                                .launchScripts = services.launchScripts,
                                .homeFolder = services.homeFolder,
                                .ownPid = services.ownPid}) {}

// Each observer is removed so no notification reaches the manager once it is destroyed.
WindowManager::~WindowManager() {
    for (ObserverToken token : subscriptions_)
        services_.desktop.notifications.removeObserver(token);
}

// The task token is not kept, so work queued here cannot be cancelled; it goes through
// lifetime_.guarded.
void WindowManager::later(Duration delay, std::function<void()> work) {
    queue_.after(delay, lifetime_.guarded(std::move(work)));
}

void WindowManager::subscribe(WorkspaceNotificationName name, std::function<void()> handler) {
    subscriptions_.push_back(services_.desktop.notifications.addObserver(
        name, [this, handler = std::move(handler)] {
            // Held for the whole handler, so every layout the handler asks for is gathered into
            // one per Space for the turn.
            const SpacesToLayOut::Gathering gathering(layoutsOfTheTurn_);
            handler();
        }));
}

void WindowManager::subscribeToApplication(WorkspaceNotificationName name,
                                           std::function<void(const RunningApplication&)> handler) {
    const auto block = [this, handler = std::move(handler)](const WorkspaceNotification& notification) {
        const SpacesToLayOut::Gathering gathering(layoutsOfTheTurn_);
        // A notification that names no application is dropped without calling the handler.
        if (notification.application)
            handler(*notification.application);
    };
    subscriptions_.push_back(services_.desktop.notifications.addObserver(
        name, std::function<void(const WorkspaceNotification&)>(block)));
}

void WindowManager::start() {
    // A second call does nothing, so subscriptions are never doubled.
    if (gates_.started)
        return;
    gates_.started = true;
    // A pause set by hand before start already applies to the highlight.
    highlight_.setSuspended(gates_.pausedByHand);
    // Refused, messages wait the system's own longer timeout: slower against a hung application, no more.
    (void)ax_.setMessagingTimeout(ax_.systemWideElement(), messagingTimeout);

    profiles_.checkCurrent();

    using enum WorkspaceNotificationName;
    subscribeToApplication(didLaunchApplication, [this](const auto& app) { launched(app); });
    subscribeToApplication(didTerminateApplication,
                           [this](const auto& app) { terminated(app.processIdentifier); });
    subscribe(activeSpaceDidChange, [this] { spaceChanged(); });
    subscribe(didActivateApplication, [this] { focusChanged(); });
    subscribeToApplication(didHideApplication,
                           [this](const auto& app) { hidden(app.processIdentifier); });
    subscribeToApplication(didUnhideApplication,
                           [this](const auto& app) { unhidden(app.processIdentifier); });
    subscribe(screenParametersDidChange, [this] { displaysChanged("displays changed"); });
    subscribe(didWake, [this] { displaysChanged("woke"); });
    subscribe(screensDidWake, [this] { displaysChanged("woke"); });
    subscribe(applicationWillTerminate, [this] { saveSession(); });

    // The launching gate is set while running applications are observed, the session is loaded and
    // the shown Spaces settle, and cleared after.
    gates_.launching = true;
    for (const RunningApplication& app : services_.desktop.applications.runningApplications())
        if (app.activationPolicy == ActivationPolicy::regular)
            observe(app.processIdentifier, false);
    session_.load();

    // Spaces with a stored layout and the visible ones; a Space may appear in both.
    std::vector<SpaceId> shown;
    for (const auto& [space, layout] : layouts_.bySpace())
        shown.push_back(space);
    for (SpaceId space : spaces_.desktops().visible())
        shown.push_back(space);
    settle(shown);
    gates_.launching = false;

    // Read again after settle rather than reusing shown, so only Spaces holding a layout at this
    // point are laid out.
    std::vector<SpaceId> laidOut;
    for (const auto& [space, layout] : layouts_.bySpace())
        laidOut.push_back(space);
    for (SpaceId space : laidOut)
        layOut(space);
    spaceChanged();

    const Desktop& desktop = services_.desktop;
    // Mouse and hotkey handling come last, once layouts exist and the active Space has been
    // handled.
    mouse_ = std::make_unique<Mouse>(*this, MouseServices{.taps = desktop.eventTaps,
                                                          .monitors = desktop.eventMonitors,
                                                          .accessibility = desktop.accessibility,
                                                          .events = desktop.events,
                                                          .displays = desktop.displays,
                                                          .panels = desktop.panels,
                                                          .queue = queue_,
                                                          .spaces = spaces_,
                                                          .focus = services_.focus,
                                                          .words = desktop.words});
    hotkeys_ =
        std::make_unique<Hotkeys>(desktop.hotKeys, [this](const Command& command) { onHotKey(command); });
    // Set before rebind so a manager paused before start registers only the pause chord.
    hotkeys_->paused = gates_.pausedByHand;
    hotkeys_->rebind(config_.spacingSettings);
}

void WindowManager::stopMouse() {
    mouse_.reset();
}

void WindowManager::update(const Settings& settings) {
    config_.floatRules = settings.floatRules();
    config_.spaceRules = settings.spaceRules();
    config_.focusFollowsMouse = settings.focusFollowsMouse;
    config_.mouseFollowsFocus = settings.mouseFollowsFocus;
    config_.followsSends = settings.followsSends();
    config_.followsRouting = settings.followsRouting();
    config_.adoptsNativeTiling = settings.adoptsNativeTiling();
    config_.animatesWindows = settings.animatesWindows();
    config_.fullScreenApps = settings.fullScreenRules();

    const Settings& old = config_.spacingSettings;
    const bool spacingChanged = changesLayouts(old, settings, LayoutEffect::spacing);
    const bool algorithmsChanged = changesLayouts(old, settings, LayoutEffect::algorithm);

    highlight_.setShowsBorder(settings.showsActiveBorder());
    highlight_.setDims(settings.dimsInactive());
    highlight_.setBorderColor(settings.borderColor ? hexToColor(*settings.borderColor) : std::nullopt);
    highlight_.setBorderOpacity(settings.activeBorderOpacity());
    highlight_.setDimOpacity(settings.inactiveDimOpacity());

    config_.spacingSettings = settings;

    if (algorithmsChanged) {
        config_.tiling = settings.tileAlgorithm();
        config_.stacking = settings.stackAlgorithm();
        // New algorithms reach every stored layout, not only the visible ones, with the configured
        // split ratio.
        layouts_.editEach([&](SpaceLayout& layout) {
            layout.setTiling(config_.tiling, settings.splitRatio());
            layout.stacking = config_.stacking;
        });
    }

    // Only visible Spaces are written now, and only once started.
    if ((algorithmsChanged || spacingChanged) && gates_.started)
        for (SpaceId space : spaces_.desktops().visible())
            layOut(space);
    // Hotkeys exist only after start; before that the new settings are bound when start rebinds.
    if (hotkeys_)
        hotkeys_->rebind(settings);
    publishStatus();
}

void WindowManager::togglePause() {
    gates_.pausedByHand = !gates_.pausedByHand;
    pauseChanged();
}

void WindowManager::onPauseChanged(std::function<void(bool paused)> changed) {
    pauseObserver_ = std::move(changed);
}

void WindowManager::pauseChanged() {
    log(LogLevel::default_, "tiling %{public}s", gates_.pausedByHand ? "paused" : "resumed");
    if (gates_.pausedByHand) {
        // While paused, running animations stop and the preselection overlay is hidden.
        writer_.cancelAnimations();
        preselectOverlay_.hide();
    } else {
        // Resuming adopts what is on screen, taking in windows that appeared or moved during the
        // pause.
        adoptOnScreen();
    }
    if (pauseObserver_)
        pauseObserver_(gates_.pausedByHand);
    // While paused only the pause chord stays registered.
    if (hotkeys_) {
        hotkeys_->paused = gates_.pausedByHand;
        // Rebound with the current settings so the paused flag takes effect.
        hotkeys_->rebind(hotkeys_->current());
    }
    highlight_.setSuspended(gates_.pausedByHand);
    // Before start there is no active Space handling to redo.
    if (gates_.started)
        spaceChanged();
}

} // namespace quillmere
