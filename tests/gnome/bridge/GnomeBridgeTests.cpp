// The extension inside a real GNOME Shell, with Quillmere's side played by the test: it tells the windows
// of real Wayland clients, and the shell carries out what it is asked.

#include "kwin/support/BridgeStories.h"

#include <map>
#include <utility>
#include <vector>

namespace quillmere {
namespace {

const QString serviceName = QString::fromUtf8(bridge::serviceName.data(), bridge::serviceName.size());

class GnomeBridge : public BridgeStories {
  protected:
    // The extension says hello to every new owner of Quillmere's name: the test gives the name up and
    // takes it again, as a Quillmere that restarts does, and waits for that Hello.
    void connectBridge() {
        const std::size_t before = quillmere().hellos().size();
        QDBusConnection::sessionBus().unregisterService(serviceName);
        ASSERT_TRUE(QDBusConnection::sessionBus().registerService(serviceName));
        ASSERT_TRUE(waitFor([&] { return quillmere().hellos().size() > before; }))
            << "the extension never said hello";
    }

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
};

TEST_F(GnomeBridge, SaysHelloWithTheVersionsWorkspacesAndMonitor) {
    connectBridge();
    const FakeQuillmere::Hello& hello = helloOnTheFirstOfTwoDesktops();
    EXPECT_TRUE(hello.kwinApi.startsWith("gnome-shell 43.")) << hello.kwinApi.toStdString();
    ASSERT_EQ(hello.snapshot["outputs"].toArray().size(), 1);
    const QJsonObject area = workArea();
    const QJsonObject output = outputsTold().at(0).toObject();
    EXPECT_EQ(output["id"].toString(), "Meta-0");
    // Mutter names its virtual monitor's maker too.
    EXPECT_FALSE(output["manufacturer"].toString().isEmpty());
    EXPECT_EQ(output["geometry"].toObject(), rect(0, 0, 1600, 1000));
    EXPECT_EQ(area["y"].toInt() + area["height"].toInt(), 1000);
    EXPECT_EQ(output["scale"].toDouble(), 1.0);
}

// Two terminals opened while the extension runs are told as they come, as normal windows of their
// processes; a new Quillmere finds them in the snapshot of its Hello under the same ids; one closed on
// request is told gone.
TEST_F(GnomeBridge, TellsWindowsAsTheyComeInItsSnapshotAndAsTheyGo) {
    connectBridge();
    const auto [one, two] = twoTerminalsTold();
    for (const QJsonObject& window : {one.window, two.window})
        EXPECT_EQ(window["output"].toString(), "Meta-0");

    connectBridge();
    EXPECT_EQ(snapshotted(), (std::map<QString, qint64>{{one.window["id"].toString(), one.pid},
                                                        {two.window["id"].toString(), two.pid}}));

    quillmere().request({{"type", "close"}, {"window", one.window["id"]}});
    EXPECT_TRUE(waitFor([&] {
        const auto removed = quillmere().last("windowRemoved");
        return removed && (*removed)["id"] == one.window["id"];
    })) << "the closed window is still told";
    EXPECT_TRUE(quillmere().windowOf(two.pid).has_value());
}

TEST_F(GnomeBridge, PutsAWindowExactlyWhereItIsAsked) {
    connectBridge();
    const QJsonObject window = windowOf(clients_.openResizable("Placed"));
    putsAWindowExactlyWhereItIsAsked(window, rect(16, workArea()["y"].toInt() + 16, 777, 555));
}

// GNOME can give the focus without raising: the window below takes the focus and stays below, until it is
// brought forward, as Quillmere's own windows are.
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
    quillmere().request({{"type", "bringForward"}, {"window", below}});
    EXPECT_TRUE(waitFor([&] { return stacking().indexOf(below) > stacking().indexOf(above); }))
        << stacking().join(" ").toStdString();
    EXPECT_EQ(active(), below);
}

TEST_F(GnomeBridge, APanelLeavesTheFocusWhereItWas) {
    connectBridge();
    aPanelLeavesTheFocusWhereItWas();
}

TEST_F(GnomeBridge, SwitchesAWindowsStatesAsAsked) {
    connectBridge();
    switchesAWindowsStatesAsAsked();
}

TEST_F(GnomeBridge, MovesAWindowToAnotherWorkspaceAndShowsThatWorkspace) {
    connectBridge();
    movesAWindowToAnotherDesktopAndShowsThatDesktop();
}

TEST_F(GnomeBridge, AddsAWorkspaceAtTheEndAndRemovesIt) {
    connectBridge();
    addsADesktopAtTheEndAndRemovesIt();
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
