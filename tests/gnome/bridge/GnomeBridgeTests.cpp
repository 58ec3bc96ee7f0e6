// The extension inside a real GNOME Shell, with Quillmere's side played by the test: it tells the windows
// of real Wayland clients, and the shell carries out what it is asked. The test's probe extension acts as a
// user would where the protocol has no request for it.

#include "kwin/support/BridgeStories.h"
#include "platform/bridge/RandomHex.h"
#include "platform/gnome/GnomeRunFile.h"
#include "support/BuildPaths.h"
#include "support/TemporaryDirectory.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quillmere {
namespace {

const QString serviceName = QString::fromUtf8(bridge::serviceName.data(), bridge::serviceName.size());

// The version of the GNOME Shell under test, as it names itself ("48.7").
QString shellVersion() {
    QProcess shell;
    shell.start("gnome-shell", {"--version"});
    shell.waitForFinished();
    return QString::fromUtf8(shell.readAllStandardOutput()).trimmed().section(' ', 2);
}

class GnomeBridge : public BridgeStories {
  protected:
    // Every story starts from a Hello, and ends there without one: what it would tell of is not there.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(connectBridge()); }

    // The extension says hello to each run its run file names: the test writes it anew with its own
    // connection and a new token, as a Quillmere that restarts does, and waits for that Hello.
    void connectBridge() {
        const std::size_t before = quillmere().hellos().size();
        const int refused = quillmere().refused;
        token = QString::fromStdString(randomHex(bridge::tokenBytes));
        // The test hears only a Hello that proves it, and calls sealed with it, as Quillmere does.
        quillmere().token = token;
        const auto problem =
            runFile.write({.connection = QDBusConnection::sessionBus().baseService().toStdString(),
                           .token = token.toStdString()});
        ASSERT_FALSE(problem) << *problem;
        ASSERT_TRUE(waitFor([&] { return quillmere().hellos().size() > before; }))
            << "the extension never said hello";
        EXPECT_EQ(quillmere().refused, refused);
    }

    GnomeRunFile runFile{GnomeRunFile::shellRuntimeFolder()};
    QString token;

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

    // The desktops as last told: by the latest desktops event, else by the Hello (GNOME had them already).
    static QStringList desktopsNow() {
        if (const auto told = quillmere().last("desktops"))
            return desktopsOf(*told);
        return desktopsOf(quillmere().hellos().back().snapshot);
    }

    // What the bridge last told of the window of a process.
    QJsonObject toldOf(qint64 pid) { return quillmere().windowOf(pid).value_or(QJsonObject{}); }

    // The user's hand in the shell.
    QDBusInterface probe{"com.brenvald.QuillmereTest.Probe", "/Probe", "com.brenvald.QuillmereTest.Probe"};
};

TEST_F(GnomeBridge, SaysHelloWithTheVersionsWorkspacesAndMonitor) {
    const FakeQuillmere::Hello& hello = helloOnTheFirstOfTwoDesktops();
    EXPECT_EQ(hello.kwinApi, "gnome-shell " + shellVersion());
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
    const auto [one, two] = twoTerminalsTold();
    for (const QJsonObject& window : {one.window, two.window})
        EXPECT_EQ(window["output"].toString(), "Meta-0");

    ASSERT_NO_FATAL_FAILURE(connectBridge());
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
    const QJsonObject window = windowOf(clients_.openResizable("Placed"));
    putsAWindowExactlyWhereItIsAsked(window, rect(16, workArea()["y"].toInt() + 16, 777, 555));
}

// The user maximized the window: it is unmaximized to stand where asked all the same.
TEST_F(GnomeBridge, PutsAMaximizedWindowWhereItIsAsked) {
    const QJsonObject window = windowOf(clients_.openResizable("Maximized"));
    const qint64 pid = window["pid"].toInteger();
    const QJsonObject area = workArea();
    probe.call("Maximize", uint(pid));
    ASSERT_TRUE(waitFor([&] { return toldOf(pid)["frame"].toObject() == area; }))
        << "the window was not maximized";
    putsAWindowExactlyWhereItIsAsked(window, rect(16, area["y"].toInt() + 16, 777, 555));
}

// The smallest frame a client accepts is told as its minSize, so that Quillmere fits the window to it: what
// the client declared, where the shell tells it (from GNOME 50); elsewhere the frame it kept when asked for
// one smaller. A client that takes the frame asked for shows no minimum above it.
TEST_F(GnomeBridge, TellsTheSmallestFrameAClientKeeps) {
    const qint64 unshrinkable = windowOf(clients_.openUnshrinkable("Unshrinkable"))["pid"].toInteger();
    const qint64 resizable = windowOf(clients_.openResizable("Resizable"))["pid"].toInteger();
    const int top = workArea()["y"].toInt();
    const QJsonObject small = rect(16, top + 16, 300, 200), taken = rect(400, top + 16, 400, 300);
    quillmere().request({{"type", "setFrame"}, {"window", toldOf(unshrinkable)["id"]}, {"frame", small}});
    quillmere().request({{"type", "setFrame"}, {"window", toldOf(resizable)["id"]}, {"frame", taken}});

    EXPECT_TRUE(waitFor([&] {
        const QJsonObject told = toldOf(unshrinkable), frame = told["frame"].toObject();
        return frame["x"] == small["x"] && frame["width"].toInt() > small["width"].toInt() &&
               told["minSize"]["width"] == frame["width"];
    })) << "told "
        << QJsonDocument(toldOf(unshrinkable)).toJson().data();
    EXPECT_TRUE(waitFor([&] { return toldOf(resizable)["frame"].toObject() == taken; }));
    const QJsonObject minimum = toldOf(resizable)["minSize"].toObject();
    EXPECT_LE(minimum["width"].toInt(), taken["width"].toInt());
    EXPECT_LE(minimum["height"].toInt(), taken["height"].toInt());
}

// GNOME can give the focus without raising: the window below takes the focus and stays below, until it is
// brought forward, as Quillmere's own windows are.
TEST_F(GnomeBridge, FocusesAWindowWithoutRaisingIt) {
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

// A panel that lies under the focused window is raised there without the focus, which stays with the user's
// window all along: taken and handed back, it would move twice, and a click meanwhile could go astray.
TEST_F(GnomeBridge, RaisesAPanelUnderTheFocusedWindowWithoutTheFocus) {
    const QString panelTitle =
        QString::fromUtf8(bridge::panelTitlePrefix.data(), bridge::panelTitlePrefix.size()) + "1";
    const QString focused = windowOf(clients_.openResizable("Focused"))["id"].toString();
    const QString other = windowOf(clients_.openResizable("Other"))["id"].toString();
    const QString panel = windowOf(clients_.openResizable(panelTitle))["id"].toString();
    auto stacking = [&] {
        QStringList order;
        for (const QJsonValue& id : quillmere().last("stacking").value_or(QJsonObject{})["order"].toArray())
            if (const QString window = id.toString(); window == other || window == focused || window == panel)
                order << window;
        return order;
    };
    auto active = [&] { return quillmere().last("activeWindow").value_or(QJsonObject{})["id"].toString(); };
    auto focusChanges = [&] {
        const QDBusReply<QString> read = probe.call("Read");
        return QJsonDocument::fromJson(read.value().toUtf8())["focusChanges"].toInt();
    };
    // Focused without raising, under the other window.
    quillmere().request({{"type", "activate"}, {"window", focused}});
    ASSERT_TRUE(waitFor([&] { return active() == focused && stacking().size() == 3; }))
        << "active: " << active().toStdString();
    ASSERT_LT(stacking().indexOf(focused), stacking().indexOf(other)) << stacking().join(" ").toStdString();
    const int before = focusChanges();

    quillmere().request({{"type", "raiseUnderFocused"}, {"window", panel}});
    EXPECT_TRUE(waitFor([&] { return stacking() == QStringList{other, panel, focused}; }))
        << "bottom to top: " << stacking().join(" ").toStdString();
    EXPECT_EQ(focusChanges(), before) << "the focus moved";
    EXPECT_EQ(active(), focused);
}

TEST_F(GnomeBridge, AnswersARequestOnlyAfterTellingWhatCameBeforeIt) {
    aResultComesAfterTheEventsOfWhatCameBeforeIt();
}

TEST_F(GnomeBridge, APanelLeavesTheFocusWhereItWas) {
    aPanelLeavesTheFocusWhereItWas();
}

TEST_F(GnomeBridge, SwitchesAWindowsStatesAsAsked) {
    switchesAWindowsStatesAsAsked();
}

TEST_F(GnomeBridge, MovesAWindowToAnotherWorkspaceAndShowsThatWorkspace) {
    movesAWindowToAnotherDesktopAndShowsThatDesktop();
}

TEST_F(GnomeBridge, AddsAWorkspaceAtTheEndAndRemovesIt) {
    addsADesktopAtTheEndAndRemovesIt();
}

// As mouse-follows-focus moves it: the pointer goes where asked, and the bridge tells where it went.
TEST_F(GnomeBridge, MovesThePointerWhereAsked) {
    const auto told = [&] {
        const QJsonObject position =
            quillmere().last("pointer").value_or(QJsonObject{})["position"].toObject();
        return std::pair{position["x"].toInt(-1), position["y"].toInt(-1)};
    };
    for (const auto& [x, y] : {std::pair{700, 400}, std::pair{120, 880}}) {
        quillmere().request({{"type", "movePointer"}, {"position", QJsonObject{{"x", x}, {"y", y}}}});
        EXPECT_TRUE(waitFor([&] {
            return told() == std::pair{x, y};
        })) << "the pointer was told at "
            << told().first << ", " << told().second;
    }
}

// Numbered requests are answered in order. The session has no keyboard to press a hot key with, so what
// is checked is that the shell takes the keys Quillmere writes, and refuses keys it cannot read or holds.
TEST_F(GnomeBridge, AnswersNumberedRequestsAndTakesHotKeys) {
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

// On GNOME's own way with workspaces, its default, GNOME alone decides which workspaces there are: it keeps
// one empty workspace at the end, which is the one an added desktop would be, and a second one would stay
// beside it, empty, until GNOME next looks; the one at the end removed, GNOME would add it again. What is
// asked after them is told after whatever they changed.
using GnomeBridgeWithDynamicWorkspaces = GnomeBridge;

TEST_F(GnomeBridgeWithDynamicWorkspaces, LeavesAddingAndRemovingWorkspacesToGnome) {
    const QJsonObject window = windowOf(clients_.openResizable("Kept above"));
    ASSERT_TRUE(waitFor([&] {
        return desktopsNow() == QStringList{"1", "2"};
    })) << "GNOME did not follow the workspace in use with an empty one: "
        << desktopsNow().join(" ").toStdString();

    quillmere().request({{"type", "addDesktop"}});
    quillmere().request({{"type", "removeDesktop"}, {"desktop", "2"}});
    quillmere().request({{"type", "setKeepAbove"}, {"window", window["id"]}, {"keepAbove", true}});

    ASSERT_TRUE(waitFor([&] {
        return quillmere().windowOf(window["pid"].toInteger()).value_or(QJsonObject{}).value("keepAbove") ==
               true;
    })) << "the window was not told kept above";
    EXPECT_EQ(desktopsNow(), (QStringList{"1", "2"}));
}

// A real window's picture, as Quillmere's previews ask for it: a third of its frame a side, written as a
// PNG file into a folder the extension made for itself (this user's alone), whatever path a request names,
// showing the window rather than nothing. A window that is gone is answered with an error. What Quillmere
// did not take goes with the folder when the session ends.
TEST_F(GnomeBridge, PaintsAWindowsPictureIntoAFolderOfItsOwnNeverWhereAsked) {
    const QJsonObject window = windowOf(clients_.openResizable("Pictured"));
    const TemporaryDirectory folder;
    const QString asked = QString::fromStdString((folder / "picture.png").string());
    const int width = window["frame"]["width"].toInt() / 3;
    const int height = window["frame"]["height"].toInt() / 3;
    auto capture = [&](int request, const QJsonValue& id) {
        quillmere().request({{"type", "captureWindow"},
                             {"request", request},
                             {"window", id},
                             {"size", QJsonObject{{"width", width}, {"height", height}}},
                             {"path", asked}});
        std::optional<QJsonObject> result;
        EXPECT_TRUE(waitFor([&] {
            for (const QJsonObject& told : quillmere().results())
                if (told["request"].toInt() == request)
                    result = told;
            return result.has_value();
        })) << "request "
            << request << " was not answered";
        return result.value_or(QJsonObject{});
    };

    const QJsonObject painted = capture(21, window["id"]);
    ASSERT_TRUE(painted["ok"].toBool()) << painted["error"].toString().toStdString();
    EXPECT_FALSE(QFile::exists(asked)) << "nothing written where the request said";
    const QFileInfo file(painted["file"].toString());
    EXPECT_TRUE(file.isAbsolute() && file.fileName().startsWith("picture-")) << file.filePath().toStdString();
    const QFileInfo own(file.absolutePath());
    EXPECT_TRUE(own.isDir() && !own.isSymLink() && own.fileName().startsWith("quillmere-pictures-"));
    EXPECT_EQ(own.ownerId(), ::geteuid());
    EXPECT_EQ(own.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                   QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions())
        << "the folder is closed to everyone else";
    const QImage image(file.filePath(), "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(width, height));
    std::set<QRgb> colors;
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            colors.insert(image.pixel(x, y));
            opaque += qAlpha(image.pixel(x, y)) == 255;
        }
    EXPECT_GT(opaque, image.width() * image.height() * 9 / 10) << "the frame, without the shadows around it";
    EXPECT_GT(colors.size(), 10u) << "a title bar and a text field, not one colour";

    const QJsonObject failed = capture(22, QJsonValue("999999"));
    EXPECT_FALSE(failed["ok"].toBool());
    EXPECT_FALSE(failed["error"].toString().isEmpty());
    EXPECT_FALSE(failed.contains("file"));

    connectBridge();
    EXPECT_TRUE(waitFor([&] { return !QFileInfo::exists(own.filePath()); }))
        << "the folder was not removed with its session";
}

// Any program can take Quillmere's name: the extension calls only the connection the run file names, so a
// squatter is called by no one and the session goes on.
TEST_F(GnomeBridge, SaysNoHelloToAnotherProgramThatTakesQuillmeresName) {
    const std::size_t hellos = quillmere().hellos().size();
    QDBusConnection::sessionBus().unregisterService(serviceName);
    QProcess squatter;
    squatter.start(buildPaths::busStranger, {"--own", serviceName, "--wait", "3"});
    ASSERT_TRUE(squatter.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return squatter.state() == QProcess::NotRunning; }));
    const QString said = QString::fromUtf8(squatter.readAllStandardOutput());
    EXPECT_TRUE(said.contains("owns " + serviceName)) << said.toStdString();
    EXPECT_FALSE(said.contains("called")) << said.toStdString();
    EXPECT_EQ(quillmere().hellos().size(), hellos) << "the session under way goes on";
    ASSERT_TRUE(QDBusConnection::sessionBus().registerService(serviceName));
}

// The run file is trusted only while it and its folder are the user's alone: one open to others names no
// one, and the extension says why in the shell's log rather than Hello.
TEST_F(GnomeBridge, ReadsNoRunFileThatOthersCouldHaveWritten) {
    using namespace std::chrono_literals;
    const std::size_t hellos = quillmere().hellos().size();
    const std::filesystem::path file = runFile.path();
    const std::string opened = file.string() + ".open";
    {
        std::ofstream(opened) << R"({"connection": ")"
                              << QDBusConnection::sessionBus().baseService().toStdString()
                              << R"(", "token": ")" << std::string(64, 'e') << "\"}\n";
    }
    std::filesystem::permissions(opened,
                                 std::filesystem::perms::group_write | std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::add);
    std::filesystem::rename(opened, file);
    const auto written = std::chrono::steady_clock::now();
    // The extension looks at each change at once; a second is many times what a Hello takes.
    waitFor([&] {
        return quillmere().hellos().size() > hellos || std::chrono::steady_clock::now() - written > 1s;
    });
    EXPECT_EQ(quillmere().hellos().size(), hellos);
    ASSERT_NO_FATAL_FAILURE(connectBridge());
}

} // namespace
} // namespace quillmere
