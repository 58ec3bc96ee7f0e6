#pragma once

#include "platform/bridge/FakeBridge.h"
#include "platform/bridge/PrivateBus.h"
#include "support/Files.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace quillmere {

// A layout as KWin's keyboard service names it: its short name, variant and description.
struct LayoutNames {
    QString layout, variant, description;
};

inline QDBusArgument& operator<<(QDBusArgument& argument, const LayoutNames& names) {
    argument.beginStructure();
    argument << names.layout << names.variant << names.description;
    argument.endStructure();
    return argument;
}

inline const QDBusArgument& operator>>(const QDBusArgument& argument, LayoutNames& names) {
    argument.beginStructure();
    argument >> names.layout >> names.variant >> names.description;
    argument.endStructure();
    return argument;
}

} // namespace quillmere

Q_DECLARE_METATYPE(quillmere::LayoutNames)

namespace quillmere {

// KWin's scripting interface, as much of it as loading the bridge uses, on a private bus: the loaded script
// is started through Scripting's start or through its own object. It answers on a thread of its own, since
// the side under test waits for its answers without running its event loop. It only counts what it is
// asked: the test plays the started script itself (FakeBridge).
class FakeKWin {
  public:
    explicit FakeKWin(PrivateBus& bus) : connection_(bus.connect()) {
        thread_.start();
        scripting_.moveToThread(&thread_);
        connection_.registerVirtualObject("/Scripting", &scripting_, QDBusConnection::SubPath);
        connection_.registerVirtualObject("/Layouts", &scripting_, QDBusConnection::SubPath);
        connection_.registerVirtualObject("/kglobalaccel", &scripting_, QDBusConnection::SubPath);
        comeBack();
    }
    ~FakeKWin() {
        connection_.unregisterObject("/Scripting");
        connection_.unregisterObject("/Layouts");
        connection_.unregisterObject("/kglobalaccel");
        thread_.quit();
        thread_.wait();
    }
    FakeKWin(const FakeKWin&) = delete;
    FakeKWin& operator=(const FakeKWin&) = delete;

    // The connection KWin owns its name on, which its scripts call from.
    QDBusConnection connection() const { return connection_; }
    // KWin leaves the bus, as when it ends, and comes back, as when it was started again.
    void leave() { connection_.unregisterService("org.kde.KWin"); }
    void comeBack() { connection_.registerService("org.kde.KWin"); }

    int runs() const { return scripting_.runs; }
    int unloads() const { return scripting_.unloads; }
    bool loaded() const { return scripting_.loaded; }
    std::string file() const {
        std::lock_guard lock(scripting_.mutex);
        return scripting_.file;
    }
    // The token written into the copy of the script loaded last, as KWin read it, for a FakeBridge to prove:
    // Quillmere removes the copy once its bridge said Hello.
    std::function<QString()> token() const {
        return [this] {
            std::lock_guard lock(scripting_.mutex);
            return scripting_.token;
        };
    }
    // The bridge's script unloaded behind Quillmere's back, as from KWin's scripting console.
    void unloadScript() { scripting_.loaded = false; }
    // Loading fails from then on, as with a script KWin cannot read.
    void refuseLoads() { scripting_.refuse = true; }
    // KWin's keyboard service, with the user's layouts (layout and variant) and the one in use; without it,
    // KWin says nothing of layouts.
    void keyboardLayouts(const std::vector<std::pair<QString, QString>>& layouts, uint current) {
        qDBusRegisterMetaType<LayoutNames>();
        qDBusRegisterMetaType<QList<LayoutNames>>();
        {
            std::lock_guard lock(scripting_.mutex);
            scripting_.layouts = layouts;
        }
        scripting_.currentLayout = current;
        connection_.registerService("org.kde.keyboard");
    }
    // KWin's shortcut service, which gives the shortcuts under these names no keys, as when another
    // shortcut has them, and every other its keys.
    void shortcutsWithoutKeys(const QStringList& names) {
        {
            std::lock_guard lock(scripting_.mutex);
            scripting_.withoutKeys = names;
        }
        connection_.registerService("org.kde.kglobalaccel");
    }
    // The user switches to another of the layouts, which KWin's keyboard service says on the bus.
    void switchLayout(uint index) {
        scripting_.currentLayout = index;
        auto changed = QDBusMessage::createSignal("/Layouts", "org.kde.KeyboardLayouts", "layoutChanged");
        changed << index;
        connection_.send(changed);
    }
    // The started script says Hello with the snapshot at once, as the bridge does.
    void helloOnRun(const std::string& snapshot) {
        std::lock_guard lock(scripting_.mutex);
        scripting_.hello = snapshot;
    }

  private:
    static QString tokenIn(const std::string& copy) {
        const std::string text = files::read(copy);
        const std::string before = "const quillmereToken = '";
        const auto at = text.find(before);
        return at == std::string::npos ? QString()
                                       : QString::fromStdString(text.substr(at + before.size(), 64));
    }

    struct Scripting final : QDBusVirtualObject {
        QString introspect(const QString&) const override { return {}; }
        bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
            const QString member = message.member();
            const auto reply = [&](const QVariant& value) { connection.send(message.createReply(value)); };
            if (message.path() == "/Layouts" && member == "getLayoutsList") {
                QList<LayoutNames> names;
                std::lock_guard lock(mutex);
                for (const auto& [layout, variant] : layouts)
                    names.push_back({layout, variant, layout});
                reply(QVariant::fromValue(names));
            } else if (message.path() == "/kglobalaccel" && member == "shortcut") {
                const QString name = message.arguments().value(0).toStringList().value(1);
                std::lock_guard lock(mutex);
                reply(QVariant::fromValue(QList<int>{withoutKeys.contains(name) ? 0 : Qt::Key_A}));
            } else if (message.path() == "/Layouts" && member == "getLayout") {
                reply(currentLayout.load());
            } else if (message.path() == "/Scripting" && member == "isScriptLoaded") {
                reply(loaded.load());
            } else if (message.path() == "/Scripting" && member == "unloadScript") {
                ++unloads;
                reply(loaded.exchange(false));
            } else if (message.path() == "/Scripting" && member == "loadScript") {
                if (loaded || refuse) {
                    reply(-1);
                    return true;
                }
                {
                    std::lock_guard lock(mutex);
                    file = message.arguments().value(0).toString().toStdString();
                    token = tokenIn(file);
                }
                loaded = true;
                reply(++scripts);
            } else if ((message.path() == "/Scripting" && member == "start" && loaded) ||
                       (message.path() == "/Scripting/Script" + QString::number(scripts) &&
                        member == "run")) {
                ++runs;
                connection.send(message.createReply());
                std::lock_guard lock(mutex);
                if (!hello.empty()) {
                    // As the script does: to the connection and with the token its copy names.
                    const std::string script = files::read(file);
                    const std::string named = "const quillmereConnection = '";
                    const auto at = script.find(named) + named.size();
                    auto call = QDBusMessage::createMethodCall(
                        QString::fromStdString(script.substr(at, script.find('\'', at) - at)),
                        "/com/brenvald/Quillmere/Bridge", "com.brenvald.Quillmere.Bridge1", "Hello");
                    const std::string nonce = randomHex(bridge::nonceBytes);
                    call << protocol << QString("6") << QString::fromStdString(hello)
                         << QString::fromStdString(nonce)
                         << QString::fromStdString(BridgeProof::hello(token.toStdString(), nonce));
                    connection.send(call);
                }
            } else {
                return false;
            }
            return true;
        }

        std::atomic<bool> loaded = false;
        std::atomic<bool> refuse = false;
        std::atomic<int> scripts = 0;
        std::atomic<int> runs = 0;
        std::atomic<int> unloads = 0;
        mutable std::mutex mutex;
        std::string file;
        QString token;
        std::string hello;
        std::vector<std::pair<QString, QString>> layouts;
        std::atomic<uint> currentLayout = 0;
        QStringList withoutKeys;
    };

    QDBusConnection connection_;
    QThread thread_;
    Scripting scripting_;
};

} // namespace quillmere
