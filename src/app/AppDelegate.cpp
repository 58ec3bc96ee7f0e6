/*
 * Builds the application's parts and drives its start-up and its response to the Accessibility
 * permission. The constructor wires the spaces, switcher, focus, previews, sessions and profiles
 * into one WindowManager, beside the config store, wallpaper, installed-app mapping and updater.
 * applicationDidFinishLaunching sets up the status item and the welcome, then polls until the
 * permission is granted. At that point start() loads the configuration, starts the manager and
 * builds the mini map and the settings window. After that the permission is polled again. Once it
 * is lost, tiling is paused, and the application relaunches itself when the permission returns.
 * The destructor swaps every callback into the delegate for one that does nothing.
 */
#include "app/AppDelegate.h"

#include "platform/AtomicWrite.h"
#include "platform/Log.h"
#include "platform/qt/QtOwnWindow.h"
#include "shell/TrayHelp.h"
#include "wm/Hotkeys.h"
#include "wm/Mouse.h"

namespace quillmere {
namespace {

// Label of the status item's ordinary icon.
constexpr std::string_view appDescription = "Quillmere";
// Symbol and description the status item shows while the permission is missing.
constexpr std::string_view warningSymbol = "exclamationmark.triangle";
constexpr std::string_view warningDescription = "Quillmere needs Accessibility permission";

} // namespace

// The icon lookup and the updater capture this, so they reach mapApps_ and services_ through the
// delegate.
AppDelegate::AppDelegate(AppDelegateServices services)
    : services_(std::move(services)),
      spaces_(services_.desktop.windowServer, services_.desktop.windowList, services_.desktop.displays),
      switcher_(spaces_, services_.desktop.windowServer, services_.desktop.events,
                services_.desktop.preferences, services_.desktop.notifications,
                services_.desktop.applications, services_.queue, services_.desktop.directSpaceSwitching),
      focus_(services_.desktop.windowServer, services_.desktop.accessibility, services_.desktop.applications,
             services_.queue, services_.ownPid),
      previews_(services_.desktop.screenCapture),
      sessions_(services_.desktop.windowServer, services_.sessionFile),
      profiles_(services_.profilesDirectory), launchScripts_(services_.runtimeDirectory),
      manager_(std::make_unique<WindowManager>(WindowManagerServices{.desktop = services_.desktop,
                                                                     .queue = services_.queue,
                                                                     .defaults = services_.defaults,
                                                                     .symbols = symbols_,
                                                                     .spaces = spaces_,
                                                                     .switcher = switcher_,
                                                                     .focus = focus_,
                                                                     .previews = previews_,
                                                                     .sessions = sessions_,
                                                                     .profiles = profiles_,
                                                                     .ownPid = services_.ownPid,
                                                                     .alerts = alerts_,
                                                                     .launchScripts = launchScripts_,
                                                                     .homeFolder = services_.homeFolder})),
      config_(services_.queue, services_.watching,
              Settings::default_(services_.desktop.words, services_.desktop.pointer),
              services_.configDirectory),
      wallpaper_(spaces_, services_.desktop.displays, services_.desktop.desktopPictures,
                 services_.desktop.images),
      mapApps_(services_.desktop.installed, services_.desktop.applications,
               InstalledApps::Folders::fromEnvironment()),
      mapIcons_([this](std::string_view name) { return mapApps_.iconName(name); }),
      updater_([this](const std::string& text) { services_.tell(text); }) {}

AppDelegate::~AppDelegate() {
    // The parts outlived by others must no longer call back into the delegate while it goes.
    manager_->onStatusChange = [](const WindowManager::Status&) {};
    manager_->confirmModeMismatch = [](const Profile&, bool) { return false; };
    manager_->onProfileWarning = [](const Profile&, const std::vector<ProfilePlacement>&) {};
    manager_->onHotKey = [](const Command&) {};
    // mouse() returns a pointer and may be null, as when the delegate goes before start() ran.
    if (Mouse* mouse = manager_->mouse())
        mouse->onDisabled = [] {};
    config_.onChange = [](ConfigStore&) {};
}

void AppDelegate::applicationDidFinishLaunching() {
    // The session file's own folder is cleared too, not only the configuration and profile
    // folders.
    for (const auto& folder : {services_.configDirectory, services_.profilesDirectory,
                               services_.sessionFile.parent_path()})
        removeStaleTemporaries(folder);
    statusItem_.showApplicationIcon(appDescription);
    statusItem_.onClick = [this] { statusItemClicked(); };
    manager_->onStatusChange = [this](const WindowManager::Status& status) { statusChanged(status); };
    // Gone with the delegate, whose focus it goes through; the presence outlives it.
    services_.dockPresence.setBringForward(lifetime_.guarded([this](QWidget& window) {
        QtOwnWindow own(window);
        focus_.bringForward(own);
    }));
    connectProfileAlerts();
    // A missing seen flag counts as unseen, so the welcome is shown on first launch even when
    // already trusted.
    if (!services_.defaults.boolean(Welcome::seenKey).value_or(false) ||
        !services_.desktop.accessibility.isTrusted())
        welcome().show();
    // false makes it log the wait once; the later polls pass true.
    startWhenTrusted(false);
}

// Does nothing before start(), which is where the settings window is made.
void AppDelegate::openSettings() {
    if (settingsWindow_)
        settingsWindow_->show();
}

// Built once, on first use; the tray help is taken at that moment, while the space count, the
// settings and the registration problems are asked each time they are needed.
Welcome& AppDelegate::welcome() {
    if (!welcome_)
        welcome_ =
            std::make_unique<Welcome>(WelcomeModel::Services{
                                          .accessibility = services_.desktop.accessibility,
                                          .preferences = services_.desktop.preferences,
                                          .windowManager = services_.desktop.windowManager,
                                          .words = services_.desktop.words,
                                          .environment = services_.desktop.environment,
                                          .trayHelp = currentTrayHelp(),
                                          .spaceCount = [this] { return spaces_.mostDesktops(); },
                                          .openSystemSettings = services_.openSystemSettings,
                                          .settings = [this] { return config_.settings(); },
                                          .registrationProblem = [this](const std::string& chord) {
                                              return registrationProblem(chord);
                                          },
                                      },
                                      services_.queue, services_.defaults, services_.dockPresence,
                                      [this](const KeyPreset::KeyMap& keys) { saveWelcomeKeys(keys); });
    return *welcome_;
}

void AppDelegate::showWelcome() { welcome().show(); }

// Gives nullopt both before the manager has made its hot keys and for a chord that has no
// registration; otherwise gives the first matching registration's problem, which may itself be
// none.
std::optional<std::string> AppDelegate::registrationProblem(const std::string& chord) {
    // The window manager makes its hot keys when it starts.
    const Hotkeys* hotkeys = manager_->hotkeys();
    if (!hotkeys)
        return std::nullopt;
    for (const Hotkeys::Registration& registration : hotkeys->registrations())
        if (registration.chord == chord)
            return registration.problem;
    return std::nullopt;
}

void AppDelegate::saveWelcomeKeys(const KeyPreset::KeyMap& keys) {
    // Saving would replace a file the user still has to mend.
    if (config_.error()) {
        log(LogLevel::error, "welcome presets: config.json has an error, not saving");
        return;
    }
    Settings settings = config_.settings();
    // The whole key map is replaced by the preset, not merged into it.
    settings.keys = keys;
    config_.save(settings);
}

// Made on first use only.
Updates& AppDelegate::updates() {
    if (!updates_)
        updates_ = std::make_unique<Updates>(updater_);
    return *updates_;
}

void AppDelegate::checkForUpdates() { updates().check(); }

std::optional<std::string> AppDelegate::currentTrayHelp() const {
    return trayHelp(services_.desktop.words, QSystemTrayIcon::isSystemTrayAvailable(),
                    services_.desktop.environment);
}

// An empty function tells the caller that no update check is offered on this desktop.
std::function<void()> AppDelegate::updateCheck() {
    if (!offersUpdateCheck(services_.desktop.words))
        return {};
    return [this] { checkForUpdates(); };
}

// Runs the given member function after trustPoll, through the same poll_ as the start-up wait.
void AppDelegate::poll(void (AppDelegate::*step)()) {
    poll_.schedule(trustPoll, [this, step] { (this->*step)(); });
}

void AppDelegate::startWhenTrusted(bool waiting) {
    if (services_.desktop.accessibility.isTrusted()) {
        start();
        return;
    }
    if (!waiting)
        log(LogLevel::default_, "waiting for accessibility permission");
    // Set again on every poll while the permission is still missing.
    statusItem_.setSymbol(warningSymbol, warningDescription);
    poll_.schedule(trustPoll, [this] { startWhenTrusted(true); });
}

void AppDelegate::start() {
    log(LogLevel::default_, "accessibility trusted, starting");
    // The configuration goes in before the start, so that the windows found at start-up are admitted
    // under the user's rules rather than the built-in ones.
    config_.onChange = [this](ConfigStore& store) { configurationChanged(store); };
    config_.start();
    // Installed before the manager starts, so no hot key finds the callback empty.
    manager_->onHotKey = [this](const Command& command) { hotKeyPressed(command); };
    manager_->start();
    // The system switches the tap off when the permission goes.
    manager_->mouse()->onDisabled = [this] { checkAccessibility(); };
    // Comes after onDisabled is set, so a permission lost from here on is caught by both the poll
    // and the tap.
    watchAccessibility();
    miniMap_ = makeMiniMap();
    previews_.setEnabled(config_.settings().showsWindowPreviews());
    focusFilter_.setHandler(
        [&manager = *manager_](const std::string& name) { manager.perform(Command{Command::Load{name}}); });
    // Made only after the manager started, since the model is built over it.
    settingsWindow_ = std::make_unique<SettingsWindow>(settingsModel(), settingsServices());
    settingsWindow_->menuActions = mainMenuActions();
    settingsWindow_->model().showWelcome = [this] { showWelcome(); };
    settingsWindow_->model().checkForUpdates = [this] { checkForUpdates(); };
    updateTitle();
    // Remote commands are taken last, once every part they could reach exists.
    services_.receiveCommands([this](const std::string& text, CommandReply reply,
                                     const std::optional<Refusal>& behind) { remote(text, reply, behind); });
}

// Returns true before start() (no mini map yet) and while trusted. When trust is first found lost,
// it stops the mouse, pauses tiling unless already paused by hand, shows the welcome and begins
// the relaunch polling, then returns false. accessibilityLost_ makes later calls, such as one from
// the tap's onDisabled, return false without doing that again.
bool AppDelegate::checkAccessibility() {
    if (!miniMap_ || services_.desktop.accessibility.isTrusted())
        return true;
    if (accessibilityLost_)
        return false;
    log(LogLevel::error, "accessibility was turned off; removing the mouse tap and pausing");
    accessibilityLost_ = true;
    manager_->stopMouse();
    miniMap_->model().setAccessibilityLost(true);
    // A tiling the user paused stays paused.
    if (!manager_->pausedByHand())
        manager_->perform(Command{Command::TogglePause{}});
    updateTitle();
    welcome().show();
    relaunchWhenTrusted();
    return false;
}

// Keeps polling while the permission holds; the first false ends this loop, and
// relaunchWhenTrusted takes over.
void AppDelegate::watchAccessibility() {
    if (checkAccessibility())
        poll(&AppDelegate::watchAccessibility);
}

// Polls until trust is back. When the relaunch cannot be started, it stays running, paused, with
// no further polling.
void AppDelegate::relaunchWhenTrusted() {
    if (!services_.desktop.accessibility.isTrusted()) {
        poll(&AppDelegate::relaunchWhenTrusted);
        return;
    }
    log(LogLevel::default_, "accessibility back on; relaunching");
    if (!services_.relaunch()) {
        // Ending now would leave the user with no application at all.
        log(LogLevel::error, "cannot relaunch: the relaunch could not be started; quit and open Quillmere again");
        return;
    }
    // Reached only once the relaunch has been started.
    services_.terminate();
}

} // namespace quillmere
