#pragma once

#include "platform/bridge/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QThread>
#include <mutex>

namespace quillmere {

// GNOME Shell's Extensions interface, as much of it as telling how an extension stands uses, on a private
// bus. It answers on a thread of its own, since the side under test waits for its answers without running
// its event loop. The test plays the extension itself (FakeBridge).
class FakeGnomeShell {
  public:
    explicit FakeGnomeShell(PrivateBus& bus) : connection_(bus.connect()) {
        thread_.start();
        extensions_.moveToThread(&thread_);
        connection_.registerVirtualObject("/org/gnome/Shell", &extensions_);
        connection_.registerService("org.gnome.Shell");
    }
    ~FakeGnomeShell() {
        connection_.unregisterObject("/org/gnome/Shell");
        thread_.quit();
        thread_.wait();
    }
    FakeGnomeShell(const FakeGnomeShell&) = delete;
    FakeGnomeShell& operator=(const FakeGnomeShell&) = delete;

    // The shell ends, as when the session does.
    void leave() { connection_.unregisterService("org.gnome.Shell"); }
    // What the shell says of Quillmere's extension from then on: its state and error; state 0 for an
    // extension the shell does not know (an empty answer).
    void tell(int state, const QString& error = {}) {
        std::lock_guard lock(extensions_.mutex);
        extensions_.state = state;
        extensions_.error = error;
    }

  private:
    struct Extensions final : QDBusVirtualObject {
        QString introspect(const QString&) const override { return {}; }
        bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
            if (message.interface() != "org.gnome.Shell.Extensions" || message.member() != "GetExtensionInfo")
                return false;
            QVariantMap info;
            std::lock_guard lock(mutex);
            if (state != 0 && message.arguments().value(0).toString() == "quillmere-bridge@brenvald.com") {
                info["uuid"] = QVariant::fromValue(QDBusVariant(message.arguments().value(0)));
                info["state"] = QVariant::fromValue(QDBusVariant(double(state)));
                info["error"] = QVariant::fromValue(QDBusVariant(error));
            }
            connection.send(message.createReply(QVariant::fromValue(info)));
            return true;
        }

        std::mutex mutex;
        int state = 1;
        QString error;
    };

    QDBusConnection connection_;
    QThread thread_;
    Extensions extensions_;
};

} // namespace quillmere
