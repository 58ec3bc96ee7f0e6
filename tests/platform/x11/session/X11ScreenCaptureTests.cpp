#include "X11Session.h"
#include "platform/x11/CompositingManager.h"
#include "platform/x11/X11ScreenCapture.h"
#include "platform/x11/X11Windows.h"

#include <set>

namespace quillmere {
namespace {

// These sessions run no compositing manager: pictures are what the server shows.
class X11ScreenCaptureTests : public X11Session {
  protected:
    void SetUp() override {
        X11Session::SetUp();
        windows = std::make_unique<X11Windows>(*connection);
        capture = std::make_unique<X11ScreenCapture>(*connection, *windows);
    }

    std::optional<Result<Image, CaptureError>> captured(WindowId window, int width, int height) {
        std::optional<Result<Image, CaptureError>> answer;
        capture->captureDesktopIndependentWindow(
            window, {.width = width, .height = height},
            [&](Result<Image, CaptureError> picture) { answer = picture; });
        EXPECT_FALSE(answer) << "answered inside the call";
        EXPECT_TRUE(waitFor([&] { return answer.has_value(); }));
        return answer;
    }

    std::vector<ShareableWindow> shareable(bool onScreenOnly) {
        std::optional<Result<std::vector<ShareableWindow>, CaptureError>> answer;
        capture->shareableContent({.excludeDesktopWindows = true, .onScreenWindowsOnly = onScreenOnly},
                                  [&](auto content) { answer = content; });
        EXPECT_TRUE(waitFor([&] { return answer.has_value(); }));
        return answer && *answer ? answer->value() : std::vector<ShareableWindow>{};
    }

    std::optional<ShareableWindow> listed(WindowId window, bool onScreenOnly) {
        for (const ShareableWindow& candidate : shareable(onScreenOnly))
            if (candidate.windowID == window)
                return candidate;
        return std::nullopt;
    }

    bool viewable(XWindow window) {
        const auto read = connection->reply(xcb_get_window_attributes_reply,
                                            xcb_get_window_attributes(connection->raw(), window));
        return read && read.value()->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    std::unique_ptr<X11Windows> windows;
    std::unique_ptr<X11ScreenCapture> capture;
};

std::set<std::array<std::uint8_t, 4>> coloursIn(const Image& image, int top) {
    std::set<std::array<std::uint8_t, 4>> colours;
    for (std::size_t at = static_cast<std::size_t>(top) * image.width * 4; at + 4 <= image.rgba.size();
         at += 4)
        colours.insert({image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]});
    return colours;
}

TEST_F(X11ScreenCaptureTests, NoCompositorRunsInTheseSessionsAndAccessNeedsNoAsking) {
    EXPECT_FALSE(compositingManagerRuns(*connection));
    EXPECT_TRUE(capture->preflightAccess());
}

// A real application: the picture of an xterm shows its frame and the text it printed, at the size asked.
TEST_F(X11ScreenCaptureTests, AnXtermsPictureShowsItsTextAtTheSizeAsked) {
    std::string program = "xterm", title = "-T", name = "pictured", run = "-e", shell = "sh", command = "-c",
                script = "echo hello from a picture; sleep 60";
    char* argv[] = {program.data(), title.data(),   name.data(),   run.data(),
                    shell.data(),   command.data(), script.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawnp(&pid, "xterm", nullptr, nullptr, argv, environ), 0);
    const struct Stop {
        pid_t pid;
        ~Stop() {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } stop{pid};
    std::optional<ShareableWindow> terminal;
    ASSERT_TRUE(waitFor([&] {
        for (const ShareableWindow& window : shareable(true))
            if (window.ownerPid == pid && window.title == "pictured")
                terminal = window;
        return terminal.has_value();
    })) << "the xterm is not among the shareable windows";
    EXPECT_TRUE(terminal->isOnScreen);
    const int width = static_cast<int>(terminal->frame.width());
    const int height = static_cast<int>(terminal->frame.height());

    // The text is drawn some time after the window is mapped: its area below the title bar turns from
    // one background colour into two.
    const int belowTitle = height / 4;
    std::optional<Image> whole;
    ASSERT_TRUE(waitFor([&] {
        const auto picture = captured(terminal->windowID, width, height);
        if (picture && *picture)
            whole = picture->value();
        return whole && coloursIn(*whole, belowTitle).size() > 1;
    })) << "the terminal's text never shows";
    EXPECT_EQ(whole->width, width);
    EXPECT_EQ(whole->height, height);
    EXPECT_GT(coloursIn(*whole, 0).size(), coloursIn(*whole, belowTitle).size())
        << "the title bar has colours of its own";

    const auto third = captured(terminal->windowID, width / 3, height / 3);
    ASSERT_TRUE(third && *third);
    EXPECT_EQ((*third)->width, width / 3);
    EXPECT_EQ((*third)->height, height / 3);
    EXPECT_GT(coloursIn((*third).value(), 0).size(), 1u);
}

// Without a compositor the server keeps no pixels of an unmapped window: it cannot be captured, as the Mac
// answers for a window it cannot capture, and it is not among the on-screen windows.
TEST_F(X11ScreenCaptureTests, AWindowOnAnotherDesktopOrGoneHasNoPicture) {
    TestClient client({"--title", "elsewhere", "--size", "300x200"});
    const XWindow window = client.window();
    ASSERT_TRUE(waitFor([&] { return listed(window, true).has_value(); }));
    const auto shown = captured(window, 100, 60);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(*shown) << "a shown window has a picture";

    connection->sendToWindowManager(window, connection->atom(X11Atom::netWmDesktop), {1, 2, 0, 0, 0});
    ASSERT_TRUE(waitFor([&] { return !viewable(window); }));
    const auto away = captured(window, 100, 60);
    ASSERT_TRUE(away);
    ASSERT_FALSE(*away);
    EXPECT_EQ(away->error(), CaptureError::failed);
    EXPECT_FALSE(listed(window, true));
    const auto everywhere = listed(window, false);
    ASSERT_TRUE(everywhere);
    EXPECT_FALSE(everywhere->isOnScreen);

    client.stop();
    ASSERT_TRUE(waitUntilGone(window));
    const auto gone = captured(window, 100, 60);
    ASSERT_TRUE(gone);
    ASSERT_FALSE(*gone);
    EXPECT_EQ(gone->error(), CaptureError::failed);
}

TEST_F(X11ScreenCaptureTests, AnEmptySizeIsNoPicture) {
    TestClient client({"--title", "sized"});
    ASSERT_TRUE(waitFor([&] { return listed(client.window(), true).has_value(); }));
    for (const auto& [width, height] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-1, -1}}) {
        const auto answer = captured(client.window(), width, height);
        ASSERT_TRUE(answer);
        EXPECT_FALSE(*answer) << width << "x" << height;
    }
}

} // namespace
} // namespace quillmere
