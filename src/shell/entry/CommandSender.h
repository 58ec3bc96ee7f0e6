#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace quillmere {

// How long the command line waits for the running copy's answer. A command is answered as soon as it has
// been carried out, in a few milliseconds; the longest a command may take is a few messages to an
// application that does not answer, each given up after half a second. A copy that is hung past this
// holds up the shell no longer.
inline constexpr std::chrono::milliseconds answerWait{2000};

// What became of a command given on the command line.
struct CommandSend {
    enum class Outcome {
        done,
        // The running copy did nothing; the message says why.
        didNothing,
        // The running copy holds the command until something of its own is over, which the message names.
        waiting,
        // Sent, but no answer came within the wait.
        noAnswer,
        // Sent, and what came back is no answer.
        badAnswer,
        // No copy of either variant runs.
        notRunning,
        // A copy runs but does not receive commands yet (it is still starting or waiting for permission).
        notAcceptingYet,
        tooLong,
        failed,
    };
    Outcome outcome = Outcome::done;
    // What to tell the user; empty when it was done.
    std::string message;
};

// Offers the text to each variant's running copy in turn, stops at the first that takes it and waits at
// most `wait` for its answer. Never waits for a receiver to take it.
CommandSend sendCommand(std::string_view text, std::chrono::milliseconds wait = answerWait);

} // namespace quillmere
