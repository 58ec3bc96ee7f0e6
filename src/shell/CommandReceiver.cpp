#include "shell/CommandReceiver.h"

#include "platform/Log.h"
#include "core/Overloaded.h"

namespace quillmere {

CommandReceiver::CommandReceiver(MainQueue& queue, CommandSocket socket, Handler onText)
    : queue_(queue), socket_(std::move(socket)), onText_(std::move(onText)) {
    source_ = queue_.addReadable(socket_.descriptor(), [this] { readAll(); });
}

CommandReceiver::~CommandReceiver() { queue_.removeReadable(source_); }

void CommandReceiver::readAll() {
    for (bool more = true; more;)
        std::visit(Overloaded{[&](const NothingToRead&) { more = false; },
                              [&](const DroppedDatagram& dropped) {
                                  log(LogLevel::error, "dropped a command: %{public}s", dropped.reason);
                              },
                              [&](const ReceivedCommand& received) {
                                  const CommandAnswer answer = onText_(received.text);
                                  if (!received.answerTo.empty())
                                      socket_.answer(received.answerTo, encodedAnswer(answer));
                              }},
                   socket_.receive());
}

} // namespace quillmere
