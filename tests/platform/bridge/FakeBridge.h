#pragma once

#include "platform/bridge/BridgeProtocol.h"
#include "support/EventLoop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace quillmere {

// The token a service made by the test itself expects.
inline const QString testToken = QString(64, 'a');

// An answer as JSON; null for none.
inline nlohmann::json parsed(const std::optional<std::string>& answer) {
    return nlohmann::json::parse(answer.value_or("null"));
}

// Plays the script's side of the bridge protocol over the bus connection it is given, as KWin's callDBus
// does: every call is asynchronous and its answer a string. The bridge calls from the compositor's own
// connection, the one that owns its name on the bus; any other plays a stranger. Its Hello shows the token
// `token` tells at that moment: the one Quillmere gave its bridge, as the test read it where Quillmere put
// it.
class FakeBridge {
  public:
    explicit FakeBridge(
        QDBusConnection connection, std::function<QString()> token = [] { return testToken; })
        : connection_(std::move(connection)), token_(std::move(token)) {}

    // Starts a call and leaves it under way.
    QDBusPendingCall start(const QString& method, const QStringList& arguments) {
        auto message = QDBusMessage::createMethodCall(
            QString::fromUtf8(bridge::serviceName.data(), bridge::serviceName.size()),
            QString::fromUtf8(bridge::objectPath.data(), bridge::objectPath.size()),
            QString::fromUtf8(bridge::interfaceName.data(), bridge::interfaceName.size()), method);
        for (const QString& argument : arguments)
            message << argument;
        return connection_.asyncCall(message, 60000);
    }

    // The answer of a call under way once it came; none for an error or no answer within the bound.
    static std::optional<std::string> answer(QDBusPendingCall call) {
        if (!runEventsUntil([&] { return call.isFinished(); }))
            return std::nullopt;
        QDBusPendingReply<QString> reply = call;
        if (reply.isError())
            return std::nullopt;
        return reply.value().toStdString();
    }

    // The name of the D-Bus error a call under way ended in; none for an answer or no end within the bound.
    static std::optional<QString> error(QDBusPendingCall call) {
        if (!runEventsUntil([&] { return call.isFinished(); }) || !call.isError())
            return std::nullopt;
        return call.error().name();
    }

    std::optional<std::string> call(const QString& method, const QStringList& arguments) {
        return answer(start(method, arguments));
    }

    // Says Hello with the snapshot and keeps the session it was given; the answer as JSON. `api` names the
    // compositor's API as the bridge found it.
    nlohmann::json hello(const nlohmann::json& snapshot, const QString& version = "2",
                         const QString& api = "6") {
        const auto text = call("Hello", {version, api, QString::fromStdString(snapshot.dump()), token_()});
        const auto answer = nlohmann::json::parse(text.value_or("null"));
        if (answer.is_object() && answer.value("accepted", false))
            session = QString::fromStdString(answer["session"].get<std::string>());
        return answer;
    }

    std::optional<std::string> events(const nlohmann::json& events) {
        return call("Events", {session, QString::fromStdString(events.dump())});
    }
    QDBusPendingCall poll() { return start("NextRequests", {session}); }
    std::optional<std::string> results(const nlohmann::json& results) {
        return call("Results", {session, QString::fromStdString(results.dump())});
    }

    // The connection's unique name on the bus, which the service sees as the caller.
    std::string uniqueName() const { return connection_.baseService().toStdString(); }

    QString session;

  private:
    QDBusConnection connection_;
    std::function<QString()> token_;
};

} // namespace quillmere
