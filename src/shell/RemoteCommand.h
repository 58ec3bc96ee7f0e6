#pragma once

#include "core/Command.h"
#include "core/CommandOutcome.h"
#include "core/DesktopWords.h"
#include "shell/entry/CommandAnswer.h"

#include <optional>
#include <string_view>

namespace quillmere {

// Reads a command text another process sent and writes the log line for it: "remote command ..." when it
// parses, "unknown remote command ..." when it does not (and then none). The text is logged as received,
// with control characters escaped so that it cannot forge lines of the log.
std::optional<Command> readRemoteCommand(std::string_view text);

// What the command line is told of the command: carried out, or the refusal as the log has it, with a hint
// where one helps, and otherwise its sentence in the desktop's words.
CommandAnswer remoteAnswer(const Command& command, const CommandOutcome& outcome, DesktopWords words);
// For a command held until an open dialog of the application is closed.
CommandAnswer heldAnswer();
// For a command that waits for the desktop, named as the log names it, to tell what happened before it.
CommandAnswer catchingUpAnswer(const std::string& desktop);
// For a text that does not parse here, which a command line of another version may send.
CommandAnswer unknownCommandAnswer(std::string_view text);

} // namespace quillmere
