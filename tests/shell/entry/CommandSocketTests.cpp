/*
 * Tests CommandSocket, the running copy's datagram socket, together with CommandCall, the command
 * line's side that places a command and waits for its answer. Each test binds at a path inside a
 * fresh temporary folder; commands go out through CommandCall::place, and receive yields a
 * command, a dropped datagram with its reason, or nothing. Answers go back to the AnswerAddress a
 * received command carries, and CommandCall::answer takes at most one. Several tests use raw
 * socket calls, and two fork a child under another user id, so they run only as the superuser.
 */
#include "shell/entry/CommandAnswer.h"
#include "shell/entry/CommandSocket.h"
#include "support/TemporaryDirectory.h"

#include <cerrno>
#include <cstddef>
#include <gtest/gtest.h>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillmere {
namespace {

// What a copy that was killed leaves: a socket file that nobody is bound to.
void leaveStaleSocket(const std::filesystem::path& path) {
    // Binds and closes without unlinking, so the file remains while sends to it are refused.
    const int descriptor = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(descriptor);
    ASSERT_TRUE(std::filesystem::is_socket(path));
}

// A command from a command line that is done with it once sent.
DatagramSend send(const std::filesystem::path& path, std::string_view text) {
    // The call is dropped right after sending; only the send result is kept.
    return CommandCall::place(path, text).sent();
}

class CommandSocketTest : public testing::Test {
  protected:
    CommandSocket bound() {
        auto socket = CommandSocket::bind(path);
        EXPECT_TRUE(socket.ok()) << (socket.ok() ? "" : socket.error());
        return std::move(socket).value();
    }

    // Renders any Reception as one string, so each outcome compares with EXPECT_EQ.
    static std::string received(const Reception& reception) {
        if (const auto* command = std::get_if<ReceivedCommand>(&reception))
            return command->text;
        if (const auto* dropped = std::get_if<DroppedDatagram>(&reception))
            return "dropped: " + dropped->reason;
        return "nothing";
    }
    // The text of the command waiting, and where its answer goes.
    static std::string received(CommandSocket& socket, AnswerAddress& from) {
        // Only a command sets from; on anything else it keeps its old value.
        const Reception reception = socket.receive();
        const auto* command = std::get_if<ReceivedCommand>(&reception);
        if (!command)
            return "no command";
        from = command->answerTo;
        return command->text;
    }

    TemporaryDirectory folder;
    std::filesystem::path path = folder / "com.brenvald.quillmere";
};

TEST_F(CommandSocketTest, DeliversEachTextWholeAndThenHasNothingMore) {
    CommandSocket socket = bound();
    EXPECT_EQ(send(path, "focus west").outcome, DatagramSend::Outcome::sent);
    EXPECT_EQ(send(path, "load Caf\xC3\xA9").outcome, DatagramSend::Outcome::sent);
    EXPECT_EQ(received(socket.receive()), "focus west");
    EXPECT_EQ(received(socket.receive()), "load Caf\xC3\xA9");
    // An empty queue gives nothing at once; receive does not block.
    EXPECT_EQ(received(socket.receive()), "nothing");
}

TEST_F(CommandSocketTest, NobodyListensWithoutASocketOrWhenItsOwnerIsGone) {
    EXPECT_EQ(send(path, "pause").outcome, DatagramSend::Outcome::nobodyListens);
    leaveStaleSocket(path);
    // A file left by a dead owner counts as nobody listening, not as a failure.
    EXPECT_EQ(send(path, "pause").outcome, DatagramSend::Outcome::nobodyListens);
}

TEST_F(CommandSocketTest, ReplacesAStaleSocketFileWhenBoundAndRemovesItsOwnWhenGone) {
    leaveStaleSocket(path);
    {
        // Binding over the stale file succeeds, and leaving the scope removes the socket's file.
        CommandSocket socket = bound();
        ASSERT_EQ(send(path, "retile").outcome, DatagramSend::Outcome::sent);
        EXPECT_EQ(received(socket.receive()), "retile");
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(CommandSocketTest, DropsTextsLongerThanACommandMayBeAndTextsThatAreNotUtf8) {
    CommandSocket socket = bound();
    // 4096 bytes is the longest accepted; 4097 and 10000 bytes are dropped with one reason, a lone
    // high byte fails the UTF-8 check, and the final text shows reading goes on after drops.
    const std::string longest(4096, 'x');
    for (const std::string& text : {longest, longest + "y", std::string(10000, 'z'), std::string("caf\xE9"),
                                    std::string("after")})
        ASSERT_EQ(send(path, text).outcome, DatagramSend::Outcome::sent);
    EXPECT_EQ(received(socket.receive()), longest);
    EXPECT_EQ(received(socket.receive()), "dropped: longer than 4096 bytes");
    EXPECT_EQ(received(socket.receive()), "dropped: longer than 4096 bytes");
    EXPECT_EQ(received(socket.receive()), "dropped: not UTF-8");
    EXPECT_EQ(received(socket.receive()), "after");
}

TEST_F(CommandSocketTest, NeverWaitsForAReceiverWhoseQueueIsFull) {
    CommandSocket socket = bound();
    DatagramSend last;
    // Sends until one fails, with a cap of 100000 and nobody reading; EAGAIN shows the send gives
    // up instead of waiting for room.
    for (int i = 0; i < 100000 && last.outcome == DatagramSend::Outcome::sent; ++i)
        last = send(path, std::string(1000, 'q'));
    EXPECT_EQ(last.outcome, DatagramSend::Outcome::failed);
    EXPECT_EQ(last.error, EAGAIN);
}

TEST_F(CommandSocketTest, DropsWhatAnotherUserSends) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can send as another user";
    CommandSocket socket = bound();
    // Reachable by anyone for this test alone; a real runtime folder is the user's own.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    std::filesystem::permissions(path, std::filesystem::perms::all);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // setgid comes first because after setuid the child could no longer change its group; the
        // exit status reports whether the send was accepted.
        const bool sent = ::setgid(65534) == 0 && ::setuid(65534) == 0 &&
                          send(path, "close").outcome == DatagramSend::Outcome::sent;
        ::_exit(sent ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // A later send from this process shows the foreign datagram was dropped, not lost, and that
    // reading continues.
    ASSERT_EQ(send(path, "balance").outcome, DatagramSend::Outcome::sent);
    EXPECT_EQ(received(socket.receive()), "dropped: from user 65534");
    EXPECT_EQ(received(socket.receive()), "balance");
}

// A socket that only sends, as a bare datagram sender does.
int unnamedSocket() {
    // Never bound, so it has no name of its own and a receiver gets no address to answer to.
    return ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
}

sockaddr_un addressOf(const std::string& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying by size keeps any NUL bytes inside the name, which a string copy would stop at.
    std::memcpy(address.sun_path, name.data(), name.size());
    return address;
}

TEST_F(CommandSocketTest, AnswersReachTheCommandLineThatSentTheCommand) {
    CommandSocket socket = bound();
    CommandCall first = CommandCall::place(path, "space 9");
    CommandCall second = CommandCall::place(path, "balance");
    AnswerAddress firstFrom, secondFrom;
    ASSERT_EQ(received(socket, firstFrom), "space 9");
    ASSERT_EQ(received(socket, secondFrom), "balance");
    ASSERT_FALSE(firstFrom.empty());
    // Two calls placed before either is read get distinct return addresses.
    EXPECT_NE(firstFrom, secondFrom);

    socket.answer(secondFrom, "done");
    socket.answer(firstFrom, "nothing\nthere is no Space 9 (this display has 4)");
    // Answers sent in reverse order still reach their own calls; a zero wait suffices because each
    // answer is already queued.
    const AnswerWait firstAnswer = first.answer(std::chrono::milliseconds(0));
    EXPECT_EQ(firstAnswer.outcome, AnswerWait::Outcome::answered);
    EXPECT_EQ(firstAnswer.text, "nothing\nthere is no Space 9 (this display has 4)");
    EXPECT_EQ(second.answer(std::chrono::milliseconds(0)).text, "done");
    // A second read finds nothing: each call takes one answer.
    EXPECT_EQ(second.answer(std::chrono::milliseconds(0)).outcome, AnswerWait::Outcome::none) << "one answer each";
}

// A sender without a name of its own (a bare datagram, or an older command line) waits for nothing.
TEST_F(CommandSocketTest, ASenderWithoutANameGetsNoAnswer) {
    CommandSocket socket = bound();
    const int bare = unnamedSocket();
    const sockaddr_un address = addressOf(path.native());
    // Six bytes sent by hand, with no return address attached.
    ASSERT_EQ(::sendto(bare, "retile", 6, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address), 6);
    ::close(bare);
    AnswerAddress from;
    EXPECT_EQ(received(socket, from), "retile");
    EXPECT_TRUE(from.empty());
}

TEST_F(CommandSocketTest, NoAnswerWithinTheWaitIsNone) {
    CommandSocket socket = bound();
    CommandCall call = CommandCall::place(path, "focus north");
    // Before the command is even read there can be no answer.
    EXPECT_EQ(call.answer(std::chrono::milliseconds(0)).outcome, AnswerWait::Outcome::none);
    AnswerAddress from;
    ASSERT_EQ(received(socket, from), "focus north");
    EXPECT_EQ(call.answer(std::chrono::milliseconds(0)).outcome, AnswerWait::Outcome::none) << "not answered yet";
}

// The command line's socket is connected to the running copy's, so the system refuses anything another
// socket sends it: no other process can answer in the running copy's place.
TEST_F(CommandSocketTest, OnlyTheRunningCopysSocketCanAnswer) {
    CommandSocket socket = bound();
    CommandCall call = CommandCall::place(path, "load nosuch");
    AnswerAddress from;
    ASSERT_EQ(received(socket, from), "load nosuch");

    const int foreign = unnamedSocket();
    const sockaddr_un address = addressOf(from.name);
    // The length covers the family field plus exactly the name's bytes, so the address matches the
    // one the call's socket carries.
    const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + from.name.size());
    EXPECT_EQ(::sendto(foreign, "done", 4, 0, reinterpret_cast<const sockaddr*>(&address), length), -1);
    // EPERM shows the connected socket refuses a sender it is not connected to.
    EXPECT_EQ(errno, EPERM);
    ::close(foreign);
    // The refused text never reached the call, which still waits.
    EXPECT_EQ(call.answer(std::chrono::milliseconds(0)).outcome, AnswerWait::Outcome::none);

    socket.answer(from, "nothing\nthere is no profile \"nosuch\"");
    EXPECT_EQ(call.answer(std::chrono::milliseconds(0)).text, "nothing\nthere is no profile \"nosuch\"");
}

TEST_F(CommandSocketTest, AnAnswerLongerThanAnAnswerMayBeIsUnreadable) {
    CommandSocket socket = bound();
    CommandCall call = CommandCall::place(path, "balance");
    AnswerAddress from;
    ASSERT_EQ(received(socket, from), "balance");
    // Eight bytes over maximumAnswerLength: the call reports unreadable rather than a cut answer.
    socket.answer(from, "nothing\n" + std::string(maximumAnswerLength, 'x'));
    EXPECT_EQ(call.answer(std::chrono::milliseconds(0)).outcome, AnswerWait::Outcome::unreadable);
}

TEST_F(CommandSocketTest, AnAnswerFromAnotherUserIsPassedOver) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can answer as another user";
    // Reachable by anyone for this test alone; a real runtime folder is the user's own.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    // The pipe lets the child signal that it has bound, so the command cannot be sent before the
    // other user's socket exists.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another user's socket at the path takes the command and answers it.
        ::close(ready[0]);
        const int other = unnamedSocket();
        const sockaddr_un address = addressOf(path.native());
        // Nothing is bound at the path in this test, so the child binds it under the other user
        // id; any failed step exits with 1 before signalling.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0 ||
            ::bind(other, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::write(ready[1], "b", 1) != 1)
            ::_exit(1);
        pollfd readable{other, POLLIN, 0};
        char text[64];
        sockaddr_un from{};
        socklen_t length = sizeof from;
        // Answers whatever arrives within ten seconds back to its sender.
        const bool answered =
            ::poll(&readable, 1, 10000) == 1 &&
            ::recvfrom(other, text, sizeof text, 0, reinterpret_cast<sockaddr*>(&from), &length) > 0 &&
            ::sendto(other, "done", 4, 0, reinterpret_cast<const sockaddr*>(&from), length) == 4;
        ::_exit(answered ? 0 : 1);
    }
    ::close(ready[1]);
    char byte = 0;
    // Blocks until the child has bound.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    CommandCall call = CommandCall::place(path, "balance");
    ASSERT_EQ(call.sent().outcome, DatagramSend::Outcome::sent);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child did send its answer, so none below means the call passed over an answer from
    // another user.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user answered";
    EXPECT_EQ(call.answer(std::chrono::milliseconds(0)).outcome, AnswerWait::Outcome::none);
}

} // namespace
} // namespace quillmere
