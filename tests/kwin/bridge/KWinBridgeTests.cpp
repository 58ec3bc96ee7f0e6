// The bridge script inside a real KWin, with Quillmere's side played by the test: it tells the windows of
// real Wayland clients, and KWin carries out what it is asked.

#include "kwin/support/BridgeStories.h"
#include "kwin/support/KWinVersion.h"
#include "platform/kwin/KWinScripting.h"
#include "support/BuildPaths.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <map>

namespace quillmere {
namespace {

const QString bridgeFile = QString(buildPaths::kwinBridge);
const QString pluginName = QString::fromUtf8(bridge::pluginName.data(), bridge::pluginName.size());
const QString serviceName = QString::fromUtf8(bridge::serviceName.data(), bridge::serviceName.size());
// The token the test, as Quillmere, gives the bridge it loads.
const QString token(64, 'd');

QDBusMessage callKWin(const QString& path, const QString& interface, const QString& method,
                      const QList<QVariant>& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall("org.kde.KWin", path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message);
}

// Loads the bridge as Quillmere does, a copy that calls the connection given, after any copy left loaded.
// KWin lets an unloaded script go some time later, and until then its name cannot be loaded again. The
// copy stays while the scripting lasts.
void loadBridge(KWinScripting& scripting, const QDBusConnection& quillmere) {
    callKWin("/Scripting", "org.kde.kwin.Scripting", "unloadScript", {pluginName});
    ASSERT_TRUE(QTest::qWaitFor([] {
        const QDBusMessage loaded =
            callKWin("/Scripting", "org.kde.kwin.Scripting", "isScriptLoaded", {pluginName});
        return loaded.type() == QDBusMessage::ReplyMessage && !loaded.arguments().value(0).toBool();
    })) << "KWin keeps the bridge loaded";
    const auto problem =
        scripting.load({.connection = quillmere.baseService().toStdString(), .token = token.toStdString()});
    ASSERT_FALSE(problem) << *problem;
}

class KWinBridge : public BridgeStories {
  protected:
    void SetUp() override {
        quillmere().shortcuts = {};
        quillmere().token = token;
    }

    void TearDown() override {
        callKWin("/Scripting", "org.kde.kwin.Scripting", "unloadScript", {pluginName});
        EXPECT_EQ(quillmere().refused, 0) << "a Hello or call of the bridge without its proof";
    }

    // Loads the bridge and waits for its Hello.
    void connectBridge() {
        const std::size_t before = quillmere().hellos().size();
        loadBridge(scripting, QDBusConnection::sessionBus());
        ASSERT_TRUE(waitFor([&] { return quillmere().hellos().size() > before; }))
            << "the bridge never said hello";
    }

    // The test's own connection, which plays Quillmere.
    KWinScripting scripting{QDBusConnection::sessionBus(), bridgeFile.toStdString()};
};

TEST_F(KWinBridge, SaysHelloWithTheVersionsAndTheWholeSession) {
    connectBridge();
    const FakeQuillmere::Hello& hello = helloOnTheFirstOfTwoDesktops();
    EXPECT_EQ(hello.kwinApi, kwinMajorVersion());
    EXPECT_EQ(hello.protocolVersion, QString::fromUtf8(bridge::protocolVersion.data()));
    EXPECT_EQ(hello.proof.toStdString(), BridgeProof::hello(token.toStdString(), hello.nonce.toStdString()))
        << "the proof of the token of the copy Quillmere loaded";
    EXPECT_FALSE(hello.snapshot.isEmpty());
    const QJsonArray outputs = hello.snapshot["outputs"].toArray();
    ASSERT_EQ(outputs.size(), 1);
    EXPECT_EQ(outputs[0].toObject()["geometry"].toObject(), rect(0, 0, 1600, 1000));
    EXPECT_EQ(outputs[0].toObject()["workArea"].toObject(), rect(0, 0, 1600, 1000));
}

// Two terminals opened while the bridge runs are told as they come, as normal windows of their processes;
// a bridge loaded again finds them in its snapshot under the same ids.
TEST_F(KWinBridge, TellsTheWindowsOfRealClientsAsTheyComeAndAfterALoadAgain) {
    connectBridge();
    const auto [one, two] = twoTerminalsTold();
    connectBridge();
    std::map<QString, qint64> windows = snapshotted();
    EXPECT_EQ(windows[one.window["id"].toString()], one.pid);
    EXPECT_EQ(windows[two.window["id"].toString()], two.pid);
}

TEST_F(KWinBridge, PutsAWindowExactlyWhereItIsAsked) {
    connectBridge();
    const QJsonObject window = windowOf(clients_.openResizable("Placed"));
    putsAWindowExactlyWhereItIsAsked(window, rect(16, 16, 777, 555));
}

TEST_F(KWinBridge, AnswersARequestOnlyAfterTellingWhatCameBeforeIt) {
    connectBridge();
    aResultComesAfterTheEventsOfWhatCameBeforeIt();
}

TEST_F(KWinBridge, APanelLeavesTheFocusWhereItWas) {
    connectBridge();
    aPanelLeavesTheFocusWhereItWas();
}

TEST_F(KWinBridge, SwitchesAWindowsStatesAsAsked) {
    connectBridge();
    switchesAWindowsStatesAsAsked();
}

TEST_F(KWinBridge, MovesAWindowToAnotherDesktopAndShowsThatDesktop) {
    connectBridge();
    movesAWindowToAnotherDesktopAndShowsThatDesktop();
}

TEST_F(KWinBridge, AddsADesktopAtTheEndAndRemovesIt) {
    connectBridge();
    addsADesktopAtTheEndAndRemovesIt();
}

TEST_F(KWinBridge, ClosesAWindowAndAnswersNumberedRequests) {
    connectBridge();
    const QJsonObject window = windowOf(clients_.openResizable("Closing"));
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

// The script calls the connection of the Quillmere that loaded it, never whoever owns Quillmere's name: here
// the suite's Quillmere owns it, and hears nothing.
TEST_F(KWinBridge, CallsTheQuillmereThatLoadedItNeverTheOwnerOfItsName) {
    QDBusConnection loader = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "loader");
    FakeQuillmere loading;
    ASSERT_TRUE(loader.registerVirtualObject(
        QString::fromUtf8(bridge::objectPath.data(), bridge::objectPath.size()), &loading));
    const std::size_t before = quillmere().hellos().size();
    KWinScripting loaderScripting(loader, bridgeFile.toStdString());
    ASSERT_NO_FATAL_FAILURE(loadBridge(loaderScripting, loader));
    EXPECT_TRUE(waitFor([&] { return !loading.hellos().empty(); })) << "the bridge never said hello";
    EXPECT_EQ(quillmere().hellos().size(), before) << "the owner of the name was called";
    QDBusConnection::disconnectFromBus("loader");
}

// A Quillmere that was killed leaves its script in KWin, which calls that Quillmere's connection and no
// other: a program that takes the name after it is never called, not even once the bridge has given up
// on the Quillmere it had and says Hello again.
TEST_F(KWinBridge, AScriptLeftBehindCallsNoOneWhoTakesTheNameAfter) {
    QDBusConnection::sessionBus().unregisterService(serviceName);
    {
        QDBusConnection killed = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "killed");
        FakeQuillmere gone;
        killed.registerVirtualObject(QString::fromUtf8(bridge::objectPath.data(), bridge::objectPath.size()),
                                     &gone);
        KWinScripting killedScripting(killed, bridgeFile.toStdString());
        ASSERT_NO_FATAL_FAILURE(loadBridge(killedScripting, killed));
        ASSERT_TRUE(waitFor([&] { return !gone.hellos().empty(); })) << "the bridge never said hello";
        QDBusConnection::disconnectFromBus("killed");
    }
    QProcess squatter;
    const int longerThanTheBridgeGivesUp =
        static_cast<int>((bridge::bridgeGivesUpAfter + bridge::bridgeRetryAfter).count()) + 4;
    squatter.start(buildPaths::busStranger,
                   {"--own", serviceName, "--wait", QString::number(longerThanTheBridgeGivesUp)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return squatter.state() == QProcess::NotRunning; },
                                (longerThanTheBridgeGivesUp + 10) * 1000));
    const QString said = QString::fromUtf8(squatter.readAllStandardOutput());
    EXPECT_TRUE(said.contains("owns " + serviceName)) << said.toStdString();
    EXPECT_FALSE(said.contains("called")) << said.toStdString();
    ASSERT_TRUE(QDBusConnection::sessionBus().registerService(serviceName));
}

} // namespace
} // namespace quillmere
