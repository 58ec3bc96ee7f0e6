/*
 * Checks LaunchOptions::parse, which picks the scenario, the dump file and the flags out of the
 * arguments and passes over the rest. It also checks withScenario, which rewrites an argument list
 * so that it points at a new scenario file. Every rewritten list must parse back to that new
 * scenario.
 */
#include "shell/LaunchOptions.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(LaunchOptions, ReadTheScenarioAndTheDumpFileAndLeaveOtherArgumentsAlone) {
    // "-psn_0_1234" is no option parse knows, and it is passed over without an error.
    const auto options =
        LaunchOptions::parse({"-psn_0_1234", "--scenario", "desk.json", "--dump-desktop", "/tmp/d.txt"});
    ASSERT_TRUE(options.ok());
    EXPECT_EQ(options->scenario, "desk.json");
    EXPECT_EQ(options->dumpDesktop, "/tmp/d.txt");
    EXPECT_FALSE(options->simulated);
    EXPECT_FALSE(LaunchOptions::parse({}).value().scenario.has_value());
    EXPECT_TRUE(LaunchOptions::parse({"-psn_0_1234", "--simulated"}).value().simulated);
    EXPECT_FALSE(options->verbose);
    EXPECT_TRUE(LaunchOptions::parse({"--verbose", "--simulated"}).value().verbose);
    EXPECT_FALSE(options->installGnomeExtension);
    EXPECT_TRUE(
        LaunchOptions::parse({"--verbose", "--install-gnome-extension"}).value().installGnomeExtension);
    // A file may be called like the option.
    EXPECT_FALSE(LaunchOptions::parse({"--dump-desktop", "--simulated"}).value().simulated);
}

TEST(LaunchOptions, RefuseAnOptionWithoutItsFile) {
    // A missing value and an empty one both fail, and the message names the option.
    for (const auto& arguments : {std::vector<std::string>{"--scenario"}, {"--dump-desktop", ""}}) {
        const auto options = LaunchOptions::parse(arguments);
        ASSERT_FALSE(options.ok());
        EXPECT_EQ(options.error(), arguments[0] + " needs a file");
    }
}

TEST(LaunchOptions, WithAScenarioInPlaceOfTheOneGiven) {
    struct Case {
        std::vector<std::string> given;
        std::vector<std::string> expected;
    };
    // Every --scenario pair is removed wherever it stands and one new pair is appended at the end,
    // while the other arguments keep their order. In the last case "--scenario" is the dump file's
    // name, so it stays in place.
    for (const Case& c : std::vector<Case>{
             {{}, {"--scenario", "now.json"}},
             {{"--scenario", "start.json"}, {"--scenario", "now.json"}},
             {{"-psn_0_1", "--scenario", "a.json", "--dump-desktop", "d.txt", "--scenario", "b.json"},
              {"-psn_0_1", "--dump-desktop", "d.txt", "--scenario", "now.json"}},
             // A file may be called like the option.
             {{"--dump-desktop", "--scenario"}, {"--dump-desktop", "--scenario", "--scenario", "now.json"}},
         }) {
        const auto arguments = LaunchOptions::withScenario(c.given, "now.json");
        EXPECT_EQ(arguments, c.expected);
        EXPECT_EQ(LaunchOptions::parse(arguments).value().scenario, "now.json");
    }
}

} // namespace
} // namespace quillmere
