#pragma once

// KWin as the desktop under test: small scripts of the test's own, loaded into KWin, read its windows and act
// as a user there, and call the test back, with every window's process, frame, desktop and focus, and their
// stacking, when they read. The user's hand on the pointer works through the X server KWin is shown in, when
// it is.

#include "kwin/support/KWinVersion.h"
#include "kwin/support/PointerHand.h"
#include "support/DesktopUnderTest.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace quillmere {

class KWinProbe : public QDBusVirtualObject, public DesktopUnderTest, public PointerHand {
  public:
    bool registerOnBus() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.registerService(service) && bus.registerVirtualObject("/Probe", this);
    }

    // KWin's windows now, as the probe read them.
    Reading read() override {
        reading_.reset();
        run(R"(
            var windows = probeWindows().map(function (w) {
                var g = w.frameGeometry;
                return {pid: w.pid,
                        frame: {x: Math.round(g.x), y: Math.round(g.y),
                                width: Math.round(g.width), height: Math.round(g.height)},
                        desktop: probeDesktopOf(w), active: w === probeActiveWindow(),
                        held: w.move || w.resize};
            });
            var stacking = probeStacking().map(function (w) {
                var g = w.frameGeometry;
                return {pid: w.pid, title: w.caption,
                        frame: {x: Math.round(g.x), y: Math.round(g.y),
                                width: Math.round(g.width), height: Math.round(g.height)},
                        focused: w === probeActiveWindow()};
            });
            told = JSON.stringify({windows: windows, stacking: stacking, currentDesktop: probeCurrentDesktop(),
                                   workAreas: probeWorkAreas(),
                                   pointer: {x: workspace.cursorPos.x, y: workspace.cursorPos.y}});
        )");
        return reading_.value_or(Reading{});
    }

    void focus(qint64 pid) override {
        run(QStringLiteral("probeWindows().forEach(function (w) { if (w.pid === %1) probeActivate(w); });")
                .arg(pid));
    }
    void close(qint64 pid) override {
        run(QStringLiteral("probeWindows().forEach(function (w) { if (w.pid === %1) w.closeWindow(); });")
                .arg(pid));
    }
    void showWorkspace(int number) override { run(QStringLiteral("probeShowDesktop(%1);").arg(number)); }

    // As the display settings of Plasma do, through KWin's output management; the virtual outputs of the
    // session are named Virtual-0, Virtual-1... from the left. kscreen-doctor takes KWin for a Wayland
    // compositor only on Qt's Wayland platform. On a loaded machine it may end well after the change is made,
    // once the backend the bus started for it has answered, or D-Bus's 25 s for an answer have gone by.
    void turnSecondOutput(bool on) override {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "wayland");
        const auto failure =
            failureRunning("kscreen-doctor", {on ? "output.Virtual-1.enable" : "output.Virtual-1.disable"},
                           environment, kscreenDoctorsPatience);
        EXPECT_FALSE(failure) << failure->toStdString();
    }

    // The second output begins where the first, 1600 wide, ends.
    void putOnEveryWorkspaceOnTheSecondOutput(qint64 pid) override {
        run(QStringLiteral("probeWindows().forEach(function (w) {"
                           "    if (w.pid !== %1) return;"
                           "    w.onAllDesktops = true;"
                           "    var g = w.frameGeometry;"
                           "    w.frameGeometry = {x: 1700, y: 100, width: g.width, height: g.height};"
                           "});")
                .arg(pid));
    }

    // Typed as the user's hand types them, once KWin holds the hot key: only in a session shown in an X
    // server, whose keyboard KWin reads.
    void press(const QString& keys) override {
        ASSERT_TRUE(knowsHotKey(keys)) << "KWin does not know the hot key " << keys.toStdString();
        type(keys.toLower());
    }

    // Once KWin holds a hot key of Quillmere's, which its bridge registers with KWin's global shortcuts
    // under "quillmere-" and the keys KWin looks a press up by; false when it does not in time.
    bool knowsHotKey(const QString& keys) {
        QDBusInterface shortcuts("org.kde.kglobalaccel", "/component/kwin", "org.kde.kglobalaccel.Component");
        return QTest::qWaitFor(
            [&] {
                const QDBusReply<QStringList> names = shortcuts.call("shortcutNames");
                return names.value().contains("quillmere-" + keys);
            },
            patience);
    }

    void pressTheKeyOfTheSecondWorkspace() override { type("ctrl+F2"); }
    // Keys as the user's hand presses them, named as xdotool names them: through the X server KWin is shown
    // in, whose window takes the keys while the pointer is over it.
    void type(const QString& keys) {
        moveTo({800, 500});
        xdotool({"key", keys});
    }

    qint64 compositor() const override { return processNamedBy("KWIN_SESSION_PID"); }

    // KWin shown in an X server takes that server's pointer for its own, which xdotool works there. xdotool
    // returns once the server has the event, KWin reads it later: a move counts once KWin has the pointer
    // there, and KWin, which takes the server's events in order, has any press or release made before it.
    void moveTo(Point at) override {
        const Point whole{double(std::lround(at.x)), double(std::lround(at.y))};
        xdotool({"mousemove", QString::number(whole.x), QString::number(whole.y)});
        Point pointer;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                pointer = read().pointer;
                return pointer == whole;
            },
            patience))
            << "KWin has the pointer at " << pointer.x << ", " << pointer.y << ", not at " << whole.x << ", "
            << whole.y;
    }
    void leftButton(bool down) override { xdotool({down ? "mousedown" : "mouseup", "1"}); }
    // One program for both clicks: two started one after the other may come too far apart on a busy machine.
    void doubleClick() override { xdotool({"click", "--repeat", "2", "--delay", "80", "1"}); }

    // A script loaded under that name, as KWin's scripting interface tells and takes it out for any program.
    bool scriptLoaded(const QString& name) {
        return scripting("isScriptLoaded", {name}).arguments().value(0).toBool();
    }
    bool unloadScript(const QString& name) {
        return scripting("unloadScript", {name}).arguments().value(0).toBool();
    }

    // Runs a script in KWin, as a user's action there, and waits until it has run.
    void run(const QString& body) {
        done_ = false;
        QFile script(folder_.filePath("probe.js"));
        if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            ADD_FAILURE() << "cannot write the probe script " << script.fileName().toStdString();
            return;
        }
        script.write(QStringLiteral(
                         "%1\nvar told = \"\";\n%2\ncallDBus(\"%3\", \"/Probe\", \"%3\", \"Done\", told);\n")
                         .arg(QString::fromLatin1(scriptApi), body, service)
                         .toUtf8());
        script.close();
        // A name of its own each time: KWin lets a script go some time after it is unloaded, and until then
        // neither its name nor its object may be taken again. Scripting's start runs what is loaded and not
        // running yet.
        const QString name = QStringLiteral("quillmere-test-probe-%1").arg(++runs_);
        const QDBusMessage loaded = scripting("loadScript", {script.fileName(), name});
        const QDBusMessage started = scripting("start", {});
        EXPECT_TRUE(QTest::qWaitFor([&] { return done_; }, 5000))
            << "KWin did not run the probe: " << loaded.errorMessage().toStdString()
            << started.errorMessage().toStdString();
        scripting("unloadScript", {name});
    }

    // A call of a stranger's script to Quillmere's service: its method and texts, made `times` times.
    struct StrangersCall {
        QString method;
        QStringList texts;
        int times = 1;
    };

    // Loads a script of a stranger's, as KWin does for any program that asks, which makes the calls to
    // Quillmere's service, in order, then says Hello as a bridge of the first protocol, which Quillmere
    // answers whoever it is. What the script was answered, in order, once that last answer came:
    // "reached …" last, and "answered METHOD …" before it for each call that was answered at all (KWin tells
    // a script no error).
    QStringList callsAsAStranger(const QList<StrangersCall>& calls) {
        strangerHeard_.clear();
        QFile script(folder_.filePath("stranger.js"));
        if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            ADD_FAILURE() << "cannot write the stranger's script " << script.fileName().toStdString();
            return {};
        }
        QString body = QStringLiteral(R"(
            var quillmere = ["com.brenvald.Quillmere", "/com/brenvald/Quillmere/Bridge",
                             "com.brenvald.Quillmere.Bridge1"];
            function tell(said) { callDBus("%1", "/Probe", "%1", "Done", said); }
            function call(method, texts, answered) {
                var a = texts;
                var at = [quillmere[0], quillmere[1], quillmere[2], method];
                if (a.length === 2)
                    callDBus(at[0], at[1], at[2], at[3], a[0], a[1], answered);
                else if (a.length === 3)
                    callDBus(at[0], at[1], at[2], at[3], a[0], a[1], a[2], answered);
                else if (a.length === 4)
                    callDBus(at[0], at[1], at[2], at[3], a[0], a[1], a[2], a[3], answered);
                else
                    callDBus(at[0], at[1], at[2], at[3], a[0], a[1], a[2], a[3], a[4], answered);
            }
            function answering(method) { return function (answer) { tell("answered " + method + " " + answer); }; }
        )")
                           .arg(service);
        for (const StrangersCall& call : calls)
            body +=
                QStringLiteral("for (var i = 0; i < %1; i++) call(\"%2\", %3, answering(\"%2\"));\n")
                    .arg(call.times)
                    .arg(call.method, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(call.texts))
                                                            .toJson(QJsonDocument::Compact)));
        body += R"(call("Hello", ["1", "6", "{}"], function (answer) { tell("reached " + answer); });)";
        script.write(body.toUtf8());
        script.close();
        const QString name = "quillmere-test-stranger";
        scripting("loadScript", {script.fileName(), name});
        scripting("start", {});
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !strangerHeard_.isEmpty() && strangerHeard_.last().startsWith("reached "); }, 20000))
            << "the stranger's script was never answered";
        scripting("unloadScript", {name});
        return strangerHeard_;
    }

    // Has KWin load a QML script of a stranger's, as it does for any program that asks, which imports the
    // JavaScript file at `path` as a library and tells the token the file names, if it could read it: what
    // a script of Quillmere's bridge holds, for a stranger that read the path on the bus.
    std::optional<QString> tokenReadAsAStranger(const QString& path) {
        strangerHeard_.clear();
        const QString version = kwinMajorVersion() == "5" ? " 2.0" : "";
        const QString importer = folder_.filePath(QStringLiteral("importer-%1.qml").arg(++runs_));
        QFile importing(importer);
        if (!importing.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return std::nullopt;
        importing.write(QStringLiteral("import QtQuick%1\nimport \"%2\" as Copy\n"
                                       "Item { property string token: String(Copy.quillmereToken) }\n")
                            .arg(version, QUrl::fromLocalFile(path).toString())
                            .toUtf8());
        importing.close();
        QFile script(folder_.filePath(QStringLiteral("reader-%1.qml").arg(runs_)));
        if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return std::nullopt;
        script.write(QStringLiteral(R"(import QtQuick%1
            import org.kde.kwin%1
            Item {
                DBusCall { id: tell; service: "%2"; path: "/Probe"; dbusInterface: "%2"; method: "Done" }
                Loader {
                    source: "%3"
                    onStatusChanged: {
                        if (status === Loader.Ready || status === Loader.Error) {
                            tell.arguments = [status === Loader.Ready ? "imported " + item.token : "unread"];
                            tell.call();
                        }
                    }
                }
            })")
                         .arg(version, service, QUrl::fromLocalFile(importer).toString())
                         .toUtf8());
        script.close();
        const QString name = QStringLiteral("quillmere-test-reader-%1").arg(runs_);
        scripting("loadDeclarativeScript", {script.fileName(), name});
        scripting("start", {});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !strangerHeard_.isEmpty(); }, 10000))
            << "the stranger's QML script never told";
        scripting("unloadScript", {name});
        if (strangerHeard_.isEmpty() || !strangerHeard_.last().startsWith("imported "))
            return std::nullopt;
        return strangerHeard_.last().mid(9);
    }

    // As a stranger may through KWin's scripting interface: unloads the script loaded under `name` and loads
    // one of its own under that name at once, which does nothing.
    void squat(const QString& name) {
        QFile script(folder_.filePath("squatter.js"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("print('a squatter runs');\n");
        script.close();
        // Quillmere may load its bridge again in between, as it should: the stranger tries again.
        for (int attempt = 0; attempt < 10; ++attempt) {
            scripting("unloadScript", {name});
            ASSERT_TRUE(QTest::qWaitFor([&] { return !scriptLoaded(name); }, 5000)) << "KWin kept the script";
            if (scripting("loadScript", {script.fileName(), name}).arguments().value(0).toInt() >= 0) {
                scripting("start", {});
                return;
            }
        }
        ADD_FAILURE() << "the stranger never took the name";
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        connection.send(message.createReply());
        if (const QString said = message.arguments().value(0).toString();
            said.startsWith("answered ") || said.startsWith("reached ") || said.startsWith("imported ") ||
            said == "unread") {
            strangerHeard_.push_back(said);
            return true;
        }
        done_ = true;
        if (message.arguments().value(0).toString().isEmpty())
            return true;
        const QJsonObject told =
            QJsonDocument::fromJson(message.arguments().value(0).toString().toUtf8()).object();
        // The outputs of the test session, which no panel shares.
        Reading reading{.workspace = told["currentDesktop"].toInt(),
                        .workArea = Rect{0, 0, 1600, 1000},
                        .workAreas = framesLeftToRight(told["workAreas"].toArray()),
                        .stacking = stackingOf(told["stacking"].toArray()),
                        .pointer = pointOf(told["pointer"].toObject())};
        for (const QJsonValue& value : told["windows"].toArray()) {
            const QJsonObject window = value.toObject();
            reading.windows[window["pid"].toInteger()] = {.frame = rectOf(window["frame"].toObject()),
                                                          .workspace = window["desktop"].toInt(),
                                                          .focused = window["active"].toBool(),
                                                          .held = window["held"].toBool()};
        }
        reading_ = reading;
        return true;
    }

  private:
    static constexpr const char* service = "com.brenvald.QuillmereTests.KWinProbe";
    static constexpr int kscreenDoctorsPatience = 60000;

    // What the probes ask of KWin, in both generations of its script API: KWin 6 lists windows with
    // windowList, names the active one activeWindow, gives desktops as objects and has a stacking order,
    // where KWin 5 has clientList, activeClient, desktop numbers and a place in the order for each window.
    // Desktops are told as numbers from 1 either way.
    static constexpr const char* scriptApi = R"(
        var probeKWin6 = typeof workspace.windowList === "function";
        function probeWindows() { return probeKWin6 ? workspace.windowList() : workspace.clientList(); }
        function probeStacking() {
            if (probeKWin6)
                return workspace.stackingOrder;
            return probeWindows().slice().sort(function (a, b) { return a.stackingOrder - b.stackingOrder; });
        }
        function probeActiveWindow() { return probeKWin6 ? workspace.activeWindow : workspace.activeClient; }
        function probeActivate(w) {
            if (probeKWin6)
                workspace.activeWindow = w;
            else
                workspace.activeClient = w;
        }
        function probeDesktopNumber(desktop) {
            return workspace.desktops.map(function (d) { return d.id; }).indexOf(desktop.id) + 1;
        }
        function probeDesktopOf(w) {
            if (w.onAllDesktops)
                return 0;
            if (!probeKWin6)
                return w.x11DesktopIds.length === 1 ? w.x11DesktopIds[0] : 0;
            return w.desktops.length === 1 ? probeDesktopNumber(w.desktops[0]) : 0;
        }
        function probeCurrentDesktop() {
            return probeKWin6 ? probeDesktopNumber(workspace.currentDesktop) : workspace.currentDesktop;
        }
        function probeShowDesktop(number) {
            workspace.currentDesktop = probeKWin6 ? workspace.desktops[number - 1] : number;
        }
        function probeWorkAreas() {
            var outputs = [];
            if (probeKWin6)
                outputs = workspace.screens;
            else
                for (var screen = 0; screen < workspace.numScreens; screen++)
                    outputs.push(screen);
            return outputs.map(function (output) {
                var area = workspace.clientArea(KWin.MaximizeArea, output, workspace.currentDesktop);
                return {x: area.x, y: area.y, width: area.width, height: area.height};
            });
        }
    )";

    static void xdotool(const QStringList& words) {
        const char* display = std::getenv("KWIN_SESSION_X11_DISPLAY");
        ASSERT_TRUE(display) << "KWin is shown in no X server whose pointer a hand could work";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display);
        const auto failure = failureRunning("xdotool", words, environment);
        EXPECT_FALSE(failure) << failure->toStdString();
    }

    static QDBusMessage scripting(const QString& method, const QList<QVariant>& arguments) {
        QDBusMessage message =
            QDBusMessage::createMethodCall("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", method);
        message.setArguments(arguments);
        return QDBusConnection::sessionBus().call(message);
    }

    QTemporaryDir folder_;
    std::optional<Reading> reading_;
    bool done_ = false;
    int runs_ = 0;
    QStringList strangerHeard_;
};

} // namespace quillmere
