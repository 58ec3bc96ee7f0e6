#pragma once

#include "core/DesktopWords.h"

#include <span>
#include <string>
#include <string_view>

namespace quillmere {

// The tables both "quillmere --help" and the manual page are made of, so that the two never disagree.

// One row of a usage table: what a person types and what it does. A row without words carries on the
// meaning of the row above it, so that every row fits a terminal of 80 columns.
struct UsageRow {
    std::string_view words;
    std::string_view meaning;
};

// The usage is a Linux program's: its commands in a Linux desktop's words, whichever desktop the running copy
// is on.
inline constexpr DesktopWords usageWords = DesktopWords::linuxDesktop;

// The ways to start the program, each after its name.
std::span<const std::string_view> usageSynopsis();
// What the program does, a sentence a line.
std::span<const std::string_view> usageSummary();
std::span<const UsageRow> usageOptions();
std::span<const UsageRow> usageExitStatuses();

// What "quillmere --help" prints: how the program starts, its options and exit statuses, then every form
// of the command language in its groups, one line each.
std::string usageText(std::string_view program);

} // namespace quillmere
