#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// The manual page of the program, in the man macros of roff: its synopsis, options, exit statuses and
// commands from the tables "--help" prints, then the environment variables and the files it reads.
std::string manualPage(std::string_view program, std::string_view version, std::string_view date);

// Text as roff shows it literally: backslashes, minus signs, and a leading period or apostrophe that would
// start a request.
std::string roffText(std::string_view text);

} // namespace quillmere
