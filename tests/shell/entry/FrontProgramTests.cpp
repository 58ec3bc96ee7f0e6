/*
 * Runs the built front programs as child processes and checks their exit status and what they
 * print. run() goes through popen and the shell, so a command line can redirect standard error
 * into the captured output. FrontProgramSendTest instead binds the release command socket inside a
 * temporary runtime folder and plays the running copy. A test there spawns the front with start(),
 * answers the command it sends with answerNext(), and only then collects the exit status and
 * standard error with finish().
 */
#include "shell/entry/CommandAnswer.h"
#include "shell/entry/CommandSocket.h"
#include "shell/entry/FrontStatus.h"
#include "shell/entry/RuntimeFolder.h"
#include "shell/entry/VersionText.h"
#include "support/BuildPaths.h"
#include "support/Environment.h"
#include "support/TemporaryDirectory.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

// Passed to posix_spawn so the child inherits this process's environment, including the
// XDG_RUNTIME_DIR the fixture sets.
extern char** environ;

namespace quillmere {
namespace {

// A status of -1 stays when popen fails or the child does not exit normally.
struct Finished {
    std::string output;
    int status = -1;
};

// The command's standard output, or its standard error where the command line sends it there.
Finished run(const std::string& command) {
    Finished result;
    // popen hands the string to the shell, which is why the redirections written into the commands
    // take effect.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[512];
    // fgets returns at most 511 characters per call, so a longer line arrives in several pieces,
    // appended in order.
    while (std::fgets(buffer, sizeof buffer, pipe))
        result.output += buffer;
    const int status = ::pclose(pipe);
    // A child ended by a signal maps to -1, the same as a failed popen.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string output(const std::string& command) {
    return run(command).output;
}

const std::string programs = buildPaths::programs;
// The release front program; quillmere-dev is named by hand where it is meant.
const std::string front = programs + "/quillmere";

// Forwarding a command must not pay for loading the user interface's libraries.
TEST(FrontPrograms, LinkNeitherQtNorIcu) {
    for (const char* program : {"quillmere", "quillmere-dev"}) {
        // The libc check keeps the two absence checks from passing on an empty listing, for
        // example when ldd itself fails.
        const std::string libraries = output("ldd " + programs + "/" + program);
        ASSERT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
        EXPECT_EQ(libraries.find("Qt"), std::string::npos) << libraries;
        EXPECT_EQ(libraries.find("icu"), std::string::npos) << libraries;
    }
}

// Both once started the application, or had the running copy open its Settings.
TEST(FrontPrograms, AnswerHelpAndVersionThemselves) {
    // Merging standard error into the pipe makes the comparison fail if the text went to the wrong
    // stream or anything extra was printed.
    const Finished version = run(front + " --version 2>&1");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, programVersionText("quillmere", builtVersion()) + "\n");

    const Finished help = run(programs + "/quillmere-dev --help 2>&1");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.starts_with("Usage: quillmere-dev ")) << help.output;
    EXPECT_NE(help.output.find("\n  focus west|east|north|south "), std::string::npos) << help.output;
}

TEST(FrontPrograms, SayQuillmereIsNotRunningAndHowToStartIt) {
    // A fresh, empty runtime folder holds no command socket, so the front finds no running copy.
    TemporaryDirectory session;
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", session.path().string());
    // Redirections apply left to right: standard error is first pointed at the pipe, then standard
    // output alone is discarded, so output holds only what went to standard error.
    const Finished sent = run(front + " balance 2>&1 >/dev/null");
    EXPECT_EQ(sent.status, FrontStatus::notRunning);
    EXPECT_EQ(sent.output, "quillmere is not running: start it with \"quillmere &\" or from your applications menu\n");
}

class FrontProgramSendTest : public testing::Test {
  protected:
    std::string received() {
        const Reception got = socket.receive();
        // Any reception other than a ReceivedCommand counts as nothing received and gives an empty
        // string.
        return std::holds_alternative<ReceivedCommand>(got) ? std::get<ReceivedCommand>(got).text : "";
    }

    // Starts the front program with the words, its standard error kept for finish().
    pid_t start(const std::vector<std::string>& words) {
        // argv[0] is the full path, because posix_spawn, unlike posix_spawnp, does not search
        // PATH.
        std::vector<std::string> arguments{front};
        arguments.insert(arguments.end(), words.begin(), words.end());
        std::vector<char*> argv;
        // data() on the non-const strings yields the char* that argv needs; the strings live until
        // the spawn has returned.
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 2 of the child is opened on the errors file and truncated on each start, so
        // finish() reads only this run's standard error.
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        EXPECT_EQ(::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // As the running copy: takes the command that comes, within a bound, and answers it.
    std::string answerNext(const CommandAnswer& answer) {
        pollfd readable{socket.descriptor(), POLLIN, 0};
        // Waits at most ten seconds; a timeout or a poll error returns an empty string, so the
        // test fails rather than hangs.
        if (::poll(&readable, 1, 10000) != 1)
            return "";
        const Reception got = socket.receive();
        const auto* command = std::get_if<ReceivedCommand>(&got);
        if (!command)
            return "";
        // The encoded answer goes back to the address the command came from; the front's exit
        // status and message follow from it.
        socket.answer(command->answerTo, encodedAnswer(answer));
        return command->text;
    }

    // Its exit status and standard error.
    Finished finish(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::ifstream stream(errors);
        std::ostringstream text;
        text << stream.rdbuf();
        return {text.str(), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    }

    TemporaryDirectory session;
    // Members are initialised in declaration order, so the variable already points into the
    // session directory when the socket path below is worked out.
    ScopedEnvironment runtime{"XDG_RUNTIME_DIR", session.path().string()};
    CommandSocket socket =
        CommandSocket::bind(commandSocketPath(runtimeFolder(true).value(), BuildVariant::release)).value();
    std::filesystem::path errors = session / "errors";
};

// Such words were once sent and reported as a success; only the application's log told otherwise.
TEST_F(FrontProgramSendTest, RefusesWordsThatAreNotACommandWithoutSendingThem) {
    // Each string is spliced into the shell line unquoted, so "Focus west" arrives as two
    // arguments. The last string is double-quoted so that the shell's substitution output arrives
    // as a single argument.
    for (const char* words : {"foo", "Focus west", "rotate 45", "\"$(printf '\\377')\""}) {
        const Finished refused = run(front + " " + words + " 2>&1 >/dev/null");
        EXPECT_EQ(refused.status, 2) << words;
        EXPECT_TRUE(refused.output.starts_with("quillmere: ")) << refused.output;
        // An empty reception shows that the refused words never reached the socket.
        EXPECT_EQ(received(), "") << words;
    }
    // A valid command sent afterwards proves the socket was listening, which gives the earlier
    // empty receptions their meaning.
    const pid_t sender = start({"focus", "west"});
    EXPECT_EQ(answerNext({}), "focus west");
    const Finished sent = finish(sender);
    EXPECT_EQ(sent.status, FrontStatus::done);
    EXPECT_EQ(sent.output, "");
}

// Such a command was once reported as a success; only the application's log said otherwise.
TEST_F(FrontProgramSendTest, SaysWhyACommandDidNothingAndFails) {
    const pid_t sender = start({"space", "9"});
    // A didNothing answer carries its reason; the front prints the reason after the "quillmere: "
    // prefix and exits with the failed status.
    EXPECT_EQ(answerNext({CommandAnswer::Kind::didNothing, "there is no Space 9 (this display has 4)"}), "space 9");
    const Finished sent = finish(sender);
    EXPECT_EQ(sent.status, FrontStatus::failed);
    EXPECT_EQ(sent.output, "quillmere: there is no Space 9 (this display has 4)\n");
}

} // namespace
} // namespace quillmere
