#pragma once

// Quillmere's side of the bridge protocol, played by a test: it owns Quillmere's name on the session bus,
// accepts every Hello with a session of its own, keeps what the bridge tells, and hands it the requests
// a test queues through the held poll, which it answers empty once the hold is over, as Quillmere does. Where it knows the token it gave the bridge, it hears only a Hello
// that proves it and calls sealed with it, as Quillmere does.

#include "platform/bridge/BridgeProof.h"
#include "platform/bridge/BridgeProtocol.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTimer>
#include <map>
#include <optional>
#include <vector>

namespace quillmere {

class FakeQuillmere : public QDBusVirtualObject {
  public:
    struct Hello {
        QString protocolVersion, kwinApi;
        QJsonObject snapshot;
        QString nonce, proof;
    };

    // The hot keys every accepted Hello hands the bridge.
    QJsonArray shortcuts;
    // The token the bridge was given; none where any Hello and call is heard.
    QString token;
    // The Hellos and calls refused for a wrong proof or seal.
    int refused = 0;

    FakeQuillmere() {
        holdOver_.setSingleShot(true);
        holdOver_.setInterval(bridge::requestHold);
        QObject::connect(&holdOver_, &QTimer::timeout, this, [this] { answerPoll(true); });
    }

    bool registerOnBus() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.registerService(
                   QString::fromUtf8(bridge::serviceName.data(), bridge::serviceName.size())) &&
               bus.registerVirtualObject(
                   QString::fromUtf8(bridge::objectPath.data(), bridge::objectPath.size()), this);
    }

    const std::vector<Hello>& hellos() const { return hellos_; }
    // Every event of the current session, oldest first.
    const std::vector<QJsonObject>& events() const { return events_; }
    // Every result of the current session, oldest first.
    const std::vector<QJsonObject>& results() const { return results_; }
    // Every event and result of the current session, in the order they arrived.
    const std::vector<QJsonObject>& arrivals() const { return arrivals_; }
    QString session() const { return QStringLiteral("session-%1").arg(hellos_.size()); }

    // The windows as the bridge told them in this session: the snapshot, then every event since.
    std::map<QString, QJsonObject> windows() const {
        std::map<QString, QJsonObject> known;
        if (hellos_.empty())
            return known;
        for (const QJsonValue& window : hellos_.back().snapshot["windows"].toArray())
            known[window.toObject()["id"].toString()] = window.toObject();
        for (const QJsonObject& event : events_) {
            const QString type = event["type"].toString();
            if (type == "windowAdded" || type == "windowChanged")
                known[event["window"].toObject()["id"].toString()] = event["window"].toObject();
            else if (type == "windowRemoved")
                known.erase(event["id"].toString());
        }
        return known;
    }

    std::optional<QJsonObject> windowOf(qint64 pid) const {
        for (const auto& [id, window] : windows())
            if (window["pid"].toInteger() == pid)
                return window;
        return std::nullopt;
    }

    // The latest event of a type, if there was one in this session.
    std::optional<QJsonObject> last(const QString& type) const {
        for (auto event = events_.rbegin(); event != events_.rend(); ++event)
            if ((*event)["type"].toString() == type)
                return *event;
        return std::nullopt;
    }

    void request(QJsonObject request) { requests({request}); }

    // Handed out together, in one answer to the poll.
    void requests(const std::vector<QJsonObject>& requests) {
        for (const QJsonObject& request : requests)
            queued_.append(request);
        answerPoll();
    }

    // The next answer to Events is stop, which ends the bridge.
    void stopOnNextEvents() { stopNext_ = true; }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString method = message.member();
        const QList<QVariant> arguments = message.arguments();
        auto text = [&](int index) {
            return index < arguments.size() ? arguments[index].toString() : QString();
        };
        if (method == "Hello" && !token.isEmpty() &&
            !BridgeProof::same(text(4).toStdString(),
                               BridgeProof::hello(token.toStdString(), text(3).toStdString()))) {
            ++refused;
            connection.send(message.createErrorReply(QDBusError::AccessDenied, "no proof"));
        } else if (method == "Hello") {
            hellos_.push_back(
                {text(0), text(1), QJsonDocument::fromJson(text(2).toUtf8()).object(), text(3), text(4)});
            sessionToken_ = token;
            calls_ = 0;
            events_.clear();
            results_.clear();
            arrivals_.clear();
            poll_.reset();
            holdOver_.stop();
            queued_ = {};
            reply(connection, message,
                  QJsonObject{{"accepted", true}, {"session", session()}, {"shortcuts", shortcuts}});
        } else if (text(0) != session()) {
            reply(connection, message, QJsonObject{{"stop", true}});
        } else if (!sessionToken_.isEmpty() &&
                   !sealed(method, text(static_cast<int>(arguments.size()) - 1))) {
            ++refused;
            connection.send(message.createErrorReply(QDBusError::AccessDenied, "no seal"));
        } else if (method == "Events") {
            for (const auto& event : QJsonDocument::fromJson(text(1).toUtf8()).array()) {
                events_.push_back(event.toObject());
                arrivals_.push_back(event.toObject());
            }
            reply(connection, message, QJsonObject{{"stop", std::exchange(stopNext_, false)}});
        } else if (method == "Results") {
            for (const auto& result : QJsonDocument::fromJson(text(1).toUtf8()).array()) {
                results_.push_back(result.toObject());
                arrivals_.push_back(result.toObject());
            }
            reply(connection, message, QJsonObject{{"stop", false}});
        } else if (method == "NextRequests") {
            poll_ = message;
            holdOver_.start();
            answerPoll();
        } else {
            return false;
        }
        return true;
    }

  private:
    // Whether the seal is that of the session's next call.
    bool sealed(const QString& method, const QString& seal) {
        const auto call = BridgeProof::sealedCall(seal.toStdString(), sessionToken_.toStdString(),
                                                  method.toStdString(), session().toStdString());
        if (!call || *call <= calls_)
            return false;
        calls_ = *call;
        return true;
    }

    static void reply(const QDBusConnection& connection, const QDBusMessage& message,
                      const QJsonObject& answer) {
        connection.send(
            message.createReply(QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact))));
    }

    void answerPoll(bool holdOver = false) {
        if (!poll_ || (queued_.isEmpty() && !holdOver))
            return;
        holdOver_.stop();
        QDBusConnection::sessionBus().send(
            poll_->createReply(QString::fromUtf8(QJsonDocument(queued_).toJson(QJsonDocument::Compact))));
        queued_ = {};
        poll_.reset();
    }

    std::vector<Hello> hellos_;
    std::vector<QJsonObject> events_;
    std::vector<QJsonObject> results_;
    std::vector<QJsonObject> arrivals_;
    std::optional<QDBusMessage> poll_;
    QTimer holdOver_;
    QJsonArray queued_;
    bool stopNext_ = false;
    // The token the session's Hello proved, which seals its calls.
    QString sessionToken_;
    std::uint64_t calls_ = 0;
};

} // namespace quillmere
