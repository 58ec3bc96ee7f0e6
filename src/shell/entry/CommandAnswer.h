#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// What the running copy answers to a command from the command line, as one datagram of text: "done", or a
// kind and a sentence for the person who typed the command, after a line break.
struct CommandAnswer {
    enum class Kind {
        done,
        // Nothing was done; the sentence says why ("there is no Space 9 (this display has 4)").
        didNothing,
        // Not done yet: it waits for something of Quillmere's own, which the sentence names.
        waiting,
    };
    Kind kind = Kind::done;
    // Empty for done, never empty otherwise.
    std::string reason;

    friend bool operator==(const CommandAnswer&, const CommandAnswer&) = default;
};

// Sends the answer to the command it is given for, once.
using CommandReply = std::function<void(const CommandAnswer&)>;

// The longest answer that travels, in bytes: room for a sentence around the longest command.
inline constexpr std::size_t maximumAnswerLength = 8192;

// The datagram's text; a sentence too long for it is cut at a character and ends in an ellipsis.
std::string encodedAnswer(const CommandAnswer& answer);

// None for anything the running copy would never send: an unknown kind, done with a sentence, a missing
// sentence, text that is not UTF-8 or longer than an answer may be.
std::optional<CommandAnswer> decodedAnswer(std::string_view text);

} // namespace quillmere
