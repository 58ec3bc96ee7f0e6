// The application: picks the desktop it runs on, settles which copy runs, then starts Qt with the window
// manager on that desktop, driven by its hot keys and by commands from the command line. On the user's own
// X11 session or the Wayland session of KDE Plasma or GNOME it arranges the real windows; elsewhere it runs
// on the simulated desktop, shown in the simulated screens.

#include "app/AppDelegate.h"
#include "menubar/FeedbackDrawings.h"
#include "menubar/FeedbackPainter.h"
#include "platform/Log.h"
#include "platform/ReadFile.h"
#include "platform/bridge/CompositorSocket.h"
#include "platform/bridge/SessionBusName.h"
#include "platform/gnome/GnomeDesktop.h"
#include "platform/gnome/GnomeShellHost.h"
#include "platform/kwin/KWinDesktop.h"
#include "platform/kwin/KWinScripting.h"
#include "platform/linux/InotifyFileWatching.h"
#include "platform/linux/JsonUserDefaults.h"
#include "platform/linux/MissingSessionBus.h"
#include "platform/qt/ApplicationIcon.h"
#include "platform/qt/QtApplicationWindows.h"
#include "platform/qt/QtMainQueue.h"
#include "platform/qt/SimulatedScreensWindow.h"
#include "platform/qt/WaylandConnectionLoss.h"
#include "platform/sim/SimulatedDesktop.h"
#include "platform/sim/SimulatedScenario.h"
#include "platform/x11/WindowManagerCheck.h"
#include "platform/x11/X11Desktop.h"
#include "settings/DockPresence.h"
#include "shell/ChildProcess.h"
#include "shell/CommandReceiver.h"
#include "shell/DesktopChoice.h"
#include "shell/DesktopDumpFile.h"
#include "shell/LaunchOptions.h"
#include "shell/RelaunchScenario.h"
#include "shell/SingleInstance.h"
#include "shell/TerminationSignals.h"
#include "shell/entry/RuntimeFolder.h"
#include "stores/UserFolders.h"

#include <QApplication>
#include <QDBusConnection>
#include <QMessageBox>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <utility>

using namespace quillmere;

namespace {

std::int64_t launchTime() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The scenario file's desktop, or the built-in one; none after telling what is wrong with the file.
std::optional<SimulatedScenario> scenarioFrom(const LaunchOptions& options) {
    if (!options.scenario)
        return SimulatedScenario::builtIn();
    // A pipe or a device given by mistake must not hold the start up.
    const auto text = readFile(*options.scenario);
    if (!text) {
        std::fprintf(stderr, "quillmere: %s\n", text.error().description.c_str());
        return std::nullopt;
    }
    auto scenario = SimulatedScenario::read(text.value());
    if (!scenario) {
        std::fprintf(stderr, "quillmere: %s: %s\n", options.scenario->c_str(),
                     scenario.error().text().c_str());
        return std::nullopt;
    }
    return std::move(scenario).value();
}

std::optional<CommandSocket> commandSocket(const std::filesystem::path& folder, BuildVariant variant) {
    auto socket = CommandSocket::bind(commandSocketPath(folder, variant));
    if (!socket) {
        quillmere::log(LogLevel::error, "commands cannot be received: %{public}s", socket.error());
        return std::nullopt;
    }
    return std::move(socket).value();
}

// Opens the application again once this process has ended, through a shell that waits for it, with the
// arguments given. The variant's own program starts it, so that it runs as the same variant.
bool relaunch(BuildVariant variant, const std::vector<std::string>& given) {
    const std::string folder = QCoreApplication::applicationDirPath().toStdString();
    const std::string program =
        folder + (variant == BuildVariant::development ? "/quillmere-dev" : "/quillmere");
    const std::string script = "while kill -0 " + std::to_string(::getpid()) +
                               " 2>/dev/null; do sleep 0.2; done; exec \"$0\" \"$@\"";
    std::vector<std::string> arguments{"-c", script, program};
    arguments.insert(arguments.end(), given.begin(), given.end());
    return startChildProcess("/bin/sh", arguments).has_value();
}

// What the session offers to run on. The X server is asked only when DISPLAY names one.
DisplayFacts displayFacts() {
    DisplayFacts facts;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland) {
        facts.waylandDisplay = wayland;
        facts.waylandReached = compositorAnswers();
        facts.kwin = ownedOnSessionBus(KWinScripting::service);
        facts.gnomeShell = !facts.kwin && ownedOnSessionBus(GnomeShellHost::service);
    }
    if (!x11 || !*x11)
        return facts;
    facts.x11Display = x11;
    const WindowManagerCheck probe = probeWindowManager(x11);
    facts.x11Reached = probe.reached;
    facts.ewmhWindowManager = probe.windowManager.has_value();
    return facts;
}

// What differs between the desktops once one is running.
struct RunningDesktop {
    Desktop bundle;
    std::int32_t ownPid = 0;
    // Delivers the will-terminate notification, so that the session is saved.
    std::function<void()> willTerminate;
    // The arguments a relaunch starts with.
    std::function<std::vector<std::string>()> relaunchArguments;
    std::function<void(const std::string&)> openSystemSettings;
    // Shows what the desktop shows of its own, just before the application has finished launching.
    std::function<void()> show = [] {};
    // Hands the desktop the application's ordinary end, for a desktop whose own window ends it when closed.
    std::function<void(std::function<void()>)> endWith = [](std::function<void()>) {};
    // Brings one of the application's windows forward where the application cannot (see DockPresence).
    std::function<void(QWidget&)> bringForward;
    // Keeps one of the application's windows above the others where the application cannot (see
    // DockPresence).
    std::function<void(QWidget&, bool)> keepAbove;
    // Puts one of the application's frameless panels where it placed itself, where it cannot do so.
    std::function<void(QWidget&)> placePanel = [](QWidget&) {};
    // The primary screen's area less the desktop's own bars, as the desktop tells it, for Qt tells a Wayland
    // client no work area; none where Qt's own is used (the simulated desktop).
    std::function<std::optional<Rect>()> workArea = [] { return std::nullopt; };
    // Calls its argument once the desktop has told what happened before the call (see CommandReceiver).
    CommandReceiver::CatchUp catchUp = [](CommandReceiver::CaughtUp then, CommandReceiver::Slow) {
        then(std::nullopt);
    };
};

// A message that needs no answer, in a window of its own that does not hold up the application.
void tell(const std::string& text, DockPresence& dockPresence) {
    auto* message = new QMessageBox(QMessageBox::Information, "Quillmere", QString::fromStdString(text));
    message->setAttribute(Qt::WA_DeleteOnClose);
    dockPresence.show(*message);
}

// Builds and connects every part over the desktop and runs until the application ends.
int run(QtMainQueue& queue, const RunningDesktop& desktop, const std::optional<InstanceLock>& lock,
        const Result<std::filesystem::path, RuntimeFolderProblem>& folder, BuildVariant variant) {
    // Every ordinary end goes through here: the will-terminate notification is delivered first, so that the
    // session is saved, and the event loop ends on the turn after it. It ends whatever the windows say: a
    // quit asks every window to close first, and a panel that only hides itself when asked would keep the
    // program running after its session was saved.
    bool ending = false;
    const auto endInOrder = [&] {
        if (std::exchange(ending, true))
            return;
        desktop.willTerminate();
        queue.after(MainQueue::Duration::zero(), [] { QApplication::exit(0); });
    };
    // The application's Dock icon is its place in the system, where the window manager sees it.
    DockPresence dockPresence(
        [&](ActivationPolicy policy) {
            desktop.bundle.activationPolicy.setActivationPolicy(desktop.ownPid, policy);
        },
        desktop.bringForward, desktop.keepAbove);
    InotifyFileWatching watching(queue);
    JsonUserDefaults defaults(userDefaultsFile());
    std::optional<CommandReceiver> receiver;
    AppDelegate delegate({
        .queue = queue,
        .desktop = desktop.bundle,
        .watching = watching,
        .defaults = defaults,
        .dockPresence = dockPresence,
        .ownPid = desktop.ownPid,
        // Only the holder of the variant's lock may replace its socket.
        .receiveCommands =
            [&](CommandReceiver::Handler onText) {
                if (lock)
                    if (auto socket = commandSocket(*folder, variant))
                        receiver.emplace(queue, std::move(*socket), std::move(onText), desktop.catchUp);
            },
        .relaunch = [&] { return relaunch(variant, desktop.relaunchArguments()); },
        .terminate = endInOrder,
        .openSystemSettings = desktop.openSystemSettings,
        .tell = [&](const std::string& text) { tell(text, dockPresence); },
        .placePanel = desktop.placePanel,
        .workArea = desktop.workArea,
    });
    TerminationSignals termination(queue, [&](int) { endInOrder(); });
    desktop.endWith(endInOrder);

    desktop.show();
    delegate.applicationDidFinishLaunching();
    const int status = QApplication::exec();
    mainLoopEnded(status);
    receiver.reset();
    return status;
}

// The simulated desktop from the scenario, shown in the simulated screens.
int runSimulated(QtMainQueue& queue, const LaunchOptions& options, const SimulatedScenario& scenario,
                 const std::vector<std::string>& arguments, const std::optional<InstanceLock>& lock,
                 const Result<std::filesystem::path, RuntimeFolderProblem>& folder, BuildVariant variant) {
    quillmere::log(LogLevel::notice,
                   "running on the simulated desktop, shown in the \"Simulated screens\" window");
    SimulatedDesktop desktop(queue);
    // Launched first, as the system starts the application before the user works with the others.
    const std::int32_t ownPid = desktop.launch({.bundleIdentifier = std::string(bundleIdentifier),
                                                .name = "Quillmere",
                                                .policy = ActivationPolicy::accessory});
    desktop.setOwnApplication(ownPid);
    scenario.applyTo(desktop);
    // An application that does not answer holds the caller for real, as on a Mac.
    desktop.setBlockingWait([](MainQueue::Duration wait) { std::this_thread::sleep_for(wait); });

    const FeedbackPainter feedbackPainter(QApplication::palette());
    SimulatedScreensWindow screens(desktop, &feedbackPainter);
    std::optional<DesktopDumpFile> dump;
    if (options.dumpDesktop)
        dump.emplace(queue, desktop, *options.dumpDesktop);
    desktop.setChangeCallback([&] {
        screens.view().desktopChanged();
        if (dump)
            dump->desktopChanged();
    });
    const int status = run(
        queue,
        {.bundle = desktop.bundle(),
         .ownPid = ownPid,
         .willTerminate = [&] { desktop.quitOwnApplication(); },
         .relaunchArguments =
             [&] { return relaunchArguments(arguments, SimulatedScenario::of(desktop), folder, variant); },
         .openSystemSettings = [&](const std::string& address) { screens.openSystemSettings(address); },
         .show = [&] { screens.show(); },
         .endWith = [&](std::function<void()> end) { screens.onClosed = std::move(end); }},
        lock, folder, variant);
    desktop.setChangeCallback(nullptr);
    return status;
}

// Qt ends the process with exit() when its own connection to the X server breaks, which may come before this
// process notices on its own connection; either way the application's last words are said on the way out.
std::function<void()> lastWords;

void sayLastWords() {
    if (const auto words = std::exchange(lastWords, nullptr))
        words();
}

// What the application says and does before it ends because `gone`, what it ran on, went away.
void sayGoneAndLastWords(const std::string& gone) {
    quillmere::log(LogLevel::error, "%{public}s went away: saving the session and quitting", gone);
    sayLastWords();
}

// What differs between the real desktops once one is open.
struct RealDesktop {
    // How the log names what Quillmere arranges.
    std::string arranging;
    // What may go away and end the application, as the log names it.
    std::string gone;
    std::string systemSettingsAbsent;
    // Hands the desktop what to do once, when what it runs on goes away, with what that is.
    std::function<void(std::function<void(const std::string& what)>)> onGone;
    // None on X11, where the application raises its own windows.
    std::function<void(QWidget&)> bringForward;
    // None on X11, where the application keeps its own windows above through the window manager.
    std::function<void(QWidget&, bool)> keepAbove;
    // Nothing on X11, where the application places its own windows.
    std::function<void(QWidget&)> placePanel = [](QWidget&) {};
    // At once on X11, where what the server did is read from it.
    CommandReceiver::CatchUp catchUp = [](CommandReceiver::CaughtUp then, CommandReceiver::Slow) {
        then(std::nullopt);
    };
};

// A desktop of the user's own session, X11 or KWin: its interfaces bundled, its last words said however the
// application ends, and its going away ending the application with the session saved and status 1.
template <class Session>
int runOnSession(QtMainQueue& queue, Session& desktop, const RealDesktop& about,
                 const std::vector<std::string>& arguments, const std::optional<InstanceLock>& lock,
                 const Result<std::filesystem::path, RuntimeFolderProblem>& folder, BuildVariant variant) {
    quillmere::log(LogLevel::notice, "%{public}s", about.arranging);
    // Registered before the window manager's parts are made, so that none of theirs is gone when it runs.
    static const bool lastWordsOnExit = std::atexit(sayLastWords) == 0;
    if (!lastWordsOnExit)
        quillmere::log(LogLevel::error, "the session cannot be saved if %{public}s goes away", about.gone);
    lastWords = [&desktop] { desktop.quitOwnApplicationNow(); };
    const auto goneAway = [](const std::string& gone) {
        sayGoneAndLastWords(gone);
        QApplication::exit(1);
    };
    about.onGone(goneAway);
    QtApplicationWindows ownWindows;
    const Desktop bundle = desktop.bundle(ownWindows);
    const int status =
        run(queue,
            {.bundle = bundle,
             .ownPid = ::getpid(),
             .willTerminate = [&] { desktop.quitOwnApplication(); },
             .relaunchArguments = [&] { return arguments; },
             // The Mac's settings panes have no counterpart here.
             .openSystemSettings =
                 [absent = about.systemSettingsAbsent](const std::string& address) {
                     quillmere::log(LogLevel::default_,
                                    "no system settings to open for %{public}s %{public}s", address, absent);
                 },
             .bringForward = about.bringForward,
             .keepAbove = about.keepAbove,
             .placePanel = about.placePanel,
             // The session's screens are Qt's, in the same points.
             .workArea = [&bundle]() -> std::optional<Rect> {
                 const auto main = bundle.displays.mainScreen();
                 return main ? std::optional(main->visibleFrame) : std::nullopt;
             },
             .catchUp = about.catchUp},
            lock, folder, variant);
    // An ordinary end has said them already.
    lastWords = nullptr;
    return status;
}

// The user's own X11 session; none when its server cannot be reached any more.
std::optional<int> runOnX11(QtMainQueue& queue, const std::vector<std::string>& arguments,
                            const std::optional<InstanceLock>& lock,
                            const Result<std::filesystem::path, RuntimeFolderProblem>& folder,
                            BuildVariant variant) {
    const FeedbackDrawings drawings(QApplication::palette());
    const auto desktop = X11Desktop::open(queue, ::getpid(), drawings);
    if (!desktop)
        return std::nullopt;
    return runOnSession(
        queue, *desktop,
        {.arranging = "arranging the windows of the X11 session, beside " + desktop->windowManagerName(),
         .gone = "the X server",
         .systemSettingsAbsent = "on X11",
         .onGone =
             [&](std::function<void(const std::string&)> gone) {
                 desktop->onServerGone([gone] { gone("the X server"); });
             }},
        arguments, lock, folder, variant);
}

// A Wayland session, named `session`, through the bridge inside its compositor; none without the desktop.
std::optional<int> runBridged(QtMainQueue& queue, BridgedDesktop* desktop, const std::string& session,
                              const std::string& compositor, const std::vector<std::string>& arguments,
                              const std::optional<InstanceLock>& lock,
                              const Result<std::filesystem::path, RuntimeFolderProblem>& folder,
                              BuildVariant variant) {
    if (!desktop)
        return std::nullopt;
    // Qt's Wayland platform may notice the compositor gone before the bridge does, and would end the
    // process there and then.
    leaveWhenWaylandConnectionBreaks([] { sayGoneAndLastWords("the compositor"); });
    return runOnSession(
        queue, *desktop,
        {.arranging = "arranging the windows of " + session + "'s Wayland session through " + compositor,
         .gone = "the session bus or the compositor",
         .systemSettingsAbsent = "on " + session,
         .onGone = [&](std::function<void(const std::string&)> gone) { desktop->onGone(std::move(gone)); },
         .bringForward =
             [desktop](QWidget& window) {
                 desktop->bringOwnWindowForward(window.windowTitle().toStdString());
             },
         .keepAbove =
             [desktop](QWidget& window, bool above) {
                 desktop->keepOwnWindowAbove(window.windowTitle().toStdString(), above);
             },
         // The compositor would place the panel as any new window, in the middle of the screen.
         .placePanel =
             [desktop](QWidget& window) {
                 const QRect frame = window.geometry();
                 desktop->bringOwnWindowForward(window.windowTitle().toStdString(),
                                                Rect(frame.x(), frame.y(), frame.width(), frame.height()));
             },
         .catchUp =
             [desktop](CommandReceiver::CaughtUp then, CommandReceiver::Slow slow) {
                 desktop->catchUp(std::move(then), std::move(slow));
             }},
        arguments, lock, folder, variant);
}

// KDE Plasma's Wayland session, through the bridge loaded into KWin from beside the program; none when the
// bridge cannot be served, as when another Quillmere holds it.
std::optional<int> runOnKWin(QtMainQueue& queue, const std::vector<std::string>& arguments,
                             const std::optional<InstanceLock>& lock,
                             const Result<std::filesystem::path, RuntimeFolderProblem>& folder,
                             BuildVariant variant) {
    const FeedbackDrawings drawings(QApplication::palette());
    const auto desktop =
        KWinDesktop::open(queue, QDBusConnection::sessionBus(), ::getpid(), drawings,
                          KWinDesktop::scriptBeside(QCoreApplication::applicationDirPath().toStdString()));
    return runBridged(queue, desktop.get(), "KDE Plasma", "KWin", arguments, lock, folder, variant);
}

// The extension as this program ships it, and the user's copy of it.
GnomeExtensionFiles gnomeExtensionFiles() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return {GnomeExtensionFiles::shippedBeside(program.parent_path()), applicationSupportDirectory()};
}

// What turns the extension on once it is installed; on Wayland the shell reads it only at the next login.
std::string howToEnableGnomeExtension() {
    return "turn it on with \"" + GnomeExtensionFiles::enableCommand() +
           "\" (or in the Extensions app); on Wayland GNOME Shell sees a newly installed extension only "
           "after you log out and in again";
}

// --install-gnome-extension: the form the installed GNOME Shell loads, put into the user's extensions folder.
int installGnomeExtension() {
    const auto shellMajor = GnomeExtensionFiles::installedShellMajorVersion();
    if (!shellMajor) {
        std::fprintf(stderr,
                     "quillmere: GNOME Shell is not installed (gnome-shell --version did not answer)\n");
        return 1;
    }
    const GnomeExtensionFiles files = gnomeExtensionFiles();
    if (const auto problem = files.install(*shellMajor)) {
        std::fprintf(stderr, "quillmere: the GNOME Shell extension was not installed: %s\n",
                     problem->c_str());
        return 1;
    }
    std::printf("Installed Quillmere's GNOME Shell extension in %s.\nNow %s.\n", files.installed().c_str(),
                howToEnableGnomeExtension().c_str());
    return 0;
}

// GNOME's Wayland session, through Quillmere's extension inside GNOME Shell, put in place first where it is
// missing or older than this program's; none when the bridge cannot be served, as when another Quillmere
// holds it.
std::optional<int> runOnGnome(QtMainQueue& queue, const std::vector<std::string>& arguments,
                              const std::optional<InstanceLock>& lock,
                              const Result<std::filesystem::path, RuntimeFolderProblem>& folder,
                              BuildVariant variant) {
    const auto shellMajor = GnomeExtensionFiles::installedShellMajorVersion();
    GnomeExtensionFiles files = gnomeExtensionFiles();
    if (shellMajor && !files.isCurrent(*shellMajor)) {
        if (const auto problem = files.install(*shellMajor))
            quillmere::log(LogLevel::error, "the GNOME Shell extension was not installed: %{public}s",
                           *problem);
        else
            quillmere::log(LogLevel::notice, "installed the GNOME Shell extension in %{public}s: %{public}s",
                           files.installed().string(), howToEnableGnomeExtension());
    }
    const FeedbackDrawings drawings(QApplication::palette());
    const auto desktop = GnomeDesktop::open(queue, QDBusConnection::sessionBus(), ::getpid(), drawings,
                                            std::move(files), shellMajor);
    return runBridged(queue, desktop.get(), "GNOME", "GNOME Shell", arguments, lock, folder, variant);
}

} // namespace

int main(int argc, char** argv) {
    blockTerminationSignals();
    const BuildVariant variant = variantOfProgram(argv[0]);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto options = LaunchOptions::parse(arguments);
    if (!options) {
        std::fprintf(stderr, "quillmere: %s\n", options.error().c_str());
        return 2;
    }
    const char* verbose = std::getenv("QUILLMERE_VERBOSE");
    logEveryStepToStandardError(options->verbose ||
                                (verbose && *verbose && std::string_view(verbose) != "0"));
    if (options->installGnomeExtension)
        return installGnomeExtension();
    // Before the start looks for a desktop on the bus.
    markMissingSessionBus();
    // Settled before the lock is taken, so that a start that cannot run leaves nothing behind.
    const auto kind = chooseDesktop(*options, displayFacts());
    if (!kind) {
        std::fprintf(stderr, "%s\n", kind.error().c_str());
        return 1;
    }
    std::optional<SimulatedScenario> scenario;
    if (*kind == DesktopKind::simulated) {
        scenario = scenarioFrom(*options);
        if (!scenario)
            return 2;
    }

    const auto folder = runtimeFolder(true);
    std::optional<InstanceLock> lock;
    if (folder) {
        SessionCopies copies(*folder);
        StartRole role = settleRunningCopies(*folder, variant, {::getpid(), launchTime()}, copies);
        if (role.kind == StartRole::Kind::secondLaunch)
            std::fprintf(stderr, "%s\n", alreadyRunningText);
        if (role.kind != StartRole::Kind::run)
            return 0;
        lock = std::move(role.lock);
    } else {
        // Without the folder no lock tells whether another copy runs: two would fight over the windows.
        std::fprintf(stderr, "quillmere: not starting: %s\n", folder.error().description.c_str());
        return 1;
    }

    QApplication application(argc, argv);
    // It ends only when asked (Quit, a termination signal, the X server going away), not when the guide,
    // Settings or Profiles, often its only windows, close.
    QApplication::setQuitOnLastWindowClosed(false);
    // Tells the desktop which entry of its menu these windows belong to.
    QGuiApplication::setDesktopFileName(desktopEntryName);
    QApplication::setWindowIcon(applicationIcon());
    QtMainQueue queue;
    if (*kind == DesktopKind::simulated)
        return runSimulated(queue, *options, *scenario, arguments, lock, folder, variant);
    if (*kind == DesktopKind::kwin) {
        if (const auto status = runOnKWin(queue, arguments, lock, folder, variant))
            return *status;
        std::fprintf(stderr,
                     "quillmere: the KWin bridge cannot be served on the session bus (see the log)\n");
        return 1;
    }
    if (*kind == DesktopKind::gnome) {
        if (const auto status = runOnGnome(queue, arguments, lock, folder, variant))
            return *status;
        std::fprintf(stderr,
                     "quillmere: the GNOME Shell bridge cannot be served on the session bus (see the log)\n");
        return 1;
    }
    if (const auto status = runOnX11(queue, arguments, lock, folder, variant))
        return *status;
    std::fprintf(stderr, "quillmere: the X server went away while starting\n");
    return 1;
}
