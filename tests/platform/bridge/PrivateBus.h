#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <atomic>
#include <csignal>

namespace quillmere {

// A session bus of the test's own: a dbus-daemon started for it and stopped with it, by its process id,
// so that nothing the tests do reaches the user's bus.
class PrivateBus {
  public:
    PrivateBus() {
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
        if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000))
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus() {
        for (const QString& name : names_)
            QDBusConnection::disconnectFromBus(name);
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const QString& address() const { return address_; }

    // A connection of its own each time, as two processes on the bus would have.
    QDBusConnection connect() {
        static std::atomic<int> made = 0;
        const QString name = "quillmere-test-" + QString::number(++made);
        names_.push_back(name);
        return QDBusConnection::connectToBus(address_, name);
    }

    // The bus goes away, as when the session ends.
    void stop() {
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }

    // The bus carries nothing more, and its connections stay open.
    void pause() { ::kill(static_cast<pid_t>(daemon_.processId()), SIGSTOP); }

  private:
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

} // namespace quillmere
