/*
 * Turns a CommandAnswer into the text of one datagram and back. The first line is a word from
 * kindWords. Any kind but done adds a line break and the sentence, which encodedAnswer trims so
 * the whole fits maximumAnswerLength. decodedAnswer refuses any text that encodedAnswer would not
 * produce.
 */
#include "shell/entry/CommandAnswer.h"

#include "shell/entry/CommandText.h"

#include <array>
#include <cstdint>
#include <utility>

namespace quillmere {
namespace {

constexpr std::array<std::pair<std::string_view, CommandAnswer::Kind>, 3> kindWords{{
    {"done", CommandAnswer::Kind::done},
    {"nothing", CommandAnswer::Kind::didNothing},
    {"waiting", CommandAnswer::Kind::waiting},
}};

std::string_view kindWord(CommandAnswer::Kind kind) {
    for (const auto& [word, value] : kindWords)
        if (value == kind)
            return word;
    return {};
}

// At most `limit` bytes of the text, cut before a continuation byte never splits a character.
std::string_view cut(std::string_view text, std::size_t limit) {
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    // Backs up while the byte at the cut is a continuation byte (10xxxxxx), so the cut falls
    // before a lead byte: with "€" (E2 82 AC) starting at limit - 1, text[limit] is 82, end moves
    // to limit - 1 and the whole character is dropped.
    while (end > 0 && (static_cast<std::uint8_t>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

std::string encodedAnswer(const CommandAnswer& answer) {
    std::string text(kindWord(answer.kind));
    if (answer.kind == CommandAnswer::Kind::done)
        return text;
    text += '\n';
    constexpr std::string_view ellipsis = "\u2026";
    // The room left for the sentence: "nothing\n" takes 8 bytes, leaving 8184.
    const std::size_t room = maximumAnswerLength - text.size();
    if (answer.reason.size() <= room)
        return text + answer.reason;
    // The ellipsis takes three bytes in UTF-8, so a sentence cut to room - 3 plus the ellipsis
    // fills at most room bytes.
    return text.append(cut(answer.reason, room - ellipsis.size())).append(ellipsis);
}

std::optional<CommandAnswer> decodedAnswer(std::string_view text) {
    if (text.size() > maximumAnswerLength || !isValidUtf8(text))
        return std::nullopt;
    const std::size_t lineEnd = text.find('\n');
    const std::string_view word = text.substr(0, lineEnd);
    // The reason runs to the end of the text, further line breaks included.
    const std::string_view reason = lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);
    for (const auto& [kindText, kind] : kindWords) {
        if (kindText != word)
            continue;
        const bool done = kind == CommandAnswer::Kind::done;
        // done must have no line break; the other kinds need one and a non-empty sentence after
        // it, so "done\n" and "waiting\n" are both refused.
        if (done != (lineEnd == std::string_view::npos) || (!done && reason.empty()))
            return std::nullopt;
        return CommandAnswer{kind, std::string(reason)};
    }
    return std::nullopt;
}

} // namespace quillmere
