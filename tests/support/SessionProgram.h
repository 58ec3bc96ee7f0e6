#pragma once

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace quillmere {

// A program of ours on a desktop session, ended as the session does at logout when it goes out of scope.
class SessionProgram {
  public:
    static constexpr int patience = 15000;

    // Where what it logs (its standard error) goes: on to the test's, or kept for the test to read. It is
    // kept in a file, never in a pipe the test reads only while its event loop runs: a full pipe would hold
    // the program still in its next line while the test waits for something else.
    enum class Log { forwarded, kept };

    SessionProgram(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                   Log log = Log::forwarded) {
        process_.setProcessChannelMode(log == Log::kept ? QProcess::ForwardedOutputChannel
                                                        : QProcess::ForwardedChannels);
        if (log == Log::kept) {
            EXPECT_TRUE(log_.open()) << "cannot make a file for the log of " << program.toStdString();
            process_.setStandardErrorFile(log_.fileName());
        }
        process_.setProcessEnvironment(environment);
        process_.start(program, arguments);
        EXPECT_TRUE(process_.waitForStarted()) << program.toStdString() << " did not start";
    }
    ~SessionProgram() { stop(); }
    SessionProgram(const SessionProgram&) = delete;
    SessionProgram& operator=(const SessionProgram&) = delete;

    qint64 pid() const { return process_.processId(); }

    // Its exit status once it has ended by itself; -1 when it did not in time or crashed.
    int wait() {
        if (!process_.waitForFinished(patience) && process_.state() != QProcess::NotRunning)
            return -1;
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    // Ends it outright, as a crash does.
    void kill() {
        process_.kill();
        process_.waitForFinished(patience);
    }
    int stop() {
        if (process_.state() == QProcess::NotRunning)
            return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
        process_.terminate();
        return wait();
    }

    // What it logged so far, where its log is kept.
    const QString& logged() {
        QFile file(log_.fileName());
        if (file.open(QIODevice::ReadOnly))
            logged_ = QString::fromUtf8(file.readAll());
        return logged_;
    }

  private:
    QTemporaryFile log_;
    QProcess process_;
    QString logged_;
};

} // namespace quillmere
