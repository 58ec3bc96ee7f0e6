#pragma once

#include "core/Command.h"
#include "core/CommandOutcome.h"
#include "core/DesktopWords.h"

#include <string>

namespace quillmere {

// What is said of a command that did nothing. Many refusals have a log line of their own, the same words
// whichever desktop runs; the command line's answer is then that line, with a hint after it where one
// helps. Any other refusal is logged as the command's text and the reason, and answered with the reason.
struct RefusalReport {
    std::string line;
    // Logged as an error: what the user asked for is missing or failed, not merely unneeded.
    bool error = false;
    std::string answer;

    friend bool operator==(const RefusalReport&, const RefusalReport&) = default;
};

// The refusal as the command that met it reports it; the reason is in the desktop's words.
RefusalReport reportRefusal(const Refusal& refusal, const Command& command,
                            DesktopWords words = DesktopWords::mac);

} // namespace quillmere
