/*
 * Drives the application delegate end to end over a simulated desktop, a manually advanced main
 * queue, inotify file watching and a temporary folder. The tests cover starting with and without
 * accessibility trust, commands from the channel and from hot keys, trust loss and relaunch,
 * setting switches that save the configuration, Dock presence, alerts, the guide and the desktop's
 * words. The fixture builds the display and windows in its constructor. Each test may write a
 * configuration, set the words or a window manager, and then call launch(), which wires the
 * delegate's services to fixture fields that count relaunches, terminations and told texts and
 * that capture the command handler. Time moves only when a test advances the queue, so every wait
 * here is an explicit advance, and log lines are counted through the capturing sink.
 */
#include "app/AppDelegate.h"
#include "core/KeyChord.h"
#include "core/SettingsCoding.h"
#include "platform/CapturingLogSink.h"
#include "platform/ManualMainQueue.h"
#include "platform/linux/InotifyFileWatching.h"
#include "platform/sim/SimulatedDesktop.h"
#include "profiles/ProfilesTab.h"
#include "settings/DockPresence.h"
#include "support/AlertScript.h"
#include "shell/FocusFilter.h"
#include "shell/RemoteCommand.h"
#include "support/Files.h"
#include "support/FixedWindowManager.h"
#include "support/PopUpMenu.h"
#include "support/TemporaryDirectory.h"
#include "widgets/WidgetsOfType.h"

#include <QMenuBar>
#include <QTest>
#include <chrono>
#include <sys/stat.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quillmere {
namespace {

using namespace std::chrono_literals;

// Counted to prove it is logged once, however long the wait for trust lasts.
constexpr std::string_view waitingLine = "waiting for accessibility permission";
// Logged when trust goes; the tests expect exactly one, even when commands or clicks come after
// the loss.
constexpr std::string_view lossLine = "accessibility was turned off; removing the mouse tap and pausing";

// The configuration file: the defaults with the given members replaced, and two key bindings.
std::string configText(const nlohmann::json& changes = nlohmann::json::object()) {
    // Starts from the defaults in macOS words, serialised through the settings coding, so every
    // member is present before any change is applied.
    auto json = nlohmann::json(Settings::default_(DesktopWords::mac));
    // The swap is the binding the tests press and send, and the pause chord is the one that stays
    // registered while paused; two bindings, so two hot keys are expected after the launch.
    json["keys"] = {{"alt-shift-l", "swap east"}, {"ctrl-alt-shift-t", "pause"}};
    // Each top-level member of changes replaces the default outright, with no merging of nested
    // objects; {"spacing": false} changes only spacing.
    for (const auto& [key, value] : changes.items())
        json[key] = value;
    return json.dump(2);
}

// A laptop screen with two windows of an editor, and the application delegate over it, launched by launch().
class AppDelegateTest : public testing::Test {
  protected:
    AppDelegateTest() {
        // A 1512 by 982 display at the origin; the two windows overlap at first, so tiling visibly
        // moves them.
        display = desktop.addDisplay({.bounds = {0, 0, 1512, 982}});
        const std::int32_t editor = desktop.launch({.bundleIdentifier = "com.example.Editor", .name = "Editor"});
        left = desktop.openWindow(editor, {.title = "One", .frame = {100, 100, 600, 500}});
        right = desktop.openWindow(editor, {.title = "Two", .frame = {300, 200, 600, 500}});
        // Quillmere's own process starts as an accessory; ownPid lets DockPresence change its
        // policy, and lets the Dock tests find it among the running applications.
        ownPid = desktop.launch({.bundleIdentifier = "com.brenvald.quillmere", .name = "Quillmere",
                                 .policy = ActivationPolicy::accessory});
        // Runs the work the launches queued, so the delegate starts on a settled desktop.
        queue.advance(0ms);
    }

    ~AppDelegateTest() override {
        // The delegate goes first, while the queue and desktop it refers to still exist, and the
        // zero advance runs whatever its teardown queued before those members are destroyed.
        delegate.reset();
        queue.advance(0ms);
    }

    void writeConfig(const std::string& text) {
        // The temporary folder starts empty, so the config folder is made first.
        std::filesystem::create_directories(folder / "config");
        files::write(folder / "config" / "config.json", text);
    }

    void launch() {
        // A copy of the desktop's services with the fixture's words and window manager put in, so
        // a test must set those fields before it calls launch().
        Desktop bundle = desktop.bundle();
        bundle.words = words;
        bundle.windowManager = windowManager;
        // Every service is a fixture member or a lambda over one, so the delegate must not outlive
        // the fixture; the destructor resets it first.
        delegate = std::make_unique<AppDelegate>(AppDelegateServices{
            .queue = queue,
            .desktop = bundle,
            .watching = watching,
            .defaults = desktop,
            .dockPresence = dockPresence,
            .configDirectory = folder / "config",
            .sessionFile = folder / "session.json",
            .profilesDirectory = folder / "profiles",
            .ownPid = ownPid,
            .receiveCommands = [this](auto handler) { receive = std::move(handler); },
            .relaunch =
                [this] {
                    // Counts the call and reports relaunchStarts, letting a test make the relaunch
                    // fail to start.
                    ++relaunches;
                    return relaunchStarts;
                },
            .terminate = [this] { ++terminations; },
            .tell = [this](const std::string& text) { told.push_back(text); },
        });
        // The zero advance runs the start-up work queued on the main queue, so on a trusted
        // desktop the windows are already tiled when launch() returns.
        delegate->applicationDidFinishLaunching();
        queue.advance(0ms);
    }

    std::size_t count(std::string_view message) const {
        // Matches whole messages only: "remote command swap east" and "command swap east" are
        // counted apart, which is why the tests count full lines.
        return std::ranges::count(logged.entries(), message, &LogEntry::message);
    }

    void press(std::string_view chordText) {
        // The text must name a chord that parses and has a key code, because both results are
        // dereferenced without a check.
        const auto chord = KeyChord::parse(chordText);
        desktop.pressKey(*chord->keyCode(), chord->carbonModifiers());
        queue.advance(0ms);
    }

    // The window must still exist, since the optional frame is dereferenced.
    Rect frame(WindowId window) const { return *desktop.frame(window); }

    // The two windows' frames, the western one first.
    std::pair<Rect, Rect> westAndEast() const {
        const Rect one = frame(left);
        const Rect two = frame(right);
        // Orders by left edge; when both left edges are equal, the second window counts as
        // western.
        return one.minX() < two.minX() ? std::pair(one, two) : std::pair(two, one);
    }

    // Declared first, so it is destroyed last and still captures lines written while the delegate
    // tears down.
    CapturingLogSink logged;
    TemporaryDirectory folder;
    ManualMainQueue queue;
    // The queue is declared before the desktop and the watcher that take it, so it is built before
    // either of them.
    SimulatedDesktop desktop{queue};
    InotifyFileWatching watching{queue};
    DockPresence dockPresence{
        [this](ActivationPolicy policy) { desktop.setActivationPolicy(ownPid, policy); }};
    DisplayId display = 0;
    WindowId left = 0;
    WindowId right = 0;
    std::int32_t ownPid = 0;
    // What the command channel hands the texts it receives to.
    CommandReceiver::Handler receive;
    // As the command line sends a text, the desktop having caught up with it or having said why it could
    // not; answers what became of it, once the running copy answers, which may be once the command's work
    // has ended.
    CommandAnswer send(const std::string& text, const std::optional<Refusal>& behind = std::nullopt) {
        std::optional<CommandAnswer> answer;
        receive(
            text, [&](const CommandAnswer& given) { answer = given; }, behind);
        // Up to 40 steps of 50 ms, two seconds of simulated time, so that answers which wait for a
        // command's work, such as a Space switch, can arrive.
        for (int step = 0; !answer && step < 40; ++step)
            queue.advance(50ms);
        // A missing answer fails the test but still returns an empty answer, so the caller can
        // carry on.
        EXPECT_TRUE(answer) << "no answer to " << text;
        return answer.value_or(CommandAnswer{});
    }
    int relaunches = 0;
    int terminations = 0;
    std::vector<std::string> told;
    // Set to false to make the relaunch report that it could not start.
    bool relaunchStarts = true;
    // Whose words the desktop speaks, set before the launch.
    DesktopWords words = DesktopWords::mac;
    // The window manager beside Quillmere, set before the launch; none stands for the Mac.
    WindowManagerReader* windowManager = nullptr;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(AppDelegateTest, WaitsForTrustWithOneLineAndTheWarningThenStartsWithinASecondOfIt) {
    desktop.setTrusted(false);
    const Rect untouched = frame(left);
    launch();
    // Five and a half seconds without trust still log the waiting line only once, and nothing is
    // tiled or registered.
    queue.advance(5500ms);

    EXPECT_EQ(count(waitingLine), 1u);
    EXPECT_EQ(delegate->statusItem().symbol(), "exclamationmark.triangle");
    EXPECT_FALSE(delegate->started());
    EXPECT_EQ(delegate->manager().hotkeys(), nullptr);
    EXPECT_FALSE(receive) << "commands are not received before the start";
    EXPECT_EQ(frame(left), untouched);

    desktop.setTrusted(true);
    // One second after trust comes is enough to start, tile the windows and begin receiving
    // commands.
    queue.advance(1s);
    EXPECT_TRUE(delegate->started());
    EXPECT_EQ(count("accessibility trusted, starting"), 1u);
    EXPECT_EQ(delegate->statusItem().symbol(), "") << "the status's picture shows";
    EXPECT_EQ(delegate->statusItem().icon().toolTip(), "Quillmere, Space 1");
    EXPECT_TRUE(receive);
    EXPECT_NE(frame(left), untouched) << "the windows are tiled";
}

TEST_F(AppDelegateTest, TheFirstConfigurationIsInForceWhenStartUpAdmitsTheWindows) {
    writeConfig(configText({{"spacing", false}}));
    launch();

    // The visible area of the display's current Space; with spacing off, the tiled windows touch
    // its edges and each other.
    const Rect area = *delegate->manager().visibleArea(desktop.currentSpace(display));
    const auto [west, east] = westAndEast();
    EXPECT_EQ(west.minX(), area.minX()) << "no padding: the file's spacing switch is in force";
    EXPECT_EQ(west.minY(), area.minY());
    EXPECT_EQ(west.maxX(), east.minX()) << "no gap";
    EXPECT_EQ(east.maxX(), area.maxX());
    EXPECT_EQ(desktop.registeredHotKeys().size(), 2u) << "the file's key bindings are registered";
}

TEST_F(AppDelegateTest, CommandsFromTheChannelAndTheHotKeysReachTheWindowManager) {
    writeConfig(configText());
    launch();
    const auto [west, east] = westAndEast();
    // Which window ends up western depends on the tiling, so the ids are picked by frame.
    const WindowId western = frame(left) == west ? left : right;
    const WindowId eastern = western == left ? right : left;
    desktop.focus(western);
    queue.advance(0ms);

    // An empty CommandAnswer is the answer for done.
    EXPECT_EQ(send("swap east"), CommandAnswer{});
    queue.advance(1s);
    // The channel's command is logged with the remote prefix, and the hot key's later without it,
    // so each count is 1.
    EXPECT_EQ(count("remote command swap east"), 1u);
    EXPECT_EQ(frame(western), east);
    EXPECT_EQ(frame(eastern), west);

    // The eastern window now holds the western frame, so pressing the swap east chord while it has
    // focus swaps the two back.
    desktop.focus(eastern);
    press("alt-shift-l");
    queue.advance(1s);
    EXPECT_EQ(count("command swap east"), 1u);
    EXPECT_EQ(frame(western), west) << "the hot key swapped them back";
    EXPECT_EQ(frame(eastern), east);

    // An unknown command is answered rather than dropped, and the reason points at a running copy
    // of another version.
    EXPECT_EQ(send("swap sideways"),
              (CommandAnswer{CommandAnswer::Kind::didNothing,
                             "the running copy does not know the command \"swap sideways\" (is it another version?)"}));
    EXPECT_EQ(count("unknown remote command swap sideways"), 1u);
}

// The command line prints the reason and fails; the log has it too.
TEST_F(AppDelegateTest, ACommandFromTheChannelThatDidNothingIsAnsweredWithTheReason) {
    launch();
    // The display has one Space, so space 9 fails, and its reason is logged after the command's
    // text.
    EXPECT_EQ(send("space 9"),
              (CommandAnswer{CommandAnswer::Kind::didNothing, "there is no Space 9 (this display has 1)"}));
    EXPECT_EQ(count("space 9: there is no Space 9 (this display has 1)"), 1u);
    EXPECT_EQ(send("load nosuch"), (CommandAnswer{CommandAnswer::Kind::didNothing, "no profile nosuch"}));
    EXPECT_EQ(count("no profile nosuch"), 1u);
    // settings succeeds even with no configuration file written.
    EXPECT_EQ(send("settings"), CommandAnswer{});
}

// A desktop that could not tell what happened before the commands (its compositor's bridge does not answer)
// has them act on no window, and the reason said and logged; what changes only Quillmere itself is done.
TEST_F(AppDelegateTest, ACommandTheDesktopCouldNotCatchUpWithActsOnNoWindowAndSaysWhy) {
    // A second Space, so that space 2 would exist.
    desktop.addDesktop(display);
    writeConfig(configText());
    launch();
    desktop.focus(left);
    queue.advance(1s);
    const auto frames = westAndEast();
    // The refusal handed in with each command says the desktop could not catch up; every command
    // that would act on windows or Spaces answers with its reason.
    const Refusal silent = Refusal::BridgeSilent{
        .compositor = "GNOME Shell", .problem = "Quillmere's extension is not turned on in GNOME Shell"};
    const std::string reason =
        "GNOME Shell's bridge does not answer (Quillmere's extension is not turned on in GNOME Shell)";

    for (const std::string text : {"swap east", "swap west", "focus east", "balance", "space 2", "retile"}) {
        EXPECT_EQ(send(text, silent), (CommandAnswer{CommandAnswer::Kind::didNothing, reason})) << text;
        // Each refused command is logged once, with its own text in front of the reason.
        EXPECT_EQ(count(text + ": " + reason), 1u) << text;
    }
    queue.advance(1s);
    // Nothing moved, and the first Space is still the current one.
    EXPECT_EQ(westAndEast(), frames);
    EXPECT_EQ(desktop.currentSpace(display), desktop.spaceOrder(display)[0]);

    // Commands that change only Quillmere succeed under the same refusal; pause is sent twice, so
    // it both pauses and resumes.
    for (const std::string text : {"toggle spacing", "pause", "pause", "settings"})
        EXPECT_EQ(send(text, silent), CommandAnswer{}) << text;
}

// A Space switch is answered once it has ended: done when the display shows the Space, else the reason,
// which never passes for done.
TEST_F(AppDelegateTest, ASpaceSwitchFromTheChannelIsAnsweredOnceItHasEnded) {
    // A second Space, so the switch has somewhere to go.
    desktop.addDesktop(display);
    launch();

    // The answer comes only after the display shows Space 2, as the next line checks.
    EXPECT_EQ(send("space 2"), CommandAnswer{});
    EXPECT_EQ(desktop.currentSpace(display), desktop.spaceOrder(display)[1]);

    // With swipes ignored and both move hot keys removed, the switch back to Space 1 has no way to
    // arrive.
    desktop.ignoreSwipes(true);
    for (const int key : {SpaceSwitcher::moveLeftHotKey, SpaceSwitcher::moveRightHotKey})
        desktop.setSymbolicHotKey(key, std::nullopt);
    queue.advance(1s);
    const std::string reason = "Space 1 was not shown: the switch to it did not arrive";
    // The failed switch is answered with its reason, not with done.
    EXPECT_EQ(send("space 1"), (CommandAnswer{CommandAnswer::Kind::didNothing, reason}));
    EXPECT_EQ(count("space 1: " + reason), 1u);
}

TEST_F(AppDelegateTest, WhilePausedOnlyThePauseChordStaysRegistered) {
    writeConfig(configText());
    launch();
    ASSERT_EQ(desktop.registeredHotKeys().size(), 2u);

    // The pause chord pauses by hand and unregisters every binding except itself.
    press("ctrl-alt-shift-t");
    EXPECT_TRUE(delegate->manager().pausedByHand());
    EXPECT_EQ(desktop.registeredHotKeys().size(), 1u);

    // Resuming from the channel registers both bindings again.
    send("pause");
    EXPECT_FALSE(delegate->manager().pausedByHand());
    EXPECT_EQ(desktop.registeredHotKeys().size(), 2u);
}

// Whether the user had paused tiling when trust went.
class TrustLossTest : public AppDelegateTest, public testing::WithParamInterface<bool> {};

TEST_P(TrustLossTest, IsHandledOnceAndTheApplicationRelaunchesWhenTrustIsBack) {
    launch();
    // With the parameter true, tiling is paused by hand before trust goes; either way it ends
    // paused.
    if (GetParam())
        send("pause");

    desktop.setTrusted(false);
    // Three and a half seconds are enough for the loss to be noticed, and the loss line is still
    // logged only once.
    queue.advance(3500ms);
    EXPECT_EQ(count(lossLine), 1u);
    EXPECT_TRUE(delegate->accessibilityLost());
    EXPECT_TRUE(delegate->manager().pausedByHand()) << "paused, and a pause by hand stays";
    EXPECT_EQ(delegate->statusItem().icon().toolTip(),
              "Quillmere, needs Accessibility permission, paused, Space 1");
    // A command after the loss gets the same answer remoteAnswer builds for a missing permission
    // in macOS words.
    EXPECT_EQ(send("balance"),
              remoteAnswer(*Command::parse("balance"), Refusal::NoPermission{}, DesktopWords::mac));
    EXPECT_EQ(count(lossLine), 1u) << "commands are dropped without another loss line";
    // No relaunch is tried while trust is still absent.
    EXPECT_EQ(relaunches, 0);

    desktop.setTrusted(true);
    // With trust back, one relaunch is made, and because it reports that it started, this copy
    // terminates.
    queue.advance(1s);
    EXPECT_EQ(count("accessibility back on; relaunching"), 1u);
    EXPECT_EQ(relaunches, 1);
    EXPECT_EQ(terminations, 1);
}

// Runs the loss test once paused by hand and once not.
INSTANTIATE_TEST_SUITE_P(PausedByHand, TrustLossTest, testing::Bool());

// The system switches the tap off as the permission goes, before the next poll would notice.
TEST_F(AppDelegateTest, TheTapSwitchedOffByTheLossDropsTheMouseGesturesAtOnce) {
    launch();
    ASSERT_NE(delegate->manager().mouse(), nullptr);
    EXPECT_TRUE(desktop.tapEnabled());
    desktop.setTrusted(false);
    // No queue advance follows, so the mouse gestures must be dropped at once, in answer to the
    // tap being disabled and not to a poll.
    desktop.disableTap(false);
    EXPECT_EQ(delegate->manager().mouse(), nullptr);
    EXPECT_TRUE(delegate->accessibilityLost());
    EXPECT_FALSE(desktop.tapEnabled());
    EXPECT_EQ(count(lossLine), 1u);
}

TEST_F(AppDelegateTest, ARelaunchThatCannotStartLeavesTheApplicationRunning) {
    // The relaunch will report that it could not start.
    relaunchStarts = false;
    launch();
    desktop.setTrusted(false);
    queue.advance(1s);
    desktop.setTrusted(true);
    // Five seconds after trust returns there is still a single relaunch attempt and no
    // termination.
    queue.advance(5s);

    EXPECT_EQ(relaunches, 1);
    EXPECT_EQ(terminations, 0);
    // Exactly two error lines: one for the loss and one for the relaunch that failed.
    EXPECT_EQ(std::ranges::count(logged.entries(), LogLevel::error, &LogEntry::level), 2)
        << "the loss and the failed relaunch";
}

TEST_F(AppDelegateTest, ASettingSwitchSavesTheFlippedValueUnlessTheFileHasAnError) {
    writeConfig(configText());
    launch();
    // The toggle writes spacing as false into the file, and the Settings window's model follows
    // it.
    send("toggle spacing");
    EXPECT_EQ(nlohmann::json::parse(files::read(folder / "config" / "config.json"))["spacing"], false);
    EXPECT_FALSE(delegate->settingsWindow()->model().settings().usesSpacing()) << "the Settings window follows";

    // A truncated object that cannot be parsed.
    const std::string broken = "{\"keys\": ";
    writeConfig(broken);
    queue.poll();
    // poll delivers the file event, and the reload delay lets the store reload the file and find
    // the error.
    queue.advance(ConfigStore::reloadDelay);
    ASSERT_TRUE(delegate->config().error());
    const std::string broke = "toggle spacing: config.json has an error, not saving";
    // The refusal leaves the broken text on disk, as the next check shows.
    EXPECT_EQ(send("toggle spacing"), (CommandAnswer{CommandAnswer::Kind::didNothing, broke}));
    EXPECT_EQ(files::read(folder / "config" / "config.json"), broken);
    EXPECT_EQ(std::ranges::count_if(logged.entries(),
                                    [&](const LogEntry& entry) {
                                        return entry.level == LogLevel::error && entry.message == broke;
                                    }),
              1)
        << "an error, as the user has a file to mend";
}

// Dimming is a shade over the windows without focus, which X11 shows only through a compositing manager.
TEST_F(AppDelegateTest, DimmingIsNotSwitchedOnWhereNoCompositingManagerRuns) {
    FixedWindowManager openbox;
    // The delegate reads this window manager's facts at each toggle, so changing them later in the
    // test takes effect.
    windowManager = &openbox;
    writeConfig(configText());
    launch();
    const auto dims = [&] {
        // Reads dimInactive from the saved file, false when the member is absent.
        return nlohmann::json::parse(files::read(folder / "config" / "config.json")).value("dimInactive", false);
    };

    EXPECT_EQ(send("toggle dim"),
              remoteAnswer(*Command::parse("toggle dim"), Refusal::NoCompositor{}, DesktopWords::mac));
    EXPECT_FALSE(dims()) << "nothing saved";
    EXPECT_EQ(count("toggle dim: dimming needs a compositing manager, and none runs on this display"), 1u);

    openbox.facts.compositing = true;
    EXPECT_EQ(send("toggle dim"), CommandAnswer{});
    EXPECT_TRUE(dims());
    openbox.facts.compositing = false;
    // Switching dimming off is allowed even without a compositing manager.
    EXPECT_EQ(send("toggle dim"), CommandAnswer{}) << "switching it off needs nothing";
    EXPECT_FALSE(dims());
}

TEST_F(AppDelegateTest, ASettingSwitchNeverSavesOverAConfigurationThatCannotBeRead) {
    std::filesystem::create_directories(folder / "config");
    const auto file = folder / "config" / "config.json";
    // A named pipe in place of the file, so the configuration exists but cannot be read as a
    // regular file.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    launch();
    ASSERT_TRUE(delegate->config().error());
    EXPECT_EQ(count("config.json: " + file.string() + ": not a regular file. Still using the last good settings."), 1u);

    send("toggle spacing");

    // symlink_status looks at the path itself, so a replacement by a file or a link would show up
    // here.
    EXPECT_EQ(std::filesystem::symlink_status(file).type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(count("toggle spacing: config.json has an error, not saving"), 1u);
}

TEST_F(AppDelegateTest, TheLaunchRemovesTheTemporaryFilesOfWritesKilledInTheMiddle) {
    // Stale temporary files, backdated an hour, in the config, profiles and top folders.
    const auto stale = std::chrono::file_clock::now() - std::chrono::hours(1);
    for (const auto& where : {folder / "config", folder / "profiles", folder.path()}) {
        std::filesystem::create_directories(where);
        files::write(where / ".quillmere-1234.tmp", "{");
        std::filesystem::last_write_time(where / ".quillmere-1234.tmp", stale);
    }
    launch();
    for (const auto& where : {folder / "config", folder / "profiles", folder.path()})
        EXPECT_FALSE(std::filesystem::exists(where / ".quillmere-1234.tmp")) << where;
}

TEST_F(AppDelegateTest, TheSettingsCommandOpensTheSettingsWindowAndTheDockPresence) {
    // The guide, open at a first launch, would keep the application in the Dock.
    desktop.setBoolean("welcomeSeen", true);
    launch();
    EXPECT_EQ(send("settings"), CommandAnswer{});
    const QWidget* before = delegate->settingsWindow()->settingsWindow();
    // The command answers before the window is built, so the window may not exist yet.
    EXPECT_TRUE(before == nullptr || !before->isVisible()) << "answered before the window is built";
    // Runs the queued work that builds and shows the window.
    queue.advance(0s);
    QWidget* settings = delegate->settingsWindow()->settingsWindow();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    SettingsWindow& owner = *delegate->settingsWindow();
    // The window's title is the selected tab's label.
    EXPECT_EQ(settings->windowTitle(), owner.tab(owner.model().tab())->text());
    EXPECT_TRUE(dockPresence.showsInDock());

    // Closing the only open window takes the application out of the Dock again.
    settings->close();
    EXPECT_FALSE(dockPresence.showsInDock());
}

TEST_F(AppDelegateTest, TheApplicationIsInTheDockWhileOneOfItsWindowsIsOpen) {
    desktop.setBoolean("welcomeSeen", true);
    launch();
    // Reads the own process's policy from the running applications, or prohibited when it is not
    // found.
    const auto policy = [this] {
        for (const RunningApplication& app : desktop.runningApplications())
            if (app.processIdentifier == ownPid)
                return app.activationPolicy;
        return ActivationPolicy::prohibited;
    };
    EXPECT_EQ(policy(), ActivationPolicy::accessory);
    send("settings");
    queue.advance(0s);
    EXPECT_EQ(policy(), ActivationPolicy::regular);
    delegate->settingsWindow()->showProfiles();
    delegate->settingsWindow()->settingsWindow()->close();
    // The application stays in the Dock while any of its windows is open, and leaves it with the
    // last one.
    EXPECT_EQ(policy(), ActivationPolicy::regular) << "the Profiles window is still open";
    delegate->settingsWindow()->profilesWindow()->close();
    EXPECT_EQ(policy(), ActivationPolicy::accessory);
}

TEST_F(AppDelegateTest, AClickBeforeTheStartOffersThePermissionMenuAndAfterItChecksThePermission) {
    desktop.setTrusted(false);
    launch();
    {
        // Scoped, so that it collects only this click's pop-up.
        PopUpReader menu;
        delegate->statusItemClicked();
        ASSERT_FALSE(menu.lines.empty());
        EXPECT_EQ(menu.lines.front(), "(Quillmere needs Accessibility permission)");
    }
    // The menu pops up for the click and is not left attached to the icon.
    EXPECT_EQ(delegate->statusItem().icon().contextMenu(), nullptr);

    desktop.setTrusted(true);
    queue.advance(1s);
    // Trust goes once the delegate has started, with no time passing for a poll.
    desktop.setTrusted(false);
    PopUpReader menu;
    delegate->statusItemClicked();
    EXPECT_TRUE(menu.lines.empty()) << "no menu once started";
    // The click alone noticed the loss, without any queue advance.
    EXPECT_TRUE(delegate->accessibilityLost()) << "the click noticed the loss at once";
    EXPECT_EQ(count(lossLine), 1u);
}

TEST_F(AppDelegateTest, AConfigurationErrorShowsInTheStatusItem) {
    launch();
    // The broken file is written after the launch, so the error comes from the reload.
    writeConfig("{ broken");
    queue.poll();
    queue.advance(ConfigStore::reloadDelay);
    ASSERT_TRUE(delegate->config().error());
    // The error joins the tooltip after the Space.
    EXPECT_EQ(delegate->statusItem().icon().toolTip(), "Quillmere, Space 1, config.json has an error");
}

TEST_F(AppDelegateTest, TheSettingsAndProfilesWindowsCarryTheApplicationsMenus) {
    launch();
    send("settings");
    queue.advance(0s);
    delegate->openProfiles();
    for (QWidget* window : {delegate->settingsWindow()->settingsWindow(), delegate->settingsWindow()->profilesWindow()}) {
        ASSERT_NE(window, nullptr);
        const auto* bar = window->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        std::vector<std::string> titles;
        for (QAction* menu : bar->actions())
            titles.push_back(menu->text().toStdString());
        EXPECT_THAT(titles, testing::ElementsAre("Quillmere", "Edit", "Window", "Help"));
    }
}

TEST_F(AppDelegateTest, CommandsThatComeWhileAnAlertIsOpenRunInOrderOnceTheWorkThatAskedHasFinished) {
    writeConfig(configText());
    Profile spanning;
    spanning.name = "Spanning";
    spanning.spansDisplays = true;
    // save returns a false value on success, so this asserts that the profile was written.
    ASSERT_FALSE(ProfileStore(folder / "profiles").save(spanning));
    launch();
    const std::pair<Rect, Rect> before = westAndEast();
    desktop.focus(frame(left) == before.first ? left : right);
    queue.advance(0ms);
    bool pausedInside = true;
    // The script answers the profile's alert; inside it a command and a hot key arrive, and
    // neither may run before the alert closes.
    AlertScript script({[&](QMessageBox& box) {
        EXPECT_EQ(box.text(), "\u201CSpanning\u201D was captured with Spaces spanning displays");
        EXPECT_EQ(send("pause").kind, CommandAnswer::Kind::waiting) << "held until the alert has closed";
        press("alt-shift-l");
        pausedInside = delegate->manager().pausedByHand();
        alertButton(box, "Apply Anyway")->click();
    }});
    // The load that asked for the alert finishes with done.
    EXPECT_EQ(send("load Spanning"), CommandAnswer{});
    EXPECT_FALSE(pausedInside) << "nothing runs inside the alert";
    EXPECT_EQ(count("loaded profile Spanning; 0 windows to launch"), 1u);
    EXPECT_FALSE(delegate->manager().pausedByHand()) << "nor inside the load that asked";

    // The zero advance runs the held command and chord in the order they came: first the pause,
    // then the swap.
    queue.advance(0ms);
    EXPECT_TRUE(delegate->manager().pausedByHand());
    EXPECT_EQ(count("command swap east"), 1u);
    queue.advance(1s);
    // The swap ran while tiling was paused, so the windows kept their frames.
    EXPECT_EQ(westAndEast(), before) << "the swap came after the pause, so it moved nothing";

    send("pause");
    EXPECT_FALSE(delegate->manager().pausedByHand()) << "with the alert gone, commands run at once";
}

TEST_F(AppDelegateTest, TheSpacesOverviewIsMadeOnceAfterTheStartAndShownAgain) {
    desktop.setTrusted(false);
    launch();
    // Before the start, nothing is built.
    delegate->openSpaces();
    EXPECT_EQ(delegate->spacesWindow(), nullptr) << "nothing before the start";

    desktop.setTrusted(true);
    queue.advance(1s);
    delegate->openSpaces();
    SpacesWindow* first = delegate->spacesWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->shown());
    first->close();
    delegate->openSpaces();
    // Opening again reuses the closed window rather than making a new one.
    EXPECT_EQ(delegate->spacesWindow(), first);
    EXPECT_TRUE(first->shown());
    EXPECT_EQ(first->observers(), 2u);
}

TEST_F(AppDelegateTest, TheWarningAboutUnplacedSpacesOpensOnceTheLoadHasFinished) {
    Profile wide;
    wide.name = "Wide";
    // A snapshot of Space 4 on a display with a single Space, so one Space cannot be placed.
    wide.spaces = {SpaceSnapshot{.space = 4}};
    ASSERT_FALSE(ProfileStore(folder / "profiles").save(wide));
    launch();
    AlertScript script({[](QMessageBox& box) {
        EXPECT_EQ(box.text(), "\u201CWide\u201D couldn't place 1 Space");
        EXPECT_TRUE(box.informativeText().startsWith("Display has no Desktop 4.\n\n"))
            << box.informativeText().toStdString();
        QTest::keyClick(&box, Qt::Key_Return);
    }});
    send("load Wide");
    EXPECT_EQ(count("loaded profile Wide; 0 windows to launch"), 1u);
    // The warning is queued, so it opens only on the advance after the load, not inside it.
    EXPECT_EQ(script.opened(), 0u) << "not inside the load";
    queue.advance(0ms);
    EXPECT_EQ(script.opened(), 1u);
}

TEST_F(AppDelegateTest, TheGuideOpensUntilSeenAndWhenThePermissionIsLost) {
    launch();
    ASSERT_NE(delegate->welcome().window(), nullptr) << "never seen";
    EXPECT_TRUE(delegate->welcome().window()->isVisible());
    EXPECT_EQ(delegate->welcome().model().page(), WelcomeModel::Page::macOS);
    delegate->welcome().window()->close();
    // Closing the guide records welcomeSeen in the defaults.
    EXPECT_EQ(desktop.boolean("welcomeSeen"), true);

    delegate.reset();
    // A second launch over the same defaults.
    launch();
    EXPECT_EQ(delegate->welcome().window(), nullptr) << "seen, and trusted";
    // Losing trust opens the guide again, at the permission page.
    desktop.setTrusted(false);
    queue.advance(1s);
    ASSERT_NE(delegate->welcome().window(), nullptr);
    EXPECT_TRUE(delegate->welcome().window()->isVisible());
    EXPECT_EQ(delegate->welcome().model().page(), WelcomeModel::Page::permission);
}

TEST_F(AppDelegateTest, ClosingTheGuideGivesTheFrontBackSoThatCommandsActAgain) {
    writeConfig(configText());
    desktop.focus(left);
    launch();
    // Lets Qt show the guide, which brings Quillmere to the front.
    QCoreApplication::processEvents();
    ASSERT_EQ(desktop.frontmostApplication()->processIdentifier, ownPid) << "the guide came forward";
    const Rect before = frame(left);

    delegate->welcome().window()->close();
    queue.advance(0ms);
    // Closing the guide returns the front to the application that had it before.
    EXPECT_EQ(desktop.frontmostApplication()->bundleIdentifier, "com.example.Editor");
    send("swap east");
    queue.advance(1s);
    EXPECT_NE(frame(left), before) << "the command acted on the window in front before the guide";
}

TEST_F(AppDelegateTest, TheGuidesPresetIsSavedButNeverOverAFileWithAnError) {
    writeConfig(configText());
    launch();
    WelcomeModel& guide = delegate->welcome().model();
    guide.choosePreset(KeyPreset::amethyst());
    guide.setPage(WelcomeModel::Page::presets);
    // Leaving the presets page with next applies the chosen preset's keys to the configuration.
    guide.next();
    EXPECT_EQ(delegate->config().settings().keys, KeyPreset::amethyst().settingsKeys());

    writeConfig("{ \"keys\": ");
    queue.poll();
    queue.advance(ConfigStore::reloadDelay);
    ASSERT_TRUE(delegate->config().error());
    guide.choosePreset(std::nullopt);
    guide.setPage(WelcomeModel::Page::presets);
    guide.next();
    // With the file broken, the guide's save is refused and the user's text is kept.
    EXPECT_EQ(files::read(folder / "config" / "config.json"), "{ \"keys\": ") << "the user's edit is kept";
    const auto refusal = std::ranges::find(logged.entries(), "welcome presets: config.json has an error, not saving",
                                           &LogEntry::message);
    ASSERT_NE(refusal, logged.entries().end());
    EXPECT_EQ(refusal->level, LogLevel::error);
}

TEST_F(AppDelegateTest, AnUpdateCheckSaysWhereUpdatesComeFrom) {
    launch();
    delegate->checkForUpdates();
    delegate->miniMap()->model().actions().checkForUpdates();
    // Both the delegate and the mini map's action tell the same fixed answer.
    EXPECT_EQ(told, std::vector<std::string>(2, std::string(PackageUpdater::checkAnswer)));
}

TEST_F(AppDelegateTest, TheFocusFilterLoadsProfilesOnceStarted) {
    desktop.setTrusted(false);
    launch();
    delegate->focusFilter().load("work");
    // Before the start, the load is dropped and never reaches the profile lookup.
    EXPECT_EQ(count("no profile work"), 0u) << "not started: the load goes nowhere";
    desktop.setTrusted(true);
    queue.advance(1s);
    delegate->focusFilter().load("work");
    // The line is logged for both loads, but only the one after the start looked the profile up.
    EXPECT_EQ(count("focus filter loading work"), 2u);
    EXPECT_EQ(count("no profile work"), 1u) << "the window manager looked the profile up";
}

// The desktop's words reach every part that shows a chord.
TEST_F(AppDelegateTest, EveryPartSpeaksTheDesktopsWords) {
    for (const DesktopWords spoken : {DesktopWords::mac, DesktopWords::linuxDesktop}) {
        words = spoken;
        // A fresh delegate for each set of words; the loop's end resets it and runs its teardown.
        launch();
        EXPECT_EQ(delegate->settingsWindow()->model().words(), spoken);
        EXPECT_EQ(delegate->miniMap()->model().words(), spoken);
        EXPECT_EQ(delegate->welcome().model().words(), spoken);
        EXPECT_EQ(send("space 9").reason, spoken == DesktopWords::mac ? "there is no Space 9 (this display has 1)"
                                                                      : "there is no Desktop 9 (this display has 1)");
        // Updates come with the package on a Linux desktop: nothing offers to check for them.
        EXPECT_EQ(static_cast<bool>(delegate->miniMap()->model().actions().checkForUpdates),
                  spoken == DesktopWords::mac);
        delegate.reset();
        queue.advance(0ms);
    }
}

TEST_F(AppDelegateTest, TheProfilesWindowShowsTheProfilesOverTheSettingsModel) {
    launch();
    delegate->openProfiles();
    QWidget* window = delegate->settingsWindow()->profilesWindow();
    ASSERT_NE(window, nullptr);
    const std::vector<ProfilesTab*> tabs = widgetsOfType<ProfilesTab>(*window);
    ASSERT_EQ(tabs.size(), 1u);
    delegate->settingsWindow()->model().newProfile();
    // Lets the Profiles tab show the new profile's detail.
    QApplication::processEvents();
    ASSERT_NE(tabs.front()->detail(), nullptr);
    EXPECT_EQ(tabs.front()->detail()->name(), "Untitled");
}

} // namespace
} // namespace quillmere
