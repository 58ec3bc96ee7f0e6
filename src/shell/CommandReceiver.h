#pragma once

#include "platform/MainQueue.h"
#include "shell/entry/CommandAnswer.h"
#include "shell/entry/CommandSocket.h"

#include <functional>
#include <string>

namespace quillmere {

// The running copy's reader of the command channel: reads the socket on the main queue, writes one log
// line for each datagram it drops, hands each command text on and sends back what became of it to a
// sender that waits for the answer.
class CommandReceiver {
  public:
    using Handler = std::function<CommandAnswer(const std::string&)>;

    CommandReceiver(MainQueue& queue, CommandSocket socket, Handler onText);
    ~CommandReceiver();
    CommandReceiver(const CommandReceiver&) = delete;
    CommandReceiver& operator=(const CommandReceiver&) = delete;

  private:
    void readAll();

    MainQueue& queue_;
    CommandSocket socket_;
    Handler onText_;
    SourceToken source_;
};

} // namespace quillmere
