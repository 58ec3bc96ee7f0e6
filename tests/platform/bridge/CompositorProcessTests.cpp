#include "platform/bridge/CompositorProcess.h"
#include "platform/bridge/CompositorSocket.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillmere {
namespace {

// A process of the test's that waits until it is ended: a child, or a child's child.
class Waiting {
  public:
    explicit Waiting(int generations) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            // A child that is to be a grandchild's parent waits while its own child goes on.
            if (generations == 2 && ::fork() != 0) {
                ::pause();
                ::_exit(0);
            }
            const pid_t own = ::getpid();
            (void)::write(ready[1], &own, sizeof own);
            ::pause();
            ::_exit(0);
        }
        (void)::read(ready[0], &told_, sizeof told_);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~Waiting() {
        if (told_ != pid_)
            ::kill(told_, SIGKILL);
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return told_; }

  private:
    pid_t pid_ = -1;
    pid_t told_ = -1;
};

// The test process listens on the display's socket: it is the compositor, or the wrapper KWin runs under.
// No program is told by its name, so neither an upgrade that replaces the wrapper's file nor a
// distribution's wrapper changes the answer.
TEST(CompositorProcess, IsTheSocketsListenerAndWhereAWrapperRunsItThatOnesDirectChildren) {
    const TestCompositor display;
    const Waiting child(1);
    const Waiting grandchild(2);
    struct Case {
        pid_t pid;
        SocketHolder holder;
        bool compositor;
    };
    for (const Case& given : {Case{::getpid(), SocketHolder::compositor, true},
                              Case{::getpid(), SocketHolder::compositorOrItsWrapper, true},
                              Case{child.pid(), SocketHolder::compositor, false},
                              Case{child.pid(), SocketHolder::compositorOrItsWrapper, true},
                              Case{grandchild.pid(), SocketHolder::compositorOrItsWrapper, false},
                              Case{::getppid(), SocketHolder::compositorOrItsWrapper, false},
                              Case{0, SocketHolder::compositorOrItsWrapper, false}})
        EXPECT_EQ(isCompositorProcess(given.pid, given.holder), given.compositor)
            << given.pid << (given.holder == SocketHolder::compositor ? " itself" : " or its wrapper");
}

TEST(CompositorProcess, CannotBeToldWhileNoCompositorTakesConnections) {
    const TemporaryDirectory elsewhere;
    const ScopedEnvironment display{"WAYLAND_DISPLAY", (elsewhere / "wayland-0").string()};
    EXPECT_EQ(isCompositorProcess(::getpid(), SocketHolder::compositor), std::nullopt);
}

} // namespace
} // namespace quillmere
