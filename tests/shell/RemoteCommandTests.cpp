#include "platform/CapturingLogSink.h"
#include "platform/ManualMainQueue.h"
#include "shell/CommandReceiver.h"
#include "shell/RemoteCommand.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(RemoteCommand, LogsWhatArrivedAndParsesIt) {
    CapturingLogSink log;
    EXPECT_EQ(readRemoteCommand("focus west"), Command::parse("focus west"));
    EXPECT_EQ(readRemoteCommand("settings"), Command{Command::OpenSettings{}});
    EXPECT_EQ(readRemoteCommand("fly away"), std::nullopt);
    EXPECT_EQ(readRemoteCommand("pause\nremote command close"), std::nullopt);
    std::vector<std::string> lines;
    for (const LogEntry& entry : log.entries())
        lines.push_back(entry.message);
    EXPECT_EQ(lines, (std::vector<std::string>{"remote command focus west", "remote command settings",
                                               "unknown remote command fly away",
                                               "unknown remote command pause\\nremote command close"}));
}

// A command channel's socket, and the command line's calls to it.
class CommandReceiverTest : public testing::Test {
  protected:
    CommandSocket bound() {
        auto socket = CommandSocket::bind(folder / "socket");
        EXPECT_TRUE(socket.ok());
        return std::move(socket).value();
    }
    // Sends each text as the command line does.
    std::vector<CommandCall> send(std::initializer_list<const char*> texts) {
        std::vector<CommandCall> calls;
        for (const char* text : texts) {
            calls.push_back(CommandCall::place(folder / "socket", text));
            EXPECT_EQ(calls.back().sent().outcome, DatagramSend::Outcome::sent) << text;
        }
        return calls;
    }

    TemporaryDirectory folder;
    ManualMainQueue queue;
};

TEST_F(CommandReceiverTest, HandsOnEveryWaitingTextOnTheMainQueueAnswersItAndLogsWhatItDrops) {
    CapturingLogSink log;
    std::vector<std::string> texts;
    CommandReceiver receiver(queue, bound(), [&](const std::string& text, CommandReply reply, const auto&) {
        texts.push_back(text);
        reply(text == "space 2" ? CommandAnswer{}
                                : CommandAnswer{CommandAnswer::Kind::didNothing, "there is no window east"});
    });
    std::vector<CommandCall> calls = send({"space 2", "bad \xFF", "swap east"});
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(queue.poll(), 1u);
    EXPECT_EQ(texts, (std::vector<std::string>{"space 2", "swap east"}));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].message, "dropped a command: not UTF-8");
    EXPECT_EQ(log.entries()[0].level, LogLevel::error);

    const auto answer = [](CommandCall& call) { return call.answer(std::chrono::milliseconds(0)); };
    EXPECT_EQ(answer(calls[0]).text, "done");
    EXPECT_EQ(answer(calls[1]).outcome, AnswerWait::Outcome::none) << "what is dropped is not answered";
    EXPECT_EQ(answer(calls[2]).text, "nothing\nthere is no window east");
}

// A desktop that tells its changes late, the log of what the receiver handed on, and the catch-ups it asked
// of the desktop, which the test ends.
class CatchingUpTest : public CommandReceiverTest {
  protected:
    struct HandedOn {
        std::string text;
        std::optional<Refusal> behind;
        friend bool operator==(const HandedOn&, const HandedOn&) = default;
    };
    struct Asked {
        CommandReceiver::CaughtUp caughtUp;
        CommandReceiver::Slow slow;
    };

    // Each command is answered done.
    CommandReceiver receiver{
        queue, bound(),
        [this](const std::string& text, CommandReply reply, const std::optional<Refusal>& behind) {
            handedOn.push_back({text, behind});
            reply({});
        },
        [this](CommandReceiver::CaughtUp caughtUp, CommandReceiver::Slow slow) {
            asked.push_back({std::move(caughtUp), std::move(slow)});
        }};
    std::vector<HandedOn> handedOn;
    std::vector<Asked> asked;
};

// Each command waits for the desktop to catch up with the command's arrival; a later command's catch-up
// covers the earlier ones, which are handed on first.
TEST_F(CatchingUpTest, HandsACommandOnOnceTheDesktopCaughtUpWithItInTheOrderTheyCame) {
    std::vector<CommandCall> calls = send({"focus west", "send 2", "space 2"});
    queue.poll();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_TRUE(handedOn.empty()) << "handed on before the desktop caught up";
    EXPECT_EQ(calls[0].answer(std::chrono::milliseconds(0)).outcome, AnswerWait::Outcome::none);

    asked[1].caughtUp(std::nullopt);
    EXPECT_EQ(handedOn, (std::vector<HandedOn>{{"focus west", {}}, {"send 2", {}}}));
    asked[0].caughtUp(std::nullopt);
    asked[2].caughtUp(std::nullopt);
    EXPECT_EQ(handedOn, (std::vector<HandedOn>{{"focus west", {}}, {"send 2", {}}, {"space 2", {}}}));
    for (CommandCall& call : calls)
        EXPECT_EQ(call.answer(std::chrono::milliseconds(0)).text, "done");
}

// A desktop slow to catch up has the sender told at once that its command waits, and why; the command is
// handed on when the desktop has caught up or said why it cannot, and what it comes to is not sent again.
TEST_F(CatchingUpTest, TellsTheSenderThatItsCommandWaitsForASlowDesktopAndHandsOnWhyItCouldNotCatchUp) {
    std::vector<CommandCall> calls = send({"swap east", "balance"});
    queue.poll();
    ASSERT_EQ(asked.size(), 2u);

    asked[0].slow("GNOME Shell");
    EXPECT_EQ(
        calls[0].answer(std::chrono::milliseconds(0)).text,
        "waiting\nthe command runs once GNOME Shell has told what happened before it; it is slow to answer");
    EXPECT_EQ(calls[1].answer(std::chrono::milliseconds(0)).outcome, AnswerWait::Outcome::none)
        << "a command whose catch-up is not slow yet";

    const Refusal silent =
        Refusal::BridgeSilent{.compositor = "GNOME Shell", .problem = "nothing came back within 5 seconds"};
    asked[0].caughtUp(silent);
    asked[1].caughtUp(std::nullopt);
    EXPECT_EQ(handedOn, (std::vector<HandedOn>{{"swap east", silent}, {"balance", {}}}));
    EXPECT_EQ(calls[0].answer(std::chrono::milliseconds(0)).outcome, AnswerWait::Outcome::none)
        << "answered twice";
    EXPECT_EQ(calls[1].answer(std::chrono::milliseconds(0)).text, "done");
}

// A command whose work ends later (a Space switch) is answered when the handler replies, after the commands
// that came after it were handed on.
TEST_F(CommandReceiverTest, SendsAnAnswerGivenLaterWhenItIsGiven) {
    std::vector<std::string> texts;
    CommandReply later;
    CommandReceiver receiver(queue, bound(), [&](const std::string& text, CommandReply reply, const auto&) {
        texts.push_back(text);
        if (text == "space 2")
            later = std::move(reply);
        else
            reply({});
    });
    std::vector<CommandCall> calls = send({"space 2", "balance"});
    queue.poll();
    EXPECT_EQ(texts, (std::vector<std::string>{"space 2", "balance"}));
    EXPECT_EQ(calls[0].answer(std::chrono::milliseconds(0)).outcome, AnswerWait::Outcome::none);
    EXPECT_EQ(calls[1].answer(std::chrono::milliseconds(0)).text, "done");

    ASSERT_TRUE(later);
    later({CommandAnswer::Kind::didNothing, "Desktop 2 was not shown"});
    EXPECT_EQ(calls[0].answer(std::chrono::milliseconds(0)).text, "nothing\nDesktop 2 was not shown");
}

} // namespace
} // namespace quillmere
