#include "platform/bridge/Bridge.h"

#include "platform/Log.h"
#include "platform/bridge/CompositorProcess.h"
#include "platform/bridge/CompositorSocket.h"
#include "platform/bridge/QtDBusThreadTime.h"
#include "platform/bridge/RandomHex.h"

#include <QDBusConnectionInterface>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace quillmere {

namespace {

// A session bus that went away is noticed within this; nothing else tells a QtDBus connection so. The same
// for a compositor that ended while it was away from the bus.
constexpr auto checkInterval = std::chrono::seconds(1);
// QtDBus's thread runs far longer than this while it reads for seconds, and far shorter while it only keeps
// its timers.
constexpr auto readingTakes = std::chrono::milliseconds(100);

} // namespace

std::unique_ptr<Bridge> Bridge::open(MainQueue& queue, QDBusConnection connection, Host& host,
                                     Timing timing) {
    std::unique_ptr<Bridge> bridge(new Bridge(queue, connection, host, timing));
    if (const auto problem = bridge->service_->serve(connection)) {
        quillmere::log(LogLevel::error, "the %{public}s bridge cannot be served: %{public}s",
                       host.compositor(), *problem);
        return nullptr;
    }
    bridge->load();
    if (bridge->loaded_ && !bridge->service_->inSession()) {
        // The windows are there before anything asks for them, as on the other desktops.
        QEventLoop waiting;
        QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(timing.firstHello), &waiting,
                           &QEventLoop::quit);
        bridge->waiting_ = &waiting;
        waiting.exec();
        bridge->waiting_ = nullptr;
        if (!bridge->service_->inSession()) {
            if (bridge->otherProtocol_.empty())
                bridge->problem_ = "the bridge was loaded but has not answered";
            quillmere::log(LogLevel::error, "the %{public}s bridge has not answered yet", host.compositor());
        }
    }
    return bridge;
}

Bridge::Bridge(MainQueue& queue, QDBusConnection connection, Host& host, Timing timing)
    : queue_(queue), connection_(connection), host_(host),
      timing_(timing), introduction_{.connection = connection.baseService().toStdString(),
                                     .token = randomHex(bridge::tokenBytes)} {
    service_ = std::make_unique<BridgeService>(
        queue_,
        BridgeService::Handlers{
            .started = [this](const BridgeSnapshot& snapshot,
                              const std::string& api) { began(snapshot, api); },
            .events =
                [this](const std::vector<BridgeEvent::Any>& events) {
                    for (const BridgeEvent::Any& event : events)
                        tell(mirror_.apply(event));
                },
            .lost = [this] { lost("the bridge stopped answering"); },
            .shortcuts =
                [this] { return shortcuts_ ? shortcuts_() : std::vector<BridgeMessages::Shortcut>{}; },
            .otherProtocol = [this](const std::string& version) { heardOtherProtocol(version); },
        },
        timing_.service, BridgeService::Trust{.token = introduction_.token, .holder = host_.socketHolder()});
    hostWatches_ = host_.watchRemoval(lifetime_.guarded([this](const std::string& why) { removed(why); }));
    compositorWatcher_ = std::make_unique<QDBusServiceWatcher>(
        host_.busName(), connection_,
        QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(compositorWatcher_.get(), &QDBusServiceWatcher::serviceUnregistered, [this] {
        quillmere::log(LogLevel::error, "%{public}s left the session bus; waiting for it to come back",
                       host_.compositor());
        service_->endSession();
        mirror_.disconnect();
        loaded_ = false;
        problem_ = host_.compositor() + " is not on the session bus";
        queue_.cancel(insideCheck_);
        cancelReload();
        queue_.cancel(compositorCheck_);
        compositorCheck_ = queue_.after(checkInterval, lifetime_.guarded([this] { checkCompositor(); }));
        tell({{.kind = MirrorChange::Kind::sessionEnded}});
    });
    // A compositor takes its name on the bus before the interface the bridge is loaded through may be ready.
    QObject::connect(compositorWatcher_.get(), &QDBusServiceWatcher::serviceRegistered, [this] {
        queue_.cancel(compositorCheck_);
        reloadsInARow_ = 0;
        loadAgainSoon();
    });
    busCheck_ = queue_.after(checkInterval, lifetime_.guarded([this] { checkBus(); }));
}

Bridge::~Bridge() {
    cancelReload();
    queue_.cancel(insideCheck_);
    queue_.cancel(helloCheck_);
    queue_.cancel(busCheck_);
    queue_.cancel(compositorCheck_);
    if (loaded_ && connection_.isConnected())
        host_.unload();
}

void Bridge::load() {
    const auto problem = host_.load(introduction_);
    loaded_ = !problem;
    if (problem) {
        problem_ = *problem;
        quillmere::log(LogLevel::error, "%{public}s", *problem);
        return;
    }
    expectHello();
}

// Any program may load a script under the bridge's name in the moment between Quillmere's unload and load,
// or after its load: then no Hello of this run comes, and loading again takes that script out.
void Bridge::expectHello() {
    queue_.cancel(helloCheck_);
    if (!host_.loadsAgain())
        return;
    helloCheck_ = queue_.after(timing_.helloWithin, lifetime_.guarded([this, session = sessions_] {
        if (session != sessions_ || service_->inSession() || !loaded_)
            return;
        quillmere::log(LogLevel::error,
                       "the bridge loaded into %{public}s has not said hello: loading it again",
                       host_.compositor());
        loadAgainSoon();
    }));
}

void Bridge::began(const BridgeSnapshot& snapshot, const std::string& api) {
    // The start says once which desktop Quillmere arranges; the bridge's version is a step of that.
    quillmere::log(LogLevel::default_, "the %{public}s bridge runs: %{public}s", host_.compositor(),
                   host_.version(api));
    // A bridge that the compositor ran again by itself needs no loading.
    cancelReload();
    host_.heard();
    loaded_ = true;
    problem_.clear();
    otherProtocol_.clear();
    ++sessions_;
    sessionBegan_ = queue_.now();
    checkInsideSoon();
    tell(mirror_.apply(snapshot));
    tell({{.kind = MirrorChange::Kind::sessionBegan}});
    if (waiting_)
        waiting_->quit();
}

// After an update the compositor may run the bridge it loaded before, until the user does what makes it load
// this one's, which is what the status says. Any script or extension inside the compositor may say such a
// Hello: while this Quillmere's own bridge answers it changes nothing, and the version it names is told only
// when it is a short number.
void Bridge::heardOtherProtocol(const std::string& version) {
    if (service_->inSession())
        return;
    const bool number = !version.empty() && version.size() <= 4 &&
                        std::ranges::all_of(version, [](char c) { return c >= '0' && c <= '9'; });
    const std::string spoken = number ? version : "?";
    const bool told = std::exchange(otherProtocol_, spoken) == spoken;
    problem_ = "the bridge inside " + host_.compositor() + " speaks protocol " + spoken +
               " where this Quillmere speaks " + std::string(bridge::protocolVersion) + "; " +
               host_.toRunThisVersion();
    if (!told)
        quillmere::log(LogLevel::error, "%{public}s", problem_);
}

// Requests sent meanwhile would reach no bridge: the session ends at once, as when the bridge stops polling.
void Bridge::removed(const std::string& why) {
    if (!service_->inSession())
        return;
    quillmere::log(LogLevel::error, "the %{public}s bridge was taken out: %{public}s", host_.compositor(),
                   why);
    service_->endSession();
    loaded_ = false;
    lost(why);
}

// After the session ended.
void Bridge::lost(const std::string& why) {
    problem_ = why;
    queue_.cancel(insideCheck_);
    if (queue_.now() - sessionBegan_ >= timing_.steadyAfter)
        reloadsInARow_ = 0;
    if (host_.loadsAgain())
        loadAgainSoon();
    tell({{.kind = MirrorChange::Kind::sessionEnded}});
}

void Bridge::loadAgainSoon() {
    cancelReload();
    MainQueue::Duration wait = timing_.reloadAfter;
    for (int done = 0; done < reloadsInARow_ && wait < timing_.longestReloadWait; ++done)
        wait *= 2;
    ++reloadsInARow_;
    reload_ = queue_.after(std::min(wait, timing_.longestReloadWait),
                           lifetime_.guarded([this] { loadOnceAnswering(false); }));
}

// A compositor that does not answer is asked again until it does, which counts as no load. The bridge that
// fell silent with it is asked for a Hello when it calls again, so it is given a while to come back.
void Bridge::loadOnceAnswering(bool waited) {
    host_.checkAnswers(lifetime_.guarded([this, waited, round = reloadRound_](bool answers) {
        if (round != reloadRound_ || service_->inSession())
            return;
        if (!answers || waited) {
            reload_ = queue_.after(answers ? timing_.helloAgainWithin : checkInterval,
                                   lifetime_.guarded([this, answers] { loadOnceAnswering(!answers); }));
            return;
        }
        load();
        if (loaded_)
            quillmere::log(LogLevel::notice, "the bridge is loaded into %{public}s again",
                           host_.compositor());
        else
            loadAgainSoon();
    }));
}

void Bridge::cancelReload() {
    queue_.cancel(reload_);
    ++reloadRound_;
}

void Bridge::checkInsideSoon() {
    if (hostWatches_)
        return;
    queue_.cancel(insideCheck_);
    insideCheck_ = queue_.after(timing_.insideCheck, lifetime_.guarded([this, session = sessions_] {
        host_.checkInside(lifetime_.guarded([this, session](const std::optional<std::string>& why) {
            if (session != sessions_ || !service_->inSession())
                return;
            if (why)
                removed(*why);
            else if (queue_.now() - service_->heardAt() >= timing_.quietFor)
                askToAnswer(session);
            else
                checkInsideSoon();
        }));
    }));
}

// The host says a script is loaded under the bridge's name, which any program's script may be. Quillmere's
// own answers a ping at once; one that does not, while the compositor answers and nothing of the bridge was
// heard since the ping, is another's. A compositor stopped meanwhile runs the bridge's answer before it
// answers whether it runs, so its late bridge is heard first.
void Bridge::askToAnswer(std::uint64_t session) {
    const MainQueue::Instant asked = queue_.now();
    const auto current = [this, session] { return session == sessions_ && service_->inSession(); };
    service_->ask(BridgeMessages::Request::ping,
                  lifetime_.guarded([this, current, asked](const BridgeMessages::RequestResult& result) {
                      if (!current())
                          return;
                      if (result.ok) {
                          checkInsideSoon();
                          return;
                      }
                      host_.checkAnswers(lifetime_.guarded([this, current, asked](bool answers) {
                          if (!current())
                              return;
                          if (answers && service_->heardAt() < asked)
                              removed("a script that is not Quillmere's bridge runs under its name");
                          else
                              checkInsideSoon();
                      }));
                  }),
                  timing_.answerWithin);
}

// A connection that libdbus stopped reading sends as before but hears nothing, not even the bus's answer to
// a question. The question goes to the bus itself, since QtDBus answers a call to its own connection without
// it. An answer may also be late because much came before it, which QtDBus's thread is still reading: only a
// late answer while that thread stood idle means the connection no longer reads, or the bus no longer
// answers.
void Bridge::checkBus() {
    if (!connection_.isConnected()) {
        busGone();
        return;
    }
    const auto question = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                         "org.freedesktop.DBus", "GetId");
    const auto within = std::chrono::duration_cast<std::chrono::milliseconds>(timing_.heardWithin);
    readerRan_ = qtDBusThreadTime();
    hearing_ = std::make_unique<QDBusPendingCallWatcher>(
        connection_.asyncCall(question, static_cast<int>(within.count())));
    QObject::connect(hearing_.get(), &QDBusPendingCallWatcher::finished,
                     [this](QDBusPendingCallWatcher* answered) { heardBus(*answered); });
}

void Bridge::heardBus(const QDBusPendingCallWatcher& answered) {
    hearing_.release()->deleteLater();
    const bool late = answered.isError() && answered.error().type() == QDBusError::NoReply;
    const auto ran = qtDBusThreadTime();
    if (late && readerRan_ && ran && *ran - *readerRan_ < readingTakes) {
        const auto within = std::chrono::duration_cast<std::chrono::seconds>(timing_.heardWithin);
        quillmere::log(LogLevel::error,
                       "the session bus did not answer Quillmere within %{public}d seconds while nothing was "
                       "read: Quillmere no longer hears it",
                       static_cast<int>(within.count()));
        busGone();
        return;
    }
    busCheck_ = queue_.after(late ? MainQueue::Duration::zero() : checkInterval,
                             lifetime_.guarded([this] { checkBus(); }));
}

// While the compositor is away from the bus.
void Bridge::checkCompositor() {
    if (!compositorAnswers()) {
        goneAway("the compositor");
        return;
    }
    compositorCheck_ = queue_.after(checkInterval, lifetime_.guarded([this] { checkCompositor(); }));
}

// Nothing more is said on a bus that went away or no longer answers.
void Bridge::busGone() {
    service_->leaveBus();
    goneAway("the session bus");
}

void Bridge::goneAway(const std::string& what) {
    quillmere::log(LogLevel::error, "%{public}s went away", what);
    service_->endSession();
    loaded_ = false;
    problem_ = what + " went away";
    cancelReload();
    queue_.cancel(insideCheck_);
    queue_.cancel(busCheck_);
    hearing_.reset();
    queue_.cancel(compositorCheck_);
    if (const auto gone = std::exchange(gone_, nullptr))
        gone(what);
}

bool Bridge::answering() {
    const bool answers = service_->inSession();
    if (answers)
        toldSilence_ = false;
    else if (!std::exchange(toldSilence_, true))
        quillmere::log(LogLevel::error, "%{public}s: windows stay as they are", silence().text());
    return answers;
}

BridgeFacts Bridge::status() const {
    const bool answering = service_->inSession();
    return {.loaded = loaded_,
            .answering = answering,
            .version = answering ? "protocol " + std::string(bridge::protocolVersion) + ", " +
                                       host_.version(service_->kwinApi())
                                 : "",
            .problem = answering ? "" : problem_,
            .otherProtocol = answering ? "" : otherProtocol_};
}

std::optional<std::int32_t> Bridge::compositorPid() const {
    const auto* bus = connection_.interface();
    if (!bus)
        return std::nullopt;
    // Another program may own GNOME Shell's name: the owner counts only when it is the compositor itself.
    const auto reply = bus->servicePid(host_.busName());
    if (!reply.isValid())
        return std::nullopt;
    const auto owner = static_cast<std::int32_t>(reply.value());
    return isCompositorProcess(owner, host_.socketHolder()) == false ? compositorSocketProcess()
                                                                     : std::optional(owner);
}

Bridge::ListenerId Bridge::listen(Listener listener) {
    listeners_.emplace(nextListener_, std::move(listener));
    return nextListener_++;
}

void Bridge::stopListening(ListenerId id) {
    listeners_.erase(id);
}

void Bridge::setShortcuts(std::function<std::vector<BridgeMessages::Shortcut>()> shortcuts) {
    shortcuts_ = std::move(shortcuts);
}

void Bridge::catchUp(std::function<void(const Behind&)> then, std::function<void(const std::string&)> slow) {
    const auto saySlow = [this, slow = std::move(slow)] { slow(host_.compositor()); };
    const TaskToken deadline = queue_.after(timing_.catchUpWithin, lifetime_.guarded(saySlow));
    // The answer comes while its call is read; the work runs after what the events before it queued.
    const auto answered = [this, then = std::move(then), deadline](const BridgeMessages::RequestResult& result) {
        queue_.cancel(deadline);
        const Behind behind = result.ok ? Behind() : silence();
        queue_.after(MainQueue::Duration::zero(), [then, behind] { then(behind); });
    };
    ask(BridgeMessages::Request::ping, lifetime_.guarded(answered));
}

// A compositor that did not answer while its session lasts holds its events up as well: it is stopped or
// hung, and what it did meanwhile is not known.
Refusal Bridge::silence() const {
    if (!service_->inSession())
        return Refusal::BridgeSilent{.compositor = host_.compositor(), .problem = problem_};
    const auto waited = std::chrono::duration_cast<std::chrono::seconds>(timing_.service.resultTimeout);
    return Refusal::BridgeSilent{.compositor = host_.compositor(),
                                 .problem = "nothing came back within " + std::to_string(waited.count()) +
                                            " seconds"};
}

// A listener may stop listening, or stop another, while it is told.
void Bridge::tell(const std::vector<MirrorChange>& changes) {
    const auto alive = lifetime_.watch();
    for (const MirrorChange& change : changes) {
        std::vector<ListenerId> ids;
        for (const auto& [id, listener] : listeners_)
            ids.push_back(id);
        for (ListenerId id : ids) {
            if (!alive.alive())
                return;
            if (const auto listener = listeners_.find(id); listener != listeners_.end()) {
                const Listener copy = listener->second;
                copy(change);
            }
        }
    }
}

} // namespace quillmere
