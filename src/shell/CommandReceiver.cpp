#include "shell/CommandReceiver.h"

#include "core/Overloaded.h"
#include "platform/Log.h"

namespace quillmere {

CommandReceiver::CommandReceiver(MainQueue& queue, CommandSocket socket, Handler onText, CatchUp catchUp)
    : queue_(queue), socket_(std::move(socket)), onText_(std::move(onText)), catchUp_(std::move(catchUp)) {
    source_ = queue_.addReadable(socket_.descriptor(), [this] { readAll(); });
}

CommandReceiver::~CommandReceiver() {
    queue_.removeReadable(source_);
}

void CommandReceiver::readAll() {
    for (bool more = true; more;)
        std::visit(Overloaded{[&](const NothingToRead&) { more = false; },
                              [&](const DroppedDatagram& dropped) {
                                  log(LogLevel::error, "dropped a command: %{public}s", dropped.reason);
                              },
                              [&](const ReceivedCommand& received) {
                                  const std::uint64_t number = ++received_;
                                  waiting_.push_back({number, received.text, received.answerTo});
                                  catchUp_(lifetime_.guarded([this, number] { handUpTo(number); }));
                              }},
                   socket_.receive());
}

// A later command's catch-up covers the earlier ones too; each is taken off the queue before it runs, as a
// command may turn the main queue and come back here.
void CommandReceiver::handUpTo(std::uint64_t number) {
    while (!waiting_.empty() && waiting_.front().number <= number) {
        const Waiting command = std::move(waiting_.front());
        waiting_.pop_front();
        onText_(command.text, lifetime_.guarded([this, answerTo = command.answerTo](const CommandAnswer& answer) {
            if (!answerTo.empty())
                socket_.answer(answerTo, encodedAnswer(answer));
        }));
    }
}

} // namespace quillmere
