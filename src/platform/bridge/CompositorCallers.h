#pragma once

#include "platform/bridge/CompositorProcess.h"

#include <QDBusConnection>
#include <QString>
#include <map>

namespace quillmere {

// Which connections on the session bus are the compositor's own: the bus tells each connection's process
// (GetConnectionUnixProcessID), which the connection cannot choose, and isCompositorProcess whether that is
// the compositor. The answer is kept per unique name, which the bus never gives another connection; a
// connection whose process cannot be told, or while the compositor cannot be told, is no one's and is asked
// again the next time.
class CompositorCallers {
  public:
    explicit CompositorCallers(SocketHolder holder) : holder_(holder) {}

    bool isCompositor(const QDBusConnection& bus, const QString& uniqueName);

  private:
    const SocketHolder holder_;
    std::map<QString, bool> known_;
};

} // namespace quillmere
