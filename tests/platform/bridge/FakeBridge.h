#pragma once

#include "platform/bridge/BridgeProof.h"
#include "platform/bridge/BridgeProtocol.h"
#include "platform/bridge/RandomHex.h"
#include "support/EventLoop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <functional>
#include <map>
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

// The protocol's version, as the bridges speak it.
inline const QString protocol =
    QString::fromUtf8(bridge::protocolVersion.data(), bridge::protocolVersion.size());

// Plays the script's side of the bridge protocol over the bus connection it is given, as KWin's callDBus
// does: every call is asynchronous and its answer a string. The bridge calls from the compositor's own
// connection, the one that owns its name on the bus; any other plays a stranger. Its Hello proves the token
// `token` tells at that moment: the one Quillmere gave its bridge, as the test read it where Quillmere put
// it; a Hello of an older protocol shows it, as those did. Every call after it carries its seal.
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

    // The texts of a Hello with the snapshot, a nonce of its own and the proof of the token. `api` names the
    // compositor's API as the bridge found it.
    QStringList greeting(const nlohmann::json& snapshot, const QString& version = protocol,
                         const QString& api = "6") {
        QStringList arguments{version, api, QString::fromStdString(snapshot.dump())};
        if (version != protocol)
            return arguments << token_();
        const std::string nonce = randomHex(bridge::nonceBytes);
        return arguments << QString::fromStdString(nonce)
                         << QString::fromStdString(BridgeProof::hello(token_().toStdString(), nonce));
    }

    // Says Hello and keeps the session it was given; the answer as JSON.
    nlohmann::json hello(const nlohmann::json& snapshot, const QString& version = protocol,
                         const QString& api = "6") {
        const QStringList arguments = greeting(snapshot, version, api);
        said_["Hello"] = arguments;
        const auto answer = nlohmann::json::parse(call("Hello", arguments).value_or("null"));
        if (answer.is_object() && answer.value("accepted", false)) {
            session = QString::fromStdString(answer["session"].get<std::string>());
            calls_ = 0;
        }
        return answer;
    }

    // The texts given and the seal of the session's next call.
    QStringList withSeal(const QString& method, QStringList arguments) {
        arguments << QString::fromStdString(
            BridgeProof::seal(token_().toStdString(), method.toStdString(), session.toStdString(), ++calls_));
        return arguments;
    }

    // Starts a call of the session with the texts given and the seal of its next call.
    QDBusPendingCall sealed(const QString& method, const QStringList& arguments) {
        said_[method] = withSeal(method, arguments);
        return start(method, said_[method]);
    }

    std::optional<std::string> events(const nlohmann::json& events) {
        return answer(sealed("Events", {session, QString::fromStdString(events.dump())}));
    }
    QDBusPendingCall poll() { return sealed("NextRequests", {session}); }
    std::optional<std::string> results(const nlohmann::json& results) {
        return answer(sealed("Results", {session, QString::fromStdString(results.dump())}));
    }

    // The texts of the latest call of a method, as any program that monitors the bus reads them.
    QStringList said(const QString& method) const { return said_.at(method); }

    // The connection's unique name on the bus, which the service sees as the caller.
    std::string uniqueName() const { return connection_.baseService().toStdString(); }

    QString session;

  private:
    QDBusConnection connection_;
    std::function<QString()> token_;
    std::uint64_t calls_ = 0;
    std::map<QString, QStringList> said_;
};

} // namespace quillmere
