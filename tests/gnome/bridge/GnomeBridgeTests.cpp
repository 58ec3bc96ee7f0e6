// The extension inside a real GNOME Shell, with Quillmere's side played by the test: it tells the windows
// of real Wayland clients, and the shell carries out what it is asked.

#include "kwin/support/FakeQuillmere.h"
#include "kwin/support/WaylandClients.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <utility>
#include <vector>

namespace quillmere {
namespace {

const QString serviceName = QString::fromUtf8(bridge::serviceName.data(), bridge::serviceName.size());

// Long enough for a client to start on a loaded machine; the waits end as soon as what they wait for holds.
constexpr int patience = 15000;

QJsonObject rect(int x, int y, int width, int height) {
    return {{"x", x}, {"y", y}, {"width", width}, {"height", height}};
}

class GnomeBridge : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        quillmere_ = new FakeQuillmere;
        ASSERT_TRUE(quillmere_->registerOnBus()) << "Quillmere's name on the bus is taken";
    }

    static FakeQuillmere& quillmere() { return *quillmere_; }

    // The extension says hello to every new owner of Quillmere's name: the test gives the name up and
    // takes it again, as a Quillmere that restarts does, and waits for that Hello.
    void connectBridge() {
        const std::size_t before = quillmere().hellos().size();
        QDBusConnection::sessionBus().unregisterService(serviceName);
        ASSERT_TRUE(QDBusConnection::sessionBus().registerService(serviceName));
        ASSERT_TRUE(waitFor([&] { return quillmere().hellos().size() > before; }))
            << "the extension never said hello";
    }

    // The window of a client as the extension told it, once it did.
    QJsonObject windowOf(qint64 pid) {
        EXPECT_TRUE(waitFor([&] { return quillmere().windowOf(pid).has_value(); }))
            << "no window of process " << pid << " was told";
        return quillmere().windowOf(pid).value_or(QJsonObject{});
    }

    bool waitFor(const std::function<bool()>& holds) { return QTest::qWaitFor(holds, patience); }

    // The monitors as last told: the shell may still be starting at Hello, its top bar not yet in place.
    static QJsonArray outputsTold() {
        if (const auto outputs = quillmere().last("outputs"))
            return (*outputs)["outputs"].toArray();
        return quillmere().hellos().back().snapshot["outputs"].toArray();
    }

    // The work area once the top bar stands, which takes a strip off the top.
    QJsonObject workArea() {
        auto told = [] { return outputsTold().at(0).toObject()["workArea"].toObject(); };
        EXPECT_TRUE(waitFor([&] { return told()["y"].toInt() > 0; })) << "the top bar never took its place";
        return told();
    }

    WaylandClients clients_;

  private:
    static inline FakeQuillmere* quillmere_ = nullptr;
};

TEST_F(GnomeBridge, SaysHelloWithTheVersionsWorkspacesAndMonitor) {
    connectBridge();
    const FakeQuillmere::Hello& hello = quillmere().hellos().back();
    EXPECT_EQ(hello.protocolVersion, "1");
    EXPECT_TRUE(hello.kwinApi.startsWith("gnome-shell 43.")) << hello.kwinApi.toStdString();
    const QJsonObject& snapshot = hello.snapshot;
    const QJsonArray desktops = snapshot["desktops"].toArray();
    ASSERT_EQ(desktops.size(), 2);
    EXPECT_EQ(desktops[0].toObject()["id"].toString(), "1");
    EXPECT_EQ(desktops[1].toObject()["id"].toString(), "2");
    EXPECT_EQ(snapshot["currentDesktop"].toString(), "1");
    ASSERT_EQ(snapshot["outputs"].toArray().size(), 1);
    const QJsonObject area = workArea();
    const QJsonObject output = outputsTold().at(0).toObject();
    EXPECT_EQ(output["id"].toString(), "Meta-0");
    // Mutter names its virtual monitor's maker too.
    EXPECT_FALSE(output["manufacturer"].toString().isEmpty());
    EXPECT_EQ(output["geometry"].toObject(), rect(0, 0, 1600, 1000));
    EXPECT_EQ(area["y"].toInt() + area["height"].toInt(), 1000);
    EXPECT_EQ(output["scale"].toDouble(), 1.0);
    EXPECT_TRUE(snapshot["pointer"].isObject());
}

// Two terminals opened while the extension runs are told as they come, as normal windows of their
// processes; a new Quillmere finds them in the snapshot of its Hello under the same ids; one closed on
// request is told gone.
TEST_F(GnomeBridge, TellsWindowsAsTheyComeInItsSnapshotAndAsTheyGo) {
    connectBridge();
    const qint64 first = clients_.open("weston-terminal");
    const qint64 second = clients_.open("weston-terminal");
    const QJsonObject one = windowOf(first);
    const QJsonObject two = windowOf(second);
    for (const QJsonObject& window : {one, two}) {
        EXPECT_TRUE(window["normal"].toBool());
        EXPECT_FALSE(window["dialog"].toBool());
        EXPECT_FALSE(window["transient"].toBool());
        EXPECT_FALSE(window["special"].toBool());
        EXPECT_TRUE(window["closeable"].toBool());
        EXPECT_EQ(window["desktops"].toArray(), QJsonArray{"1"});
        EXPECT_EQ(window["output"].toString(), "Meta-0");
        EXPECT_GT(window["frame"]["width"].toDouble(), 0);
    }
    EXPECT_NE(one["id"].toString(), two["id"].toString());

    connectBridge();
    std::map<QString, qint64> snapshotted;
    for (const QJsonValue& window : quillmere().hellos().back().snapshot["windows"].toArray())
        snapshotted[window.toObject()["id"].toString()] = window.toObject()["pid"].toInteger();
    EXPECT_EQ(snapshotted,
              (std::map<QString, qint64>{{one["id"].toString(), first}, {two["id"].toString(), second}}));

    quillmere().request({{"type", "close"}, {"window", one["id"]}});
    EXPECT_TRUE(waitFor([&] {
        const auto removed = quillmere().last("windowRemoved");
        return removed && (*removed)["id"] == one["id"];
    })) << "the closed window is still told";
    EXPECT_TRUE(quillmere().windowOf(second).has_value());
}

TEST_F(GnomeBridge, PutsAWindowExactlyWhereItIsAsked) {
    connectBridge();
    const QJsonObject window = windowOf(clients_.openResizable("Placed"));
    const QJsonObject frame = rect(16, workArea()["y"].toInt() + 16, 777, 555);
    quillmere().request({{"type", "setFrame"}, {"window", window["id"]}, {"frame", frame}});
    const qint64 pid = window["pid"].toInteger();
    EXPECT_TRUE(waitFor([&] {
        return quillmere().windowOf(pid).value_or(QJsonObject{}).value("frame") == frame;
    })) << "the frame told is "
        << QJsonDocument(quillmere().windowOf(pid).value_or(QJsonObject{}).value("frame").toObject())
               .toJson()
               .data();
}

// GNOME can give the focus without raising: the window below takes the focus and stays below.
TEST_F(GnomeBridge, FocusesAWindowWithoutRaisingIt) {
    connectBridge();
    const QString below = windowOf(clients_.openResizable("Below"))["id"].toString();
    const QString above = windowOf(clients_.openResizable("Above"))["id"].toString();
    auto stacking = [&] {
        QStringList order;
        for (const QJsonValue& id : quillmere().last("stacking").value_or(QJsonObject{})["order"].toArray())
            order << id.toString();
        return order;
    };
    auto active = [&] { return quillmere().last("activeWindow").value_or(QJsonObject{})["id"].toString(); };
    quillmere().request({{"type", "activate"}, {"window", above}});
    ASSERT_TRUE(waitFor([&] { return active() == above; })) << "active: " << active().toStdString();
    ASSERT_GT(stacking().indexOf(above), stacking().indexOf(below)) << stacking().join(" ").toStdString();
    quillmere().request({{"type", "activate"}, {"window", below}});
    EXPECT_TRUE(waitFor([&] { return active() == below; }));
    EXPECT_GT(stacking().indexOf(above), stacking().indexOf(below));
}

// Each switch of a window's state, asked for and told back; and back again.
TEST_F(GnomeBridge, SwitchesAWindowsStatesAsAsked) {
    connectBridge();
    const QJsonObject window = windowOf(clients_.openResizable("Switched"));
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

TEST_F(GnomeBridge, MovesAWindowToAnotherWorkspaceAndShowsThatWorkspace) {
    connectBridge();
    const QJsonObject window = windowOf(clients_.openResizable("Traveller"));
    const qint64 pid = window["pid"].toInteger();
    quillmere().request({{"type", "setDesktops"}, {"window", window["id"]}, {"desktops", QJsonArray{"2"}}});
    quillmere().request({{"type", "showDesktop"}, {"desktop", "2"}});
    EXPECT_TRUE(waitFor([&] {
        return quillmere().windowOf(pid).value_or(QJsonObject{}).value("desktops") == QJsonArray{"2"};
    }));
    EXPECT_TRUE(waitFor(
        [&] { return quillmere().last("desktops").value_or(QJsonObject{}).value("currentDesktop") == "2"; }));
    quillmere().request({{"type", "showDesktop"}, {"desktop", "1"}});
    EXPECT_TRUE(waitFor(
        [&] { return quillmere().last("desktops").value_or(QJsonObject{}).value("currentDesktop") == "1"; }));
}

// Workspaces are numbered from 1: the one added comes last, and removing it leaves the others' numbers.
TEST_F(GnomeBridge, AddsAWorkspaceAtTheEndAndRemovesIt) {
    connectBridge();
    auto told = [&] {
        QStringList ids;
        for (const QJsonValue& desktop :
             quillmere().last("desktops").value_or(QJsonObject{})["desktops"].toArray())
            ids << desktop.toObject()["id"].toString();
        return ids;
    };
    quillmere().request({{"type", "addDesktop"}});
    EXPECT_TRUE(waitFor([&] {
        return told() == QStringList{"1", "2", "3"};
    })) << told().join(" ").toStdString();
    quillmere().request({{"type", "removeDesktop"}, {"desktop", "3"}});
    EXPECT_TRUE(waitFor([&] { return told() == QStringList{"1", "2"}; })) << told().join(" ").toStdString();
}

// Numbered requests are answered in order. The session has no keyboard to press a hot key with, so what
// is checked is that the shell takes the keys Quillmere writes, and refuses keys it cannot read or holds.
TEST_F(GnomeBridge, AnswersNumberedRequestsAndTakesHotKeys) {
    connectBridge();
    const std::size_t before = quillmere().results().size();
    auto shortcut = [](const QString& keys) {
        return QJsonObject{{"name", "quillmere-" + keys}, {"title", keys}, {"keys", keys}};
    };
    quillmere().request({{"type", "ping"}, {"request", 1}});
    quillmere().request({{"type", "registerShortcut"}, {"request", 2}, {"shortcut", shortcut("Meta+Alt+J")}});
    quillmere().request(
        {{"type", "registerShortcut"}, {"request", 3}, {"shortcut", shortcut("Ctrl+Shift+,")}});
    quillmere().request({{"type", "registerShortcut"}, {"request", 4}, {"shortcut", shortcut("Hyper+Left")}});
    // GNOME switches workspaces with these itself.
    quillmere().request(
        {{"type", "registerShortcut"}, {"request", 5}, {"shortcut", shortcut("Meta+Alt+Left")}});
    quillmere().request({{"type", "noSuchRequest"}, {"request", 6}});
    ASSERT_TRUE(waitFor([&] { return quillmere().results().size() >= before + 6; }));
    const std::vector<QJsonObject> results(quillmere().results().begin() + before,
                                           quillmere().results().end());
    const std::vector<std::pair<int, bool>> expected{{1, true},  {2, true},  {3, true},
                                                     {4, false}, {5, false}, {6, false}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(results[i]["request"].toInt(), expected[i].first);
        EXPECT_EQ(results[i]["ok"].toBool(), expected[i].second) << "request " << expected[i].first;
        EXPECT_EQ(results[i].contains("error"), !expected[i].second) << "request " << expected[i].first;
    }
}

} // namespace
} // namespace quillmere
