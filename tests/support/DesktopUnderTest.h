#pragma once

// A real desktop as the stories of the real application see it from outside: what the desktop itself has
// of its windows, and a user's hand there. A Wayland compositor reads and acts through a probe of the
// test's own; an X11 session is read from its server.

#include "core/Geometry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace quillmere {

class DesktopUnderTest {
  public:
    // Long enough for a client to start on a loaded machine; the waits end as soon as what they wait for
    // holds.
    static constexpr int patience = 15000;

    struct Window {
        Rect frame;
        // Numbered from 1; 0 when the window stands on every workspace or on none.
        int workspace = 0;
        bool focused = false;
        // Moved or resized by the user's hand on the pointer now, as the compositor carries it; on Wayland.
        bool held = false;
        // Placed and shown by the compositor, which moves a window it has not placed yet where it places it.
        // The GNOME probe tells windows before they are shown; the others only once they are.
        bool shown = true;
    };
    struct Stacked {
        qint64 pid = 0;
        Rect frame;
        QString title;
        // Told by the Wayland probes alone.
        bool focused = false;
    };
    struct Reading {
        // By process.
        std::map<qint64, Window> windows;
        int workspace = 0;
        // The main output's.
        Rect workArea;
        // Every output's, from left to right.
        std::vector<Rect> workAreas;
        // Every window the compositor shows, of any process, bottom to top; on X11 the window manager's
        // windows, by their titles alone.
        std::vector<Stacked> stacking;
        // Where the compositor has the pointer; on Wayland.
        Point pointer;
    };

    virtual ~DesktopUnderTest() = default;

    virtual Reading read() = 0;
    // Asks for what a click on the window or on its close button would, without waiting for it.
    virtual void focus(qint64 pid) = 0;
    virtual void close(qint64 pid) = 0;
    virtual void showWorkspace(int number) = 0;
    // Turns the session's second output off or on, as the desktop's display settings would, and returns once
    // the desktop has taken the change.
    virtual void turnSecondOutput(bool on) = 0;
    // Puts the window on every workspace and onto the second output, as the user would from its window menu,
    // without waiting for it.
    virtual void putOnEveryWorkspaceOnTheSecondOutput(qint64 pid) = 0;
    // Presses one of Quillmere's hot keys, named as its key bindings name it ("Alt+Shift+L").
    virtual void press(const QString& keys) = 0;
    // Shows the second workspace from the first with the desktop's own key, as the user's hand presses it,
    // without waiting for it: KWin's Ctrl+F2, GNOME's Super+Page Down (the next workspace), the test
    // session's Openbox binding Ctrl+F2.
    virtual void pressTheKeyOfTheSecondWorkspace() = 0;
    // The compositor's process (the X server's on X11), which the session names in an environment variable;
    // 0 when it does not.
    virtual qint64 compositor() const = 0;

  protected:
    // A frame as the probes tell it.
    static Rect rectOf(const QJsonObject& frame) {
        return {frame["x"].toDouble(), frame["y"].toDouble(), frame["width"].toDouble(),
                frame["height"].toDouble()};
    }
    static Point pointOf(const QJsonObject& point) { return {point["x"].toDouble(), point["y"].toDouble()}; }
    // Windows as the probes tell them, bottom to top.
    static std::vector<Stacked> stackingOf(const QJsonArray& windows) {
        std::vector<Stacked> read;
        for (const QJsonValue& value : windows) {
            const QJsonObject window = value.toObject();
            read.push_back({window["pid"].toInteger(), rectOf(window["frame"].toObject()),
                            window["title"].toString(), window["focused"].toBool()});
        }
        return read;
    }
    static std::vector<Rect> framesLeftToRight(const QJsonArray& frames) {
        std::vector<Rect> sorted;
        for (const QJsonValue& frame : frames)
            sorted.push_back(rectOf(frame.toObject()));
        std::ranges::sort(sorted, {}, &Rect::minX);
        return sorted;
    }
    // Runs one of the desktop's own programs to its end: what it said when it failed, nothing when it did not.
    static std::optional<QString> failureRunning(const QString& program, const QStringList& arguments,
                                                 const QProcessEnvironment& environment, int within = patience) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (process.waitForFinished(within) && process.exitStatus() == QProcess::NormalExit &&
            process.exitCode() == 0)
            return std::nullopt;
        return program + ": " + process.errorString() + "\n" + QString::fromLocal8Bit(process.readAll());
    }
    static qint64 processNamedBy(const char* variable) {
        const char* pid = std::getenv(variable);
        return pid ? std::atoll(pid) : 0;
    }
};

} // namespace quillmere
