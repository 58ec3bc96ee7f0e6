/*
 * Logs incoming command texts and shapes the answers sent back to the command line: a refusal or
 * an unknown text gives didNothing, and a held or catching-up command gives waiting.
 */
#include "shell/RemoteCommand.h"

#include "core/RefusalReport.h"
#include "platform/Log.h"
#include "shell/entry/CommandText.h"

namespace quillmere {

std::optional<Command> readRemoteCommand(std::string_view text) {
    auto command = Command::parse(text);
    // The log level follows the parse: default for a known command, warning for an unknown one.
    log(command ? LogLevel::default_ : LogLevel::warning,
        command ? "remote command %{public}s" : "unknown remote command %{public}s", escapedForLog(text));
    return command;
}

CommandAnswer remoteAnswer(const Command& command, const CommandOutcome& outcome, DesktopWords words) {
    if (const auto& refusal = outcome.refusal())
        return {CommandAnswer::Kind::didNothing, reportRefusal(*refusal, command, words).answer};
    // With no refusal, the answer is a default CommandAnswer with no text set here.
    return {};
}

CommandAnswer heldAnswer() {
    return {CommandAnswer::Kind::waiting, "the command runs once the open dialog of Quillmere is closed"};
}

CommandAnswer catchingUpAnswer(const std::string& desktop) {
    return {CommandAnswer::Kind::waiting,
            "the command runs once " + desktop + " has told what happened before it; it is slow to answer"};
}

// The command line escapes what it prints itself.
CommandAnswer unknownCommandAnswer(std::string_view text) {
    return {CommandAnswer::Kind::didNothing,
            "the running copy does not know the command \"" + std::string(text) + "\" (is it another version?)"};
}

} // namespace quillmere
