#include "platform/bridge/CompositorSocket.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillmere {

namespace {

// A connection to the compositor's socket, closed with it; -1 when it does not answer. It never waits: a
// compositor too busy to take it (its queue of connections full) is told at once.
class Connection {
  public:
    Connection() {
        const char* display = std::getenv("WAYLAND_DISPLAY");
        if (!display || !*display)
            return;
        std::string path = display;
        if (path.front() != '/') {
            const char* runtime = std::getenv("XDG_RUNTIME_DIR");
            if (!runtime || !*runtime)
                return;
            path = std::string(runtime) + "/" + path;
        }
        sockaddr_un address{};
        if (path.size() >= sizeof address.sun_path)
            return;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (socket_ >= 0 &&
            ::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            busy_ = errno == EAGAIN;
            ::close(socket_);
            socket_ = -1;
        }
    }
    ~Connection() {
        if (socket_ >= 0)
            ::close(socket_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int socket() const { return socket_; }
    // Whether the compositor listens but its queue of connections is full.
    bool busy() const { return busy_; }

  private:
    int socket_ = -1;
    bool busy_ = false;
};

} // namespace

bool compositorAnswers() {
    const Connection connection;
    return connection.socket() >= 0 || connection.busy();
}

std::optional<std::int32_t> compositorSocketProcess() {
    const Connection connection;
    if (connection.socket() < 0)
        return std::nullopt;
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(connection.socket(), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        credentials.pid <= 0)
        return std::nullopt;
    return credentials.pid;
}

} // namespace quillmere
