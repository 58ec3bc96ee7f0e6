/*
 * Both ends of a command channel over non-blocking Unix datagram sockets. The running copy binds a
 * CommandSocket at a path with SO_PASSCRED on, so each datagram that receive reads carries its
 * sender's credentials. receive checks user, length and UTF-8, and keeps the sender's socket name
 * as the address for answer. The command line's CommandCall autobinds an abstract name, connects
 * to the path and sends once in place; its answer then polls until a deadline for a reply from the
 * same user. Each type closes its own descriptor, and CommandSocket also removes its path.
 */
#include "shell/entry/CommandSocket.h"

#include "shell/entry/CommandAnswer.h"
#include "shell/entry/CommandText.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillmere {
namespace {

std::optional<sockaddr_un> socketAddress(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    // sun_path must also hold the terminating zero, so a path of exactly sizeof sun_path bytes is
    // refused.
    if (text.size() >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

// SOCK_NONBLOCK makes every read and send return at once; SOCK_CLOEXEC keeps the descriptor out of
// programs started by exec.
int datagramSocket() { return ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

// The bytes of sockaddr_un before the name; an address length minus this is the length of the
// name.
constexpr socklen_t nameOffset = offsetof(sockaddr_un, sun_path);

// The credentials the system attached to a received datagram; none when it attached none.
const ucred* senderOf(msghdr& message) {
    const ucred* sender = nullptr;
    // Keeps the last credentials message of exactly the ucred size; the pointer lies in the
    // caller's control buffer and is good only while that buffer lives.
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header))
        if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_CREDENTIALS &&
            header->cmsg_len == CMSG_LEN(sizeof(ucred)))
            sender = reinterpret_cast<const ucred*>(CMSG_DATA(header));
    return sender;
}

} // namespace

Result<CommandSocket, std::string> CommandSocket::bind(const std::filesystem::path& path) {
    const auto address = socketAddress(path);
    if (!address)
        return path.string() + ": the path is too long for a socket";
    const int descriptor = datagramSocket();
    if (descriptor < 0)
        return std::string("socket: ") + std::strerror(errno);
    const int on = 1;
    ::unlink(path.c_str());
    // Without SO_PASSCRED the system attaches no credentials, and receive would drop every
    // datagram.
    if (::setsockopt(descriptor, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0 ||
        ::bind(descriptor, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        // The error text is taken before close, which may change errno.
        const std::string reason = path.string() + ": " + std::strerror(errno);
        ::close(descriptor);
        return reason;
    }
    return CommandSocket(descriptor, path);
}

CommandSocket::CommandSocket(CommandSocket&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_)) {}

CommandSocket::~CommandSocket() {
    if (descriptor_ < 0)
        return;
    ::close(descriptor_);
    ::unlink(path_.c_str());
}

Reception CommandSocket::receive() {
    // One byte more than a command may have, so that a longer text shows itself.
    char text[maximumCommandLength + 1];
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    iovec part{text, sizeof text};
    sockaddr_un from{};
    msghdr message{};
    message.msg_name = &from;
    message.msg_namelen = sizeof from;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t length;
    // Retried only on EINTR; EAGAIN, which the non-blocking socket gives when its queue is empty,
    // ends as NothingToRead like any other error.
    do {
        length = ::recvmsg(descriptor_, &message, MSG_CMSG_CLOEXEC);
    } while (length < 0 && errno == EINTR);
    if (length < 0)
        return NothingToRead{};

    const ucred* sender = senderOf(message);
    if (!sender)
        return DroppedDatagram{"without the sender's credentials"};
    if (sender->uid != ::getuid())
        return DroppedDatagram{"from user " + std::to_string(sender->uid)};
    // MSG_TRUNC flags a datagram larger than the buffer; because the buffer has one byte over the
    // limit, a text just one byte too long is caught by the length check.
    if ((message.msg_flags & MSG_TRUNC) || static_cast<std::size_t>(length) > maximumCommandLength)
        return DroppedDatagram{"longer than " + std::to_string(maximumCommandLength) + " bytes"};
    const std::string_view received(text, static_cast<std::size_t>(length));
    if (!isValidUtf8(received))
        return DroppedDatagram{"not UTF-8"};
    AnswerAddress answerTo;
    // A named sender gives a length past nameOffset, while an unnamed one leaves answerTo empty so
    // that no answer is sent; the name is copied by length, which keeps an abstract name's leading
    // zero byte.
    if (message.msg_namelen > nameOffset && message.msg_namelen <= sizeof from)
        answerTo.name.assign(from.sun_path, message.msg_namelen - nameOffset);
    return ReceivedCommand{std::string(received), std::move(answerTo)};
}

void CommandSocket::answer(const AnswerAddress& to, std::string_view text) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A name longer than sun_path cannot be addressed, so the answer is dropped, as it is for an
    // empty address.
    if (to.empty() || to.name.size() > sizeof address.sun_path)
        return;
    std::memcpy(address.sun_path, to.name.data(), to.name.size());
    ssize_t sent;
    do {
        // The length is nameOffset plus the name's, so an abstract name is matched byte for byte
        // with no terminator; MSG_DONTWAIT drops the answer when the sender's queue is full, and
        // no error is reported.
        sent = ::sendto(descriptor_, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                        reinterpret_cast<const sockaddr*>(&address),
                        static_cast<socklen_t>(nameOffset + to.name.size()));
    } while (sent < 0 && errno == EINTR);
}

CommandCall CommandCall::place(const std::filesystem::path& socket, std::string_view text) {
    const auto address = socketAddress(socket);
    if (!address)
        return CommandCall(-1, {DatagramSend::Outcome::failed, ENAMETOOLONG});
    const int descriptor = datagramSocket();
    if (descriptor < 0)
        return CommandCall(-1, {DatagramSend::Outcome::failed, errno});
    // A name of its own, chosen by the system, which the answer is sent to; the credentials of what arrives.
    const sockaddr_un unnamed{.sun_family = AF_UNIX, .sun_path = {}};
    const int on = 1;
    // An address length of only sun_family makes Linux choose a unique abstract name (autobind),
    // which the running copy then sees as the sender's address.
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&unnamed), sizeof unnamed.sun_family) != 0 ||
        ::setsockopt(descriptor, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0)
        return CommandCall(descriptor, {DatagramSend::Outcome::failed, errno});
    // A connected datagram socket receives only from its peer.
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        const int error = errno;
        // ENOENT means no socket file at the path and ECONNREFUSED a file with nothing bound; both
        // let sendCommand try the next variant.
        if (error == ENOENT || error == ECONNREFUSED)
            return CommandCall(descriptor, {DatagramSend::Outcome::nobodyListens, error});
        return CommandCall(descriptor, {DatagramSend::Outcome::failed, error});
    }
    // A full receiver queue fails here with EAGAIN and is reported as failed, not waited for.
    if (::send(descriptor, text.data(), text.size(), MSG_NOSIGNAL) < 0) {
        const int error = errno;
        // The socket's owner went away after the connection was made.
        if (error == ECONNREFUSED)
            return CommandCall(descriptor, {DatagramSend::Outcome::nobodyListens, error});
        return CommandCall(descriptor, {DatagramSend::Outcome::failed, error});
    }
    // Every outcome keeps its descriptor when there is one, so the destructor closes it.
    return CommandCall(descriptor, {});
}

CommandCall::CommandCall(CommandCall&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), sent_(other.sent_) {}

CommandCall::~CommandCall() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

AnswerWait CommandCall::answer(std::chrono::milliseconds wait) {
    using Clock = std::chrono::steady_clock;
    // Only a send that succeeded has anything to wait for.
    if (sent_.outcome != DatagramSend::Outcome::sent)
        return {AnswerWait::Outcome::unreadable, {}};
    const auto deadline = Clock::now() + wait;
    for (;;) {
        // The time left is measured against a fixed deadline, so retries and skipped datagrams
        // never extend the wait. ceil stops 0.4 ms from becoming a zero timeout, and the max turns
        // a passed deadline into 0 instead of a negative timeout, which poll takes as waiting
        // forever.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd readable{descriptor_, POLLIN, 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return {AnswerWait::Outcome::unreadable, {}};
        if (ready == 0)
            return {AnswerWait::Outcome::none, {}};

        // One byte more than an answer may have, so that a longer one shows itself.
        char text[maximumAnswerLength + 1];
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        iovec part{text, sizeof text};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t length = ::recvmsg(descriptor_, &message, MSG_CMSG_CLOEXEC);
        // The datagram may be gone by the time of the read, or the read interrupted; the loop
        // polls again with what time is left.
        if (length < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (length < 0)
            return {AnswerWait::Outcome::unreadable, {}};
        const ucred* sender = senderOf(message);
        // A datagram without credentials or from another user is skipped, and the wait goes on.
        if (!sender || sender->uid != ::getuid())
            continue;
        // Checking UTF-8 and the answer's form is left to decodedAnswer.
        if ((message.msg_flags & MSG_TRUNC) || static_cast<std::size_t>(length) > maximumAnswerLength)
            return {AnswerWait::Outcome::unreadable, {}};
        return {AnswerWait::Outcome::answered, std::string(text, static_cast<std::size_t>(length))};
    }
}

} // namespace quillmere
