/*
 * Quotes another program's text for a log line by walking it one UTF-8 character at a time.
 * Ordinary characters are copied as they are; the ones misleads picks out, along with quotes and
 * backslashes, go through escaped; and each byte that does not begin a well-formed character is
 * written as \xNN. Every decoded character or stray byte counts as one toward `most`. Whatever is
 * left after the closing quote is counted in the same units and reported.
 */
#include "platform/LogQuote.h"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace quillmere {

namespace {

struct DecodedCharacter {
    char32_t character;
    std::size_t length;
};

// The character that begins `text`, when it is well-formed UTF-8 there.
std::optional<DecodedCharacter> decode(std::string_view text) {
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
    const std::uint8_t first = byte(0);
    if (first < 0x80)
        return DecodedCharacter{first, 1};
    // The lead byte gives the length. A lead of 0xf0 and up means four bytes, 0xe0–0xef means
    // three, and 0xc2–0xdf means two. Leads 0x80–0xc1 are continuation bytes or would start an
    // overlong two-byte form, so they get 0.
    const std::size_t length = first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : first >= 0xc2 ? 2 : 0;
    // A lead above 0xf4 could only encode beyond 0x10ffff, and text shorter than the length is a
    // cut-off character.
    if (length == 0 || first > 0xf4 || text.size() < length)
        return std::nullopt;
    // Keeps the lead's payload bits: 0x7f >> 2 is 0x1f for two bytes. For example, c3 a9 gives
    // 0x03, then (0x03 << 6) | 0x29 = 0xe9.
    char32_t character = first & (0x7f >> length);
    for (std::size_t at = 1; at < length; ++at) {
        if ((byte(at) & 0xc0) != 0x80)
            return std::nullopt;
        character = (character << 6) | (byte(at) & 0x3f);
    }
    // Overlong two-byte forms are already refused by the 0xc2 lead bound, so only three- and
    // four-byte ones are checked here.
    const bool overlong = (length == 3 && character < 0x800) || (length == 4 && character < 0x10000);
    if (overlong || character > 0x10ffff || (character >= 0xd800 && character <= 0xdfff))
        return std::nullopt;
    return DecodedCharacter{character, length};
}

// Characters that end a line, or change how the text around them reads, in a terminal or a log viewer.
bool misleads(char32_t character) {
    return character < 0x20 || (character >= 0x7f && character <= 0x9f) || character == 0x2028 ||
           character == 0x2029 || (character >= 0x200e && character <= 0x200f) ||
           (character >= 0x202a && character <= 0x202e) || (character >= 0x2066 && character <= 0x2069) ||
           character == 0xfeff;
}

std::string escaped(char32_t character) {
    switch (character) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    default:
        break;
    }
    char written[16];
    if (character < 0x80)
        std::snprintf(written, sizeof written, "\\x%02x", static_cast<unsigned>(character));
    else
        std::snprintf(written, sizeof written, "\\u{%x}", static_cast<unsigned>(character));
    return written;
}

} // namespace

std::string quotedForLog(std::string_view text, std::size_t most) {
    std::string quoted = "\"";
    std::size_t shown = 0;
    std::size_t at = 0;
    // With `most` 0 the result is just two quotes, followed by the count of everything.
    while (at < text.size() && shown < most) {
        const auto decoded = decode(text.substr(at));
        if (!decoded) {
            char written[8];
            std::snprintf(written, sizeof written, "\\x%02x",
                          static_cast<unsigned>(static_cast<std::uint8_t>(text[at])));
            quoted += written;
            ++at;
        } else {
            const char32_t character = decoded->character;
            if (misleads(character) || character == '"' || character == '\\')
                quoted += escaped(character);
            else
                quoted.append(text.substr(at, decoded->length));
            at += decoded->length;
        }
        ++shown;
    }
    quoted += '"';
    // Example: "abcdef" with most 4 gives "abcd" in quotes, then " and 2 characters more".
    if (at < text.size()) {
        std::size_t left = 0;
        for (std::size_t rest = at; rest < text.size(); ++left) {
            const auto decoded = decode(text.substr(rest));
            rest += decoded ? decoded->length : 1;
        }
        quoted += " and " + std::to_string(left) + " characters more";
    }
    return quoted;
}

} // namespace quillmere
