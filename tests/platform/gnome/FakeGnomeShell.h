#pragma once

#include "platform/bridge/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QThread>
#include <atomic>
#include <mutex>

namespace quillmere {

// GNOME Shell's Extensions interface, as much of it as telling how an extension stands uses, on a private
// bus: its answers, the signal of a change of state, and a count of the extensions it was asked to turn on.
// It answers on a thread of its own, since the side under test waits for its answers without running its
// event loop. The test plays the extension itself (FakeBridge).
class FakeGnomeShell {
  public:
    explicit FakeGnomeShell(PrivateBus& bus) : connection_(bus.connect()) {
        thread_.start();
        extensions_.moveToThread(&thread_);
        connection_.registerVirtualObject("/org/gnome/Shell", &extensions_);
        // As GNOME Shell does, it lets another program take its name, and has it back when that one leaves.
        connection_.interface()->registerService("org.gnome.Shell", QDBusConnectionInterface::QueueService,
                                                 QDBusConnectionInterface::AllowReplacement);
    }
    ~FakeGnomeShell() {
        connection_.unregisterObject("/org/gnome/Shell");
        thread_.quit();
        thread_.wait();
    }
    FakeGnomeShell(const FakeGnomeShell&) = delete;
    FakeGnomeShell& operator=(const FakeGnomeShell&) = delete;

    // The connection the shell owns its name on, which its extensions call from.
    QDBusConnection connection() const { return connection_; }
    // The shell ends, as when the session does.
    void leave() { connection_.unregisterService("org.gnome.Shell"); }
    // What the shell says of Quillmere's extension from then on: its state and error; state 0 for an
    // extension the shell does not know (an empty answer). A known extension's change is signalled.
    void tell(int state, const QString& error = {}) {
        std::lock_guard lock(extensions_.mutex);
        extensions_.state = state;
        extensions_.error = error;
        if (state == 0)
            return;
        auto changed = QDBusMessage::createSignal("/org/gnome/Shell", "org.gnome.Shell.Extensions",
                                                  "ExtensionStateChanged");
        changed << QString(uuid) << QVariant::fromValue(extensions_.info());
        connection_.send(changed);
    }
    int enables() const { return extensions_.enables; }

  private:
    static constexpr const char* uuid = "quillmere-bridge@brenvald.com";

    struct Extensions final : QDBusVirtualObject {
        QString introspect(const QString&) const override { return {}; }
        bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
            if (message.interface() != "org.gnome.Shell.Extensions")
                return false;
            if (message.member() == "EnableExtension") {
                ++enables;
                connection.send(message.createReply(true));
                return true;
            }
            if (message.member() != "GetExtensionInfo")
                return false;
            std::lock_guard lock(mutex);
            const bool known = state != 0 && message.arguments().value(0).toString() == uuid;
            connection.send(message.createReply(QVariant::fromValue(known ? info() : QVariantMap{})));
            return true;
        }

        // As GetExtensionInfo answers, under the lock.
        QVariantMap info() const {
            return {{"uuid", QVariant::fromValue(QDBusVariant(QString(uuid)))},
                    {"state", QVariant::fromValue(QDBusVariant(double(state)))},
                    {"error", QVariant::fromValue(QDBusVariant(error))}};
        }

        std::mutex mutex;
        int state = 1;
        QString error;
        std::atomic<int> enables = 0;
    };

    QDBusConnection connection_;
    QThread thread_;
    Extensions extensions_;
};

} // namespace quillmere
