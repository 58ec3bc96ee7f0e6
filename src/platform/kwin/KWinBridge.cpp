/*
 * Keeps a KWin script loaded as the bridge and passes the window state it reports, through
 * mirror_, to listeners, while following KWin and the session bus as they come and go. open first
 * serves the bridge service, then loads the script, and may block in a nested event loop until the
 * first Hello arrives. A lost session reloads once. KWin leaving the bus ends the session and
 * starts polling the compositor, and KWin coming back retries the load. A repeating check watches
 * the bus connection, and goneAway reports an end through gone_ once.
 */
#include "platform/kwin/KWinBridge.h"

#include "platform/Log.h"
#include "platform/bridge/CompositorSocket.h"

#include <QDBusConnectionInterface>
#include <QTimer>

namespace quillmere {

namespace {

// A session bus that went away is noticed within this; nothing else tells a QtDBus connection so. The same
// for a compositor that ended while KWin was away from the bus.
constexpr auto checkInterval = std::chrono::seconds(1);

} // namespace

std::unique_ptr<KWinBridge> KWinBridge::open(MainQueue& queue, QDBusConnection connection,
                                             std::string scriptFile, Timing timing) {
    std::unique_ptr<KWinBridge> bridge(new KWinBridge(queue, connection, std::move(scriptFile), timing));
    // If the service cannot be served, no bridge is returned at all.
    if (const auto problem = bridge->service_->serve(connection)) {
        quillmere::log(LogLevel::error, "the KWin bridge cannot be served: %{public}s", *problem);
        return nullptr;
    }
    bridge->load();
    // This waits only when the script loaded and no Hello has come yet. A failed load returns at
    // once with its problem recorded.
    if (bridge->loaded_ && !bridge->service_->inSession()) {
        // The windows are there before anything asks for them, as on the other desktops.
        QEventLoop waiting;
        // The nested loop ends after firstHello, or sooner when the started handler quits it
        // through waiting_. waiting_ is cleared afterwards so that a later Hello does not touch
        // the finished loop.
        QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(timing.firstHello), &waiting,
                           &QEventLoop::quit);
        bridge->waiting_ = &waiting;
        waiting.exec();
        bridge->waiting_ = nullptr;
        // The bridge is still returned without a session. The problem is kept for status, and a
        // later Hello can still start the session.
        if (!bridge->service_->inSession()) {
            bridge->problem_ = "the bridge was loaded but has not answered";
            quillmere::log(LogLevel::error, "the KWin bridge has not answered yet");
        }
    }
    return bridge;
}

KWinBridge::KWinBridge(MainQueue& queue, QDBusConnection connection, std::string scriptFile, Timing timing)
    : queue_(queue), connection_(connection), scriptFile_(std::move(scriptFile)), timing_(timing),
      scripting_(connection) {
    service_ = std::make_unique<BridgeService>(
        queue_,
        BridgeService::Handlers{
            .started =
                [this](const BridgeSnapshot& snapshot, const std::string& api) {
                    quillmere::log(LogLevel::notice, "the KWin bridge runs on KWin's script API %{public}s",
                                   api);
                    // A Hello clears the problem and rearms the single reload that follows a loss.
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
    kwinWatcher_ = std::make_unique<QDBusServiceWatcher>(KWinScripting::service, connection_,
                                                         QDBusServiceWatcher::WatchForRegistration |
                                                             QDBusServiceWatcher::WatchForUnregistration);
    // The session ends and the mirror is cleared at once. While KWin is off the bus, the
    // compositor is polled every checkInterval so that its end is noticed.
    QObject::connect(kwinWatcher_.get(), &QDBusServiceWatcher::serviceUnregistered, [this] {
        quillmere::log(LogLevel::error, "KWin left the session bus; waiting for it to come back");
        service_->endSession();
        mirror_.disconnect();
        loaded_ = false;
        problem_ = "KWin is not on the session bus";
        // Cancelled first, so repeated unregistrations never leave two polling chains running.
        queue_.cancel(compositorCheck_);
        compositorCheck_ = queue_.after(checkInterval, lifetime_.guarded([this] { checkCompositor(); }));
    });
    QObject::connect(kwinWatcher_.get(), &QDBusServiceWatcher::serviceRegistered, [this] {
        // Compositor polling stops once KWin is back, and loading is retried up to reloadTries
        // times.
        queue_.cancel(compositorCheck_);
        reloadSoon(timing_.reloadTries);
    });
    // Bus polling starts with the bridge and reschedules itself until the bus is gone.
    busCheck_ = queue_.after(checkInterval, lifetime_.guarded([this] { checkBus(); }));
}

KWinBridge::~KWinBridge() {
    // Pending tasks are cancelled before the members they use go away. The script is unloaded only
    // over a live connection and only if it was loaded.
    queue_.cancel(reload_);
    queue_.cancel(busCheck_);
    queue_.cancel(compositorCheck_);
    if (loaded_ && connection_.isConnected())
        scripting_.unload();
}

void KWinBridge::load() {
    // Checked first, so a KWin that does not answer is reported as such rather than as a load
    // error.
    if (!scripting_.kwinAnswers()) {
        loaded_ = false;
        problem_ = "KWin does not answer on the session bus";
        return;
    }
    const auto problem = scripting_.load(scriptFile_);
    loaded_ = !problem;
    if (problem) {
        problem_ = *problem;
        quillmere::log(LogLevel::error, "%{public}s", *problem);
    }
}

// KWin takes its name on the bus before its scripting interface may be ready.
void KWinBridge::reloadSoon(int triesLeft) {
    // Replaces any pending reload. Example: with triesLeft 3, loading is tried at most three
    // times, reloadAfter apart, and stops at the first success.
    queue_.cancel(reload_);
    reload_ = queue_.after(timing_.reloadAfter, lifetime_.guarded([this, triesLeft] {
        load();
        if (loaded_)
            quillmere::log(LogLevel::notice, "KWin is back: the bridge is loaded again");
        else if (triesLeft > 1)
            reloadSoon(triesLeft - 1);
    }));
}

void KWinBridge::checkBus() {
    if (!connection_.isConnected()) {
        goneAway("the session bus");
        return;
    }
    // Reschedules only while the connection holds; the first failure ends the chain through
    // goneAway.
    busCheck_ = queue_.after(checkInterval, lifetime_.guarded([this] { checkBus(); }));
}

// While KWin is away from the bus.
void KWinBridge::checkCompositor() {
    if (!compositorAnswers()) {
        goneAway("the compositor");
        return;
    }
    compositorCheck_ = queue_.after(checkInterval, lifetime_.guarded([this] { checkCompositor(); }));
}

void KWinBridge::goneAway(const std::string& what) {
    quillmere::log(LogLevel::error, "%{public}s went away", what);
    service_->endSession();
    loaded_ = false;
    problem_ = what + " went away";
    queue_.cancel(busCheck_);
    queue_.cancel(compositorCheck_);
    // gone_ is taken and cleared before it is called, so the callback runs at most once even if
    // goneAway runs again.
    if (const auto gone = std::exchange(gone_, nullptr))
        gone(what);
}

bool KWinBridge::answering() {
    const bool answers = service_->inSession();
    // Silence is logged once per stretch: toldSilence_ is set on the first silent call and cleared
    // when the session answers again.
    if (answers)
        toldSilence_ = false;
    else if (!std::exchange(toldSilence_, true))
        quillmere::log(LogLevel::error,
                       "KWin's bridge does not answer (%{public}s): windows stay as they are", problem_);
    return answers;
}

BridgeFacts KWinBridge::status() const {
    const bool answering = service_->inSession();
    // A running session shows the protocol and KWin's script API with no problem. Otherwise the
    // version is empty and the last recorded problem is shown.
    return {.loaded = loaded_,
            .answering = answering,
            .version = answering ? "protocol " + std::string(bridge::protocolVersion) + ", KWin script API " +
                                       service_->kwinApi()
                                 : "",
            .problem = answering ? "" : problem_};
}

std::optional<std::int32_t> KWinBridge::kwinPid() const {
    const auto* bus = connection_.interface();
    if (!bus)
        return std::nullopt;
    // None when the bus interface is missing or the bus cannot tell KWin's process.
    const auto pid = bus->servicePid(KWinScripting::service);
    return pid.isValid() ? std::optional(static_cast<std::int32_t>(pid.value())) : std::nullopt;
}

KWinBridge::ListenerId KWinBridge::listen(Listener listener) {
    listeners_.emplace(nextListener_, std::move(listener));
    // Ids come from a counter, so each call to listen gets a new one.
    return nextListener_++;
}

void KWinBridge::stopListening(ListenerId id) {
    listeners_.erase(id);
}

void KWinBridge::setShortcuts(std::function<std::vector<BridgeMessages::Shortcut>()> shortcuts) {
    shortcuts_ = std::move(shortcuts);
}

// A listener may stop listening, or stop another, while it is told.
void KWinBridge::tell(const std::vector<MirrorChange>& changes) {
    // Ids are gathered again for each change, and each listener is looked up afresh and called
    // through a copy. A listener that erases itself or another is therefore handled, and the loop
    // stops if the bridge itself was destroyed while telling.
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
