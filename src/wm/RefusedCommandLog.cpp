/*
 * Logs a refused command's report line, at error level when the report marks it an error, else at
 * default; an outcome without a refusal logs nothing.
 */
#include "wm/RefusedCommandLog.h"

#include "core/RefusalReport.h"
#include "platform/Log.h"

namespace quillmere {

void logRefusal(const CommandOutcome& outcome, const Command& command, DesktopWords words) {
    const auto& refusal = outcome.refusal();
    if (!refusal)
        return;
    const RefusalReport report = reportRefusal(*refusal, command, words);
    log(report.error ? LogLevel::error : LogLevel::default_, "%{public}s", report.line);
}

} // namespace quillmere
