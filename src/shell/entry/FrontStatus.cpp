/*
 * Maps each outcome of sendCommand to the front program's exit status, several outcomes sharing
 * one status.
 */
#include "shell/entry/FrontStatus.h"

namespace quillmere {

int frontStatus(CommandSend::Outcome outcome) {
    using Outcome = CommandSend::Outcome;
    switch (outcome) {
    case Outcome::done:
        return FrontStatus::done;
    case Outcome::didNothing:
    case Outcome::failed:
        return FrontStatus::failed;
    case Outcome::tooLong:
        return FrontStatus::badWords;
    case Outcome::notRunning:
    case Outcome::notAcceptingYet:
        return FrontStatus::notRunning;
    case Outcome::waiting:
    case Outcome::noAnswer:
    case Outcome::badAnswer:
        return FrontStatus::notKnown;
    }
    // Reached only for a value outside the named outcomes.
    return FrontStatus::failed;
}

} // namespace quillmere
