#pragma once

#include "core/Command.h"
#include "core/CommandOutcome.h"
#include "core/DesktopWords.h"

namespace quillmere {

// Logs why a command did nothing, when it did, in the line its refusal reports.
void logRefusal(const CommandOutcome& outcome, const Command& command, DesktopWords words);

} // namespace quillmere
