#pragma once

#include "platform/LifetimeGuard.h"
#include "platform/MainQueue.h"
#include "platform/bridge/BridgeMessages.h"
#include "platform/bridge/BridgeProtocol.h"
#include "platform/bridge/CompositorCallers.h"
#include "platform/bridge/RefusalLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quillmere {

// Quillmere's side of the bridge protocol (BridgeProtocol.h): the object the bridge calls, on one bus
// connection. A Hello that is accepted begins a session and every call of an earlier one is answered with
// stop. Requests wait in order for the bridge's next poll and go out together on the turn of the main queue
// after they were sent, so that the writes of one layout travel in one answer. A poll is held until there
// are requests, and answered empty after `hold`.
//
// Nothing waits on the bridge: a request that wants a result is answered on the main queue, with the
// bridge's result, or with a failure once `resultTimeout` has passed, the session ended or the bridge was
// lost. The bridge counts as lost when a session's bridge has not called for `lostAfter` (a healthy one
// polls again at once); that bridge, heard again while no other session has begun, is asked for a new Hello
// rather than stopped, since its compositor was only stopped or hung.
//
// Any program on the session bus can call the service, but only the compositor that hosts the bridge is
// answered: a call from a connection of another process than the compositor's (CompositorCallers) is
// refused with an error, whatever names that connection owns, and so is one that carries more than
// `largestMessage` characters, before any of it is read. Any script or extension inside the compositor
// passes that, and any program that may monitor the bus reads every message: a Hello counts only with a
// proof of this run's token, which Quillmere gave its own bridge alone, over a nonce never heard before, and
// a later call only with a seal of its session that no call of it carried yet (BridgeProof). Without them a
// call is refused and leaves the session under way as it was. A Hello with them is heard whenever it comes,
// so that its bridge is taken back even while another program holds the compositor's name. Session ids are
// random, so that a session is never taken for another.
//
// The service's name on the bus is only a courtesy: the bridges call Quillmere's unique connection, so that
// a program that holds the name keeps nothing from working; the log says which one does.
class BridgeService final : public QDBusVirtualObject {
  public:
    struct Timing {
        MainQueue::Duration hold = bridge::requestHold;
        MainQueue::Duration lostAfter = bridge::bridgeGivesUpAfter;
        MainQueue::Duration resultTimeout = std::chrono::seconds(5);
    };
    // What a bridge must prove: the token it shows in its Hello, and how the compositor stands to the
    // display's socket.
    struct Trust {
        std::string token;
        SocketHolder holder = SocketHolder::compositor;
    };
    struct Handlers {
        // A session began: the mirror is to be read anew from the snapshot.
        std::function<void(const BridgeSnapshot& snapshot, const std::string& kwinApi)> started;
        std::function<void(const std::vector<BridgeEvent::Any>& events)> events;
        // The session's bridge stopped calling.
        std::function<void()> lost;
        // The shortcuts a new bridge registers.
        std::function<std::vector<BridgeMessages::Shortcut>()> shortcuts;
        // A bridge of another protocol said Hello and was refused: the version it named, as it named it.
        std::function<void(const std::string& version)> otherProtocol;
    };
    using Answered = std::function<void(const BridgeMessages::RequestResult& result)>;

    BridgeService(MainQueue& queue, Handlers handlers, Timing timing, Trust trust);
    ~BridgeService() override;
    BridgeService(const BridgeService&) = delete;
    BridgeService& operator=(const BridgeService&) = delete;

    // Exports the object on the connection and takes the service name where no other program holds it; the
    // error says why the object cannot be exported.
    std::optional<std::string> serve(QDBusConnection connection);

    void send(BridgeMessages::Request request);
    // A request that the bridge answers; `make` gets the request's number. It fails after `within`, or the
    // timing's `resultTimeout`.
    void ask(const std::function<BridgeMessages::Request(std::int64_t request)>& make, Answered answered,
             std::optional<MainQueue::Duration> within = std::nullopt);
    // Ends the session (as when KWin went away): the bridge of it is stopped when it calls again.
    void endSession();
    // Ends the session for a bus that went away or no longer answers: the service says nothing more on it,
    // not even at its end, where giving up its name would wait for an answer that never comes.
    void leaveBus();

    bool inSession() const { return session_.has_value(); }
    // When the session's bridge last called, Hello included.
    MainQueue::Instant heardAt() const { return heardAt_; }
    // The script API the session's bridge uses, as it said.
    const std::string& kwinApi() const { return kwinApi_; }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

  private:
    struct Pending {
        Answered answered;
        TaskToken timeout;
    };

    // A session and the number of the latest call of it that was heard, which the next must exceed.
    struct Session {
        std::string id;
        std::uint64_t lastCall = 0;
    };

    bool fromCompositor(const QDBusMessage& message, const QDBusConnection& connection);
    bool tooLarge(const QDBusMessage& message, const QDBusConnection& connection);
    void hello(const QDBusMessage& message, const QDBusConnection& connection);
    bool freshProof(const std::string& nonce, const std::string& proof);
    void hold(const QDBusMessage& message, const QDBusConnection& connection);
    void answerPoll();
    void lose();
    void flushSoon();
    void touched();
    void fail(std::int64_t request, const std::string& why);
    void failAll(const std::string& why);

    MainQueue& queue_;
    Handlers handlers_;
    Timing timing_;
    const std::string token_;
    std::optional<QDBusConnection> connection_;
    CompositorCallers callers_;
    RefusalLog refusals_;
    std::optional<Session> session_;
    // The session given up when its bridge fell silent, while no other has begun.
    std::optional<Session> silent_;
    // The nonces of every Hello that proved the token, so that none is heard twice.
    std::set<std::string> heardNonces_;
    std::string kwinApi_;
    MainQueue::Instant heardAt_{};
    std::vector<BridgeMessages::Request> waiting_;
    std::optional<std::pair<QDBusMessage, QDBusConnection>> poll_;
    TaskToken pollTimeout_;
    TaskToken lostTimer_;
    bool flushQueued_ = false;
    std::map<std::int64_t, Pending> pending_;
    std::int64_t nextRequest_ = 1;
    LifetimeGuard lifetime_;
};

} // namespace quillmere
