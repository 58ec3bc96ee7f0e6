#include "platform/qt/WaylandConnectionLoss.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <unistd.h>
#include <utility>

namespace quillmere {
namespace {

QtMessageHandler previousHandler = nullptr;
std::function<void()> leaveOnLoss;
std::chrono::milliseconds leaveWithin{0};

// The main loop's status once it has ended in order, which the thread that waits for the main thread is
// woken with.
std::mutex endedMutex;
std::condition_variable endedChanged;
std::optional<int> endedWith;

std::optional<int> ended() {
    const std::lock_guard lock(endedMutex);
    return endedWith;
}

[[noreturn]] void endNow() {
    std::fflush(nullptr);
    ::_exit(ended().value_or(1));
}

// Runs the leaving once, on the main thread; a caller on another thread waits for the first, which never
// returns. A step of the leaving itself may meet the broken connection again and say so on the same thread:
// waiting there would wait for itself, so the process ends at once with what the leaving saved before that
// step.
void leaveOnce() {
    static thread_local bool leavingHere = false;
    if (leavingHere)
        endNow();
    leavingHere = true;
    static std::once_flag once;
    std::call_once(once, [] {
        if (!ended())
            if (const auto leave = std::exchange(leaveOnLoss, nullptr))
                leave();
        endNow();
    });
}

// On Qt's own event thread, which must not return to Qt, as that would end the process first. Nothing here
// takes a lock the main thread may hold, wherever it is held up, but the one it ends its loop with.
[[noreturn]] void awaitTheMainThread() {
    std::unique_lock lock(endedMutex);
    if (!endedChanged.wait_for(lock, leaveWithin, [] { return endedWith.has_value(); })) {
        constexpr char said[] =
            "quillmere: the main thread did not leave after the Wayland connection broke: "
            "ending with what was saved before\n";
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, said, sizeof said - 1);
    }
    ::_exit(endedWith.value_or(1));
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (previousHandler)
        previousHandler(type, context, message);
    if (type == QtDebugMsg || type == QtInfoMsg || !saysWaylandConnectionBroke(message.toUtf8().constData()))
        return;
    // The session was saved as the main loop ended, and the main thread may be waiting for this very thread
    // while it takes the application down.
    if (const std::optional<int> status = ended())
        ::_exit(*status);
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread())
        leaveOnce();
    // The leaving touches the application's state, so it runs on the main thread.
    QMetaObject::invokeMethod(
        application, [] { leaveOnce(); }, Qt::QueuedConnection);
    awaitTheMainThread();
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

void leaveWhenWaylandConnectionBreaks(std::function<void()> leave, std::chrono::milliseconds within) {
    leaveOnLoss = std::move(leave);
    leaveWithin = within;
    previousHandler = qInstallMessageHandler(handleMessage);
}

void mainLoopEnded(int status) {
    {
        const std::lock_guard lock(endedMutex);
        endedWith = status;
    }
    endedChanged.notify_all();
}

} // namespace quillmere
