// The real application on a KDE Plasma Wayland session, told as a user's story: it tiles real Wayland
// clients through its bridge inside KWin, and commands and hot keys rearrange them and switch desktops.
// What stands where is read from KWin itself, by a probe script of the test's own.

#include "core/DefaultKeys.h"
#include "kwin/support/BusMonitor.h"
#include "kwin/support/KWinProbe.h"
#include "kwin/support/WaylandDayStory.h"
#include "kwin/support/WaylandTilingStories.h"
#include "support/TemporaryDirectory.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QTime>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/file.h>
#include <unistd.h>

namespace quillmere {
namespace {

class KWinTiling : public WaylandTilingStories {
  protected:
    // Once for every suite of stories: the probe keeps its name on the bus for the whole program.
    static void SetUpTestSuite() {
        if (probe_)
            return;
        probe_ = new KWinProbe;
        ASSERT_TRUE(probe_->registerOnBus()) << "the probe's name on the bus is taken";
    }

    DesktopUnderTest& desktop() override { return *probe_; }
    PointerHand& hand() override { return *probe_; }
    KWinProbe& probe() { return *probe_; }
    // Only where KWin is shown in an X server, whose keyboard it reads.
    void typeChord(const QString& keys) override { probe().type(keys); }

  private:
    static inline KWinProbe* probe_ = nullptr;
};

TEST_F(KWinTiling, ThreeWindowsOpenAndAreTiledInColumnsWithTheConfiguredSpacing) {
    threeWindowsOpenAndAreTiledInColumns();
}

TEST_F(KWinTiling, ThreeTerminalsAreTiledWithinTheirColumns) {
    threeTerminalsAreTiledWithinTheirColumns();
}

TEST_F(KWinTiling, ARestartLeavesTheTerminalsStandingInTheirTiles) {
    aRestartLeavesTheTerminalsStandingInTheirTiles();
}

TEST_F(KWinTiling, ZenitysTextWindowAndAGtk4WindowAreTiledSideBySide) {
    zenitysTextWindowAndAGtk4WindowAreTiledSideBySide();
}

// Past the bridge's last ask again, after 31 s.
TEST_F(KWinTiling, AStoppedClientWhoseTileShrinksEndsInItsTile) {
    aStoppedClientWhoseTileShrinksEndsInItsTile(std::chrono::seconds(33));
}

// What the user's hand does to a tiled window through KWin's own handling of the pointer: a double-click on
// its title bar, a drag of its edge.
using KWinByHand = KWinTiling;

TEST_F(KWinByHand, AMaximizeAfterRetileTeachesNothing) {
    aMaximizeAfterRetileTeachesNothing();
}

TEST_F(KWinByHand, ASqueezeLeavesTheNeighbourItsSmallestFrame) {
    aHandSqueezeLeavesTheNeighbourItsSmallestFrame();
}

class KWinSwapEast : public KWinTiling, public testing::WithParamInterface<bool> {};

TEST_P(KWinSwapEast, ExchangesTheFocusedWindowWithItsEasternNeighbour) {
    swapEastExchangesTheFocusedWindowWithItsEasternNeighbour(GetParam());
}

INSTANTIATE_TEST_SUITE_P(ByCommandOrHotKey, KWinSwapEast, testing::Bool(), byCommandOrHotKey);

TEST_F(KWinTiling, SpaceTwoIsTheSecondDesktopAndAWindowSentThereLeavesTheOthersTiled) {
    spaceTwoIsTheSecondWorkspaceAndAWindowSentThereLeavesTheOthersTiled();
}

class KWinFocusFeedback : public KWinTiling, public testing::WithParamInterface<FocusFeedback> {};

TEST_P(KWinFocusFeedback, ADesktopSwitchStays) {
    aDesktopSwitchStaysWithTheFocusFeedbackOn(GetParam());
}

INSTANTIATE_TEST_SUITE_P(BorderOrDimming, KWinFocusFeedback,
                         testing::Values(FocusFeedback::border, FocusFeedback::dimming), byFeedback);

TEST_F(KWinTiling, TheShadeLiesUnderTheFocusedWindowAndOverTheOther) {
    theShadeLiesUnderTheFocusedWindowAndOverTheOther();
}

TEST_F(KWinTiling, TheBorderGoesRoundAWindowThatFillsTheDesktop) {
    theBorderGoesRoundAWindowThatFillsTheDesktop();
}

TEST_F(KWinTiling, AClosedWindowLeavesTheOthersTiled) {
    aClosedWindowLeavesTheOthersTiled();
}

TEST_F(KWinTiling, ShortLivedWindowsLeaveTheOthersOnTheirTiles) {
    shortLivedWindowsLeaveTheOthersOnTheirTiles();
}

TEST_F(KWinTiling, TheGuideStaysInFrontOfAWindowThatOpensAfterIt) {
    theGuideStaysInFrontOfAWindowThatOpensAfterIt();
}

TEST_F(KWinTiling, ARestartFindsTheArrangementItLeft) {
    aRestartFindsTheArrangementItLeft();
}

TEST_F(KWinTiling, StartedAgainAfterACrashItTakesOverFromTheBridgeLeftLoaded) {
    startedAgainAfterACrashItTakesOverFromTheBridgeLeftRunning();
}

// The bridge's script unloaded from KWin while Quillmere runs, as any program may through KWin's scripting
// interface: Quillmere loads it again and tiles the window opened while it was out and the one opened after,
// beside those it had tiled. When each came is told for comparison with Quillmere's log.
TEST_F(KWinTiling, TheBridgeUnloadedFromKWinIsLoadedAgainAndTilesTheWindowsOpenedMeanwhile) {
    const QString bridge = "quillmere-bridge";
    auto clients = open(2);
    const auto app = start();
    ASSERT_TRUE(tiledInColumns(clients, 2)) << told(leftToRight(frames(clients)));

    const QTime unloadedAt = QTime::currentTime();
    QElapsedTimer sinceUnloaded;
    sinceUnloaded.start();
    ASSERT_TRUE(probe().unloadScript(bridge));
    ASSERT_TRUE(waitFor([&] { return !probe().scriptLoaded(bridge); })) << "KWin kept the script";
    clients.push_back(wayland.openResizable("Opened while the bridge was out"));
    ASSERT_TRUE(waitFor([&] { return probe().scriptLoaded(bridge); })) << "the bridge was not loaded again";
    const qint64 loadedAgain = sinceUnloaded.elapsed();
    clients.push_back(wayland.openResizable("Opened once the bridge was back"));

    EXPECT_TRUE(tiledInColumns(clients, 4)) << told(leftToRight(frames(clients)));
    std::cout << "the bridge was unloaded at " << unloadedAt.toString("hh:mm:ss.zzz").toStdString()
              << ", loaded again after " << loadedAgain << " ms, and the windows were tiled after "
              << sinceUnloaded.elapsed() << " ms\n";
}

// The bridge's script unloaded with the border shown, and the user focuses the other window: once Quillmere
// has loaded the script again the border goes round the window focused then, and round it alone.
TEST_F(KWinTiling, TheBridgeUnloadedWithTheBorderShownBringsItBackRoundTheFocusedWindow) {
    const QString bridge = "quillmere-bridge";
    theBorderIsHiddenWhileTheBridgeIsOutAndComesBackRoundTheFocusedWindow(
        [&] {
            ASSERT_TRUE(probe().unloadScript(bridge));
            ASSERT_TRUE(waitFor([&] { return !probe().scriptLoaded(bridge); })) << "KWin kept the script";
        },
        [&] {
            ASSERT_TRUE(waitFor([&] { return probe().scriptLoaded(bridge); }))
                << "the bridge was not loaded again";
        },
        false);
}

// On a session shown in an X server of its own, whose pointer the user's hand works. A terminal asks KWin to
// move its window on the press itself, which KWin begins only after a single motion has come: the drags in
// one motion are GTK's, which asks once the pointer has moved.
class KWinTitleBarDrag : public KWinTiling, public testing::WithParamInterface<TitleBarDrag> {};

TEST_P(KWinTitleBarDrag, EndsSwappedOrBackInItsTile) {
    aTitleBarDragEndsSwappedOrBackInItsTile(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Paces, KWinTitleBarDrag,
                         testing::Values(TitleBarDrag{true, DragPace::handsPace, false},
                                         TitleBarDrag{false, DragPace::handsPace, false},
                                         TitleBarDrag{true, DragPace::brisk, false},
                                         TitleBarDrag{true, DragPace::brisk, true},
                                         TitleBarDrag{false, DragPace::brisk, true},
                                         TitleBarDrag{true, DragPace::oneMotion, false},
                                         TitleBarDrag{false, DragPace::oneMotion, false},
                                         TitleBarDrag{true, DragPace::brisk, false, FocusFeedback::border},
                                         TitleBarDrag{true, DragPace::brisk, false, FocusFeedback::dimming}),
                         [](const auto& info) { return named(info.param); });

class KWinClickWithFeedback : public KWinTiling, public testing::WithParamInterface<FocusFeedback> {};

TEST_P(KWinClickWithFeedback, MovesTheFocus) {
    aClickMovesTheFocusWithTheFeedbackOn(GetParam());
}

INSTANTIATE_TEST_SUITE_P(BorderOrDimming, KWinClickWithFeedback,
                         testing::Values(FocusFeedback::border, FocusFeedback::dimming), byFeedback);

class KWinFocusedWindowGoes : public KWinTiling, public testing::WithParamInterface<GoingWithFeedback> {};

TEST_P(KWinFocusedWindowGoes, WithTheFeedbackOn) {
    theFocusedWindowGoesWithTheFeedbackOn(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    BorderOrDimming, KWinFocusedWindowGoes,
    testing::Values(GoingWithFeedback{FocusFeedback::border, Going::byCommand},
                    GoingWithFeedback{FocusFeedback::dimming, Going::byCommand},
                    GoingWithFeedback{FocusFeedback::border, Going::byItsClientsDeath},
                    GoingWithFeedback{FocusFeedback::dimming, Going::byItsClientsDeath},
                    GoingWithFeedback{FocusFeedback::border, Going::amongWindowsKilledAsTheyOpen},
                    GoingWithFeedback{FocusFeedback::dimming, Going::amongWindowsKilledAsTheyOpen}),
    [](const auto& info) { return named(info.param); });

// On a session shown in an X server of its own, whose keyboard the user's hand works.
using KWinUsersKeys = KWinTiling;

TEST_F(KWinUsersKeys, TheUsersOwnDesktopSwitchRightAfterQuillmeresStays) {
    theUsersOwnSwitchRightAfterQuillmeresStays();
}

// The Linux desktop's own key bindings typed on the keyboard of the X server KWin is shown in.
using KWinChordsTyped = KWinTiling;

TEST_F(KWinChordsTyped, EachKindActsAndTypesNothing) {
    eachKindOfChordActsAndTypesNothing();
}

// A German keyboard, on which Shift+2 types " and Shift+, types ;, and then a US one, switched to while
// Quillmere runs (KWin's session has both, XKB_DEFAULT_LAYOUT=de,us): the chords are registered again for it.
TEST_F(KWinChordsTyped, OnAGermanKeyboardAndAfterASwitchToAUsOne) {
    const Scene scene = typingWindowAndAnother();
    sends(scene, "shift+super+2", 2);
    shows(scene, "ctrl+alt+super+2", 2);
    sends(scene, "shift+super+comma", 1);
    shows(scene, "ctrl+alt+super+1", 1);

    QDBusInterface layouts("org.kde.keyboard", "/Layouts", "org.kde.KeyboardLayouts");
    ASSERT_TRUE(QDBusReply<bool>(layouts.call("setLayout", 1u)).value()) << "KWin did not switch to us";
    ASSERT_TRUE(waitFor([&] { return scene.app->logged().contains("keyboard layout is now us"); }))
        << "Quillmere did not hear of the switch:\n"
        << scene.app->logged().toStdString();
    // The bridge registers the new keys a moment after.
    ASSERT_TRUE(probe().knowsHotKey("Meta+@")) << "KWin was not given Shift+Super+2 on a US keyboard:\n"
                                               << scene.app->logged().toStdString();
    sends(scene, "shift+super+2", 2);
    shows(scene, "ctrl+alt+super+2", 2);
    sends(scene, "shift+super+comma", 1);
    shows(scene, "ctrl+alt+super+1", 1);

    typedOnlyAPlainKey(scene);
}

// A user's day drawn from a seed, on KWin shown in an X server of its own, whose pointer and keyboard the
// user's hand works.
class KWinDay : public WaylandDayStory<KWinTiling> {
  protected:
    void type(const QString& keys) override { probe().type(keys); }
};

TEST_F(KWinDay, EveryWindowStaysInATileThroughADayOfOrdinaryEvents) {
    liveADay(200, 15);
}

// What another program of the user's may do on the session bus and through KWin's scripting interface, in a
// session of their own.
using KWinTrust = KWinTiling;

// KWin loads a script for any program that asks, and every script runs inside KWin's process: one of a
// stranger's that says Hello without a proof of the token of Quillmere's run is refused, and the session of
// Quillmere's own bridge goes on, tiling a window opened after it.
TEST_F(KWinTrust, AStrangersScriptThatSaysHelloIsRefusedAndTheSessionGoesOn) {
    auto clients = open(2);
    const auto app = start();
    ASSERT_TRUE(tiledInColumns(clients, 2)) << told(leftToRight(frames(clients)));
    const QString snapshot = R"({"windows": [], "activeWindow": null, "desktops": [{"id": "1", "name": ""}],
                                 "currentDesktop": "1", "outputs": [], "pointer": {"x": 0, "y": 0}})";
    const QStringList heard =
        probe().callsAsAStranger({{"Hello", {"3", "6", snapshot, QString(32, 'f'), QString(64, 'f')}},
                                  {"Hello", {"2", "6", snapshot, QString(64, 'f')}}});
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_EQ(heard.size(), 2) << heard.join(" | ").toStdString();
    EXPECT_TRUE(heard.first().contains(R"(speaks protocol 3, not \"2\")")) << heard.first().toStdString();
    EXPECT_TRUE(heard.last().contains(R"(speaks protocol 3, not \"1\")")) << heard.last().toStdString();
    clients.push_back(wayland.openResizable("Opened after the stranger's Hello"));
    EXPECT_TRUE(tiledInColumns(clients, 3)) << told(leftToRight(frames(clients)));
}

// Any program of the user's may monitor the session bus, and load a script into KWin: it reads the Hello of
// Quillmere's bridge and the calls after it, but its script, saying them again, is refused, and so is one
// that says them with texts of its own. The session of Quillmere's own bridge goes on. It reads where the
// copy of the bridge's script lies, too, which its QML script could have KWin read for it, as it reads a
// file planted there, but the copy is gone once the bridge said Hello.
TEST_F(KWinTrust, AHelloAndCallsReadOnTheBusAreRefusedWhenAnotherSaysThemAgain) {
    BusMonitor monitor;
    ASSERT_TRUE(monitor.ready()) << "dbus-monitor did not start";
    auto clients = open(2);
    const auto app = start();
    ASSERT_TRUE(tiledInColumns(clients, 2)) << told(leftToRight(frames(clients)));
    const auto hello = monitor.latest("Hello", 5);
    const auto events = monitor.latest("Events", 3);
    const auto poll = monitor.latest("NextRequests", 2);
    ASSERT_TRUE(hello && events && poll) << "the monitor read no Hello, events and poll of the bridge";
    const auto loading = monitor.latest("loadScript", 2, "quillmere-bridge");
    ASSERT_TRUE(loading) << "the monitor read no load of the bridge";
    const auto read = probe().tokenReadAsAStranger(loading->texts[0]);
    EXPECT_FALSE(read) << "the copy read through KWin: " << read.value_or("").toStdString();
    const TemporaryDirectory planted;
    std::ofstream(planted / "copy.js") << "const quillmereToken = 'planted';\n";
    EXPECT_EQ(
        probe().tokenReadAsAStranger(QString::fromStdString((planted / "copy.js").string())).value_or(""),
        "planted")
        << "the stranger's way to read a file through KWin no longer works";
    const QString session = events->texts[0];
    const QString forgedEvents = R"([{"type": "activeWindow", "id": null}])";
    const QString forgedSnapshot =
        R"({"windows": [], "activeWindow": null, "desktops": [{"id": "1", "name": ""}],
                                       "currentDesktop": "1", "outputs": [], "pointer": {"x": 0, "y": 0}})";
    const QStringList heard = probe().callsAsAStranger({
        {"Hello", hello->texts},
        {"Hello", {hello->texts[0], hello->texts[1], forgedSnapshot, hello->texts[3], hello->texts[4]}},
        {"Events", events->texts},
        {"Events", {session, forgedEvents, events->texts[2]}},
        {"NextRequests", poll->texts},
        {"Events", {session, forgedEvents}},
    });
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_EQ(heard, QStringList{heard.last()}) << "answered: " << heard.join(" | ").toStdString();
    clients.push_back(wayland.openResizable("Opened after the stranger's calls"));
    EXPECT_TRUE(tiledInColumns(clients, 3)) << told(leftToRight(frames(clients)));
    EXPECT_EQ(command({"retile"}), 0);
}

// A stranger's script that says Hello as a bridge of another protocol, again and again, with a line of
// its own and a megabyte in the version: Quillmere's log tells it once, in one line of its own words, the
// stranger's text quoted and cut short.
TEST_F(KWinTrust, AStrangersVersionIsLoggedOnceQuotedAndCutShort) {
    auto clients = open(1);
    const auto app = start({}, SessionProgram::Log::kept);
    ASSERT_TRUE(tiledInColumns(clients, 1)) << told(leftToRight(frames(clients)));
    const QString line = "quillmere: the bridge runs: forged";
    const QStringList heard =
        probe().callsAsAStranger({{"Hello", {QString(1000000, 'v'), "6", "{}", QString(64, 'f')}},
                                  {"Hello", {"2\n" + line, "6", "{}", QString(64, 'f')}, 500}});
    EXPECT_EQ(heard.size(), 502) << "each Hello of another protocol is answered";
    clients.push_back(wayland.openResizable("Opened after the stranger's Hellos"));
    ASSERT_TRUE(tiledInColumns(clients, 2)) << told(leftToRight(frames(clients)));
    const QStringList logged = app->logged().split('\n');
    const QStringList versions = logged.filter("speaks protocol");
    ASSERT_EQ(versions.size(), 1) << app->logged().left(4000).toStdString();
    EXPECT_LT(versions[0].size(), 400) << versions[0].left(400).toStdString();
    EXPECT_TRUE(versions[0].contains(QString("\"%1\" and ").arg(QString(80, 'v'))))
        << versions[0].toStdString();
    EXPECT_TRUE(logged.filter(QRegularExpression("^" + QRegularExpression::escape(line))).isEmpty());
    for (const QString& each : logged)
        EXPECT_LT(each.size(), 2000) << each.left(200).toStdString();
}

// Three hundred programs call Quillmere's service once each, more than it remembers callers: each is
// refused, the log names a few, and the bridge's calls are answered as before.
TEST_F(KWinTrust, ACrowdOfStrangersCallingOnceKeepsNothingFromTiling) {
    auto clients = open(2);
    const auto app = start({}, SessionProgram::Log::kept);
    ASSERT_TRUE(tiledInColumns(clients, 2)) << told(leftToRight(frames(clients)));
    QProcess crowd;
    crowd.start(buildPaths::busStranger, {"--connections", "300", "--call", "NextRequests", "s", "1 0"});
    ASSERT_TRUE(crowd.waitForFinished(60000));
    const QString said = QString::fromUtf8(crowd.readAllStandardOutput());
    EXPECT_EQ(said.count("error NextRequests org.freedesktop.DBus.Error.AccessDenied"), 301)
        << said.left(2000).toStdString();
    clients.push_back(wayland.openResizable("Opened after the crowd"));
    EXPECT_TRUE(tiledInColumns(clients, 3)) << told(leftToRight(frames(clients)));
    EXPECT_LE(app->logged().count("to the bridge's service is refused"), 16);
}

TEST_F(KWinTrust, LargeCallsOfAnotherProgramLeaveQuillmereHearingTheBus) {
    largeCallsOfAnotherProgramLeaveQuillmereHearingTheBus();
}

// A stranger unloads Quillmere's bridge from KWin and loads a script of its own under the bridge's name at
// once, so that KWin says the bridge is loaded: Quillmere finds that no bridge of its own answers, loads its
// own again over the stranger's, and tiles a window opened meanwhile well before the bridge would count as
// silent. How long that took is told.
TEST_F(KWinTrust, AScriptLoadedUnderTheBridgesNameIsLoadedOver) {
    const QString bridge = "quillmere-bridge";
    auto clients = open(2);
    const auto app = start();
    ASSERT_TRUE(tiledInColumns(clients, 2)) << told(leftToRight(frames(clients)));
    QElapsedTimer sinceSquatted;
    sinceSquatted.start();
    ASSERT_NO_FATAL_FAILURE(probe().squat(bridge));
    clients.push_back(wayland.openResizable("Opened while a stranger holds the bridge's name"));
    EXPECT_TRUE(tiledInColumns(clients, 3)) << told(leftToRight(frames(clients)));
    std::cout << "a stranger's script took the bridge's name; the windows were tiled after "
              << sinceSquatted.elapsed() << " ms\n";
}

// Quillmere killed leaves the folder of its bridge's script in the runtime folder; the next start removes it,
// but neither the folder of a run that still runs nor a link or a folder of another name. The killed run's
// folder is the one it holds open.
TEST_F(KWinTrust, TheFolderOfAKilledRunIsRemovedAtTheNextStart) {
    const std::filesystem::path runtime = qEnvironmentVariable("XDG_RUNTIME_DIR", "/tmp").toStdString();
    auto clients = open(1);
    std::filesystem::path killed;
    {
        const auto app = start();
        ASSERT_TRUE(tiledInColumns(clients, 1)) << told(leftToRight(frames(clients)));
        const std::filesystem::path open = "/proc/" + std::to_string(app->pid()) + "/fd";
        for (const auto& entry : std::filesystem::directory_iterator(open)) {
            std::error_code gone;
            const auto target = std::filesystem::read_symlink(entry.path(), gone);
            if (!gone && target.parent_path() == runtime &&
                target.filename().string().starts_with("quillmere-kwin-"))
                killed = target;
        }
        app->kill();
    }
    ASSERT_FALSE(killed.empty()) << "the run held no folder of its own";
    ASSERT_TRUE(std::filesystem::is_directory(killed)) << killed;
    const std::string mine = std::to_string(::getpid());
    const TemporaryDirectory elsewhere;
    const std::filesystem::path link = runtime / ("quillmere-kwin-link-" + mine);
    std::filesystem::create_directory_symlink(elsewhere.path(), link);
    const std::filesystem::path running = runtime / ("quillmere-kwin-running-" + mine);
    std::filesystem::create_directory(running);
    const int held = ::open(running.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    const auto app = start();
    clients.push_back(wayland.openResizable("Opened after the start"));
    EXPECT_TRUE(tiledInColumns(clients, 2)) << told(leftToRight(frames(clients)));
    EXPECT_FALSE(std::filesystem::exists(killed)) << "the killed run's folder stays";
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_directory(running));
    ::close(held);
    std::filesystem::remove(link);
    std::filesystem::remove(running);
}

TEST_F(KWinTiling, AProgramHoldingQuillmeresNameKeepsNothingFromTiling) {
    aProgramHoldingQuillmeresNameKeepsNothingFromTiling();
}

// KWin started as KDE Plasma starts it, through its wrapper, which holds the display's socket and runs KWin
// as its child, in a session of its own. Nothing tells KWin by its program's name: an upgrade that replaces
// the wrapper's file while it runs changes nothing for a Quillmere started after it.
using KWinThroughItsWrapper = KWinTiling;

TEST_F(KWinThroughItsWrapper, TilesAndTilesAgainAfterTheWrappersFileWasReplaced) {
    auto clients = open(2);
    {
        const auto app = start();
        ASSERT_TRUE(tiledInColumns(clients, 2)) << told(leftToRight(frames(clients)));
    }
    const std::filesystem::path wrapper = qEnvironmentVariable("KWIN_SESSION_WRAPPER_FILE").toStdString();
    ASSERT_FALSE(wrapper.empty()) << "KWin was not started through its wrapper";
    replaceAsAnUpgradeDoes(wrapper);
    const auto app = start();
    clients.push_back(wayland.openResizable("Opened after the upgrade"));
    EXPECT_TRUE(tiledInColumns(clients, 3)) << told(leftToRight(frames(clients)));
    EXPECT_EQ(command({"retile"}), 0);
}

// Stopped for longer than the bridge may be silent: a session of its own, since it takes a while.
using KWinStall = KWinTiling;

TEST_F(KWinStall, KWinStoppedPastTheSilenceLimitComesBack) {
    aCompositorStoppedPastTheSilenceLimitComesBack();
}

// On a session of two outputs side by side, of its own.
using KWinTwoOutputs = KWinTiling;

TEST_F(KWinTwoOutputs, AnOutputTurnedOffAndOnAgainGetsItsLayoutBack) {
    anOutputTurnedOffAndOnAgainGetsItsLayoutBack();
}

TEST_F(KWinTwoOutputs, AWindowOnEveryDesktopIsTiledOnTheOutputItStandsOn) {
    aWindowOnEveryWorkspaceIsTiledOnTheOutputItStandsOn();
}

// The story ends the session, so it has one of its own, and no workspace to put back after it.
class KWinCompositorGone : public KWinTiling {
  protected:
    void TearDown() override {}
};

TEST_F(KWinCompositorGone, TheSessionIsSavedAndQuillmereEnds) {
    theSessionIsSavedAndQuillmereEndsWhenTheCompositorIsGone();
}

using KWinGoneAtLogout = KWinCompositorGone;

TEST_F(KWinGoneAtLogout, QuillmereEndsWithTheSessionItSaved) {
    quillmereEndsWhenTheCompositorDiesWhileItEnds();
}

} // namespace
} // namespace quillmere
