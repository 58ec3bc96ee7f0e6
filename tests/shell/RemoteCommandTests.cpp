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
    CommandReceiver receiver(queue, bound(), [&](const std::string& text, CommandReply reply) {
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

// Where the desktop tells its changes late, each command waits for it to catch up with the command's arrival;
// a later command's catch-up covers the earlier ones, which are handed on first.
TEST_F(CommandReceiverTest, HandsACommandOnOnceTheDesktopCaughtUpWithItInTheOrderTheyCame) {
    std::vector<std::string> texts;
    std::vector<std::function<void()>> catchUps;
    CommandReceiver receiver(
        queue, bound(),
        [&](const std::string& text, CommandReply reply) {
            texts.push_back(text);
            reply({});
        },
        [&](std::function<void()> then) { catchUps.push_back(std::move(then)); });
    std::vector<CommandCall> calls = send({"focus west", "send 2", "space 2"});
    queue.poll();
    ASSERT_EQ(catchUps.size(), 3u);
    EXPECT_TRUE(texts.empty()) << "handed on before the desktop caught up";
    EXPECT_EQ(calls[0].answer(std::chrono::milliseconds(0)).outcome, AnswerWait::Outcome::none);

    catchUps[1]();
    EXPECT_EQ(texts, (std::vector<std::string>{"focus west", "send 2"}));
    catchUps[0]();
    catchUps[2]();
    EXPECT_EQ(texts, (std::vector<std::string>{"focus west", "send 2", "space 2"}));
    for (CommandCall& call : calls)
        EXPECT_EQ(call.answer(std::chrono::milliseconds(0)).text, "done");
}

// A command whose work ends later (a Space switch) is answered when the handler replies, after the commands
// that came after it were handed on.
TEST_F(CommandReceiverTest, SendsAnAnswerGivenLaterWhenItIsGiven) {
    std::vector<std::string> texts;
    CommandReply later;
    CommandReceiver receiver(queue, bound(), [&](const std::string& text, CommandReply reply) {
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
