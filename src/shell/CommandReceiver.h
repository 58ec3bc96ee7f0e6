#pragma once

#include "platform/LifetimeGuard.h"
#include "platform/MainQueue.h"
#include "shell/entry/CommandAnswer.h"
#include "shell/entry/CommandSocket.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace quillmere {

// The running copy's reader of the command channel: reads the socket on the main queue, writes one log
// line for each datagram it drops, hands each command text on and sends back what became of it to a
// sender that waits for the answer, at once or once the command's work has ended (a Space switch).
//
// A command acts on the desktop its sender saw: a script that focused a window and then sends "send 2"
// means that window. Where the desktop tells its changes later than they happen, each command waits until
// the desktop has caught up with the moment it arrived; commands are handed on in the order they came.
class CommandReceiver {
  public:
    // Answers through the reply, now or later.
    using Handler = std::function<void(const std::string&, CommandReply)>;
    // Calls its argument once the desktop has told everything that happened before the call.
    using CatchUp = std::function<void(std::function<void()>)>;

    CommandReceiver(
        MainQueue& queue, CommandSocket socket, Handler onText,
        CatchUp catchUp = [](std::function<void()> then) { then(); });
    ~CommandReceiver();
    CommandReceiver(const CommandReceiver&) = delete;
    CommandReceiver& operator=(const CommandReceiver&) = delete;

  private:
    struct Waiting {
        std::uint64_t number;
        std::string text;
        AnswerAddress answerTo;
    };

    void readAll();
    // Hands on the commands that arrived up to the one of that number, the desktop having caught up with it.
    void handUpTo(std::uint64_t number);

    MainQueue& queue_;
    CommandSocket socket_;
    Handler onText_;
    CatchUp catchUp_;
    SourceToken source_;
    std::deque<Waiting> waiting_;
    std::uint64_t received_ = 0;
    LifetimeGuard lifetime_;
};

} // namespace quillmere
