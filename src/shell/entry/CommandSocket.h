#pragma once

#include "core/Result.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace quillmere {

// Where the answer to a command goes: the name of the socket that sent it, as the system gives it (an
// abstract name begins with a zero byte). Empty for a sender without a name, which waits for no answer.
struct AnswerAddress {
    std::string name;

    bool empty() const { return name.empty(); }
    friend bool operator==(const AnswerAddress&, const AnswerAddress&) = default;
};

// What one read of the command socket found.
struct ReceivedCommand {
    std::string text;
    AnswerAddress answerTo;
};
struct DroppedDatagram {
    // Why, for the log: "from user 65534", "longer than 4096 bytes"...
    std::string reason;
};
struct NothingToRead {};
using Reception = std::variant<NothingToRead, ReceivedCommand, DroppedDatagram>;

// The running copy's end of the command channel: a datagram socket bound at a path, which only datagrams
// of this user with a whole command text of well-formed UTF-8 get through, each answered to the socket
// that sent it when that one has a name. Never blocks.
class CommandSocket {
  public:
    // Replaces whatever is at the path, which only the holder of the variant's lock may do.
    static Result<CommandSocket, std::string> bind(const std::filesystem::path& path);

    CommandSocket(CommandSocket&& other) noexcept;
    CommandSocket& operator=(CommandSocket&&) = delete;
    ~CommandSocket();

    int descriptor() const { return descriptor_; }
    const std::filesystem::path& path() const { return path_; }
    // Reads one datagram, if one is waiting.
    Reception receive();
    // Sends the answer without waiting; a sender that has stopped waiting misses it.
    void answer(const AnswerAddress& to, std::string_view text);

  private:
    CommandSocket(int descriptor, std::filesystem::path path) : descriptor_(descriptor), path_(std::move(path)) {}

    int descriptor_;
    std::filesystem::path path_;
};

// The result of offering one datagram to a socket path.
struct DatagramSend {
    enum class Outcome {
        sent,
        // No socket there, or nobody bound to it.
        nobodyListens,
        failed,
    };
    Outcome outcome = Outcome::sent;
    // The system's error for a failure.
    int error = 0;
};

// What came back on a command's own socket.
struct AnswerWait {
    enum class Outcome {
        answered,
        // Nothing within the wait.
        none,
        // Longer than an answer may be, or the socket failed.
        unreadable,
    };
    Outcome outcome = Outcome::none;
    std::string text;
};

// The command line's end of the channel, one per command: a socket with a name of its own in the abstract
// namespace, connected to the running copy's, so that the system lets no other socket send to it. The
// running copy answers there.
class CommandCall {
  public:
    // Sends without waiting: a receiver that is not there or whose queue is full is a failure, not a wait.
    static CommandCall place(const std::filesystem::path& socket, std::string_view text);

    CommandCall(CommandCall&& other) noexcept;
    CommandCall& operator=(CommandCall&&) = delete;
    ~CommandCall();

    const DatagramSend& sent() const { return sent_; }
    // Waits at most that long for the answer, after a send that succeeded. Only a datagram with the
    // credentials of this user counts; anything else is passed over.
    AnswerWait answer(std::chrono::milliseconds wait);

  private:
    CommandCall(int descriptor, DatagramSend sent) : descriptor_(descriptor), sent_(sent) {}

    int descriptor_;
    DatagramSend sent_;
};

} // namespace quillmere
