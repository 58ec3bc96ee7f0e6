/*
 * Turns a command text into a CommandSend for the front program. sendCommand checks the length,
 * finds the runtime folder and offers the text to each build variant's socket path in order. Once
 * one takes it, the wait's result goes to answered, which decodes the answer and words the
 * message. When no socket takes the text, the variants' lock files tell a copy that is still
 * starting from one that is not running.
 */
#include "shell/entry/CommandSender.h"

#include "shell/entry/CommandAnswer.h"
#include "shell/entry/CommandSocket.h"
#include "shell/entry/CommandText.h"
#include "shell/entry/InstanceLock.h"
#include "shell/entry/RuntimeFolder.h"

#include <cstring>

namespace quillmere {
namespace {

std::string duration(std::chrono::milliseconds wait) {
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(wait).count();
    // Whole seconds only when the wait is an exact number of them: 2000 ms gives "2 seconds" and
    // 1000 ms gives "1 second", while 1500 ms and 500 ms stay in milliseconds.
    if (whole == 0 || std::chrono::milliseconds(std::chrono::seconds(whole)) != wait)
        return std::to_string(wait.count()) + " ms";
    return std::to_string(whole) + (whole == 1 ? " second" : " seconds");
}

CommandSend answered(AnswerWait wait, std::chrono::milliseconds waited) {
    using Outcome = CommandSend::Outcome;
    if (wait.outcome == AnswerWait::Outcome::none)
        return {Outcome::noAnswer, "quillmere: the running copy did not answer within " + duration(waited) +
                                       "; the command may still be carried out"};
    // An unreadable wait is never decoded and ends as badAnswer, the same as an answer that does
    // not decode.
    const auto answer = wait.outcome == AnswerWait::Outcome::answered ? decodedAnswer(wait.text) : std::nullopt;
    if (!answer)
        return {Outcome::badAnswer,
                "quillmere: the running copy's answer makes no sense; the command may have been carried out"};
    switch (answer->kind) {
    case CommandAnswer::Kind::done:
        return {};
    case CommandAnswer::Kind::didNothing:
        return {Outcome::didNothing, "quillmere: " + escapedForLog(answer->reason)};
    case CommandAnswer::Kind::waiting:
        return {Outcome::waiting, "quillmere: " + escapedForLog(answer->reason)};
    }
    return {};
}

} // namespace

CommandSend sendCommand(std::string_view text, std::chrono::milliseconds wait) {
    using Outcome = CommandSend::Outcome;
    const std::string notRunning =
        "quillmere is not running: start it with \"quillmere &\" or from your applications menu";
    // Checked before any socket is touched, so a long text is refused even when nothing runs.
    if (text.size() > maximumCommandLength)
        return {Outcome::tooLong,
                "quillmere: the command is longer than " + std::to_string(maximumCommandLength) + " bytes"};
    const auto folder = runtimeFolder(false);
    if (!folder) {
        if (folder.error().kind == RuntimeFolderProblem::Kind::missing)
            return {Outcome::notRunning, notRunning};
        return {Outcome::failed, "quillmere: " + folder.error().description};
    }
    for (BuildVariant variant : buildVariants) {
        CommandCall call = CommandCall::place(commandSocketPath(*folder, variant), text);
        // nobodyListens falls through to the next variant; failed ends the search at once with the
        // system's error.
        if (call.sent().outcome == DatagramSend::Outcome::sent)
            return answered(call.answer(wait), wait);
        if (call.sent().outcome == DatagramSend::Outcome::failed)
            return {Outcome::failed,
                    "quillmere: the command was not sent: " + std::string(std::strerror(call.sent().error))};
    }
    // Reached only when no variant's socket took the text; a held lock turns notRunning into
    // notAcceptingYet.
    for (BuildVariant variant : buildVariants)
        if (isLockHeld(lockFilePath(*folder, variant)))
            return {Outcome::notAcceptingYet, "quillmere is not accepting commands yet"};
    return {Outcome::notRunning, notRunning};
}

} // namespace quillmere
