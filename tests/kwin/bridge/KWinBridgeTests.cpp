// The bridge script inside a real KWin, with Quillmere's side played by the test: it tells the windows of
// real Wayland clients, and KWin carries out what it is asked.

#include "kwin/support/FakeQuillmere.h"
#include "kwin/support/WaylandClients.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace quillmere {
namespace {

const QString bridgeFile = QStringLiteral(QUILLMERE_KWIN_BRIDGE);
const QString pluginName = QString::fromUtf8(bridge::pluginName.data(), bridge::pluginName.size());

// Long enough for a client to start on a loaded machine; the waits end as soon as what they wait for holds.
constexpr int patience = 15000;

QDBusMessage callKWin(const QString& path, const QString& interface, const QString& method,
                      const QList<QVariant>& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall("org.kde.KWin", path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message);
}

// Loads the bridge as Quillmere does, through KWin's scripting interface, after any copy left loaded.
void loadBridge() {
    callKWin("/Scripting", "org.kde.kwin.Scripting", "unloadScript", {pluginName});
    const QDBusMessage loaded =
        callKWin("/Scripting", "org.kde.kwin.Scripting", "loadScript", {bridgeFile, pluginName});
    ASSERT_EQ(loaded.type(), QDBusMessage::ReplyMessage) << loaded.errorMessage().toStdString();
    const int id = loaded.arguments().value(0).toInt();
    ASSERT_GE(id, 0) << "KWin did not load " << bridgeFile.toStdString();
    const QDBusMessage ran = callKWin(QStringLiteral("/%1").arg(id), "org.kde.kwin.Script", "run");
    ASSERT_EQ(ran.type(), QDBusMessage::ReplyMessage) << ran.errorMessage().toStdString();
}

QJsonObject rect(int x, int y, int width, int height) {
    return {{"x", x}, {"y", y}, {"width", width}, {"height", height}};
}

class KWinBridge : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        quillmere_ = new FakeQuillmere;
        ASSERT_TRUE(quillmere_->registerOnBus()) << "Quillmere's name on the bus is taken";
    }

    void SetUp() override { quillmere_->shortcuts = {}; }

    void TearDown() override {
        callKWin("/Scripting", "org.kde.kwin.Scripting", "unloadScript", {pluginName});
    }

    static FakeQuillmere& quillmere() { return *quillmere_; }

    // Loads the bridge and waits for its Hello.
    void connectBridge() {
        const std::size_t before = quillmere().hellos().size();
        loadBridge();
        ASSERT_TRUE(QTest::qWaitFor([&] { return quillmere().hellos().size() > before; }, patience))
            << "the bridge never said hello";
    }

    qint64 open(const QString& program) { return clients_.open(program); }
    qint64 openResizable(const QString& title) { return clients_.openResizable(title); }

    // The window of a client as the bridge told it, once it did.
    QJsonObject windowOf(qint64 pid) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return quillmere().windowOf(pid).has_value(); }, patience))
            << "no window of process " << pid << " was told";
        return quillmere().windowOf(pid).value_or(QJsonObject{});
    }

    bool waitFor(const std::function<bool()>& holds) { return QTest::qWaitFor(holds, patience); }

  private:
    static inline FakeQuillmere* quillmere_ = nullptr;
    WaylandClients clients_;
};

TEST_F(KWinBridge, SaysHelloWithTheVersionsAndTheWholeSession) {
    connectBridge();
    const FakeQuillmere::Hello& hello = quillmere().hellos().back();
    EXPECT_EQ(hello.protocolVersion, "1");
    EXPECT_EQ(hello.kwinApi, "5");
    const QJsonObject& snapshot = hello.snapshot;
    const QJsonArray desktops = snapshot["desktops"].toArray();
    ASSERT_EQ(desktops.size(), 2);
    EXPECT_EQ(desktops[0].toObject()["id"].toString(), "1");
    EXPECT_EQ(desktops[1].toObject()["id"].toString(), "2");
    EXPECT_EQ(snapshot["currentDesktop"].toString(), "1");
    const QJsonArray outputs = snapshot["outputs"].toArray();
    ASSERT_EQ(outputs.size(), 1);
    EXPECT_EQ(outputs[0].toObject()["geometry"].toObject(), rect(0, 0, 1600, 1000));
    EXPECT_EQ(outputs[0].toObject()["workArea"].toObject(), rect(0, 0, 1600, 1000));
    EXPECT_TRUE(snapshot["pointer"].isObject());
}

// Two terminals opened while the bridge runs are told as they come, as normal windows of their processes;
// a bridge loaded again finds them in its snapshot under the same ids.
TEST_F(KWinBridge, TellsTheWindowsOfRealClientsAsTheyComeAndAfterALoadAgain) {
    connectBridge();
    const qint64 first = open("weston-terminal");
    const qint64 second = open("weston-terminal");
    const QJsonObject one = windowOf(first);
    const QJsonObject two = windowOf(second);
    for (const QJsonObject& window : {one, two}) {
        EXPECT_TRUE(window["normal"].toBool());
        EXPECT_FALSE(window["transient"].toBool());
        EXPECT_FALSE(window["special"].toBool());
        EXPECT_TRUE(window["closeable"].toBool());
        EXPECT_EQ(window["desktops"].toArray(), QJsonArray{"1"});
        EXPECT_GT(window["frame"]["width"].toDouble(), 0);
    }
    EXPECT_NE(one["id"].toString(), two["id"].toString());

    connectBridge();
    std::map<QString, qint64> snapshotted;
    for (const QJsonValue& window : quillmere().hellos().back().snapshot["windows"].toArray())
        snapshotted[window.toObject()["id"].toString()] = window.toObject()["pid"].toInteger();
    EXPECT_EQ(snapshotted[one["id"].toString()], first);
    EXPECT_EQ(snapshotted[two["id"].toString()], second);
}

TEST_F(KWinBridge, PutsAWindowExactlyWhereItIsAsked) {
    connectBridge();
    const QJsonObject window = windowOf(openResizable("Placed"));
    const QJsonObject frame = rect(16, 16, 777, 555);
    quillmere().request({{"type", "setFrame"}, {"window", window["id"]}, {"frame", frame}});
    const qint64 pid = window["pid"].toInteger();
    EXPECT_TRUE(waitFor([&] {
        return quillmere().windowOf(pid).value_or(QJsonObject{}).value("frame") == frame;
    })) << "the frame told is "
        << QJsonDocument(quillmere().windowOf(pid).value_or(QJsonObject{}).value("frame").toObject())
               .toJson()
               .data();
}

// Each switch of a window's state, asked for and told back; and back again.
TEST_F(KWinBridge, SwitchesAWindowsStatesAsAsked) {
    connectBridge();
    const QJsonObject window = windowOf(openResizable("Switched"));
    const qint64 pid = window["pid"].toInteger();
    for (const auto& [request, field] : {std::pair{"setMinimized", "minimized"},
                                         {"setFullScreen", "fullScreen"},
                                         {"setKeepAbove", "keepAbove"}})
        for (const bool on : {true, false}) {
            quillmere().request({{"type", request}, {"window", window["id"]}, {field, on}});
            EXPECT_TRUE(waitFor([&] {
                return quillmere().windowOf(pid).value_or(QJsonObject{}).value(field) == on;
            })) << request
                << " " << on << " was not told back";
        }
}

TEST_F(KWinBridge, MovesAWindowToAnotherDesktopAndShowsThatDesktop) {
    connectBridge();
    const QJsonObject window = windowOf(openResizable("Traveller"));
    const qint64 pid = window["pid"].toInteger();
    quillmere().request({{"type", "setDesktops"}, {"window", window["id"]}, {"desktops", QJsonArray{"2"}}});
    quillmere().request({{"type", "showDesktop"}, {"desktop", "2"}});
    EXPECT_TRUE(waitFor([&] {
        return quillmere().windowOf(pid).value_or(QJsonObject{}).value("desktops") == QJsonArray{"2"};
    }));
    EXPECT_TRUE(waitFor([&] {
        const auto desktops = quillmere().last("desktops");
        return desktops && (*desktops)["currentDesktop"].toString() == "2";
    }));
    quillmere().request({{"type", "showDesktop"}, {"desktop", "1"}});
    EXPECT_TRUE(waitFor(
        [&] { return quillmere().last("desktops").value_or(QJsonObject{}).value("currentDesktop") == "1"; }));
}

TEST_F(KWinBridge, AddsADesktopAtTheEndAndRemovesIt) {
    connectBridge();
    auto desktopsTold = [&] {
        QStringList ids;
        if (const auto desktops = quillmere().last("desktops"))
            for (const QJsonValue& desktop : (*desktops)["desktops"].toArray())
                ids << desktop.toObject()["id"].toString();
        return ids;
    };
    quillmere().request({{"type", "addDesktop"}});
    EXPECT_TRUE(waitFor([&] { return desktopsTold() == QStringList{"1", "2", "3"}; }));
    quillmere().request({{"type", "removeDesktop"}, {"desktop", "3"}});
    EXPECT_TRUE(waitFor([&] { return desktopsTold() == QStringList{"1", "2"}; }));
}

TEST_F(KWinBridge, ClosesAWindowAndAnswersNumberedRequests) {
    connectBridge();
    const QJsonObject window = windowOf(openResizable("Closing"));
    quillmere().request({{"type", "close"}, {"window", window["id"]}});
    quillmere().request({{"type", "ping"}, {"request", 7}});
    quillmere().request({{"type", "noSuchRequest"}, {"request", 8}});
    EXPECT_TRUE(waitFor([&] { return !quillmere().windowOf(window["pid"].toInteger()); }))
        << "the closed window is still told";
    ASSERT_TRUE(waitFor([&] { return quillmere().results().size() >= 2; }));
    const auto& results = quillmere().results();
    EXPECT_EQ(results[results.size() - 2], (QJsonObject{{"request", 7}, {"ok", true}}));
    EXPECT_EQ(results.back()["request"].toInt(), 8);
    EXPECT_FALSE(results.back()["ok"].toBool());
}

// A hot key Quillmere holds is registered with KWin's global shortcuts at once, and pressing it is told.
// The session has no keyboard, so KWin's shortcut service presses it.
TEST_F(KWinBridge, RegistersHotKeysAndTellsWhenOneIsPressed) {
    const QString name = "quillmere-Meta+Alt+Left";
    quillmere().shortcuts = {QJsonObject{{"name", name}, {"title", "Swap west"}, {"keys", "Meta+Alt+Left"}}};
    connectBridge();
    QDBusInterface component("org.kde.kglobalaccel", "/component/kwin", "org.kde.kglobalaccel.Component");
    ASSERT_TRUE(waitFor([&] {
        const QDBusReply<QStringList> names = component.call("shortcutNames");
        return names.isValid() && names.value().contains(name);
    })) << "KWin does not know the hot key";
    component.call("invokeShortcut", name);
    EXPECT_TRUE(waitFor([&] {
        const auto pressed = quillmere().last("shortcut");
        return pressed && (*pressed)["name"].toString() == name;
    }));
}

} // namespace
} // namespace quillmere
