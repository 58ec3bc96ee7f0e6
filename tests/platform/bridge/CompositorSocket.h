#pragma once

#include "support/Environment.h"
#include "support/TemporaryDirectory.h"

#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillmere {

// A Wayland compositor's socket that takes connections, listened on by the test process itself: while it
// stands where WAYLAND_DISPLAY points, the test's own connections to the bus count as the compositor's.
class CompositorSocket {
  public:
    explicit CompositorSocket(const std::filesystem::path& path) : path_(path) {
        sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        // Nothing takes the connections the check makes: room for every one a test makes.
        ::listen(socket_, SOMAXCONN);
    }
    ~CompositorSocket() {
        ::close(socket_);
        ::unlink(path_.c_str());
    }
    CompositorSocket(const CompositorSocket&) = delete;
    CompositorSocket& operator=(const CompositorSocket&) = delete;

  private:
    const std::filesystem::path path_;
    int socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
};

// The test process as the session's compositor: WAYLAND_DISPLAY names a socket of its own for its life.
class TestCompositor {
  private:
    TemporaryDirectory runtime_;
    const ScopedEnvironment display_{"WAYLAND_DISPLAY", (runtime_ / "wayland-0").string()};
    const CompositorSocket socket_{runtime_ / "wayland-0"};
};

} // namespace quillmere
