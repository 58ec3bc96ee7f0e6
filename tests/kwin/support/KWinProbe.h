#pragma once

// What KWin itself says of its windows, read from outside as a test reads it, and a user's actions there
// (focus, close): small scripts of the test's own, loaded into KWin, which call the test back, with every
// window's process, frame, desktops and focus when they read.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace quillmere {

class KWinProbe : public QDBusVirtualObject {
  public:
    struct Window {
        qint64 pid = 0;
        QJsonObject frame;
        QStringList desktops;
        bool active = false;
    };
    struct Reading {
        std::vector<Window> windows;
        QString currentDesktop;
        std::optional<Window> of(qint64 pid) const {
            for (const Window& window : windows)
                if (window.pid == pid)
                    return window;
            return std::nullopt;
        }
    };

    bool registerOnBus() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.registerService(service) && bus.registerVirtualObject("/Probe", this);
    }

    // KWin's windows now, as the probe read them.
    Reading read() {
        reading_.reset();
        run(R"(
            var windows = workspace.clientList().map(function (w) {
                var g = w.frameGeometry, desktops = [];
                for (var i = 0; !w.onAllDesktops && i < w.x11DesktopIds.length; i++)
                    desktops.push(String(w.x11DesktopIds[i]));
                return {pid: w.pid, frame: {x: g.x, y: g.y, width: g.width, height: g.height}, desktops: desktops,
                        active: w === workspace.activeClient};
            });
            told = JSON.stringify({windows: windows, currentDesktop: String(workspace.currentDesktop)});
        )");
        return reading_.value_or(Reading{});
    }

    // Runs a script in KWin, as a user's action there, and waits until it has run.
    void run(const QString& body) {
        done_ = false;
        QFile script(folder_.filePath("probe.js"));
        script.open(QIODevice::WriteOnly | QIODevice::Truncate);
        script.write(
            QStringLiteral("var told = \"\";\n%1\ncallDBus(\"%2\", \"/Probe\", \"%2\", \"Done\", told);\n")
                .arg(body, service)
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

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        done_ = true;
        connection.send(message.createReply());
        if (message.arguments().value(0).toString().isEmpty())
            return true;
        const QJsonObject told =
            QJsonDocument::fromJson(message.arguments().value(0).toString().toUtf8()).object();
        Reading reading{{}, told["currentDesktop"].toString()};
        for (const QJsonValue& value : told["windows"].toArray()) {
            const QJsonObject window = value.toObject();
            QStringList desktops;
            for (const QJsonValue& desktop : window["desktops"].toArray())
                desktops << desktop.toString();
            reading.windows.push_back(
                {window["pid"].toInteger(), window["frame"].toObject(), desktops, window["active"].toBool()});
        }
        reading_ = reading;
        return true;
    }

  private:
    static constexpr const char* service = "com.brenvald.QuillmereTests.KWinProbe";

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
};

} // namespace quillmere
