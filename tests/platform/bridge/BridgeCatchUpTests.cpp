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

    // Starts a catch-up whose end is told through `caughtUp`, with the focused window as it then stands.
    void catchUp() {
        bridge->catchUp([this] { caughtUp = bridge->mirror().activeWindow(); });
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
}

// A bridge that does not answer holds the command no longer than the wait, and a late answer does not run
// it again; with no session the command goes on at once.
TEST_F(BridgeCatchUpTest, GoesOnWithTheMirrorAsItStandsWhenTheBridgeDoesNotAnswer) {
    catchUp();
    const json ping = nextRequest();
    queue.advance(999ms);
    EXPECT_FALSE(caughtUp);
    queue.advance(1ms);
    ASSERT_TRUE(caughtUp);
    EXPECT_EQ(*caughtUp, bridge->mirror().number("2"));

    caughtUp.reset();
    script.results(json::array({{{"request", ping["request"]}, {"ok", true}}}));
    queue.advance(10s);
    EXPECT_FALSE(caughtUp) << "run twice";

    host.takeOut();
    catchUp();
    queue.advance(0ms);
    EXPECT_TRUE(caughtUp) << "held while no bridge runs";
}

} // namespace
} // namespace quillmere
