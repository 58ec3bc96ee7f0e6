#include "platform/bridge/RefusalLog.h"

#include "platform/Log.h"

#include <utility>

namespace quillmere {

void RefusalLog::refused(const QString& caller, const std::string& why) {
    if (named_.contains(caller))
        return;
    if (named_.size() >= most_) {
        if (!std::exchange(toldFull_, true))
            log(LogLevel::error,
                "calls of more than %{public}d callers were refused; later ones are not named", most_);
        return;
    }
    named_.insert(caller);
    log(LogLevel::error, "a call of %{public}s to the bridge's service is refused: %{public}s",
        caller.toStdString(), why);
}

} // namespace quillmere
