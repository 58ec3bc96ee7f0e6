/*
 * D-Bus object that the compositor-side bridge calls. A Hello proves this run's token with a
 * never-used nonce and starts a session with a random id; each later call names that id and
 * carries a sealed counter that must keep rising. The bridge long-polls with NextRequests: the
 * call is held until requests are waiting or `timing.hold` passes, and requests queued by `send`
 * and `ask` are flushed a turn later. Results go to the callbacks of `ask`, each of which also has
 * a timeout. Silence past `lostAfter`, counted only while no poll is held, ends the session and
 * keeps it as `silent_`, whose calls are told to say Hello again.
 */
#include "platform/bridge/BridgeService.h"

#include "platform/Log.h"
#include "platform/LogQuote.h"
#include "platform/bridge/BridgeProof.h"
#include "platform/bridge/BusReading.h"
#include "platform/bridge/RandomHex.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <filesystem>

namespace quillmere {

namespace {

// Callers named in the log before it names no more.
constexpr std::size_t refusalsNamed = 16;

QString qText(std::string_view text) {
    // The size is passed explicitly because a `string_view` need not end in a terminator.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The string arguments of a call, or none when it has others.
std::optional<std::vector<std::string>> texts(const QDBusMessage& message, std::size_t count) {
    const QVariantList arguments = message.arguments();
    // The count must match exactly, and a single argument that is not a string rejects the whole
    // call.
    if (static_cast<std::size_t>(arguments.size()) != count)
        return std::nullopt;
    std::vector<std::string> read;
    for (const QVariant& argument : arguments) {
        if (argument.metaType().id() != QMetaType::QString)
            return std::nullopt;
        read.push_back(argument.toString().toStdString());
    }
    return read;
}

void reply(const QDBusMessage& message, const QDBusConnection& connection, const std::string& answer) {
    // Every successful answer is a single string.
    connection.send(message.createReply(QVariant(QString::fromStdString(answer))));
}

// The process that owns a name on the bus, with its program where the kernel tells it: "process 812
// (/usr/bin/python3)".
std::string holderOf(const QDBusConnection& connection, const QString& name) {
    const auto* bus = connection.interface();
    // The bus interface may be missing, or the pid lookup may fail; either way the caller is
    // described without a pid.
    const auto pid = bus ? bus->servicePid(name) : QDBusReply<uint>();
    if (!pid.isValid())
        return "a program the bus does not name";
    std::error_code error;
    // The `error_code` overload does not throw; when `/proc` cannot be read, the text names only
    // the pid, for example "process 812".
    const auto program =
        std::filesystem::read_symlink("/proc/" + std::to_string(pid.value()) + "/exe", error);
    return "process " + std::to_string(pid.value()) +
           (error ? "" : " (" + quotedForLog(program.string()) + ")");
}

} // namespace

// `refusals_` names at most `refusalsNamed` (16) distinct callers in the log.
BridgeService::BridgeService(MainQueue& queue, Handlers handlers, Timing timing, Trust trust)
    : queue_(queue), handlers_(std::move(handlers)), timing_(timing), token_(std::move(trust.token)),
      callers_(trust.holder), refusals_(refusalsNamed) {}

BridgeService::~BridgeService() {
    queue_.cancel(pollTimeout_);
    queue_.cancel(lostTimer_);
    // Timers are cancelled first, so none can fire into a half-destroyed object.
    for (const auto& [request, pending] : pending_)
        queue_.cancel(pending.timeout);
    // A bridge whose script could not be unloaded stops all the same.
    if (poll_)
        reply(poll_->first, poll_->second, BridgeMessages::callAnswer(true));
    // `connection_` is set only once `serve` has succeeded, so a service that never served
    // unregisters nothing.
    if (connection_) {
        connection_->unregisterObject(qText(bridge::objectPath));
        connection_->unregisterService(qText(bridge::serviceName));
    }
}

std::optional<std::string> BridgeService::serve(QDBusConnection connection) {
    // Any returned text explains why the bridge cannot be served; an empty optional means success.
    if (!connection.isConnected())
        return "the session bus cannot be reached";
    // The handler runs on the main thread, and any program may call it with as much as the bus carries.
    if (!keepReadingWhateverIsHeld(connection))
        quillmere::log(LogLevel::notice, "the session bus connection stops reading while more than libdbus's "
                                         "limit of calls is held unread");
    // Failing to export the object is fatal; failing to own the well-known name is only logged
    // below.
    if (!connection.registerVirtualObject(qText(bridge::objectPath), this))
        return "the bridge's object cannot be exported on the session bus";
    // Losing the name is not fatal, because the object is still reachable at this connection's
    // unique name, which the log gives.
    if (!connection.registerService(qText(bridge::serviceName)))
        quillmere::log(LogLevel::notice,
                       "the name %{public}s is held by %{public}s; the bridge calls Quillmere's own "
                       "connection %{public}s all the same",
                       bridge::serviceName, holderOf(connection, qText(bridge::serviceName)),
                       connection.baseService().toStdString());
    // Until this is set, `fromCompositor` refuses every call.
    connection_ = connection;
    return std::nullopt;
}

QString BridgeService::introspect(const QString&) const {
    // Describes the four methods, all taking and returning strings.
    return "<interface name=\"" + qText(bridge::interfaceName) +
           "\">"
           "<method name=\"Hello\"><arg name=\"protocolVersion\" type=\"s\" direction=\"in\"/>"
           "<arg name=\"kwinApi\" type=\"s\" direction=\"in\"/><arg name=\"snapshot\" type=\"s\" "
           "direction=\"in\"/><arg name=\"token\" type=\"s\" direction=\"in\"/>"
           "<arg name=\"answer\" type=\"s\" direction=\"out\"/></method>"
           "<method name=\"Events\"><arg name=\"session\" type=\"s\" direction=\"in\"/>"
           "<arg name=\"events\" type=\"s\" direction=\"in\"/><arg name=\"answer\" type=\"s\" "
           "direction=\"out\"/></method>"
           "<method name=\"NextRequests\"><arg name=\"session\" type=\"s\" direction=\"in\"/>"
           "<arg name=\"requests\" type=\"s\" direction=\"out\"/></method>"
           "<method name=\"Results\"><arg name=\"session\" type=\"s\" direction=\"in\"/>"
           "<arg name=\"results\" type=\"s\" direction=\"in\"/><arg name=\"answer\" type=\"s\" "
           "direction=\"out\"/></method>"
           "</interface>";
}

bool BridgeService::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    // Returning false leaves the message to Qt as not handled; true means it has been answered
    // here.
    if (message.type() != QDBusMessage::MethodCallMessage ||
        message.interface() != qText(bridge::interfaceName))
        return false;
    const QString member = message.member();
    // The caller is checked before the member name, so a caller that is not the compositor is
    // refused whatever it calls.
    if (!fromCompositor(message, connection))
        return true;
    if (member != "Hello" && member != "Events" && member != "NextRequests" && member != "Results")
        return false;
    if (member == "Hello") {
        hello(message, connection);
        return true;
    }
    // NextRequests carries the session and its seal; Events and Results carry the session, a
    // payload and the seal. The seal is always last.
    const auto arguments = texts(message, member == "NextRequests" ? 2 : 3);
    if (!arguments)
        return false;
    const std::string& id = arguments->front();
    const bool ofSession = session_ && id == session_->id;
    // A call may name the running session or the one last lost to silence; any other id gets
    // `callAnswer(true)`, the answer a held poll gets when its session ends.
    Session* named = ofSession ? &*session_ : silent_ && id == silent_->id ? &*silent_ : nullptr;
    if (!named) {
        reply(message, connection, BridgeMessages::callAnswer(true));
        return true;
    }
    const auto call = BridgeProof::sealedCall(arguments->back(), token_, member.toStdString(), id);
    // The seal's counter must rise strictly: after `lastCall` 7, a second call sealed 7 is refused
    // and one sealed 8 is accepted.
    if (!call || *call <= named->lastCall) {
        const std::string why = "a call without a fresh seal of the session is not its bridge's";
        refusals_.refused(message.service(), why);
        connection.send(message.createErrorReply(QDBusError::AccessDenied, QString::fromStdString(why)));
        return true;
    }
    // The counter is recorded before the size check, so even a call refused as too large cannot
    // have its seal used again.
    named->lastCall = *call;
    if (tooLarge(message, connection))
        return true;
    // A lost session's bridge proved itself but must start again with Hello.
    if (!ofSession) {
        reply(message, connection, BridgeMessages::helloAgain());
        return true;
    }
    heardAt_ = queue_.now();
    touched();
    // A poll is not answered here; it is held until requests wait or the hold time passes.
    if (member == "NextRequests") {
        hold(message, connection);
        return true;
    }
    // The bridge gets its answer before any handler runs, and gets it even when its events cannot
    // be read.
    reply(message, connection, BridgeMessages::callAnswer(false));
    if (member == "Events") {
        auto events = BridgeMessages::readEvents((*arguments)[1]);
        if (!events)
            quillmere::log(LogLevel::error, "events of the bridge cannot be read: %{public}s",
                           quotedForLog(events.error()));
        else if (handlers_.events)
            handlers_.events(events.value());
        return true;
    }
    auto results = BridgeMessages::readResults((*arguments)[1]);
    if (!results) {
        quillmere::log(LogLevel::error, "results of the bridge cannot be read: %{public}s",
                       quotedForLog(results.error()));
        return true;
    }
    for (const BridgeMessages::RequestResult& result : results.value()) {
        const auto pending = pending_.find(result.request);
        // A result for a request that already timed out or failed is ignored.
        if (pending == pending_.end())
            continue;
        queue_.cancel(pending->second.timeout);
        // The callback is taken out and its entry erased before it runs, so a callback that calls
        // `ask` or `fail` sees `pending_` already without it.
        const Answered answered = std::move(pending->second.answered);
        pending_.erase(pending);
        answered(result);
    }
    return true;
}

// A bridge of another version is told so plainly, which it logs where its user can read it; one that does
// not prove this run's token with a nonce never heard before is another's, inside the compositor or not, or
// a Hello read on the bus and sent again, and changes nothing. The nonce counts as heard before the size is
// looked at, so that not even a Hello refused as too large can be sent again.
void BridgeService::hello(const QDBusMessage& message, const QDBusConnection& connection) {
    std::optional<std::vector<std::string>> read;
    // Five, four or three texts are tried in turn, so a Hello of another length can still be read
    // far enough to compare its version and be told plainly.
    for (const std::size_t count : {5, 4, 3})
        if (!read)
            read = texts(message, count);
    if (!read) {
        connection.send(message.createErrorReply(QDBusError::InvalidArgs, "Hello takes five texts"));
        return;
    }
    const std::string& version = (*read)[0];
    if (version != bridge::protocolVersion) {
        const std::string why =
            "this Quillmere speaks protocol " + std::string(bridge::protocolVersion) + ", not";
        refusals_.refused(message.service(), why, version);
        reply(message, connection, BridgeMessages::helloRefused(why + " " + quotedForLog(version)));
        if (handlers_.otherProtocol)
            handlers_.otherProtocol(version);
        return;
    }
    // Only a five-text Hello carries both the nonce (fourth) and the proof (fifth).
    if (read->size() != 5 || !freshProof((*read)[3], (*read)[4])) {
        const std::string why = "a Hello without a fresh proof of this run's token is not Quillmere's bridge";
        refusals_.refused(message.service(), why);
        connection.send(message.createErrorReply(QDBusError::AccessDenied, QString::fromStdString(why)));
        return;
    }
    if (tooLarge(message, connection))
        return;
    auto snapshot = BridgeMessages::readSnapshot((*read)[2]);
    if (!snapshot) {
        const std::string why = "the snapshot cannot be read: " + quotedForLog(snapshot.error());
        quillmere::log(LogLevel::error, "the bridge is refused: %{public}s", why);
        reply(message, connection, BridgeMessages::helloRefused(why));
        return;
    }
    // Any earlier session, lost ones included, ends first, which fails its pending requests and
    // answers its held poll.
    endSession();
    session_ = Session{.id = randomHex(bridge::sessionIdBytes)};
    kwinApi_ = (*read)[1];
    const auto shortcuts =
        handlers_.shortcuts ? handlers_.shortcuts() : std::vector<BridgeMessages::Shortcut>{};
    // The bridge gets its session id before the `started` handler runs.
    reply(message, connection, BridgeMessages::helloAccepted(session_->id, shortcuts));
    heardAt_ = queue_.now();
    touched();
    if (handlers_.started)
        handlers_.started(snapshot.value(), kwinApi_);
}

bool BridgeService::freshProof(const std::string& nonce, const std::string& proof) {
    // The nonce must be exactly `2 * bridge::nonceBytes` lowercase hex digits.
    const bool wellFormed = nonce.size() == 2 * bridge::nonceBytes &&
                            nonce.find_first_not_of("0123456789abcdef") == std::string::npos;
    if (!wellFormed || !BridgeProof::same(proof, BridgeProof::hello(token_, nonce)))
        return false;
    // `insert(...).second` is false for a nonce already heard, so each nonce is accepted once;
    // `heardNonces_` grows by one for each accepted Hello.
    return heardNonces_.insert(nonce).second;
}

// Whether the call comes from the compositor; answered with an error when not.
bool BridgeService::fromCompositor(const QDBusMessage& message, const QDBusConnection& connection) {
    const QString caller = message.service();
    // Before `serve` has succeeded, or after `leaveBus`, there is no `connection_`, so every
    // caller is refused.
    if (connection_ && callers_.isCompositor(*connection_, caller))
        return true;
    const std::string why = "only the compositor's own process may call the bridge's service";
    refusals_.refused(caller, why);
    connection.send(message.createErrorReply(QDBusError::AccessDenied, QString::fromStdString(why)));
    return false;
}

// Whether the call carries more than may be read; answered with an error when it does.
bool BridgeService::tooLarge(const QDBusMessage& message, const QDBusConnection& connection) {
    std::size_t length = 0;
    // Counts the UTF-16 length of the string arguments only; a call of three strings of 1000
    // characters each counts 3000.
    for (const QVariant& argument : message.arguments())
        if (argument.metaType().id() == QMetaType::QString)
            length += static_cast<std::size_t>(argument.toString().size());
    if (length <= bridge::largestMessage)
        return false;
    const std::string why =
        "more than the " + std::to_string(bridge::largestMessage) + " characters a call may carry";
    refusals_.refused(message.service(), why);
    connection.send(message.createErrorReply(QDBusError::LimitsExceeded, QString::fromStdString(why)));
    return true;
}

// A second poll replaces the first, which is answered at once: a bridge never has two under way, unless
// its watchdog gave one up.
void BridgeService::hold(const QDBusMessage& message, const QDBusConnection& connection) {
    // The earlier poll is answered with whatever is waiting, possibly nothing.
    if (poll_)
        answerPoll();
    // While a poll is held, silence is not counted.
    queue_.cancel(lostTimer_);
    poll_.emplace(message, connection);
    // Requests already waiting are answered at once rather than held.
    if (!waiting_.empty()) {
        answerPoll();
        return;
    }
    pollTimeout_ = queue_.after(timing_.hold, lifetime_.guarded([this] { answerPoll(); }));
}

void BridgeService::answerPoll() {
    if (!poll_)
        return;
    queue_.cancel(pollTimeout_);
    // `poll_` is cleared before `touched`, so the silence timer starts again once the poll is
    // answered.
    const auto [message, connection] = *std::exchange(poll_, std::nullopt);
    reply(message, connection, BridgeMessages::requests(std::exchange(waiting_, {})));
    touched();
}

void BridgeService::lose() {
    // Only a running session can be lost; a second expiry after the loss does nothing.
    if (!session_)
        return;
    quillmere::log(LogLevel::error, "the bridge stopped answering");
    const Session fell = *session_;
    endSession();
    // Set after `endSession`, which clears `silent_`, so the lost session's later calls are
    // recognized and told to say Hello again.
    silent_ = fell;
    if (handlers_.lost)
        handlers_.lost();
}

// The bridge's silence counts from its latest call or the answer to its poll, never while a poll is held.
void BridgeService::touched() {
    queue_.cancel(lostTimer_);
    // With a poll held, no timer runs; `answerPoll` and `endSession` are the only ways a held poll
    // ends.
    if (!poll_)
        lostTimer_ = queue_.after(timing_.lostAfter, lifetime_.guarded([this] { lose(); }));
}

void BridgeService::flushSoon() {
    // Coalesces every `send` in one turn into a single poll answer.
    if (std::exchange(flushQueued_, true))
        return;
    queue_.after(MainQueue::Duration::zero(), lifetime_.guarded([this] {
        flushQueued_ = false;
        // With no poll held, `answerPoll` does nothing and the requests wait for the next poll,
        // which `hold` answers at once.
        if (!waiting_.empty())
            answerPoll();
    }));
}

void BridgeService::send(BridgeMessages::Request request) {
    // Without a session, a request is dropped; `ask` still answers its callback through its
    // timeout.
    if (!session_)
        return;
    waiting_.push_back(std::move(request));
    flushSoon();
}

void BridgeService::ask(const std::function<BridgeMessages::Request(std::int64_t request)>& make,
                        Answered answered, std::optional<MainQueue::Duration> within) {
    // Request numbers only grow, so a late result can never match a newer request.
    const std::int64_t request = nextRequest_++;
    const TaskToken timeout = queue_.after(
        session_ ? within.value_or(timing_.resultTimeout) : MainQueue::Duration::zero(),
        lifetime_.guarded([this, request] {
            fail(request, session_ ? "the bridge did not answer in time" : "the bridge is not running");
        }));
    // The entry exists before the request is queued, so its result always finds it.
    pending_.emplace(request, Pending{std::move(answered), timeout});
    send(make(request));
}

void BridgeService::fail(std::int64_t request, const std::string& why) {
    const auto pending = pending_.find(request);
    // Does nothing for a request already answered, since each callback runs once.
    if (pending == pending_.end())
        return;
    queue_.cancel(pending->second.timeout);
    const Answered answered = std::move(pending->second.answered);
    pending_.erase(pending);
    answered({.request = request, .ok = false, .error = why});
}

// The answers come on the main queue, as every answer does.
void BridgeService::failAll(const std::string& why) {
    for (auto& [request, pending] : pending_) {
        queue_.cancel(pending.timeout);
        // The zero-delay failure takes the timeout's slot, so a result that arrives first still
        // cancels it through `Pending::timeout`.
        pending.timeout = queue_.after(MainQueue::Duration::zero(),
                                       lifetime_.guarded([this, request, why] { fail(request, why); }));
    }
}

void BridgeService::leaveBus() {
    // Once `connection_` is reset, `fromCompositor` refuses every call.
    endSession();
    connection_.reset();
}

void BridgeService::endSession() {
    // Cleared even with no session running, so a lost session's calls stop being recognized.
    silent_.reset();
    if (!session_)
        return;
    session_.reset();
    waiting_.clear();
    queue_.cancel(lostTimer_);
    if (poll_) {
        queue_.cancel(pollTimeout_);
        const auto [message, connection] = *std::exchange(poll_, std::nullopt);
        // A held poll is answered as ended, so the bridge is not left waiting.
        reply(message, connection, BridgeMessages::callAnswer(true));
    }
    failAll("the bridge ended");
}

} // namespace quillmere
