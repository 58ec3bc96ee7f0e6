/*
 * Checks quotedForLog against a table of texts and limits. The text is wrapped in double quotes.
 * Line breaks, quotes, backslashes, control bytes, marks that change text direction, line
 * separators and bytes that are not valid UTF-8 become visible escapes, while letters of other
 * scripts pass through. Past the limit, the rest is only counted.
 */
#include "platform/LogQuote.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

// Another program's text in a log line can neither begin a line of its own, nor turn what follows around,
// nor make a line without end.
TEST(LogQuote, QuotesEscapesAndCutsAnotherProgramsText) {
    struct Case {
        std::string name;
        std::string text;
        // The limit counts characters, not bytes. In "cut short", 10 'v' + 'é' (two bytes) + 5 'w'
        // is 16 characters: 8 are shown and 8 are counted as more.
        std::size_t most;
        std::string quoted;
    };
    for (const Case& given : {
             Case{"plain", "6 6.3.1", 80, R"("6 6.3.1")"},
             Case{"empty", "", 80, R"("")"},
             Case{"lines", "2\nquillmere: the bridge runs\r\n", 80, R"("2\nquillmere: the bridge runs\r\n")"},
             Case{"quotes and backslashes", R"(say "hi" \ bye)", 80, R"("say \"hi\" \\ bye")"},
             Case{"a terminal's escape", "\x1b[2Jgone\x7f", 80, R"("\x1b[2Jgone\x7f")"},
             Case{"words of other scripts stay", "Fenêtre 窓", 80, R"("Fenêtre 窓")"},
             Case{"marks that turn text around", "abc\u202edcba\u2066x\u2028", 80,
                  R"("abc\u{202e}dcba\u{2066}x\u{2028}")"},
             Case{"a C1 control", "a\u0085b", 80, R"("a\u{85}b")"},
             Case{"bytes that are not UTF-8", "a\xff\xc3(", 80, R"("a\xff\xc3(")"},
             Case{"cut short", std::string(10, 'v') + "é" + std::string(5, 'w'), 8,
                  R"("vvvvvvvv" and 8 characters more)"},
             Case{"an escape counts as one", "\n\n\n\n", 2, R"("\n\n" and 2 characters more)"},
         }) {
        // Each case is named on failure, so a wrong one can be told apart in the loop.
        EXPECT_EQ(quotedForLog(given.text, given.most), given.quoted) << given.name;
    }
    // Without a second argument the limit is loggedTextLength. One million characters give that
    // many 'v' shown and 1000000 − loggedTextLength counted.
    const std::string megabyte = quotedForLog(std::string(1000000, 'v'));
    EXPECT_EQ(megabyte, "\"" + std::string(loggedTextLength, 'v') + "\" and " +
                            std::to_string(1000000 - loggedTextLength) + " characters more");
}

} // namespace
} // namespace quillmere
