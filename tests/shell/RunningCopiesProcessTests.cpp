// Real processes settling who runs, each a stand-in for the application on a runtime folder of the test's
// own.

#include "shell/SingleInstance.h"
#include "support/BuildPaths.h"
#include "support/Environment.h"
#include "support/TemporaryDirectory.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// posix_spawn takes the environment explicitly; passing environ hands each probe this process's
// own, including XDG_RUNTIME_DIR as the fixture set it.
extern char** environ;

namespace quillmere {
namespace {

// Every wait is bounded, so that a fault shows as a failure instead of a hang.
constexpr int waitLimitMs = 15000;

// Wall-clock nanoseconds since the epoch, handed to each probe as its launch instant, which the
// probes compare to settle who runs.
std::int64_t nanosecondsNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// One probe process with its standard output and error read a line at a time.
class Probe {
  public:
    // Starts the probe with the variant and launch instant as arguments, its standard output and
    // error going into two pipes. dup2 onto descriptors 1 and 2 makes copies without
    // close-on-exec, while O_CLOEXEC keeps the original pipe ends out of this probe and later
    // ones. The parent closes its write ends, so its reads see end of file once the probe exits.
    Probe(const char* variant, std::int64_t launched) {
        int out[2], err[2];
        EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(err, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        const std::string launch = std::to_string(launched);
        char* argv[] = {const_cast<char*>(buildPaths::copyProbe), const_cast<char*>(variant),
                        const_cast<char*>(launch.c_str()), nullptr};
        EXPECT_EQ(::posix_spawn(&pid_, buildPaths::copyProbe, &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    // A probe not yet reaped is killed and waited for, so no probe outlives its test.
    ~Probe() {
        if (!exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(out_);
        ::close(err_);
    }

    pid_t pid() const { return pid_; }

    // The next line of standard output; empty when it ended or the wait ran out.
    std::string line() {
        // Reads one byte at a time, so nothing past the newline leaves the pipe and the next call
        // starts at the next line. Each byte waits up to waitLimitMs; a timeout, end of file or
        // read error returns what was read so far.
        std::string text;
        char byte;
        pollfd source{out_, POLLIN, 0};
        while (::poll(&source, 1, waitLimitMs) == 1 && ::read(out_, &byte, 1) == 1 && byte != '\n')
            text += byte;
        return text;
    }

    // The exit status, once it has ended.
    int exitStatus() {
        // Consumes the next line or the end of output, within waitLimitMs, before the wait for the
        // process.
        line();
        int status = -1;
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        // A normal exit gives its code; death by a signal gives 128 plus the signal number, as
        // shells report it, so SIGKILL (9) gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Everything it logged; only once it has ended, since it reads to the end.
    std::string log() {
        std::string text;
        char buffer[512];
        ssize_t length;
        // Reads until end of file, which comes only once every copy of the write end is closed, so
        // it returns only after the probe has ended.
        while ((length = ::read(err_, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(length));
        return text;
    }

  private:
    pid_t pid_ = 0;
    int out_ = -1;
    int err_ = -1;
    bool exited_ = false;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class RunningCopiesProcesses : public testing::Test {
  protected:
    TemporaryDirectory session;
    // Each test gets a runtime folder of its own through XDG_RUNTIME_DIR; session is declared
    // first, so its path exists when runtime is made.
    ScopedEnvironment runtime{"XDG_RUNTIME_DIR", session.path().string()};
};

TEST_F(RunningCopiesProcesses, ASecondLaunchOpensTheRunningCopysSettingsAndEnds) {
    Probe first("release", nanosecondsNow());
    // The first probe must report running before the second starts, so that the second finds it.
    ASSERT_EQ(first.line(), "running");
    Probe second("release", nanosecondsNow());
    EXPECT_EQ(second.line(), "second launch");
    EXPECT_EQ(second.exitStatus(), 0);
    EXPECT_EQ(second.log(), std::string(alreadyRunningText) + "\n") << "the terminal is told in plain words";
    // The running copy receives the settings request the second launch sent.
    EXPECT_EQ(first.line(), "received settings");
    ::kill(first.pid(), SIGTERM);
    // On SIGTERM the probe reports terminated and still exits with 0.
    EXPECT_EQ(first.line(), "terminated");
    EXPECT_EQ(first.exitStatus(), 0);
}

TEST_F(RunningCopiesProcesses, OfTwoCopiesOfAVariantStartedTogetherExactlyOneRuns) {
    const std::int64_t launched = nanosecondsNow();
    Probe a("development", launched);
    Probe b("development", launched);
    // Either probe may win, so the roles are sorted to make the check independent of which one it
    // was.
    std::vector<std::string> roles{a.line(), b.line()};
    std::ranges::sort(roles);
    EXPECT_EQ(roles, (std::vector<std::string>{"running", "second launch"}));
}

TEST_F(RunningCopiesProcesses, TheOtherVariantLaunchedLaterTakesOver) {
    Probe release("release", nanosecondsNow());
    ASSERT_EQ(release.line(), "running");
    // The development probe, launched later, makes the running release copy end and then runs
    // itself.
    Probe development("development", nanosecondsNow());
    EXPECT_EQ(release.line(), "terminated");
    EXPECT_EQ(release.exitStatus(), 0);
    EXPECT_EQ(development.line(), "running");
    ::kill(development.pid(), SIGTERM);
    EXPECT_EQ(development.exitStatus(), 0);
    EXPECT_TRUE(contains(development.log(), "quitting the other copy, com.brenvald.quillmere\n"));
}

TEST_F(RunningCopiesProcesses, AnOtherVariantLaunchedEarlierLeavesTheRunningCopyAlone) {
    const std::int64_t launched = nanosecondsNow();
    Probe development("development", launched);
    ASSERT_EQ(development.line(), "running");
    // The release probe claims a launch one second before the running copy's, so it counts as
    // earlier and yields.
    Probe release("release", launched - 1'000'000'000);
    EXPECT_EQ(release.line(), "yielded");
    EXPECT_EQ(release.exitStatus(), 0);
    EXPECT_TRUE(contains(release.log(), "another copy opened after this one takes over"));
    ::kill(development.pid(), SIGTERM);
    EXPECT_EQ(development.line(), "terminated");
}

TEST_F(RunningCopiesProcesses, OfBothVariantsLaunchedAtTheSameInstantTheHigherProcessNumberRuns) {
    const std::int64_t launched = nanosecondsNow();
    auto release = std::make_unique<Probe>("release", launched);
    auto development = std::make_unique<Probe>("development", launched);
    // At equal launch instants the higher process number wins.
    Probe& winner = release->pid() > development->pid() ? *release : *development;
    Probe& loser = release->pid() > development->pid() ? *development : *release;
    const std::string lost = loser.line();
    // Depending on which probe settles first, the loser either yields at once, is terminated
    // before reporting anything, or reports running and is then terminated.
    EXPECT_TRUE(lost == "yielded" || lost == "terminated" ||
                (lost == "running" && loser.line() == "terminated"))
        << lost;
    EXPECT_EQ(loser.exitStatus(), 0);
    EXPECT_EQ(winner.line(), "running");
}

} // namespace
} // namespace quillmere
