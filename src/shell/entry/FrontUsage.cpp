/*
 * Holds the program's usage tables as static arrays, hands them out as spans, and builds the
 * --help text from them. The text runs from the synopsis lines and summary sentences through the
 * option and exit-status tables to each command form group and the region forms. appendLine lays
 * out every row alike, with each meaning starting in the same column.
 */
#include "shell/entry/FrontUsage.h"

#include "core/CommandForms.h"

#include <array>

namespace quillmere {
namespace {

constexpr std::array<std::string_view, 3> synopsisForms{"[OPTION...]", "COMMAND", "--help | --version"};

constexpr std::array<std::string_view, 3> summarySentences{
    "Without a command it starts Quillmere, or the running copy opens its Settings.",
    "A command goes to the running copy, once its words are checked.",
    "It waits for the copy's answer, and says why when the command did nothing.",
};

constexpr std::array<UsageRow, 9> optionRows{{
    {"--verbose", "log every step, not just warnings and errors"},
    {"", "(or QUILLMERE_VERBOSE=1 in the environment)"},
    {"--simulated", "run on the simulated desktop, even on X11"},
    {"--scenario FILE", "start from the simulated desktop FILE describes"},
    {"--dump-desktop FILE", "keep FILE telling the simulated desktop's state"},
    {"--install-gnome-extension", "install the extension Quillmere needs in GNOME"},
    {"", "Shell into your extensions folder, then quit"},
    {"--help", "show the options and every command, grouped"},
    {"--version", "show the version and its build or package"},
}};

// The statuses FrontStatus names.
constexpr std::array<UsageRow, 11> exitStatusRows{{
    {"0", "the command was carried out; or --help,"},
    {"", "--version or --install-gnome-extension did"},
    {"", "their work"},
    {"1", "the command did nothing, and the reason is"},
    {"", "printed; or Quillmere could not start"},
    {"2", "the words are not a command; nothing was sent"},
    {"3", "Quillmere is not running, or does not take"},
    {"", "commands yet; nothing was sent"},
    {"4", "no answer came within 2 seconds, or the command"},
    {"", "waits until a dialog of Quillmere's is closed"},
    {"", "or the desktop has told what happened before it"},
}};

// Words too wide for their column stand on a line of their own, their meaning on the next, so that every
// line fits a terminal of 80 columns.
constexpr std::size_t wordsColumn = 30;

void appendLine(std::string& text, std::string_view words, std::string_view meaning) {
    text.append("  ").append(words);
    // The meaning always starts at column 32, after the two-space indent and the 30-column words
    // field: "--dump-desktop FILE" (19 characters) gets 11 spaces, while words of 29 characters or
    // more push the meaning to the next line, indented by 32.
    if (words.size() + 2 <= wordsColumn) {
        text.append(wordsColumn - words.size(), ' ');
    } else {
        text.append("\n").append(2 + wordsColumn, ' ');
    }
    text.append(meaning).append("\n");
}

// Usage rows and command forms alike.
template <typename Rows> void appendTable(std::string& text, std::string_view title, const Rows& rows) {
    text.append("\n").append(title).append("\n");
    for (const auto& row : rows)
        appendLine(text, row.words, row.meaning);
}

} // namespace

// The spans point into arrays of static storage, so they stay valid for the life of the program.
std::span<const std::string_view> usageSynopsis() {
    return synopsisForms;
}

std::span<const std::string_view> usageSummary() {
    return summarySentences;
}

std::span<const UsageRow> usageOptions() {
    return optionRows;
}

std::span<const UsageRow> usageExitStatuses() {
    return exitStatusRows;
}

std::string usageText(std::string_view program) {
    std::string text;
    // The first synopsis line begins "Usage: " and the others seven spaces, so the program names
    // line up beneath each other.
    for (std::string_view form : synopsisForms)
        text.append(text.empty() ? "Usage: " : "       ")
            .append(program)
            .append(" ")
            .append(form)
            .append("\n");
    text.append("\n");
    for (std::string_view sentence : summarySentences)
        text.append(sentence).append("\n");
    appendTable(text, "Options", optionRows);
    appendTable(text, "Exit status", exitStatusRows);
    // The command groups come in the order commandForms gives them, followed by the region forms.
    for (const CommandFormGroup& group : commandForms(usageWords))
        appendTable(text, group.title, group.forms);
    const CommandFormGroup regions = regionForms();
    appendTable(text, regions.title, regions.forms);
    return text;
}

} // namespace quillmere
