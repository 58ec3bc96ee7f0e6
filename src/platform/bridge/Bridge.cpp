#include "platform/bridge/Bridge.h"

#include "platform/Log.h"
#include "platform/bridge/CompositorSocket.h"

#include <QDBusConnectionInterface>
#include <QTimer>

namespace quillmere {

namespace {

// A session bus that went away is noticed within this; nothing else tells a QtDBus connection so. The same
// for a compositor that ended while it was away from the bus.
constexpr auto checkInterval = std::chrono::seconds(1);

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
            bridge->problem_ = "the bridge was loaded but has not answered";
            quillmere::log(LogLevel::error, "the %{public}s bridge has not answered yet", host.compositor());
        }
    }
    return bridge;
}

Bridge::Bridge(MainQueue& queue, QDBusConnection connection, Host& host, Timing timing)
    : queue_(queue), connection_(connection), host_(host), timing_(timing) {
    service_ = std::make_unique<BridgeService>(
        queue_,
        BridgeService::Handlers{
            .started =
                [this](const BridgeSnapshot& snapshot, const std::string& api) {
                    quillmere::log(LogLevel::notice, "the %{public}s bridge runs: %{public}s",
                                   host_.compositor(), host_.version(api));
                    problem_.clear();
                    reloadedAfterLoss_ = false;
                    tell(mirror_.apply(snapshot));
                    if (waiting_)
                        waiting_->quit();
                },
            .events =
                [this](const std::vector<BridgeEvent::Any>& events) {
                    for (const BridgeEvent::Any& event : events)
                        tell(mirror_.apply(event));
                },
            .lost =
                [this] {
                    problem_ = "the bridge stopped answering";
                    // Once: a bridge that keeps failing is left for the setup checks to show.
                    if (!std::exchange(reloadedAfterLoss_, true))
                        load();
                },
            .shortcuts =
                [this] { return shortcuts_ ? shortcuts_() : std::vector<BridgeMessages::Shortcut>{}; },
        },
        timing_.service);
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
        queue_.cancel(compositorCheck_);
        compositorCheck_ = queue_.after(checkInterval, lifetime_.guarded([this] { checkCompositor(); }));
    });
    QObject::connect(compositorWatcher_.get(), &QDBusServiceWatcher::serviceRegistered, [this] {
        queue_.cancel(compositorCheck_);
        reloadSoon(timing_.reloadTries);
    });
    busCheck_ = queue_.after(checkInterval, lifetime_.guarded([this] { checkBus(); }));
}

Bridge::~Bridge() {
    queue_.cancel(reload_);
    queue_.cancel(busCheck_);
    queue_.cancel(compositorCheck_);
    if (loaded_ && connection_.isConnected())
        host_.unload();
}

void Bridge::load() {
    const auto problem = host_.load();
    loaded_ = !problem;
    if (problem) {
        problem_ = *problem;
        quillmere::log(LogLevel::error, "%{public}s", *problem);
    }
}

// A compositor takes its name on the bus before the interface the bridge is loaded through may be ready.
void Bridge::reloadSoon(int triesLeft) {
    queue_.cancel(reload_);
    reload_ = queue_.after(timing_.reloadAfter, lifetime_.guarded([this, triesLeft] {
        load();
        if (loaded_)
            quillmere::log(LogLevel::notice, "%{public}s is back: the bridge is loaded again",
                           host_.compositor());
        else if (triesLeft > 1)
            reloadSoon(triesLeft - 1);
    }));
}

void Bridge::checkBus() {
    if (!connection_.isConnected()) {
        goneAway("the session bus");
        return;
    }
    busCheck_ = queue_.after(checkInterval, lifetime_.guarded([this] { checkBus(); }));
}

// While the compositor is away from the bus.
void Bridge::checkCompositor() {
    if (!compositorAnswers()) {
        goneAway("the compositor");
        return;
    }
    compositorCheck_ = queue_.after(checkInterval, lifetime_.guarded([this] { checkCompositor(); }));
}

void Bridge::goneAway(const std::string& what) {
    quillmere::log(LogLevel::error, "%{public}s went away", what);
    service_->endSession();
    loaded_ = false;
    problem_ = what + " went away";
    queue_.cancel(busCheck_);
    queue_.cancel(compositorCheck_);
    if (const auto gone = std::exchange(gone_, nullptr))
        gone(what);
}

bool Bridge::answering() {
    const bool answers = service_->inSession();
    if (answers)
        toldSilence_ = false;
    else if (!std::exchange(toldSilence_, true))
        quillmere::log(LogLevel::error,
                       "%{public}s's bridge does not answer (%{public}s): windows stay as they are",
                       host_.compositor(), problem_);
    return answers;
}

BridgeFacts Bridge::status() const {
    const bool answering = service_->inSession();
    return {.loaded = loaded_,
            .answering = answering,
            .version = answering ? "protocol " + std::string(bridge::protocolVersion) + ", " +
                                       host_.version(service_->kwinApi())
                                 : "",
            .problem = answering ? "" : problem_};
}

std::optional<std::int32_t> Bridge::compositorPid() const {
    const auto* bus = connection_.interface();
    if (!bus)
        return std::nullopt;
    const auto pid = bus->servicePid(host_.busName());
    return pid.isValid() ? std::optional(static_cast<std::int32_t>(pid.value())) : std::nullopt;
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
