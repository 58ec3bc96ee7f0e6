/*
 * Tests the text form of CommandAnswer: encodedAnswer and decodedAnswer round-trip every kind,
 * reject any text outside the exact form, and cut an overlong reason at a character boundary with
 * an ellipsis so that it still decodes.
 */
#include "shell/entry/CommandAnswer.h"
#include "shell/entry/CommandText.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(CommandAnswer, EveryKindComesBackAsItWasSent) {
    for (const CommandAnswer& answer :
         {CommandAnswer{}, CommandAnswer{CommandAnswer::Kind::didNothing, "there is no Space 9 (this display has 4)"},
          CommandAnswer{CommandAnswer::Kind::waiting, "the command runs once the dialog is closed"},
          CommandAnswer{CommandAnswer::Kind::didNothing, "there is no profile \"Caf\xC3\xA9\nNight\""}}) {
        SCOPED_TRACE(answer.reason);
        EXPECT_EQ(decodedAnswer(encodedAnswer(answer)), answer);
    }
    // A done answer is the bare word; an answer with a reason puts it after a newline under its
    // kind word.
    EXPECT_EQ(encodedAnswer({}), "done");
    EXPECT_EQ(encodedAnswer({CommandAnswer::Kind::didNothing, "no window has focus"}), "nothing\nno window has focus");
}

// What only a faulty or foreign sender writes is no answer at all.
TEST(CommandAnswer, AnythingElseIsNoAnswer) {
    for (const std::string& text :
         {std::string(), std::string("Done"), std::string("done\n"), std::string("done\nand more"),
          std::string("nothing"), std::string("nothing\n"), std::string("waiting"), std::string("sure\nwhy not"),
          std::string(" done"), std::string("nothing\ncaf\xE9"), "nothing\n" + std::string(maximumAnswerLength, 'x')}) {
        // Only the first 40 bytes, escaped, go into the trace, so the oversized case and the stray
        // byte stay readable.
        SCOPED_TRACE(escapedForLog(text.substr(0, 40)));
        EXPECT_EQ(decodedAnswer(text), std::nullopt);
    }
}

TEST(CommandAnswer, ASentenceTooLongIsCutAtACharacterAndStillReads) {
    // Two-byte characters throughout, so that one of the two pads puts the cut inside one unless it looks.
    std::string reason;
    for (int i = 0; i < 5000; ++i)
        reason += "\xC3\xA9";
    for (std::size_t pad : {0u, 1u}) {
        // A one-byte pad shifts every two-byte character by one, so a cut at a fixed byte count
        // lands inside a character for one of the two pads.
        const std::string padded = std::string(pad, 'y') + reason;
        const std::string text = encodedAnswer({CommandAnswer::Kind::didNothing, padded});
        EXPECT_LE(text.size(), maximumAnswerLength);
        const auto decoded = decodedAnswer(text);
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(decoded->reason.ends_with("\u2026"));
        // The ellipsis takes three bytes in UTF-8, so what precedes it must be a prefix of the
        // reason that was sent.
        EXPECT_TRUE(padded.starts_with(decoded->reason.substr(0, decoded->reason.size() - 3)));
    }
}

} // namespace
} // namespace quillmere
