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

    // The window's picture at the size, once it shows what is asked for.
    std::optional<Image> pictureOnce(WindowId window, int width, int height,
                                     const std::function<bool(const Image&)>& shows) {
        std::optional<Image> picture;
        EXPECT_TRUE(waitFor([&] {
            const auto answer = captured(window, width, height);
            if (answer && *answer)
                picture = answer->value();
            return picture && shows(*picture);
        }));
        return picture;
    }

    // The xterm's window, once it is on screen among the shareable windows.
    std::optional<ShareableWindow> shown(const Xterm& xterm) {
        std::optional<ShareableWindow> terminal;
        EXPECT_TRUE(waitFor([&] {
            for (const ShareableWindow& window : shareable(true))
                if (window.ownerPid == xterm.pid())
                    terminal = window;
            return terminal.has_value();
        })) << "the xterm is not among the shareable windows";
        return terminal;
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

// The columns [from, to) of the picture.
Image columns(const Image& image, int from, int to) {
    Image part{to - from, image.height, {}};
    for (int row = 0; row < image.height; ++row) {
        const auto start = image.rgba.begin() + (static_cast<std::ptrdiff_t>(row) * image.width + from) * 4;
        part.rgba.insert(part.rgba.end(), start, start + static_cast<std::ptrdiff_t>(part.width) * 4);
    }
    return part;
}

TEST_F(X11ScreenCaptureTests, NoCompositorRunsInTheseSessionsAndAccessNeedsNoAsking) {
    EXPECT_FALSE(compositingManagerRuns(*connection));
    EXPECT_TRUE(capture->preflightAccess());
}

// A real application: the picture of an xterm shows its frame and the text it printed, at the size asked.
TEST_F(X11ScreenCaptureTests, AnXtermsPictureShowsItsTextAtTheSizeAsked) {
    const Xterm xterm({"-T", "pictured", "-e", "sh", "-c", "echo hello from a picture; sleep 60"});
    const auto terminal = shown(xterm);
    ASSERT_TRUE(terminal);
    EXPECT_EQ(terminal->title, "pictured");
    EXPECT_TRUE(terminal->isOnScreen);
    const int width = static_cast<int>(terminal->frame.width());
    const int height = static_cast<int>(terminal->frame.height());

    // The text is drawn some time after the window is mapped: its area below the title bar turns from
    // one background colour into two.
    const int belowTitle = height / 4;
    const auto whole = pictureOnce(terminal->windowID, width, height, [&](const Image& picture) {
        return coloursIn(picture, belowTitle).size() > 1;
    });
    ASSERT_TRUE(whole) << "the terminal's text never shows";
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

// Without a compositor the server gives the pixels of whatever covers a window where it is covered: those
// parts of its picture are transparent, and the rest shows the window itself.
TEST_F(X11ScreenCaptureTests, TheHalfOfAnXtermThatAnotherWindowCoversIsTransparentInItsPicture) {
    const Xterm xterm({"-T", "half covered", "-e", "sh", "-c", "ls -l /usr/bin | head -40; sleep 60"});
    const auto terminal = shown(xterm);
    ASSERT_TRUE(terminal);
    const AXElement element = X11Windows::windowElement(terminal->windowID);
    EXPECT_EQ(windows->setAttribute(element, AXAttribute::position, AXValue(Point{100, 100})),
              AXError::success);
    std::optional<ShareableWindow> placed;
    ASSERT_TRUE(waitFor([&] {
        placed = listed(terminal->windowID, true);
        return placed && placed->frame.origin == Point{100, 100};
    }));
    const int width = static_cast<int>(placed->frame.width());
    const int height = static_cast<int>(placed->frame.height());

    // A window opened later is stacked above the xterm; it goes over the right half, title bar included.
    TestClient cover({"--title", "cover"});
    const Rect over(100 + width / 2, 50, width, height + 100);
    const AXElement coverElement = X11Windows::windowElement(cover.window());
    ASSERT_TRUE(waitFor([&] { return listed(cover.window(), true).has_value(); }));
    EXPECT_EQ(windows->setAttribute(coverElement, AXAttribute::position, AXValue(over.origin)),
              AXError::success);
    EXPECT_EQ(windows->setAttribute(coverElement, AXAttribute::size, AXValue(over.size)), AXError::success);
    ASSERT_TRUE(waitFor([&] {
        const auto now = listed(cover.window(), true);
        return now && now->frame == over;
    }));

    const int belowTitle = height / 4;
    const auto picture = pictureOnce(terminal->windowID, width, height, [&](const Image& image) {
        return coloursIn(columns(image, 0, width / 2), belowTitle).size() > 1;
    });
    ASSERT_TRUE(picture) << "the terminal's text never shows";
    ASSERT_EQ(picture->width, width);
    ASSERT_EQ(picture->height, height);
    const std::set<std::array<std::uint8_t, 4>> transparent{{0, 0, 0, 0}};
    EXPECT_EQ(coloursIn(columns(*picture, width / 2, width), 0), transparent);
    for (const auto& colour : coloursIn(columns(*picture, 0, width / 2), 0))
        EXPECT_EQ(colour[3], 255) << "the uncovered half is opaque";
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
