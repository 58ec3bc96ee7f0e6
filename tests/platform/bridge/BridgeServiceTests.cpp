#include "platform/bridge/BridgeSamples.h"
#include "platform/bridge/BridgeService.h"
#include "platform/bridge/FakeBridge.h"
#include "platform/bridge/PrivateBus.h"
#include "platform/qt/QtMainQueue.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

const json stop = {{"stop", true}};
const json goOn = {{"stop", false}};

// The service on a private bus with short times, and a bridge played by the test beside it.
class BridgeServiceTest : public testing::Test {
  protected:
    BridgeServiceTest() : kwin(bus.connect()) {
        service.emplace(
            queue,
            BridgeService::Handlers{
                .started = [this](const BridgeSnapshot& snapshot,
                                  const std::string& api) { started.emplace_back(snapshot, api); },
                .events = [this](const std::vector<BridgeEvent::Any>& got) { events.push_back(got); },
                .lost = [this] { ++lost; },
                .shortcuts =
                    [] {
                        return std::vector<BridgeMessages::Shortcut>{
                            {"quillmere-Meta+H", "Quillmere: Meta+H", "Meta+H"}};
                    }},
            BridgeService::Timing{.hold = 200ms, .lostAfter = 400ms, .resultTimeout = 200ms});
    }

    void SetUp() override {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_EQ(service->serve(bus.connect()), std::nullopt);
    }

    json window(const std::string& id) { return samples::window(id, 10, samples::rect(0, 0, 800, 600)); }

    PrivateBus bus;
    QtMainQueue queue;
    std::vector<std::pair<BridgeSnapshot, std::string>> started;
    std::vector<std::vector<BridgeEvent::Any>> events;
    int lost = 0;
    FakeBridge kwin;
    std::optional<BridgeService> service;
};

TEST_F(BridgeServiceTest, AHelloIsAcceptedWithASessionAndTheShortcutsToRegister) {
    const json answer = kwin.hello(samples::snapshot({window("{a}")}));
    EXPECT_EQ(answer["accepted"], true);
    EXPECT_FALSE(kwin.session.isEmpty());
    EXPECT_EQ(answer["shortcuts"],
              json::parse(R"([{"name":"quillmere-Meta+H","title":"Quillmere: Meta+H","keys":"Meta+H"}])"));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first.windows[0].id, "{a}");
    EXPECT_EQ(started[0].second, "6");
    EXPECT_TRUE(service->inSession());
}

TEST_F(BridgeServiceTest, ABridgeOfAnotherVersionOrWithAnUnreadableSnapshotIsRefused) {
    const json otherVersion = kwin.hello(samples::snapshot({}), "2");
    EXPECT_EQ(otherVersion["accepted"], false);
    EXPECT_EQ(otherVersion["reason"], "this Quillmere speaks protocol 1, not 2");
    const json unreadable = kwin.hello({{"windows", 3}});
    EXPECT_EQ(unreadable["accepted"], false);
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(service->inSession());
}

TEST_F(BridgeServiceTest, EventsReachTheMirrorInOrder) {
    kwin.hello(samples::snapshot({}));
    EXPECT_EQ(parsed(kwin.events({{{"type", "windowAdded"}, {"window", window("{a}")}},
                                  {{"type", "activeWindow"}, {"id", "{a}"}}})),
              goOn);
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(events[0].size(), 2u);
    EXPECT_EQ(std::get<BridgeEvent::ActiveWindow>(events[0][1]).id, "{a}");
}

TEST_F(BridgeServiceTest, RequestsSentInOneTurnGoOutTogetherOnTheHeldPoll) {
    kwin.hello(samples::snapshot({window("{a}")}));
    auto poll = kwin.poll();
    // Calls of one connection arrive in order: once this is answered the poll is held.
    kwin.events(json::array());
    EXPECT_FALSE(poll.isFinished());
    service->send(BridgeMessages::Request::activate("{a}"));
    service->send(BridgeMessages::Request::setFrame("{a}", Rect(0, 0, 400, 300)));
    const json requests = parsed(FakeBridge::answer(poll));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0]["type"], "activate");
    EXPECT_EQ(requests[1]["type"], "setFrame");
}

TEST_F(BridgeServiceTest, APollWithoutRequestsIsAnsweredEmptyOnceItsHoldIsOver) {
    kwin.hello(samples::snapshot({}));
    const auto asked = queue.now();
    EXPECT_EQ(parsed(FakeBridge::answer(kwin.poll())), json::array());
    EXPECT_GE(queue.now() - asked, 200ms);
    EXPECT_EQ(lost, 0);
}

TEST_F(BridgeServiceTest, RequestsWaitingBeforeThePollAreAnsweredAtOnce) {
    kwin.hello(samples::snapshot({}));
    service->send(BridgeMessages::Request::addDesktop());
    EXPECT_EQ(parsed(FakeBridge::answer(kwin.poll())), json::parse(R"([{"type":"addDesktop"}])"));
}

TEST_F(BridgeServiceTest, AResultAnswersItsRequest) {
    kwin.hello(samples::snapshot({}));
    std::optional<BridgeMessages::RequestResult> got;
    service->ask(BridgeMessages::Request::ping,
                 [&](const BridgeMessages::RequestResult& result) { got = result; });
    const json requests = parsed(FakeBridge::answer(kwin.poll()));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(parsed(kwin.results({{{"request", requests[0]["request"]}, {"ok", true}}})), goOn);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->ok);
}

TEST_F(BridgeServiceTest, ARequestWithoutAnswerFailsInTimeAndNothingWaits) {
    struct Case {
        std::string name;
        bool bridgeRuns;
        std::string error;
    };
    for (const Case& given : {Case{"unanswered", true, "the bridge did not answer in time"},
                              Case{"no bridge", false, "the bridge is not running"}}) {
        if (given.bridgeRuns)
            kwin.hello(samples::snapshot({}));
        else
            service->endSession();
        std::optional<BridgeMessages::RequestResult> got;
        service->ask(BridgeMessages::Request::ping,
                     [&](const BridgeMessages::RequestResult& result) { got = result; });
        EXPECT_FALSE(got) << given.name << ": answered on the main queue, never inside the call";
        ASSERT_TRUE(runEventsUntil([&] { return got.has_value(); })) << given.name;
        EXPECT_FALSE(got->ok) << given.name;
        EXPECT_EQ(got->error, given.error) << given.name;
    }
}

TEST_F(BridgeServiceTest, ABridgeThatStopsPollingIsLostAndItsLaterCallsAreStopped) {
    kwin.hello(samples::snapshot({}));
    ASSERT_TRUE(runEventsUntil([&] { return lost == 1; }));
    EXPECT_FALSE(service->inSession());
    EXPECT_EQ(parsed(kwin.events(json::array())), stop);
    EXPECT_EQ(parsed(FakeBridge::answer(kwin.poll())), stop);
}

TEST_F(BridgeServiceTest, ANewHelloStopsTheOldSessionAndReadsTheStateAnew) {
    FakeBridge old(bus.connect());
    old.hello(samples::snapshot({window("{a}")}));
    auto oldPoll = old.poll();
    const json again = kwin.hello(samples::snapshot({window("{b}")}));
    EXPECT_EQ(again["accepted"], true);
    EXPECT_NE(kwin.session, old.session);
    EXPECT_EQ(parsed(FakeBridge::answer(oldPoll)), stop) << "the held poll of the old session";
    EXPECT_EQ(parsed(old.events(json::array())), stop);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].first.windows[0].id, "{b}");
}

TEST_F(BridgeServiceTest, TheNameTakenSaysWhy) {
    BridgeService second(queue, {}, {});
    EXPECT_EQ(second.serve(bus.connect()),
              "the name com.brenvald.Quillmere is taken on the session bus: does another Quillmere run?");
}

TEST_F(BridgeServiceTest, AServiceThatEndsStopsItsBridge) {
    kwin.hello(samples::snapshot({}));
    auto poll = kwin.poll();
    kwin.events(json::array());
    service.reset();
    EXPECT_EQ(parsed(FakeBridge::answer(poll)), stop);
}

} // namespace
} // namespace quillmere
