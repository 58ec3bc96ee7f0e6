#pragma once

#include "core/CommandOutcome.h"
#include "platform/LifetimeGuard.h"
#include "platform/MainQueue.h"
#include "shell/entry/CommandAnswer.h"
#include "shell/entry/CommandSocket.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace quillmere {

// The running copy's reader of the command channel: reads the socket on the main queue, writes one log
// line for each datagram it drops, hands each command text on and sends back what became of it to a
// sender that waits for the answer, at once or once the command's work has ended (a Space switch).
//
// A command acts on the desktop its sender saw: a script that focused a window and then sends "send 2"
// means that window. Where the desktop tells its changes later than they happen, each command waits until
// the desktop has caught up with the moment it arrived, or has said why it cannot; commands are handed on
// in the order they came. A sender is told that its command waits, at once, when the desktop is slow to
// catch up; what becomes of the command then is in the log alone.
class CommandReceiver {
  public:
    // Answers through the reply, now or later. `behind` says why the desktop could not tell what happened
    // before the command; none when it did.
    using Handler =
        std::function<void(const std::string&, CommandReply, const std::optional<Refusal>& behind)>;
    // Calls `caughtUp` once the desktop has told everything that happened before the call, or with why it
    // cannot; calls `slow` before, at most once, with the desktop's name, when that takes longer than a
    // sender should wait for a word.
    using CaughtUp = std::function<void(const std::optional<Refusal>& behind)>;
    using Slow = std::function<void(const std::string& desktop)>;
    using CatchUp = std::function<void(CaughtUp caughtUp, Slow slow)>;

    CommandReceiver(
        MainQueue& queue, CommandSocket socket, Handler onText,
        CatchUp catchUp = [](CaughtUp caughtUp, Slow) { caughtUp(std::nullopt); });
    ~CommandReceiver();
    CommandReceiver(const CommandReceiver&) = delete;
    CommandReceiver& operator=(const CommandReceiver&) = delete;

  private:
    struct Waiting {
        std::uint64_t number;
        std::string text;
        // Empty once the sender was told that the command waits.
        AnswerAddress answerTo;
    };

    void readAll();
    // Hands on the commands that arrived up to the one of that number, the desktop having caught up with it.
    void handUpTo(std::uint64_t number, const std::optional<Refusal>& behind);
    void tellWaiting(std::uint64_t number, const std::string& desktop);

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
