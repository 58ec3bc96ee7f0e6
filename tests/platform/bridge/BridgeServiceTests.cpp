#include "platform/CapturingLogSink.h"
#include "platform/bridge/BridgeSamples.h"
#include "platform/bridge/BridgeService.h"
#include "platform/bridge/CompositorSocket.h"
#include "platform/bridge/FakeBridge.h"
#include "platform/bridge/PrivateBus.h"
#include "platform/bridge/RandomHex.h"
#include "platform/qt/QtMainQueue.h"
#include "support/BuildPaths.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

namespace quillmere {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

const json stop = {{"stop", true}};
const json goOn = {{"stop", false}};
const json helloAgain = {{"stop", true}, {"helloAgain", true}};

// Longer than any test takes, and shorter than the bridge's calls wait for their answer: nothing ends by
// itself while a test looks, however slow the machine.
const BridgeService::Timing unhurried{.hold = 50s, .lostAfter = 50s, .resultTimeout = 50s};
// The one time a test waits out is short; the others stay unhurried. A bridge is lost only after a silence
// longer than a call takes to come and go on a slow machine, so that one that calls at once never is.
const BridgeService::Timing shortHold{.hold = 200ms, .lostAfter = 50s, .resultTimeout = 50s};
const BridgeService::Timing shortResultTimeout{.hold = 50s, .lostAfter = 50s, .resultTimeout = 200ms};
const BridgeService::Timing soonLost{.hold = 200ms, .lostAfter = 2s, .resultTimeout = 50s};

// A call the service gets, as a case of a table.
struct Call {
    std::string name;
    QString method;
    QStringList arguments;
};

// The service on a private bus, and a bridge played by the test beside it from KWin's own connection, the
// one that owns KWin's name, of the process that serves the display.
class BridgeServiceTest : public testing::Test {
  protected:
    BridgeServiceTest() : compositor(bus.connect()), kwin(compositor) {
        compositor.registerService(kwinName);
        service.emplace(queue, handlers(), unhurried, trust);
    }

    BridgeService::Handlers handlers() {
        return {.started = [this](const BridgeSnapshot& snapshot,
                                  const std::string& api) { started.emplace_back(snapshot, api); },
                .events = [this](const std::vector<BridgeEvent::Any>& got) { events.push_back(got); },
                .lost = [this] { ++lost; },
                .shortcuts =
                    [] {
                        return std::vector<BridgeMessages::Shortcut>{
                            {"quillmere-Meta+H", "Quillmere: Meta+H", "Meta+H"}};
                    }};
    }

    void SetUp() override {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_EQ(service->serve(bus.connect()), std::nullopt);
    }

    json window(const std::string& id) { return samples::window(id, 10, samples::rect(0, 0, 800, 600)); }

    // Another Quillmere, as after a restart, or the service with the timing a test waits out.
    void serveAnew(BridgeService::Timing timing = unhurried) {
        service.reset();
        service.emplace(queue, handlers(), timing, trust);
        ASSERT_EQ(service->serve(bus.connect()), std::nullopt);
    }

    const QString kwinName = "org.kde.KWin";
    const BridgeService::Trust trust{.token = testToken.toStdString()};
    // The test serves the display: its connections are the compositor's, whatever names they own.
    const TestCompositor display;
    PrivateBus bus;
    QtMainQueue queue;
    std::vector<std::pair<BridgeSnapshot, std::string>> started;
    std::vector<std::vector<BridgeEvent::Any>> events;
    int lost = 0;
    QDBusConnection compositor;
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
    EXPECT_EQ(otherVersion["reason"], "this Quillmere speaks protocol 3, not \"2\"");
    // A bridge of the first protocol, which showed no token, learns why it is refused.
    const json first =
        parsed(kwin.call("Hello", {"1", "6", QString::fromStdString(samples::snapshot({}).dump())}));
    EXPECT_EQ(first["reason"], "this Quillmere speaks protocol 3, not \"1\"");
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
    serveAnew(shortHold);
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
    serveAnew(shortResultTimeout);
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

// Its compositor was stopped or hung, not replaced: the bridge heard again is asked for a new Hello, until
// another bridge said one; from then on it is stopped as any bridge of an older session.
TEST_F(BridgeServiceTest, ABridgeThatStopsPollingIsLostAndAskedForAHelloAgainUntilAnotherBegins) {
    serveAnew(soonLost);
    kwin.hello(samples::snapshot({}));
    ASSERT_TRUE(runEventsUntil([&] { return lost == 1; }));
    EXPECT_FALSE(service->inSession());
    EXPECT_EQ(parsed(kwin.events(json::array())), helloAgain);
    EXPECT_EQ(parsed(FakeBridge::answer(kwin.poll())), helloAgain);

    FakeBridge other(compositor);
    other.hello(samples::snapshot({}));
    EXPECT_EQ(parsed(kwin.events(json::array())), stop);
    EXPECT_EQ(parsed(FakeBridge::answer(kwin.poll())), stop);
}

// Silence counts from the bridge's latest call, whichever it was, once its poll was answered.
TEST_F(BridgeServiceTest, ABridgeSilentAfterItsLastEventsIsLost) {
    serveAnew(soonLost);
    kwin.hello(samples::snapshot({}));
    ASSERT_EQ(FakeBridge::answer(kwin.poll()), "[]");
    EXPECT_EQ(parsed(kwin.events(json::array())), goOn);
    EXPECT_TRUE(runEventsUntil([&] { return lost == 1; }));
}

TEST_F(BridgeServiceTest, ANewHelloStopsTheOldSessionAndReadsTheStateAnew) {
    FakeBridge old(compositor);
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

// The bridges call Quillmere's own connection, so a program that holds the name keeps nothing from working:
// the log names it, and the bridge is answered all the same.
TEST_F(BridgeServiceTest, ANameHeldByAnotherProgramIsNamedAndKeepsNothingFromWorking) {
    service.reset();
    QDBusConnection squatter = bus.connect();
    ASSERT_TRUE(squatter.registerService(QString::fromUtf8(bridge::serviceName.data())));
    CapturingLogSink log;
    service.emplace(queue, handlers(), unhurried, trust);
    QDBusConnection own = bus.connect();
    ASSERT_EQ(service->serve(own), std::nullopt);
    const std::string holder =
        "the name com.brenvald.Quillmere is held by process " + std::to_string(::getpid());
    EXPECT_TRUE(std::any_of(log.entries().begin(), log.entries().end(),
                            [&](const LogEntry& entry) { return entry.message.starts_with(holder); }));

    auto message =
        QDBusMessage::createMethodCall(own.baseService(), QString::fromUtf8(bridge::objectPath.data()),
                                       QString::fromUtf8(bridge::interfaceName.data()), "Hello");
    for (const QString& text : kwin.greeting(samples::snapshot({})))
        message << text;
    EXPECT_EQ(parsed(FakeBridge::answer(compositor.asyncCall(message)))["accepted"], true);
}

// Any script inside the compositor passes the process check, and any program allowed to monitor the bus reads
// every message: only a fresh proof of this run's token tells Quillmere's bridge. A Hello without one, or
// one read on the bus and sent again, is refused and changes nothing of the session under way; so is a call
// of the session without a seal of its own, or with one read on the bus.
TEST_F(BridgeServiceTest, NeitherAHelloNorACallWithoutAFreshProofOfTheTokenIsHeard) {
    kwin.hello(samples::snapshot({window("{a}")}));
    ASSERT_EQ(parsed(kwin.events(json::array())), goOn);
    const QStringList monitoredHello = kwin.said("Hello");
    const QStringList monitoredEvents = kwin.said("Events");
    const json forged = samples::snapshot({window("{forged}")});
    FakeBridge stranger(compositor, [] { return QString(64, 'b'); });
    const QString nonce = monitoredHello[3];
    const QString otherNonce = QString::fromStdString(randomHex(bridge::nonceBytes));
    const auto proofOf = [](const QString& text) {
        return QString::fromStdString(BridgeProof::hello(testToken.toStdString(), text.toStdString()));
    };
    const QString snapshot = QString::fromStdString(forged.dump());
    for (const Call& given : {
             Call{"the token in the clear", "Hello", {protocol, "6", snapshot, testToken}},
             Call{"no proof", "Hello", {protocol, "6", snapshot, otherNonce, ""}},
             Call{"a proof of another token", "Hello", stranger.greeting(forged)},
             Call{"a proof of another nonce", "Hello", {protocol, "6", snapshot, otherNonce, proofOf(nonce)}},
             Call{"a proof in capitals",
                  "Hello",
                  {protocol, "6", snapshot, otherNonce, proofOf(otherNonce).toUpper()}},
             Call{"a nonce that is no nonce", "Hello", {protocol, "6", snapshot, "x", proofOf("x")}},
             Call{"the Hello read on the bus", "Hello", monitoredHello},
             Call{"the Hello read, with another snapshot",
                  "Hello",
                  {protocol, "6", snapshot, monitoredHello[3], monitoredHello[4]}},
             Call{"events read on the bus", "Events", monitoredEvents},
             Call{"events with the seal read",
                  "Events",
                  {kwin.session, "[{\"type\":\"activeWindow\",\"id\":null}]", monitoredEvents[2]}},
             Call{"the poll with the seal of the events", "NextRequests", {kwin.session, monitoredEvents[2]}},
             Call{"events sealed for another token", "Events",
                  stranger.withSeal("Events", {kwin.session, "[]"})},
         }) {
        EXPECT_EQ(FakeBridge::error(FakeBridge(compositor).start(given.method, given.arguments)),
                  "org.freedesktop.DBus.Error.AccessDenied")
            << given.name;
    }
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(parsed(kwin.events(json::array())), goOn) << "the session under way goes on";
}

// A seal counts as spent even when its call is refused for its size: read on the bus, it cannot carry a
// smaller text after it.
TEST_F(BridgeServiceTest, ASealSpentOnACallTooLargeIsNotHeardAgain) {
    kwin.hello(samples::snapshot({}));
    const QString over(static_cast<qsizetype>(bridge::largestMessage), QChar('x'));
    EXPECT_EQ(FakeBridge::error(kwin.sealed("Events", {kwin.session, over})),
              "org.freedesktop.DBus.Error.LimitsExceeded");
    const QString seal = kwin.said("Events").last();
    EXPECT_EQ(FakeBridge::error(kwin.start("Events", {kwin.session, "[]", seal})),
              "org.freedesktop.DBus.Error.AccessDenied");
    EXPECT_EQ(parsed(kwin.events(json::array())), goOn);
}

TEST_F(BridgeServiceTest, AServiceThatEndsStopsItsBridge) {
    kwin.hello(samples::snapshot({}));
    auto poll = kwin.poll();
    kwin.events(json::array());
    service.reset();
    EXPECT_EQ(parsed(FakeBridge::answer(poll)), stop);
}

// Another program on the bus that tells what happened to the calls it made, each with its string arguments.
struct Stranger {
    std::string name;
    std::vector<std::string> errors;
};
Stranger callAsAnotherProgram(const QString& address, const std::vector<QStringList>& calls,
                              const QStringList& before = {}) {
    QStringList arguments = QStringList{"--address", address} + before;
    for (const QStringList& call : calls)
        arguments += QStringList{"--call"} + call;
    QProcess stranger;
    stranger.start(buildPaths::busStranger, arguments);
    // The service answers on this thread's event loop.
    EXPECT_TRUE(runEventsUntil([&] { return stranger.state() == QProcess::NotRunning; }));
    Stranger told;
    for (const QString& line : QString::fromUtf8(stranger.readAllStandardOutput()).split('\n')) {
        if (line.startsWith("name "))
            told.name = line.mid(5).toStdString();
        else if (line.startsWith("error "))
            told.errors.push_back(line.section(' ', 2).toStdString());
        else if (line.startsWith("answer "))
            told.errors.push_back("answered");
    }
    return told;
}

// Another program on the bus, even one that knows the session and holds the compositor's name, changes
// nothing: it is refused with an error, named once in the log, and the compositor's session goes on as it
// was.
TEST_F(BridgeServiceTest, OnlyTheCompositorsProcessIsAnsweredAndAStrangerChangesNothing) {
    kwin.hello(samples::snapshot({window("{a}")}));
    std::optional<BridgeMessages::RequestResult> pinged;
    service->ask(BridgeMessages::Request::ping,
                 [&](const BridgeMessages::RequestResult& result) { pinged = result; });
    const json ping = parsed(FakeBridge::answer(kwin.poll())).at(0);
    auto poll = kwin.poll();
    kwin.events(json::array());
    compositor.unregisterService(kwinName);

    const QString added = QString::fromStdString(
        json::array({{{"type", "windowAdded"}, {"window", window("{invented}")}}}).dump());
    const QString answered =
        QString::fromStdString(json::array({{{"request", ping["request"]}, {"ok", true}}}).dump());
    const QString snapshot = QString::fromStdString(samples::snapshot({window("{x}")}).dump());
    const CapturingLogSink log;
    const Stranger stranger =
        callAsAnotherProgram(bus.address(),
                             {QStringList{"Hello"} + kwin.greeting(samples::snapshot({})),
                              QStringList{"Events"} + kwin.withSeal("Events", {kwin.session, added}),
                              QStringList{"NextRequests"} + kwin.withSeal("NextRequests", {kwin.session}),
                              QStringList{"Results"} + kwin.withSeal("Results", {kwin.session, answered}),
                              {"Goodbye", kwin.session}},
                             {"--own", kwinName});
    EXPECT_EQ(stranger.errors, std::vector<std::string>(5, "org.freedesktop.DBus.Error.AccessDenied"))
        << "a Hello, events, the poll and results with the session, and an unknown method";
    EXPECT_EQ(started.size(), 1u) << "no session begun";
    EXPECT_EQ(events.size(), 1u) << "no window added";
    EXPECT_FALSE(pinged) << "no request answered";
    EXPECT_FALSE(poll.isFinished()) << "the compositor's poll is still held";
    service->send(BridgeMessages::Request::activate("{a}"));
    EXPECT_EQ(parsed(FakeBridge::answer(poll)), json::parse(R"([{"type":"activate","window":"{a}"}])"))
        << "the requests still go to the compositor";
    EXPECT_EQ(parsed(kwin.results(json::array({{{"request", ping["request"]}, {"ok", true}}}))), goOn);
    EXPECT_TRUE(pinged);

    std::vector<std::string> refusals;
    for (const LogEntry& entry : log.entries())
        refusals.push_back(entry.message);
    EXPECT_EQ(refusals, std::vector<std::string>{"a call of " + stranger.name +
                                                 " to the bridge's service is refused: only the compositor's "
                                                 "own process may call the bridge's service"})
        << "named once, however often it calls";
}

// What the compositor's name does is no matter: a compositor that restarted calls from a new connection of
// its process, and its Hello is heard at once, whoever owns its name then; a connection of another process
// that owns it is not. Without a compositor serving the display, no one is answered.
TEST_F(BridgeServiceTest, TheCompositorIsKnownByItsProcessWhateverOwnsItsName) {
    kwin.hello(samples::snapshot({}));
    compositor.unregisterService(kwinName);
    QDBusConnection restarted = bus.connect();
    FakeBridge again(restarted);
    EXPECT_EQ(again.hello(samples::snapshot({window("{b}")}))["accepted"], true)
        << "no one owns the name yet";
    EXPECT_EQ(parsed(again.events(json::array())), goOn);
    EXPECT_EQ(parsed(kwin.events(json::array())), stop) << "the session before is over";

    serveAnew();
    const Stranger intruder = callAsAnotherProgram(
        bus.address(), {QStringList{"Hello"} + kwin.greeting(samples::snapshot({}))}, {"--own", kwinName});
    EXPECT_EQ(intruder.errors, std::vector<std::string>{"org.freedesktop.DBus.Error.AccessDenied"});
    EXPECT_EQ(kwin.hello(samples::snapshot({}))["accepted"], true) << "though it does not own the name";

    const TemporaryDirectory elsewhere;
    const ScopedEnvironment noDisplay{"WAYLAND_DISPLAY", (elsewhere / "wayland-0").string()};
    serveAnew();
    EXPECT_EQ(
        FakeBridge::error(FakeBridge(bus.connect()).start("Hello", kwin.greeting(samples::snapshot({})))),
        "org.freedesktop.DBus.Error.AccessDenied")
        << "no compositor takes connections";
}

// A session id is 128 random bits: every Hello, of any Quillmere, gets another, and only the whole id is
// taken for it.
TEST_F(BridgeServiceTest, SessionIdsCannotBeGuessed) {
    kwin.hello(samples::snapshot({}));
    const QString first = kwin.session;
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(first).hasMatch()) << first.toStdString();
    kwin.hello(samples::snapshot({}));
    const QString second = kwin.session;
    serveAnew();
    kwin.hello(samples::snapshot({}));
    EXPECT_EQ((std::set<QString>{first, second, kwin.session}).size(), 3u);

    const QString pid = QString::number(::getpid());
    for (const QString& guess : {pid + "-1", pid + "-2", kwin.session.left(31), kwin.session + "0",
                                 kwin.session.toUpper(), QString()}) {
        EXPECT_EQ(parsed(FakeBridge(compositor).call("Events", {guess, "[]", "1 0"})), stop)
            << guess.toStdString();
    }
    EXPECT_EQ(parsed(kwin.events(json::array())), goOn);
}

// A message larger than any desktop sends is refused before it is read: each of these would be answered
// otherwise (a Hello of another protocol refused, texts that are not JSON put in the log as unreadable).
TEST_F(BridgeServiceTest, AMessageLargerThanAnyDesktopSendsIsRefusedUnread) {
    kwin.hello(samples::snapshot({}));
    const QString over(static_cast<qsizetype>(bridge::largestMessage), QChar('x'));
    QStringList hello = kwin.greeting(samples::snapshot({}));
    hello[2] = over;
    const CapturingLogSink log;
    for (const Call& given : {Call{"a Hello", "Hello", hello},
                              Call{"events", "Events", kwin.withSeal("Events", {kwin.session, "[" + over})},
                              Call{"results", "Results", kwin.withSeal("Results", {kwin.session, over})}}) {
        EXPECT_EQ(FakeBridge::error(kwin.start(given.method, given.arguments)),
                  "org.freedesktop.DBus.Error.LimitsExceeded")
            << given.name;
    }
    EXPECT_EQ(started.size(), 1u);
    EXPECT_TRUE(events.empty());
    std::vector<std::string> told;
    for (const LogEntry& entry : log.entries())
        told.push_back(entry.message);
    EXPECT_EQ(told, std::vector<std::string>{"a call of " + kwin.uniqueName() +
                                             " to the bridge's service is refused: more than the " +
                                             std::to_string(bridge::largestMessage) +
                                             " characters a call may carry"})
        << "once for the compositor, and nothing read";

    QStringList largest =
        kwin.withSeal("Events", {kwin.session, R"([{"type":"pointer","position":{"x":1,"y":2}}])"});
    largest[1] += QString(static_cast<qsizetype>(bridge::largestMessage) - largest.join("").size(), ' ');
    EXPECT_EQ(parsed(FakeBridge::answer(kwin.start("Events", largest))), goOn);
    EXPECT_EQ(events.size(), 1u) << "a message of the largest size is read";
}

// A call of another program larger than libdbus holds unread unless told otherwise: the service refuses it
// and goes on hearing the bus, where QtDBus of Qt 6.4, letting the call go on this thread, would leave the
// connection reading nothing more. The bridge's next call is answered too.
TEST_F(BridgeServiceTest, ACallLargerThanLibdbusHoldsUnreadLeavesTheServiceHearing) {
    kwin.hello(samples::snapshot({}));
    QProcess stranger;
    stranger.start(buildPaths::busStranger, {"--address", bus.address(), "--large", "70", "1"});
    // The service refuses the call on this thread's event loop. Only a hang takes this long: the bus carries
    // the call in seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stranger.state() == QProcess::NotRunning; }, 120000));
    const QString said = QString::fromUtf8(stranger.readAllStandardOutput());
    EXPECT_TRUE(said.contains("sent 1 large")) << said.toStdString();
    EXPECT_TRUE(said.contains("answer Ping after")) << said.toStdString();
    EXPECT_EQ(parsed(kwin.events(json::array())), goOn);
}

} // namespace
} // namespace quillmere
