#pragma once

// A real desktop as the stories of the real application see it from outside: what the compositor itself
// has of its windows, and a user's hand there. Each compositor reads and acts through a probe of the
// test's own.

#include "core/Geometry.h"

#include <QJsonObject>
#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <map>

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
    };
    struct Reading {
        // By process.
        std::map<qint64, Window> windows;
        int workspace = 0;
        Rect workArea;
    };

    virtual ~DesktopUnderTest() = default;

    virtual Reading read() = 0;
    // Asks for what a click on the window or on its close button would, without waiting for it.
    virtual void focus(qint64 pid) = 0;
    virtual void close(qint64 pid) = 0;
    virtual void showWorkspace(int number) = 0;
    // Presses one of Quillmere's hot keys, named as its key bindings name it ("Alt+Shift+L").
    virtual void press(const QString& keys) = 0;
    // The compositor's process, which the session names in an environment variable; 0 when it does not.
    virtual qint64 compositor() const = 0;

  protected:
    // A frame as the probes tell it.
    static Rect rectOf(const QJsonObject& frame) {
        return {frame["x"].toDouble(), frame["y"].toDouble(), frame["width"].toDouble(),
                frame["height"].toDouble()};
    }
    static qint64 processNamedBy(const char* variable) {
        const char* pid = std::getenv(variable);
        return pid ? std::atoll(pid) : 0;
    }
};

} // namespace quillmere
