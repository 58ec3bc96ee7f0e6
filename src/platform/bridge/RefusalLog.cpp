/*
 * Logs each pair of caller and reason only once, remembering the pairs in a set capped at most_.
 * When the cap is reached, that fact is logged the first time only.
 */
#include "platform/bridge/RefusalLog.h"

#include "platform/Log.h"
#include "platform/LogQuote.h"

namespace quillmere {

void RefusalLog::refused(const QString& caller, const std::string& why,
                         std::optional<std::string_view> said) {
    // A pair that was already named stays silent, even after the set is full.
    if (named_.contains({caller, why}))
        return;
    if (named_.size() >= most_) {
        if (!std::exchange(toldFull_, true))
            log(LogLevel::error, "more than %{public}d refusals of callers were told; later ones are not",
                most_);
        return;
    }
    named_.emplace(caller, why);
    log(LogLevel::error, "a call of %{public}s to the bridge's service is refused: %{public}s%{public}s",
        caller.toStdString(), why, said ? " " + quotedForLog(*said) : std::string());
}

} // namespace quillmere
