/*
 * Checks frontRequest, which maps the front program's arguments to a FrontRequest of a kind and a
 * text, with nothing but the arguments as input. Parameterised cases cover starting the
 * application, usage, version and sending. The separate tests cover refusals, the usage lines
 * shown for a command that was nearly right, and the escaping of text that is not UTF-8 or that
 * holds control bytes.
 */
#include "shell/entry/FrontRequest.h"

#include <gtest/gtest.h>
#include <vector>

namespace quillmere {
namespace {

using Kind = FrontRequest::Kind;

// Lets the tests pass braced lists of string literals, which convert to the vector of string_view.
FrontRequest requestFor(const std::vector<std::string_view>& arguments) {
    return frontRequest(arguments);
}

struct Asked {
    std::vector<std::string_view> arguments;
    FrontRequest request;
};

class FrontRequestTest : public testing::TestWithParam<Asked> {};

TEST_P(FrontRequestTest, FollowsFromTheArgumentsAlone) {
    // Relies on FrontRequest equality over both the kind and the text; any request that is not a
    // send carries empty text.
    EXPECT_EQ(requestFor(GetParam().arguments), GetParam().request);
}

// Options that are not the front's own, such as --scenario or a -psn_ word, start the application.
// With both --version and --help present, the version is shown.
INSTANTIATE_TEST_SUITE_P(
    Arguments, FrontRequestTest,
    testing::Values(
        // No words, or options of the application (or of the system): the application starts, or the copy that
        // runs opens its Settings.
        Asked{{}, {Kind::startApplication, ""}}, Asked{{"--scenario", "desk.json"}, {Kind::startApplication, ""}},
        Asked{{"-psn_0_1234"}, {Kind::startApplication, ""}},
        // The front's own options.
        Asked{{"--help"}, {Kind::showUsage, ""}}, Asked{{"--version"}, {Kind::showVersion, ""}},
        Asked{{"--version", "--help"}, {Kind::showVersion, ""}},
        // Words that make a command go as they were typed, joined with single spaces.
        Asked{{"focus", "west"}, {Kind::sendCommand, "focus west"}},
        Asked{{"settings"}, {Kind::sendCommand, "settings"}},
        Asked{{"capture", "late", "night"}, {Kind::sendCommand, "capture late night"}},
        Asked{{"place", "left", "2/3"}, {Kind::sendCommand, "place left 2/3"}},
        Asked{{"focus", "west", "now"}, {Kind::sendCommand, "focus west now"}}));

// Words that are not a command were once sent all the same, and the program said it had succeeded.
TEST(FrontRequest, RefusesWordsThatAreNotACommandAndSaysWhich) {
    // Includes an empty word and a known command word given without its argument ("space"); both
    // are refused like unknown words.
    for (const std::vector<std::string_view>& arguments :
         std::vector<std::vector<std::string_view>>{{"foo"}, {"Focus", "west"}, {"rotate", "45"}, {""},
                                                    {"zoom", "now"}, {"space"}}) {
        const FrontRequest request = requestFor(arguments);
        std::string text;
        for (std::string_view word : arguments)
            text.append(text.empty() ? "" : " ").append(word);
        EXPECT_EQ(request.kind, Kind::refuse) << text;
        // The refusal opens with the quoted words on a line of their own and ends with the hint to
        // run --help, without a trailing newline.
        EXPECT_TRUE(request.text.starts_with("quillmere: unknown command \"" + text + "\"\n")) << request.text;
        EXPECT_TRUE(request.text.ends_with("\"quillmere --help\" lists every command")) << request.text;
    }
}

TEST(FrontRequest, ShowsTheFormsOfTheCommandThatWasMeant) {
    // When the first word names a known command, that command's usage forms appear between the
    // opening line and the hint.
    EXPECT_EQ(requestFor({"rotate", "45"}).text, "quillmere: unknown command \"rotate 45\"\n"
                                                  "usage: quillmere rotate 90|180|270\n"
                                                  "\"quillmere --help\" lists every command");
    const std::string space = requestFor({"space", "3.0"}).text;
    EXPECT_NE(space.find("usage: quillmere space NUMBER\n"), std::string::npos) << space;
    EXPECT_NE(space.find("usage: quillmere space next|prev\n"), std::string::npos) << space;
    // Only the forms of the meant command appear, and only the Linux ones: nothing of full-screen
    // Spaces and no other command's usage.
    EXPECT_EQ(space.find("fullscreen"), std::string::npos) << "as the usage, a Linux desktop's forms: " << space;
    EXPECT_EQ(space.find("usage: quillmere send"), std::string::npos) << space;
    // Matching is case-sensitive, so "Focus" is not taken for focus and no usage line is added.
    EXPECT_EQ(requestFor({"Focus", "west"}).text.find("usage:"), std::string::npos);
}

TEST(FrontRequest, RefusesTextThatIsNotUtf8AndPrintsNoControlCharacter) {
    const FrontRequest notUtf8 = requestFor({"load", "caf\xE9"});
    EXPECT_EQ(notUtf8.kind, Kind::refuse);
    // The offending byte is printed as a \x escape with two upper-case hex digits, and the whole
    // command is quoted.
    EXPECT_EQ(notUtf8.text, "quillmere: the command is not valid UTF-8: \"load caf\\xE9\"");

    const FrontRequest escape = requestFor({"\x1B]0;owned\x07"});
    EXPECT_EQ(escape.kind, Kind::refuse);
    // The refusal text carries control bytes only as printable \x escapes, never raw, so printing
    // it cannot drive the terminal.
    EXPECT_EQ(escape.text.find('\x1B'), std::string::npos) << escape.text;
    EXPECT_NE(escape.text.find("\\x1B]0;owned\\x07"), std::string::npos) << escape.text;
}

} // namespace
} // namespace quillmere
