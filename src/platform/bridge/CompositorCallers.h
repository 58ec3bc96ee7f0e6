#pragma once

#include "platform/bridge/CompositorProcess.h"

#include <QDBusConnection>
#include <QString>
#include <cstddef>
#include <list>
#include <map>

namespace quillmere {

// Which connections on the session bus are the compositor's own: the bus tells each connection's process
// (GetConnectionUnixProcessID), which the connection cannot choose, and isCompositorProcess whether that is
// the compositor. The answer is kept per unique name, which the bus never gives another connection; a
// connection whose process cannot be told, or while the compositor cannot be told, is no one's and is asked
// again the next time. So that a crowd of strangers cannot make the memory grow without end, only the latest
// `kept` answers are kept: past them the oldest stranger's goes first, so that no number of strangers makes
// the compositor's next call wait on the bus again.
class CompositorCallers {
  public:
    static constexpr std::size_t keptByDefault = 256;

    explicit CompositorCallers(SocketHolder holder, std::size_t kept = keptByDefault)
        : holder_(holder), kept_(kept) {}

    bool isCompositor(const QDBusConnection& bus, const QString& uniqueName);

  private:
    void keep(const QString& uniqueName, bool compositor);

    const SocketHolder holder_;
    const std::size_t kept_;
    std::map<QString, bool> known_;
    // The names known, oldest first.
    std::list<QString> order_;
};

} // namespace quillmere
