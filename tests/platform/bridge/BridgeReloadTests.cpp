#include "platform/ManualMainQueue.h"
#include "platform/bridge/Bridge.h"
#include "platform/bridge/BridgeSamples.h"
#include "platform/bridge/CompositorSocket.h"
#include "platform/bridge/FakeBridge.h"
#include "platform/bridge/FakeHost.h"
#include "platform/bridge/PrivateBus.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

const json stopAnswer = {{"stop", true}};

// The bridge on the manual clock, its service on a private bus, the script played by the test on the
// compositor's connection, as the bridge calls from inside it.
class BridgeReloadTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(compositor.registerService(compositorName));
    }

    std::unique_ptr<Bridge> open(FakeHost& host) { return Bridge::open(queue, bus.connect(), host, timing); }

    // A new script's Hello, as a bridge loaded again says it.
    void hello(FakeBridge& script, const std::string& id) {
        ASSERT_EQ(script.hello(samples::snapshot({samples::window(id, 10, samples::rect(0, 0, 800, 600))}))
                      .value("accepted", false),
                  true);
    }

    // Moves the clock on until the host was asked to load once more; how long that took, or none within
    // the bound.
    std::optional<MainQueue::Duration> untilLoaded(const FakeHost& host, MainQueue::Duration bound) {
        const std::size_t before = host.loads.size();
        const MainQueue::Instant from = queue.now();
        while (host.loads.size() == before && queue.now() - from < bound)
            queue.advance(100ms);
        if (host.loads.size() == before)
            return std::nullopt;
        return host.loads.back() - from;
    }

    // The test's bridges answer only what a test has them answer: they are not asked to prove that they run,
    // unless a test says so.
    Bridge::Timing timing{.service = {.hold = 20s, .lostAfter = 1h, .resultTimeout = 5s},
                          .firstHello = 0ms,
                          .insideCheck = 1s,
                          .quietFor = 1h,
                          .answerWithin = 2s,
                          .helloWithin = 1h,
                          .reloadAfter = 500ms,
                          .longestReloadWait = 8s,
                          .steadyAfter = 1min};
    const TestCompositor display;
    PrivateBus bus;
    QDBusConnection compositor = bus.connect();
    ManualMainQueue queue;
};

TEST_F(BridgeReloadTest, ABridgeTakenOutIsNoticedWithinTwoSecondsAndLoadedAgain) {
    FakeHost kwin(queue, false);
    const auto bridge = open(kwin);
    ASSERT_TRUE(bridge);
    FakeBridge script(compositor, kwin.token());
    hello(script, "{a}");
    queue.advance(10s);
    EXPECT_TRUE(bridge->status().answering);
    EXPECT_EQ(kwin.checks, 10) << "asked every second while the session runs";
    auto poll = script.poll();
    script.events(json::array());

    kwin.takeOut();
    queue.advance(1s);
    EXPECT_FALSE(bridge->status().answering);
    EXPECT_EQ(bridge->status().problem, "the script was unloaded");
    EXPECT_EQ(parsed(FakeBridge::answer(poll)), stopAnswer)
        << "the poll of the bridge taken out is let go at once";
    ASSERT_EQ(kwin.loads.size(), 1u);
    queue.advance(500ms);
    ASSERT_EQ(kwin.loads.size(), 2u) << "loaded again";
    EXPECT_TRUE(bridge->status().loaded);

    const int checks = kwin.checks;
    queue.advance(5s);
    EXPECT_EQ(kwin.checks, checks) << "not asked while no session runs";
    kwin.inside = true;
    FakeBridge again(compositor, kwin.token());
    hello(again, "{b}");
    EXPECT_TRUE(bridge->status().answering);
    EXPECT_NE(bridge->mirror().window("{b}"), nullptr);
    queue.advance(3s);
    EXPECT_EQ(kwin.checks, checks + 3);
    EXPECT_TRUE(bridge->status().answering);
}

// GNOME Shell says when it stops its extension, and runs it again by itself: the session ends at once, the
// extension is neither asked about nor loaded, and its own Hello begins the next session.
TEST_F(BridgeReloadTest, AHostThatTellsEndsTheSessionAtOnceAndWaitsForTheBridgesHello) {
    FakeHost shell(queue, true);
    const auto bridge = open(shell);
    FakeBridge extension(compositor, shell.token());
    hello(extension, "7");

    shell.takeOut();
    EXPECT_FALSE(bridge->status().answering);
    EXPECT_EQ(bridge->status().problem, "the extension was turned off");
    queue.advance(10min);
    EXPECT_EQ(shell.loads.size(), 1u);
    EXPECT_EQ(shell.checks, 0);

    hello(extension, "8");
    EXPECT_EQ(bridge->status(), (BridgeFacts{.loaded = true,
                                             .answering = true,
                                             .version = "protocol " + protocol.toStdString() + ", 6"}));
}

// A load that fails is tried again after twice the wait of the one before, up to the longest wait, and
// never given up: whoever unloads the bridge, a later load may last. The problem stays for the setup checks
// to show.
TEST_F(BridgeReloadTest, LoadsThatFailWaitLongerEachTimeUpToTheLongestWaitAndGoOn) {
    FakeHost kwin(queue, false);
    const auto bridge = open(kwin);
    FakeBridge script(compositor, kwin.token());
    hello(script, "{a}");
    kwin.refusal = "KWin did not load the bridge";
    kwin.takeOut();
    queue.advance(1s);
    ASSERT_FALSE(bridge->status().answering);

    std::vector<MainQueue::Duration> waits;
    for (int load = 0; load < 20; ++load)
        if (const auto waited = untilLoaded(kwin, 10min))
            waits.push_back(*waited);
    EXPECT_EQ(std::vector(waits.begin(), waits.begin() + 6),
              (std::vector<MainQueue::Duration>{500ms, 1s, 2s, 4s, 8s, 8s}));
    EXPECT_EQ(waits.size(), 20u);
    EXPECT_EQ(waits.back(), 8s);
    EXPECT_EQ(bridge->status().problem, "KWin did not load the bridge");

    kwin.refusal.reset();
    kwin.inside = true;
    ASSERT_TRUE(untilLoaded(kwin, 10min));
    hello(script, "{a}");
    EXPECT_TRUE(bridge->status().answering);
}

// A bridge that is taken out again soon after each load is loaded again later each time, not over and over;
// one that then stays for a while is loaded again at once the next time it is taken out.
TEST_F(BridgeReloadTest, ABridgeTakenOutRightAfterEachLoadIsLoadedLessAndLessOften) {
    FakeHost kwin(queue, false);
    const auto bridge = open(kwin);
    FakeBridge script(compositor, kwin.token());
    hello(script, "{a}");

    std::vector<MainQueue::Duration> waits;
    for (int load = 0; load < 4; ++load) {
        kwin.takeOut();
        queue.advance(1s);
        const auto waited = untilLoaded(kwin, 10min);
        ASSERT_TRUE(waited) << "load " << load;
        waits.push_back(*waited);
        kwin.inside = true;
        hello(script, "{a}");
    }
    EXPECT_EQ(waits, (std::vector<MainQueue::Duration>{500ms, 1s, 2s, 4s}));

    queue.advance(timing.steadyAfter);
    kwin.takeOut();
    queue.advance(1s);
    EXPECT_EQ(untilLoaded(kwin, 10min), 500ms);
}

// The compositor stopped for longer than its bridge may be silent: nothing is loaded into it while it does
// not answer, which would only hold Quillmere up and use the tries. Once it answers again its own bridge
// comes back by itself, or is loaded again when it has not within a while.
TEST_F(BridgeReloadTest, ACompositorThatDoesNotAnswerIsLoadedIntoOnlyOnceItsBridgeDidNotComeBack) {
    timing.service.lostAfter = 30s;
    FakeHost kwin(queue, false);
    const auto bridge = open(kwin);
    FakeBridge script(compositor, kwin.token());
    for (const bool comesBack : {true, false}) {
        hello(script, "{a}");
        const std::size_t loads = kwin.loads.size();
        kwin.answers = false;
        queue.advance(5min);
        EXPECT_FALSE(bridge->status().answering);
        EXPECT_EQ(kwin.loads.size(), loads) << "loaded while it does not answer";

        kwin.answers = true;
        queue.advance(2s);
        EXPECT_EQ(kwin.loads.size(), loads) << "loaded before its bridge could come back";
        if (comesBack) {
            hello(script, "{a}");
            queue.advance(10s);
            EXPECT_EQ(kwin.loads.size(), loads) << "loaded though its bridge came back";
        } else {
            const auto waited = untilLoaded(kwin, 1min);
            ASSERT_TRUE(waited) << "not loaded again";
            EXPECT_LE(*waited, timing.helloAgainWithin);
        }
    }
}

// KWin says a script is loaded under the bridge's name, but any program may have unloaded Quillmere's and
// loaded its own under that name: a bridge not heard for a while is asked to answer, and one that does not,
// while KWin answers, is taken for another's and loaded over. One that answers, or one whose KWin does not
// answer either (stopped), stays.
TEST_F(BridgeReloadTest, AScriptUnderTheBridgesNameThatDoesNotAnswerIsLoadedOver) {
    timing.quietFor = 2s;
    struct Case {
        std::string name;
        bool bridgeAnswers;
        bool kwinAnswers;
        bool loadedOver;
    };
    for (const Case& given :
         {Case{"Quillmere's bridge", true, true, false}, Case{"another's script", false, true, true},
          Case{"a KWin that is stopped", false, false, false}}) {
        FakeHost kwin(queue, false);
        const auto bridge = open(kwin);
        FakeBridge script(compositor, kwin.token());
        hello(script, "{a}");
        auto poll = script.poll();
        // Calls of one connection arrive in order: once this is answered the poll is held.
        script.events(json::array());
        queue.advance(3s);
        kwin.answers = given.kwinAnswers;
        const json asked = parsed(FakeBridge::answer(poll));
        ASSERT_EQ(asked.size(), 1u) << given.name << ": asked to answer once it was quiet";
        EXPECT_EQ(asked[0]["type"], "ping") << given.name;
        if (given.bridgeAnswers)
            script.results(json::array({{{"request", asked[0]["request"]}, {"ok", true}}}));
        queue.advance(2s + 500ms);
        EXPECT_EQ(kwin.loads.size(), given.loadedOver ? 2u : 1u) << given.name;
        EXPECT_EQ(bridge->status().answering, !given.loadedOver) << given.name;
        if (given.loadedOver) {
            EXPECT_EQ(bridge->status().problem,
                      "a script that is not Quillmere's bridge runs under its name");
        }
    }
}

// A bridge loaded that never says Hello (another's script took its name at once, or it did not start) is
// loaded again, less and less often; one that says Hello is not.
TEST_F(BridgeReloadTest, ABridgeLoadedThatSaysNoHelloIsLoadedAgain) {
    timing.helloWithin = 5s;
    FakeHost kwin(queue, false);
    const auto bridge = open(kwin);
    EXPECT_EQ(untilLoaded(kwin, 1min), 5s + 500ms);
    EXPECT_EQ(untilLoaded(kwin, 1min), 5s + 1s);
    FakeBridge script(compositor, kwin.token());
    hello(script, "{a}");
    EXPECT_EQ(untilLoaded(kwin, 1min), std::nullopt);
    EXPECT_TRUE(bridge->status().answering);
}

// An answer about the bridge of a session that has ended since does not end the next one.
TEST_F(BridgeReloadTest, AnAnswerAboutAnEarlierSessionsBridgeIsIgnored) {
    struct SlowHost final : Bridge::Host {
        std::string compositor() const override { return "Compositor"; }
        DesktopEnvironment environment() const override { return DesktopEnvironment::kdePlasma; }
        QString busName() const override { return compositorName; }
        std::optional<std::string> load(const Bridge::Introduction& told) override {
            introduction = told;
            return std::nullopt;
        }
        void unload() override {}
        std::string version(const std::string& api) const override { return api; }
        std::optional<std::string> withoutPictures() const override { return std::nullopt; }
        void checkInside(std::function<void(std::optional<std::string>)> answered) override {
            asked.push_back(std::move(answered));
        }
        std::vector<std::function<void(std::optional<std::string>)>> asked;
        Bridge::Introduction introduction;
    } kwin;
    const auto bridge = Bridge::open(queue, bus.connect(), kwin, timing);
    FakeBridge script(compositor, [&] { return QString::fromStdString(kwin.introduction.token); });
    hello(script, "{a}");
    queue.advance(1s);
    ASSERT_EQ(kwin.asked.size(), 1u);

    hello(script, "{b}");
    kwin.asked.front()("the script was unloaded");
    EXPECT_TRUE(bridge->status().answering);
}

} // namespace
} // namespace quillmere
