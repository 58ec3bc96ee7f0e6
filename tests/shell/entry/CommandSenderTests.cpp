/*
 * Tests the command-line side of the command channel: finding the runtime folder, sending a
 * command to whichever copy has bound a socket there, and turning its answer, or the lack of one,
 * into a message and an exit status. CommandSenderTest points XDG_RUNTIME_DIR at a fresh temporary
 * folder for each test, so sendCommand and runtimeFolder see only what the test itself made.
 * AnsweringCopy plays the running copy on a thread of its own; its text method joins that thread,
 * so the command and any answer are settled before the test reads them. The last tests cover which
 * folder is chosen when XDG variables are missing or unusable, and the refusal of folders that are
 * not private.
 */
#include "shell/entry/CommandAnswer.h"
#include "shell/entry/CommandSender.h"
#include "shell/entry/CommandSocket.h"
#include "shell/entry/FrontStatus.h"
#include "shell/entry/InstanceLock.h"
#include "shell/entry/RuntimeFolder.h"
#include "support/Environment.h"
#include "support/TemporaryDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quillmere {
namespace {

class CommandSenderTest : public testing::Test {
  protected:
    // Makes the folder and reports any failure through the test; it then returns an empty path, so
    // the caller goes on and fails on its own checks.
    std::filesystem::path madeFolder() {
        const auto made = runtimeFolder(true);
        EXPECT_TRUE(made.ok()) << (made.ok() ? "" : made.error().description);
        return made.ok() ? made.value() : std::filesystem::path();
    }

    TemporaryDirectory session;
    // Declared after session, so the folder exists when the variable is set, and the variable is
    // restored before the folder is removed.
    ScopedEnvironment runtime{"XDG_RUNTIME_DIR", session.path().string()};
};

constexpr std::string_view notRunning =
    "quillmere is not running: start it with \"quillmere &\" or from your applications menu";

TEST_F(CommandSenderTest, SaysSoWhenNoCopyRunsAndHowToStartIt) {
    // With no folder made yet, nothing can be listening.
    const CommandSend sent = sendCommand("focus west");
    EXPECT_EQ(sent.outcome, CommandSend::Outcome::notRunning);
    EXPECT_EQ(sent.message, notRunning);

    // A folder that exists but holds no socket gives the same message.
    madeFolder();
    EXPECT_EQ(sendCommand("focus west").message, notRunning);
}

TEST_F(CommandSenderTest, SaysSoWhenACopyRunsButDoesNotReceiveYet) {
    const auto folder = madeFolder();
    // Holding the development lock with no socket bound stands for a copy that has started but
    // does not receive yet; the front status still counts it as not running.
    auto lock = InstanceLock::take(lockFilePath(folder, BuildVariant::development), {::getpid(), 1});
    ASSERT_TRUE(lock.ok());
    const CommandSend sent = sendCommand("focus west");
    EXPECT_EQ(sent.outcome, CommandSend::Outcome::notAcceptingYet);
    EXPECT_EQ(sent.message, "quillmere is not accepting commands yet");
    EXPECT_EQ(frontStatus(sent.outcome), FrontStatus::notRunning);
}

TEST_F(CommandSenderTest, ReachesWhicheverVariantListensAndTheReleaseFirst) {
    const auto folder = madeFolder();
    auto developmentBound = CommandSocket::bind(commandSocketPath(folder, BuildVariant::development));
    ASSERT_TRUE(developmentBound.ok());
    CommandSocket development = std::move(developmentBound).value();
    // A zero wait returns at once; since nobody answers, the outcome is noAnswer, which shows the
    // send itself reached a socket.
    const auto wait = std::chrono::milliseconds(0);
    EXPECT_EQ(sendCommand("space 2", wait).outcome, CommandSend::Outcome::noAnswer);

    // Once the release socket is bound too, the next command goes to release rather than
    // development.
    auto releaseBound = CommandSocket::bind(commandSocketPath(folder, BuildVariant::release));
    ASSERT_TRUE(releaseBound.ok());
    CommandSocket release = std::move(releaseBound).value();
    EXPECT_EQ(sendCommand("swap east", wait).outcome, CommandSend::Outcome::noAnswer);

    // Reads one datagram; anything but a command, including nothing waiting, gives an empty
    // string.
    const auto text = [](CommandSocket& socket) {
        const Reception got = socket.receive();
        return std::holds_alternative<ReceivedCommand>(got) ? std::get<ReceivedCommand>(got).text : "";
    };
    EXPECT_EQ(text(development), "space 2");
    // The development socket received only the first command.
    EXPECT_EQ(text(development), "");
    EXPECT_EQ(text(release), "swap east");
}

// The running copy on a thread of its own: takes one command and answers it with the text given, or not at
// all.
class AnsweringCopy {
  public:
    // socket_ is declared before thread_, so it is bound before the thread that uses it starts,
    // and taken_ already exists when the thread writes it.
    AnsweringCopy(const std::filesystem::path& folder, std::optional<std::string> answer)
        : socket_(CommandSocket::bind(commandSocketPath(folder, BuildVariant::release)).value()),
          thread_([this, answer = std::move(answer)] { take(answer); }) {}
    // Joining here keeps the thread from outliving the socket and string it uses.
    ~AnsweringCopy() {
        if (thread_.joinable())
            thread_.join();
    }

    // The command it took, once it has answered.
    std::string text() {
        if (thread_.joinable())
            thread_.join();
        return taken_;
    }

  private:
    void take(const std::optional<std::string>& answer) {
        // Waits up to ten seconds for a datagram; on timeout or poll error nothing is taken, so
        // taken_ stays empty and the test's check on the text fails instead of hanging.
        pollfd readable{socket_.descriptor(), POLLIN, 0};
        if (::poll(&readable, 1, 10000) != 1)
            return;
        const Reception received = socket_.receive();
        const auto* command = std::get_if<ReceivedCommand>(&received);
        if (!command)
            return;
        taken_ = command->text;
        // With no answer given the copy stays silent, which is how the no-answer test is built.
        if (answer)
            socket_.answer(command->answerTo, *answer);
    }

    CommandSocket socket_;
    std::string taken_;
    std::thread thread_;
};

TEST_F(CommandSenderTest, TellsWhatTheRunningCopyAnswered) {
    struct Case {
        const char* name;
        std::optional<std::string> answer;
        CommandSend::Outcome outcome;
        std::string message;
        int status;
    };
    // Exit statuses: done 0, did nothing 1, waiting and a bad answer 4. The escape byte in a
    // reason comes back written out as text, and an answer over maximumAnswerLength is as bad as
    // one that makes no sense.
    const std::vector<Case> cases{
        {"done", "done", CommandSend::Outcome::done, "", 0},
        {"did nothing", encodedAnswer({CommandAnswer::Kind::didNothing, "there is no Space 9 (this display has 4)"}),
         CommandSend::Outcome::didNothing, "quillmere: there is no Space 9 (this display has 4)", 1},
        {"waits for a dialog", encodedAnswer({CommandAnswer::Kind::waiting, "it waits"}),
         CommandSend::Outcome::waiting, "quillmere: it waits", 4},
        {"a reason that would drive the terminal", "nothing\nno\x1B[2J window",
         CommandSend::Outcome::didNothing, "quillmere: no\\x1B[2J window", 1},
        {"malformed", "sure", CommandSend::Outcome::badAnswer,
         "quillmere: the running copy's answer makes no sense; the command may have been carried out", 4},
        {"oversized", "nothing\n" + std::string(maximumAnswerLength, 'x'), CommandSend::Outcome::badAnswer,
         "quillmere: the running copy's answer makes no sense; the command may have been carried out", 4},
    };
    const auto folder = madeFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case, since each takes one command only.
        AnsweringCopy copy(folder, c.answer);
        const CommandSend sent = sendCommand("space 9", std::chrono::seconds(10));
        EXPECT_EQ(copy.text(), "space 9");
        EXPECT_EQ(sent.outcome, c.outcome);
        EXPECT_EQ(sent.message, c.message);
        EXPECT_EQ(frontStatus(sent.outcome), c.status);
    }
}

TEST_F(CommandSenderTest, SaysSoWhenNoAnswerCameWithinTheWait) {
    AnsweringCopy silent(madeFolder(), std::nullopt);
    // A zero wait gives up at once, yet the copy still takes the command, as text() shows below.
    const CommandSend sent = sendCommand("balance", std::chrono::milliseconds(0));
    EXPECT_EQ(sent.outcome, CommandSend::Outcome::noAnswer);
    EXPECT_EQ(sent.message, "quillmere: the running copy did not answer within 0 ms; the command may still be "
                            "carried out");
    EXPECT_EQ(frontStatus(sent.outcome), FrontStatus::notKnown);
    EXPECT_EQ(silent.text(), "balance");
    EXPECT_EQ(answerWait, std::chrono::seconds(2)) << "as the usage text says";
}

TEST_F(CommandSenderTest, RefusesATextLongerThanACommandMayBe) {
    // One byte over the 4096-byte limit gives tooLong even though no folder exists here, so the
    // length is checked before looking for a running copy.
    const CommandSend sent = sendCommand(std::string(4097, 'x'));
    EXPECT_EQ(sent.outcome, CommandSend::Outcome::tooLong);
    EXPECT_EQ(sent.message, "quillmere: the command is longer than 4096 bytes");
    EXPECT_EQ(frontStatus(sent.outcome), FrontStatus::badWords);
}

// A named way to spoil the folder's path before runtimeFolder looks at it.
struct FolderCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> prepare;
};

class UnsafeRuntimeFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(UnsafeRuntimeFolder, IsNeverUsedNorRepaired) {
    TemporaryDirectory session;
    ScopedEnvironment runtime("XDG_RUNTIME_DIR", session.path().string());
    const auto folder = session / "quillmere";
    GetParam().prepare(folder);
    // symlink_status records a link as a link, not as the folder it points to.
    const auto before = std::filesystem::symlink_status(folder);

    // Neither finding nor making may accept or repair the folder, and each error names its path.
    for (bool make : {false, true}) {
        const auto found = runtimeFolder(make);
        ASSERT_FALSE(found.ok());
        EXPECT_EQ(found.error().kind, RuntimeFolderProblem::Kind::unsafe);
        EXPECT_NE(found.error().description.find(folder.string()), std::string::npos);
    }
    // Sending fails outright instead of reporting that no copy runs.
    EXPECT_EQ(sendCommand("pause").outcome, CommandSend::Outcome::failed);
    // The path's kind and permissions are unchanged, so nothing was replaced or chmodded.
    EXPECT_EQ(std::filesystem::symlink_status(folder).type(), before.type());
    EXPECT_EQ(std::filesystem::symlink_status(folder).permissions(), before.permissions());
}

// Each case spoils the path differently: a folder others can read and enter, a link even though
// its target is owner-only, and a plain file; the last lambda makes each case's name the test's
// name.
INSTANTIATE_TEST_SUITE_P(
    Folders, UnsafeRuntimeFolder,
    testing::Values(FolderCase{"OpenToOthers", [](const auto& folder) { ::mkdir(folder.c_str(), 0755); }},
                    FolderCase{"ALinkToAPrivateFolder",
                               [](const auto& folder) {
                                   ::mkdir((folder.string() + "-real").c_str(), 0700);
                                   std::filesystem::create_directory_symlink(folder.string() + "-real", folder);
                               }},
                    FolderCase{"AFile", [](const auto& folder) { std::ofstream(folder) << "x"; }}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// The fallback folder runtimeFolder is expected to use under XDG_STATE_HOME, one per host name.
std::filesystem::path homeRuntimeFolder(const std::filesystem::path& state) {
    // The zeroed buffer and the size minus one keep the name terminated even if gethostname
    // truncates it.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return state / "quillmere" / (std::string("run-") + host);
}

TEST(RuntimeFolder, IsTheSessionsRuntimeFolder) {
    TemporaryDirectory session;
    ScopedEnvironment runtime("XDG_RUNTIME_DIR", session.path().string());
    const auto made = runtimeFolder(true);
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(made.value(), session / "quillmere");
    // The folder is made owner-only, 0700.
    EXPECT_EQ(std::filesystem::status(made.value()).permissions(), std::filesystem::perms::owner_all);
    // Each variant has its own socket name, and the lock file sits beside them in the same folder.
    EXPECT_EQ(commandSocketPath(made.value(), BuildVariant::development),
              session / "quillmere" / "com.brenvald.quillmere.dev");
    EXPECT_EQ(lockFilePath(made.value(), BuildVariant::release),
              session / "quillmere" / "com.brenvald.quillmere.lock");
}

// The shared temporary folder is never tried while the user's own can serve, so that another user who
// takes "/tmp/quillmere-<uid>" first switches nothing off.
TEST(RuntimeFolder, WithoutTheSessionsIsTheUsersOwnInTheirStateFolderAndTheCommandLineFindsIt) {
    TemporaryDirectory state;
    ScopedEnvironment stateHome("XDG_STATE_HOME", state.path().string());
    // Unset, relative and empty values of XDG_RUNTIME_DIR all count as unusable.
    for (const std::optional<std::string>& unusable :
         {std::optional<std::string>(), std::optional<std::string>("relative"), std::optional<std::string>("")}) {
        ScopedEnvironment runtime("XDG_RUNTIME_DIR", unusable);
        const std::filesystem::path expected = homeRuntimeFolder(state.path());
        const auto made = runtimeFolder(true);
        ASSERT_TRUE(made.ok()) << made.error().description;
        EXPECT_EQ(made.value(), expected);
        EXPECT_EQ(std::filesystem::status(expected).permissions(), std::filesystem::perms::owner_all);
        // Finding without making returns the same folder, so a command line finds the copy that
        // made it.
        const auto found = runtimeFolder(false);
        ASSERT_TRUE(found.ok());
        EXPECT_EQ(found.value(), expected);

        auto bound = CommandSocket::bind(commandSocketPath(expected, BuildVariant::release));
        ASSERT_TRUE(bound.ok());
        CommandSocket socket = std::move(bound).value();
        // A command reaches the socket bound in the fallback folder, as the receive below
        // confirms.
        EXPECT_EQ(sendCommand("balance", std::chrono::milliseconds(0)).outcome, CommandSend::Outcome::noAnswer);
        EXPECT_TRUE(std::holds_alternative<ReceivedCommand>(socket.receive()));
    }
}

TEST(RuntimeFolder, FallsBackToTheUsersOwnInTheTemporaryFolderOnlyWhereTheirStateFolderCannotServe) {
    TemporaryDirectory state;
    ScopedEnvironment runtime("XDG_RUNTIME_DIR", std::nullopt);
    // The last resort: a per-uid folder in /tmp.
    const std::string temporary = "/tmp/quillmere-" + std::to_string(::getuid());
    std::ofstream(state / "file") << "a file where the folder should be";
    // A 100-character folder name makes socket paths beneath it too long for a socket address, so
    // that state folder cannot serve.
    const std::string tooLong = (state / std::string(100, 'a')).string();
    for (const std::string& unusable : {(state / "file").string(), tooLong}) {
        ScopedEnvironment stateHome("XDG_STATE_HOME", unusable);
        // Not made: the temporary folder is shared with every other test run.
        const auto found = runtimeFolder(false);
        // On success the path must be the temporary folder; on failure the error must begin with
        // it, so the fallback was at least tried.
        EXPECT_EQ(found.ok() ? found.value().string() : found.error().description.substr(0, temporary.size()),
                  temporary);
    }
}

} // namespace
} // namespace quillmere
