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

// A session of two windows, the second focused, with the bridge's poll under way.
class BridgeCatchUpTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(compositor.registerService(compositorName));
        bridge = Bridge::open(queue, bus.connect(), host, timing);
        ASSERT_TRUE(bridge);
        ASSERT_EQ(script
                      .hello(samples::snapshot({samples::window("1", 10, samples::rect(0, 0, 800, 600)),
                                                samples::window("2", 11, samples::rect(800, 0, 800, 600))}))
                      .value("accepted", false),
                  true);
    }

    // Starts a catch-up whose end is told through `caughtUp`, with the focused window as it then stands and
    // why the bridge could not catch up, and whose slowness through `slow`.
    void catchUp() {
        bridge->catchUp(
            [this](const Bridge::Behind& behind) {
                caughtUp = bridge->mirror().activeWindow();
                this->behind = behind;
                ++ends;
            },
            [this](const std::string& compositor) { slow.push_back(compositor); });
    }

    // The request the bridge hands out next.
    json nextRequest() { return parsed(FakeBridge::answer(script.poll())).at(0); }

    Bridge::Timing timing{.service = {.hold = 20s, .lostAfter = 1h, .resultTimeout = 5s},
                          .firstHello = 0ms,
                          .catchUpWithin = 1s};
    const TestCompositor display;
    PrivateBus bus;
    QDBusConnection compositor = bus.connect();
    ManualMainQueue queue;
    FakeHost host{queue, true};
    std::unique_ptr<Bridge> bridge;
    FakeBridge script{compositor, host.token()};
    std::optional<std::optional<WindowId>> caughtUp;
    Bridge::Behind behind;
    int ends = 0;
    std::vector<std::string> slow;
};

// The focus moved inside the compositor just before a command arrived: the command waits for the bridge's
// answer to a ping, which comes after the event that tells of the move.
TEST_F(BridgeCatchUpTest, WaitsForTheBridgesAnswerWhichComesAfterWhatItSawBefore) {
    catchUp();
    const json ping = nextRequest();
    EXPECT_EQ(ping["type"], "ping");
    queue.advance(500ms);
    EXPECT_FALSE(caughtUp) << "not before the bridge answered";

    script.events(json::array({{{"type", "activeWindow"}, {"id", "1"}}}));
    script.results(json::array({{{"request", ping["request"]}, {"ok", true}}}));
    queue.advance(0ms);
    ASSERT_TRUE(caughtUp);
    EXPECT_EQ(*caughtUp, bridge->mirror().number("1"));
    EXPECT_EQ(behind, std::nullopt);
    EXPECT_TRUE(slow.empty());
}

// Under load the bridge answers late: past the wait, the caller hears that the compositor is slow, and the
// command still waits for what happened before it, here the focus moved, and runs once.
TEST_F(BridgeCatchUpTest, WaitsPastTheWaitForALateAnswerAndSaysThatTheCompositorIsSlow) {
    catchUp();
    const json ping = nextRequest();
    queue.advance(999ms);
    EXPECT_TRUE(slow.empty());
    queue.advance(1ms);
    EXPECT_EQ(slow, std::vector<std::string>{host.compositor()});
    EXPECT_FALSE(caughtUp) << "acted on the focus as it stood before the command";

    queue.advance(3s);
    script.events(json::array({{{"type", "activeWindow"}, {"id", "1"}}}));
    script.results(json::array({{{"request", ping["request"]}, {"ok", true}}}));
    queue.advance(10s);
    ASSERT_TRUE(caughtUp);
    EXPECT_EQ(*caughtUp, bridge->mirror().number("1"));
    EXPECT_EQ(behind, std::nullopt);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(slow.size(), 1u) << "said slow twice";
}

// A compositor stopped or hung gives no answer within the service's result timeout, and one whose bridge is
// taken out none at all: the caller hears why, once, in the words the log uses.
TEST_F(BridgeCatchUpTest, SaysWhyItCouldNotCatchUpWhenNoAnswerComesOrNoBridgeRuns) {
    catchUp();
    nextRequest();
    queue.advance(4999ms);
    EXPECT_FALSE(caughtUp);
    queue.advance(1ms);
    ASSERT_TRUE(caughtUp);
    ASSERT_TRUE(behind);
    EXPECT_EQ(behind->text(),
              host.compositor() + "'s bridge does not answer (nothing came back within 5 seconds)");
    EXPECT_EQ(ends, 1);

    host.takeOut();
    caughtUp.reset();
    slow.clear();
    catchUp();
    queue.advance(0ms);
    ASSERT_TRUE(caughtUp) << "held while no bridge runs";
    ASSERT_TRUE(behind);
    EXPECT_EQ(behind->text(),
              host.compositor() + "'s bridge does not answer (" + bridge->status().problem + ")");
    EXPECT_FALSE(bridge->status().problem.empty());
    queue.advance(10s);
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(slow.empty());
}

} // namespace
} // namespace quillmere
