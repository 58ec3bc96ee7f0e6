/*
 * Tests settleRunningCopies on a temporary folder with a scripted set of other copies. A lone copy
 * runs and holds its variant's lock, and a second launch of the same variant sends a settings
 * request to the running copy's socket. Against the other variant, the copy launched later wins.
 * ScriptedCopies records each terminate and force, removes copies as they quit, and moves its own
 * clock only when paused, so waiting for a stubborn copy takes no real time and is counted in
 * pauses. Captured log lines are compared with errors marked.
 */
#include "platform/CapturingLogSink.h"
#include "shell/SingleInstance.h"
#include "shell/entry/CommandSocket.h"
#include "shell/entry/RuntimeFolder.h"
#include "support/TemporaryDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

// Copies of the other variant that quit when asked, or not at all, on a clock that moves only by pauses.
class ScriptedCopies final : public RunningCopies {
  public:
    // Returns the scripted record for the variant, or none when no copy of it is listed.
    std::optional<CopyRecord> running(BuildVariant variant) override {
        const auto found = copies.find(variant);
        return found == copies.end() ? std::nullopt : std::optional(found->second);
    }
    // Records the request; the copy goes away only when quitsWhenAsked is set, so a test can have
    // it ignore the request until forced.
    void terminate(BuildVariant variant, const CopyRecord&) override {
        actions.push_back("terminate " + std::string(variantIdentifier(variant)));
        if (quitsWhenAsked)
            copies.erase(variant);
    }
    // Forcing always removes the copy, so a wait for it to end is over afterwards.
    void force(BuildVariant variant, const CopyRecord&) override {
        actions.push_back("force " + std::string(variantIdentifier(variant)));
        copies.erase(variant);
    }
    bool hasEnded(BuildVariant variant) override { return !copies.contains(variant); }
    MainQueue::Instant now() override { return clock; }
    // Counts the pause and moves the clock by its length, so a deadline measured on now() is
    // reached by pauses alone.
    void pause(MainQueue::Duration duration) override {
        ++pauses;
        clock += duration;
    }

    std::map<BuildVariant, CopyRecord> copies;
    bool quitsWhenAsked = true;
    std::vector<std::string> actions;
    MainQueue::Instant clock{};
    int pauses = 0;
};

class SingleInstanceTest : public testing::Test {
  protected:
    // Each call settles anew on the same folder and scripted copies, so a lock still held from an
    // earlier call is seen.
    StartRole settle(BuildVariant own, CopyRecord self) { return settleRunningCopies(folder.path(), own, self, copies); }
    std::vector<std::string> logged() const {
        std::vector<std::string> lines;
        for (const LogEntry& entry : log.entries())
            lines.push_back((entry.level == LogLevel::error ? "error: " : "") + entry.message);
        return lines;
    }

    TemporaryDirectory folder;
    ScriptedCopies copies;
    CapturingLogSink log;
    // The copy under test: this process's pid with launch instant 2000, which the hand-over cases
    // put the other copy's launch before, at or after.
    CopyRecord self{::getpid(), 2'000};
};

TEST_F(SingleInstanceTest, AloneItRunsAndHoldsItsVariantsLock) {
    const StartRole role = settle(BuildVariant::release, self);
    EXPECT_EQ(role.kind, StartRole::Kind::run);
    EXPECT_TRUE(role.lock.has_value());
    // The lock file names this copy as its holder.
    EXPECT_EQ(lockHolder(lockFilePath(folder.path(), BuildVariant::release)), self);
    // Running alone logs nothing.
    EXPECT_TRUE(logged().empty());
}

TEST_F(SingleInstanceTest, ASecondLaunchOfTheVariantAsksTheRunningCopyToOpenItsSettings) {
    // The socket is bound before settling, so the second launch has somewhere to send; it is read
    // only once both calls are done.
    auto socket = CommandSocket::bind(commandSocketPath(folder.path(), BuildVariant::development));
    ASSERT_TRUE(socket.ok());
    // first is kept, so its lock is still held when the second call, with a later launch instant
    // of the same process, runs.
    const StartRole first = settle(BuildVariant::development, self);
    const StartRole second = settle(BuildVariant::development, {self.pid, self.launched + 1});
    EXPECT_EQ(second.kind, StartRole::Kind::secondLaunch);
    EXPECT_FALSE(second.lock.has_value());
    EXPECT_THAT(logged(), ElementsAre("already running, opening its Settings"));
    EXPECT_EQ(log.entries().front().level, LogLevel::default_)
        << "the terminal shows it only when told every step";
    CommandSocket receiver = std::move(socket).value();
    // The one text received is "settings".
    const Reception received = receiver.receive();
    ASSERT_TRUE(std::holds_alternative<ReceivedCommand>(received));
    EXPECT_EQ(std::get<ReceivedCommand>(received).text, "settings");
}

// One hand-over story: the development copy already running, whether it quits when asked, and what
// the release copy must become, do, log and how often it must pause.
struct HandOverCase {
    const char* name;
    CopyRecord other;
    bool otherQuits;
    StartRole::Kind role;
    std::vector<std::string> actions;
    std::vector<std::string> log;
    int pauses;
};

class HandOver : public SingleInstanceTest, public testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOver, TheCopyLaunchedLaterWins) {
    const HandOverCase& story = GetParam();
    // The other copy is always the development variant, while the copy under test is release.
    copies.copies[BuildVariant::development] = story.other;
    copies.quitsWhenAsked = story.otherQuits;
    const StartRole role = settle(BuildVariant::release, self);
    EXPECT_EQ(role.kind, story.role);
    EXPECT_EQ(copies.actions, story.actions);
    EXPECT_EQ(logged(), story.log);
    EXPECT_EQ(copies.pauses, story.pauses);
    // A lock is held exactly when the copy ends up running.
    EXPECT_EQ(role.lock.has_value(), story.role == StartRole::Kind::run);
}

// Against self launched at 2000: an earlier copy (1000) is terminated, and one that never quits is
// forced after 50 pauses; a later copy (3000) makes this one yield; at an equal instant the higher
// pid counts as later, so pid+1 wins over self and self wins over pid-1.
INSTANTIATE_TEST_SUITE_P(
    Stories, HandOver,
    testing::Values(
        HandOverCase{"EarlierCopyQuitsWhenAsked",
                     {::getpid() + 1, 1'000},
                     true,
                     StartRole::Kind::run,
                     {"terminate com.brenvald.quillmere.dev"},
                     {"quitting the other copy, com.brenvald.quillmere.dev"},
                     0},
        HandOverCase{"EarlierCopyIgnoresTheRequestUntilForced",
                     {::getpid() + 1, 1'000},
                     false,
                     StartRole::Kind::run,
                     {"terminate com.brenvald.quillmere.dev", "force com.brenvald.quillmere.dev"},
                     {"quitting the other copy, com.brenvald.quillmere.dev",
                      "error: the other copy didn't quit; stopping it"},
                     50},
        HandOverCase{"LaterCopyTakesOver",
                     {::getpid() + 1, 3'000},
                     true,
                     StartRole::Kind::yielded,
                     {},
                     {"another copy opened after this one takes over"},
                     0},
        HandOverCase{"EqualLaunchAndAHigherProcessNumberCountsAsLater",
                     {::getpid() + 1, 2'000},
                     true,
                     StartRole::Kind::yielded,
                     {},
                     {"another copy opened after this one takes over"},
                     0},
        HandOverCase{"EqualLaunchAndALowerProcessNumberCountsAsEarlier",
                     {::getpid() - 1, 2'000},
                     true,
                     StartRole::Kind::run,
                     {"terminate com.brenvald.quillmere.dev"},
                     {"quitting the other copy, com.brenvald.quillmere.dev"},
                     0}),
    [](const testing::TestParamInfo<HandOverCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillmere
