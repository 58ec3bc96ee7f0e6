/*
 * Drains the command socket whenever the main queue reports it readable, numbering each received
 * command and queueing it in waiting_. For each command it asks the desktop to catch up. The
 * caught-up callback hands on every queued command up to that number, in arrival order. The slow
 * callback answers the sender early. Both callbacks and each command's reply are wrapped by
 * lifetime_, and the destructor removes the readable source.
 */
#include "shell/CommandReceiver.h"

#include "core/Overloaded.h"
#include "platform/Log.h"
#include "shell/RemoteCommand.h"

namespace quillmere {

CommandReceiver::CommandReceiver(MainQueue& queue, CommandSocket socket, Handler onText, CatchUp catchUp)
    : queue_(queue), socket_(std::move(socket)), onText_(std::move(onText)), catchUp_(std::move(catchUp)) {
    // The registered callback captures this, so the destructor removes it from the queue.
    source_ = queue_.addReadable(socket_.descriptor(), [this] { readAll(); });
}

CommandReceiver::~CommandReceiver() {
    queue_.removeReadable(source_);
}

void CommandReceiver::readAll() {
    // Loops until the socket reports nothing to read; a dropped datagram is logged and reading
    // goes on.
    for (bool more = true; more;)
        std::visit(Overloaded{[&](const NothingToRead&) { more = false; },
                              [&](const DroppedDatagram& dropped) {
                                  log(LogLevel::error, "dropped a command: %{public}s", dropped.reason);
                              },
                              [&](const ReceivedCommand& received) {
                                  // Numbers start at 1 and rise with each command, so waiting_
                                  // stays sorted by number.
                                  const std::uint64_t number = ++received_;
                                  waiting_.push_back({number, received.text, received.answerTo});
                                  catchUp_(
                                      lifetime_.guarded([this, number](const std::optional<Refusal>& behind) {
                                          handUpTo(number, behind);
                                      }),
                                      lifetime_.guarded([this, number](const std::string& desktop) {
                                          tellWaiting(number, desktop);
                                      }));
                              }},
                   socket_.receive());
}

// A later command's catch-up covers the earlier ones too; each is taken off the queue before it runs, as a
// command may turn the main queue and come back here.
void CommandReceiver::handUpTo(std::uint64_t number, const std::optional<Refusal>& behind) {
    // If commands 1, 2 and 3 wait and the catch-up for 3 arrives first, all three are handed on in
    // order with 3's behind, and the later catch-ups for 1 and 2 find nothing left.
    while (!waiting_.empty() && waiting_.front().number <= number) {
        const Waiting command = std::move(waiting_.front());
        waiting_.pop_front();
        onText_(command.text,
                lifetime_.guarded([this, answerTo = command.answerTo](const CommandAnswer& answer) {
                    // An address emptied by tellWaiting sends nothing, so a sender that was told
                    // its command waits gets no second answer.
                    if (!answerTo.empty())
                        socket_.answer(answerTo, encodedAnswer(answer));
                }),
                behind);
    }
}

// A sender is answered once: what the command comes to later goes to the log.
void CommandReceiver::tellWaiting(std::uint64_t number, const std::string& desktop) {
    // std::exchange empties the address as it sends. A repeated slow call, or the final reply,
    // then sends nothing, and a command already handed on is no longer found here.
    for (Waiting& command : waiting_)
        if (command.number == number && !command.answerTo.empty())
            socket_.answer(std::exchange(command.answerTo, {}), encodedAnswer(catchingUpAnswer(desktop)));
}

} // namespace quillmere
