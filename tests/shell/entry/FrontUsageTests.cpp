/*
 * Checks the --help text against the command form tables and against the lists of options and exit
 * statuses, and checks the version line built from the version, build and package fields. The
 * usage is split into lines and searched for lines that open with given words, so each form,
 * option and status must start a line of its own.
 */
#include "core/CommandForms.h"
#include "shell/entry/FrontStatus.h"
#include "shell/entry/FrontUsage.h"
#include "shell/entry/VersionText.h"

#include <gtest/gtest.h>
#include <sstream>

namespace quillmere {
namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    // getline drops the newline and still yields a last line that has none.
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// A line that begins with the words, followed by a space or nothing.
bool hasLineStarting(const std::string& text, const std::string& words) {
    for (const std::string& line : lines(text))
        if (line.starts_with(words) && (line.size() == words.size() || line[words.size()] == ' '))
            return true;
    return false;
}

TEST(FrontUsage, ListsEveryFormUnderItsGroupOneLineEach) {
    const std::string usage = usageText("quillmere");
    std::vector<CommandFormGroup> groups = commandForms(usageWords);
    // The region forms are listed apart from the usage-word groups, so both make up the set the
    // usage must show.
    groups.push_back(regionForms());
    for (const CommandFormGroup& group : groups) {
        EXPECT_TRUE(hasLineStarting(usage, std::string(group.title))) << group.title;
        for (const CommandForm& form : group.forms) {
            // Each form line is indented by two spaces under its group title.
            EXPECT_TRUE(hasLineStarting(usage, "  " + form.words)) << form.words;
            EXPECT_NE(usage.find(form.meaning), std::string::npos) << form.meaning;
        }
    }
    // A Linux program: no full-screen Spaces to step through or pair windows in.
    for (const char* absent : {"space fullscreen", "fullscreen pair", "full-screen Space", "POINTS"})
        EXPECT_EQ(usage.find(absent), std::string::npos) << absent;
}

TEST(FrontUsage, NamesTheProgramItsOptionsAndExitStatusesWithinATerminalsWidth) {
    const std::string usage = usageText("quillmere-dev");
    EXPECT_TRUE(usage.starts_with("Usage: quillmere-dev [OPTION...]\n")) << usage;
    for (const char* option : {"  --help", "  --version", "  --verbose", "  --simulated", "  --scenario FILE",
                               "  --dump-desktop FILE"})
        EXPECT_TRUE(hasLineStarting(usage, option)) << option;
    EXPECT_TRUE(hasLineStarting(usage, "Exit status")) << usage;
    for (int status : {FrontStatus::done, FrontStatus::failed, FrontStatus::badWords, FrontStatus::notRunning,
                       FrontStatus::notKnown})
        EXPECT_TRUE(hasLineStarting(usage, "  " + std::to_string(status))) << status;
    // Integer division: a count of 2500 makes the test look for " within 2 seconds".
    EXPECT_NE(usage.find(" within " + std::to_string(answerWait.count() / 1000) + " seconds"), std::string::npos);
    for (const std::string& line : lines(usage))
        EXPECT_LE(line.size(), 80u) << line;
}

TEST(ProgramVersion, GivesTheBuildNumberAndThePackageOrSaysThereIsNeither) {
    // Build and package go in parentheses, joined by a comma when both are present; with neither,
    // "(unbundled build)" is shown.
    EXPECT_EQ(programVersionText("quillmere", {"1.4", "212", ""}), "quillmere 1.4 (build 212)");
    EXPECT_EQ(programVersionText("quillmere", {"1.4", "", "1.4"}), "quillmere 1.4 (package 1.4)");
    EXPECT_EQ(programVersionText("quillmere", {"1.4", "212", "1.4"}), "quillmere 1.4 (build 212, package 1.4)");
    EXPECT_EQ(programVersionText("quillmere-dev", {"0.1.0", "", ""}), "quillmere-dev 0.1.0 (unbundled build)");
    EXPECT_FALSE(builtVersion().version.empty());
}

} // namespace
} // namespace quillmere
