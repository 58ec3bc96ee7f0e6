/*
 * Checks manualPage, which writes a roff manual page from the same tables that --help prints, and
 * roffText, which escapes text for roff. The sections must appear in a fixed order. Every synopsis
 * form, summary sentence, option, exit status and command form must appear in its escaped form at
 * the right roff request.
 */
#include "core/CommandForms.h"
#include "shell/entry/FrontUsage.h"
#include "shell/entry/ManualPage.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ManualPage, HasTheSectionsOfAManualPageWithTheVersionAndDate) {
    const std::string page = manualPage("quillmere", "1.4", "2026-12-12");
    // The title line upper-cases the program name, and the hyphens of the date argument come out
    // as \-.
    EXPECT_TRUE(page.starts_with(".TH QUILLMERE 1 \"2026\\-12\\-12\" \"Quillmere 1.4\" \"User Commands\"\n"))
        << page;
    // Each section must be found after the previous one, so any reordering fails; .TH comes first,
    // so even NAME lies past position 0.
    std::size_t previous = 0;
    for (const char* section :
         {".SH NAME\n", ".SH SYNOPSIS\n", ".SH DESCRIPTION\n", ".SH OPTIONS\n", ".SH COMMANDS\n",
          ".SH \"EXIT STATUS\"\n", ".SH ENVIRONMENT\n", ".SH FILES\n"}) {
        const std::size_t at = page.find(section);
        ASSERT_NE(at, std::string::npos) << section;
        EXPECT_GT(at, previous) << section << " out of order";
        previous = at;
    }
}

// The page is made from the tables "--help" prints: every row of them is in it.
TEST(ManualPage, TellsEveryOptionStatusAndCommandFormOfTheUsage) {
    const std::string page = manualPage("quillmere", "1.4", "2026-12-12");
    for (std::string_view form : usageSynopsis())
        EXPECT_TRUE(contains(page, ".B quillmere\n" + roffText(form) + "\n")) << form;
    for (std::string_view sentence : usageSummary())
        EXPECT_TRUE(contains(page, roffText(sentence))) << sentence;
    for (const auto& rows : {usageOptions(), usageExitStatuses()})
        for (const UsageRow& row : rows) {
            // A row with no words contributes only its meaning to the page.
            if (!row.words.empty()) {
                EXPECT_TRUE(contains(page, ".TP\n.B \"" + roffText(row.words) + "\"\n")) << row.words;
            }
            EXPECT_TRUE(contains(page, roffText(row.meaning))) << row.meaning;
        }
    std::vector<CommandFormGroup> groups = commandForms(usageWords);
    groups.push_back(regionForms());
    for (const CommandFormGroup& group : groups) {
        // Group titles become quoted .SS subheadings; each form is a .TP entry with its words in
        // bold and its meaning on the next line.
        EXPECT_TRUE(contains(page, ".SS \"" + std::string(group.title) + "\"\n")) << group.title;
        for (const CommandForm& form : group.forms)
            EXPECT_TRUE(
                contains(page, ".TP\n.B \"" + roffText(form.words) + "\"\n" + roffText(form.meaning) + "\n"))
                << form.words;
    }
}

TEST(ManualPage, WritesTextThatRoffWouldReadAsRequestsOrEscapesLiterally) {
    const struct {
        std::string_view text;
        std::string_view roff;
    } cases[] = {
        {"space next|previous", "space next|previous"},
        {"--dump-desktop FILE", "\\-\\-dump\\-desktop FILE"},
        {"a\\b", "a\\eb"},
        {".hidden", "\\&.hidden"},
        {"'quoted'", "\\&'quoted'"},
        {"mid.dle 'quote'", "mid.dle 'quote'"},
    };
    // Hyphens become \- and a backslash becomes \e. A leading dot or apostrophe gets \& so roff
    // does not read the line as a request, while the same characters in mid-line stay as they are.
    for (const auto& [text, roff] : cases)
        EXPECT_EQ(roffText(text), roff) << text;
}

} // namespace
} // namespace quillmere
