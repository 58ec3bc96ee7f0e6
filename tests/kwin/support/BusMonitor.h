#pragma once

// A program of the user's that monitors the session bus, as any may on a stock session bus (BecomeMonitor,
// through dbus-monitor), and reads the calls to Quillmere's service and to KWin's scripting interface: the
// texts of each, in order.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <optional>

namespace quillmere {

class BusMonitor {
  public:
    struct Call {
        QString method;
        QStringList texts;
    };

    BusMonitor() {
        monitor_.start("dbus-monitor",
                       {"--session", "type='method_call',interface='com.brenvald.Quillmere.Bridge1'",
                        "type='method_call',interface='org.kde.kwin.Scripting'"});
        // It says first that it took its place, as a signal of the bus's own.
        ready_ = QTest::qWaitFor([&] { return read(), !said_.isEmpty(); }, 10000);
    }
    ~BusMonitor() {
        monitor_.kill();
        monitor_.waitForFinished();
    }
    BusMonitor(const BusMonitor&) = delete;
    BusMonitor& operator=(const BusMonitor&) = delete;

    bool ready() const { return ready_; }

    // The latest call of the method with that many texts read so far, one of them `among` where given, once
    // one was read whole; none within the bound.
    std::optional<Call> latest(const QString& method, qsizetype texts, const QString& among = {}) {
        std::optional<Call> found;
        const bool seen = QTest::qWaitFor(
            [&] {
                read();
                for (const Call& call : calls())
                    if (call.method == method && call.texts.size() == texts &&
                        (among.isEmpty() || call.texts.contains(among)))
                        found = call;
                return found.has_value();
            },
            15000);
        return seen ? found : std::nullopt;
    }

  private:
    void read() { said_ += QString::fromUtf8(monitor_.readAllStandardOutput()); }

    // Each call begins with a line that names its member, and its texts follow a line each.
    std::vector<Call> calls() const {
        std::vector<Call> read;
        static const QRegularExpression member(R"(member=(\w+))");
        static const QRegularExpression text(R"text(^\s+string "(.*)"$)text");
        for (const QString& line : said_.split('\n')) {
            if (line.startsWith("method call "))
                read.push_back({member.match(line).captured(1), {}});
            else if (const auto found = text.match(line); found.hasMatch() && !read.empty())
                read.back().texts.push_back(found.captured(1));
        }
        return read;
    }

    QProcess monitor_;
    QString said_;
    bool ready_ = false;
};

} // namespace quillmere
