#include "platform/qt/WaylandConnectionLoss.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unistd.h>
#include <utility>

namespace quillmere {
namespace {

QtMessageHandler previousHandler = nullptr;
std::function<void()> leaveOnLoss;

// Runs the leaving once; a second caller waits for the first, which never returns.
void leaveOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (const auto leave = std::exchange(leaveOnLoss, nullptr))
            leave();
        std::fflush(nullptr);
        ::_exit(1);
    });
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (previousHandler)
        previousHandler(type, context, message);
    if (type == QtDebugMsg || type == QtInfoMsg || !saysWaylandConnectionBroke(message.toUtf8().constData()))
        return;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread()) {
        leaveOnce();
        return;
    }
    // Qt's own event thread: the leaving touches the application's state, so it runs on the main thread,
    // and this thread must not return to Qt, which would end the process first.
    QMetaObject::invokeMethod(
        application, [] { leaveOnce(); }, Qt::QueuedConnection);
    for (;;)
        ::pause();
}

} // namespace

bool saysWaylandConnectionBroke(const char* message) {
    // Qt's words since Qt 5: a broken pipe or reset connection, or any other fatal error of the display.
    for (const char* opening :
         {"The Wayland connection broke", "The Wayland connection experienced a fatal error"})
        if (std::strncmp(message, opening, std::strlen(opening)) == 0)
            return true;
    return false;
}

void leaveWhenWaylandConnectionBreaks(std::function<void()> leave) {
    leaveOnLoss = std::move(leave);
    previousHandler = qInstallMessageHandler(handleMessage);
}

} // namespace quillmere
