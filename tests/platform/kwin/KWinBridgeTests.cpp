/*
 * Tests the KWin bridge end to end on a private bus: a Bridge opened on Quillmere's connection
 * loads a copy of the shipped script through KWinScripting, FakeKWin counts loads, runs and
 * unloads, and FakeBridge plays the started script's Hello and events. The fixture points
 * XDG_RUNTIME_DIR and WAYLAND_DISPLAY into a temporary folder, with a compositor socket there
 * until a test resets it. Each test opens a bridge with or without a FakeKWin, then plays KWin
 * refusing, unloading, leaving or the bus ending, and checks the status, mirror and changes told.
 */
#include "platform/bridge/Bridge.h"
#include "platform/bridge/BridgeSamples.h"
#include "platform/bridge/CompositorSocket.h"
#include "platform/bridge/FakeBridge.h"
#include "platform/bridge/PrivateBus.h"
#include "platform/kwin/FakeKWin.h"
#include "platform/kwin/KWinScripting.h"
#include "platform/qt/QtMainQueue.h"
#include "support/Environment.h"
#include "support/Files.h"
#include "support/TemporaryDirectory.h"

#include <QRegularExpression>
#include <fstream>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using Kind = MirrorChange::Kind;

// The bridge checked for and loaded again at once; its session, held polls and requests never end by
// themselves while a test looks, however slow the machine, unless the test waits for that.
const Bridge::Timing reloadingAtOnce{.service = {.hold = 50s, .lostAfter = 50s, .resultTimeout = 50s},
                                     .firstHello = 0ms,
                                     .insideCheck = 20ms,
                                     .reloadAfter = 10ms};

class KWinBridgeTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        // The shipped script's one line; the first test matches the loaded copy's tail against it,
        // and one test removes the file to make it unreadable.
        std::ofstream(shipped) << "// the bridge\n";
    }

    // The bridge served on Quillmere's connection, which loads the script through it, as the application
    // does.
    std::unique_ptr<Bridge> open(const Bridge::Timing& timing = reloadingAtOnce) {
        // Each KWinScripting stays in hosts for the fixture's life, so the object handed to
        // Bridge::open outlives this call.
        auto opened =
            Bridge::open(queue, quillmere,
                         *hosts.emplace_back(std::make_unique<KWinScripting>(quillmere, shipped)), timing);
        // Every MirrorChange is gathered in told, in order; tests read it and clear it between
        // sessions.
        if (opened)
            opened->listen([this](const MirrorChange& change) { told.push_back(change); });
        return opened;
    }

    // KWin's scripting interface on the bus, as the bridge loads the script through it; kept for the test.
    KWinScripting& scripting(PrivateBus& on, const std::filesystem::path& file) {
        return *hosts.emplace_back(std::make_unique<KWinScripting>(on.connect(), file));
    }

    // Owned by process 10, not the test's own, at 800 by 600.
    static json window(const std::string& id) {
        return samples::window(id, 10, samples::rect(0, 0, 800, 600));
    }

    // Members are built in declaration order, so the folder exists before the variables and paths
    // that point into it.
    TemporaryDirectory runtime;
    const ScopedEnvironment runtimeFolder{"XDG_RUNTIME_DIR", runtime.path().string()};
    const std::filesystem::path shipped = runtime / "quillmere-bridge.js";
    const ScopedEnvironment display{"WAYLAND_DISPLAY", (runtime.path() / "wayland-0").string()};
    // The test plays KWin, whose script calls from KWin's own process.
    std::optional<CompositorSocket> compositor{std::in_place, runtime.path() / "wayland-0"};
    std::vector<std::unique_ptr<KWinScripting>> hosts;
    PrivateBus bus;
    // Its base service is the name the copy of the script must call back.
    QDBusConnection quillmere = bus.connect();
    QtMainQueue queue;
    std::vector<MirrorChange> told;
};

TEST_F(KWinBridgeTest, TheScriptIsLoadedAndRunAndItsSnapshotFillsTheMirror) {
    FakeKWin kwin(bus);
    const auto bridge = open();
    ASSERT_TRUE(bridge);
    const std::filesystem::path loaded = kwin.file();
    EXPECT_EQ(loaded.parent_path().parent_path(), runtime.path());
    EXPECT_TRUE(loaded.parent_path().filename().string().starts_with("quillmere-kwin-")) << loaded;
    // owner_all is read, write and search for the owner alone, nothing for group or others.
    EXPECT_EQ(std::filesystem::status(loaded.parent_path()).permissions(), std::filesystem::perms::owner_all);
    const std::string copy = files::read(loaded);
    const std::string named = "const quillmereConnection = '" + quillmere.baseService().toStdString() +
                              "';\nconst quillmereToken = '";
    ASSERT_TRUE(copy.starts_with(named)) << copy;
    // Sixty-four hex digits are the 32 random bytes of the token, followed by the shipped text
    // unchanged.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}';\n// the bridge\n$")
                    .match(QString::fromStdString(copy.substr(named.size())))
                    .hasMatch())
        << "a copy that calls this Quillmere's own connection and shows a token of 32 random bytes: " << copy;
    EXPECT_EQ(kwin.runs(), 1);
    EXPECT_TRUE(bridge->status().loaded);
    // Loaded and run, it answers nothing until the script says Hello.
    EXPECT_FALSE(bridge->status().answering);

    // The script proves itself with the token FakeKWin read from the copy it loaded.
    FakeBridge script(kwin.connection(), kwin.token());
    script.hello(samples::snapshot({window("{a}")}));
    EXPECT_FALSE(std::filesystem::exists(loaded)) << "the copy KWin read stays once its bridge said Hello";
    EXPECT_EQ(bridge->status(),
              (BridgeFacts{.loaded = true,
                           .answering = true,
                           .version = "protocol " + protocol.toStdString() + ", KWin script API 6"}));
    ASSERT_NE(bridge->mirror().window("{a}"), nullptr);
    EXPECT_TRUE(std::ranges::any_of(told, [&](const MirrorChange& change) {
        return change.kind == Kind::windowCreated && change.window == bridge->mirror().number("{a}");
    }));
}

TEST_F(KWinBridgeTest, TheStartWaitsForTheFirstSnapshotSoThatTheWindowsAreThere) {
    FakeKWin kwin(bus);
    // FakeKWin sends Hello from its own thread as soon as the script is run, so open can wait for
    // it without this thread's event loop turning.
    kwin.helloOnRun(samples::snapshot({window("{a}")}).dump());
    Bridge::Timing patient = reloadingAtOnce;
    patient.firstHello = 10s;
    const auto bridge = Bridge::open(queue, bus.connect(), scripting(bus, shipped), patient);
    ASSERT_TRUE(bridge);
    EXPECT_TRUE(bridge->status().answering);
    EXPECT_NE(bridge->mirror().window("{a}"), nullptr);
}

TEST_F(KWinBridgeTest, ACopyLeftBehindIsTakenOutFirstAndTheScriptIsTakenOutAtTheEnd) {
    FakeKWin kwin(bus);
    // Destroying the bridge unloads its script: the first unload.
    open().reset();
    EXPECT_EQ(kwin.unloads(), 1);
    EXPECT_FALSE(kwin.loaded());
    // Leaves a script loaded that names another connection and a token of 64 'c' digits, as a
    // Quillmere that ended without unloading would.
    KWinScripting(bus.connect(), shipped).load({.connection = ":1.9999", .token = std::string(64, 'c')});
    const auto bridge = open();
    EXPECT_EQ(kwin.unloads(), 2) << "the copy left behind";
    // One run each for the first bridge, the copy left behind and the new bridge.
    EXPECT_EQ(kwin.runs(), 3);
}

TEST_F(KWinBridgeTest, WithoutKWinOrWhenItRefusesTheScriptTheStatusSaysWhy) {
    {
        // With no FakeKWin, nothing owns org.kde.KWin on the bus.
        const auto bridge = open();
        ASSERT_TRUE(bridge) << "the desktop runs on, and the setup checks say what is wrong";
        EXPECT_EQ(bridge->status(), (BridgeFacts{.problem = "KWin does not answer on the session bus"}));
    }
    FakeKWin kwin(bus);
    // loadScript now replies -1, which the bridge reports with the path of its copy.
    kwin.refuseLoads();
    {
        const auto bridge = open();
        EXPECT_TRUE(bridge->status().problem.starts_with("KWin did not load the bridge from " +
                                                         (runtime / "quillmere-kwin-").string()))
            << bridge->status().problem;
    }
    // The shipped file gone, the problem carries the system's error text for the missing file.
    std::filesystem::remove(shipped);
    const auto bridge = open();
    EXPECT_EQ(bridge->status().problem,
              "the bridge's script cannot be read: " + shipped.string() + ": No such file or directory");
}

TEST_F(KWinBridgeTest, KWinRestartedGetsTheScriptAgainAndItsStateIsReadAnew) {
    FakeKWin kwin(bus);
    const auto bridge = open();
    FakeBridge script(kwin.connection(), kwin.token());
    script.hello(samples::snapshot({window("{a}")}));

    // Unregistering org.kde.KWin is what the bridge sees as KWin ending.
    kwin.leave();
    ASSERT_TRUE(runEventsUntil([&] { return !bridge->status().answering; }));
    EXPECT_FALSE(bridge->mirror().connected());
    EXPECT_NE(bridge->mirror().window("{a}"), nullptr) << "kept for what is saved meanwhile";

    kwin.comeBack();
    ASSERT_TRUE(runEventsUntil([&] { return kwin.runs() == 2; }));
    // The old script's poll is answered with stop, so it cannot act on the new session.
    EXPECT_EQ(parsed(script.events(json::array())), (json{{"stop", true}})) << "the session before is over";
    told.clear();
    FakeBridge again(kwin.connection(), kwin.token());
    again.hello(samples::snapshot({window("{b}")}));
    EXPECT_EQ(bridge->mirror().window("{a}"), nullptr);
    EXPECT_NE(bridge->mirror().window("{b}"), nullptr);
    ASSERT_GE(told.size(), 2u);
    // The old session's window is destroyed before the new snapshot's window is created.
    EXPECT_EQ(told[0].kind, Kind::windowDestroyed);
    EXPECT_EQ(told[1].kind, Kind::windowCreated);
}

TEST_F(KWinBridgeTest, ABridgeThatStopsAnsweringIsLoadedAgain) {
    FakeKWin kwin(bus);
    Bridge::Timing soonLost = reloadingAtOnce;
    // After Hello the script never polls again, so 400ms without a poll counts as lost and the
    // script is loaded a second time.
    soonLost.service.lostAfter = 400ms;
    const auto bridge = open(soonLost);
    FakeBridge script(kwin.connection(), kwin.token());
    script.hello(samples::snapshot({}));
    ASSERT_TRUE(runEventsUntil([&] { return kwin.runs() == 2; }));
    EXPECT_EQ(bridge->status().problem, "the bridge stopped answering");
}

// KWin tells no one that a script was unloaded: Quillmere asks whether its script is still loaded, and
// loads it again when it is not.
TEST_F(KWinBridgeTest, TheScriptUnloadedFromKWinIsLoadedAgain) {
    FakeKWin kwin(bus);
    const auto bridge = open();
    FakeBridge script(kwin.connection(), kwin.token());
    script.hello(samples::snapshot({window("{a}")}));

    // Unloaded through another scripting object; FakeKWin clears its loaded flag whatever file is
    // named, and the bridge's check every 20ms finds it gone.
    scripting(bus, "/elsewhere.js").unload();
    ASSERT_TRUE(runEventsUntil([&] { return kwin.runs() == 2; }));
    EXPECT_EQ(bridge->status(),
              (BridgeFacts{.loaded = true, .problem = "KWin no longer has the bridge's script loaded"}));
    EXPECT_EQ(parsed(script.events(json::array())), (json{{"stop", true}}));
    FakeBridge again(kwin.connection(), kwin.token());
    again.hello(samples::snapshot({window("{a}")}));
    EXPECT_TRUE(bridge->status().answering);
}

// No socket takes connections where WAYLAND_DISPLAY points: a KWin that leaves has ended with the session. A
// bus that carries nothing more leaves the connection open but hearing nothing, as one that libdbus no
// longer reads: that counts as the bus gone once a call to itself has not come back.
TEST_F(KWinBridgeTest, TheSessionBusOrTheCompositorGoingAwayIsToldOnce) {
    compositor.reset();
    struct Case {
        std::string gone;
        std::function<void(PrivateBus&, FakeKWin&)> end;
        // Short only where nothing can come back, so that a busy bus does not pass for one gone.
        MainQueue::Duration heardWithin = Bridge::Timing{}.heardWithin;
    };
    // Each case runs on its own bus and FakeKWin, so ending them leaves the fixture's bus
    // untouched; pausing keeps the connection open but silent, hence the 1s wait for a call to
    // itself.
    for (const Case& given :
         {Case{"the session bus", [](PrivateBus&ending, FakeKWin&) { ending.stop(); }},
          Case{"the session bus", [](PrivateBus&ending, FakeKWin&) { ending.pause(); }, 1s},
          Case{"the compositor", [](PrivateBus&, FakeKWin&kwin) { kwin.leave(); }}}) {
        PrivateBus own;
        FakeKWin kwin(own);
        Bridge::Timing timing = reloadingAtOnce;
        timing.heardWithin = given.heardWithin;
        const auto bridge = Bridge::open(queue, own.connect(), scripting(own, shipped), timing);
        std::vector<std::string> gone;
        bridge->onGone([&](const std::string& what) { gone.push_back(what); });
        given.end(own, kwin);
        ASSERT_TRUE(runEventsUntil([&] { return !gone.empty(); })) << given.gone;
        // Exactly one report per case, naming what went away.
        EXPECT_EQ(gone, std::vector<std::string>{given.gone});
        EXPECT_EQ(bridge->status().problem, given.gone + " went away");
    }
}

} // namespace
} // namespace quillmere
