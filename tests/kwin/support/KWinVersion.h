#pragma once

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace quillmere {

// The major version of the KWin under test ("5", "6"), which names the script API the bridge should speak:
// asked of the session's own copy of KWin, which carries no file capability that a sandbox may refuse.
inline QString kwinMajorVersion() {
    QProcess kwin;
    kwin.start(QFile::symLinkTarget("/proc/" + qEnvironmentVariable("KWIN_SESSION_PID") + "/exe"),
               {"--version"});
    kwin.waitForFinished();
    const auto match =
        QRegularExpression(R"(\b(\d+)\.\d+)").match(QString::fromUtf8(kwin.readAllStandardOutput()));
    return match.captured(1);
}

} // namespace quillmere
