#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmere {

// Characters of another program's text that a log line shows: enough to tell one text from another.
inline constexpr std::size_t loggedTextLength = 80;

// Another program's text as a log line may show it: in double quotes, with quotes, backslashes, controls,
// line and paragraph separators and the marks that reorder text escaped (\n, \", \x1b, \u{202e}), and cut
// after `most` characters with how many were left out, so that no caller can begin a line of its own, make
// one look like another, or make one without end. Bytes that are not UTF-8 are shown as \xNN.
std::string quotedForLog(std::string_view text, std::size_t most = loggedTextLength);

} // namespace quillmere
