#include "X11Session.h"
#include "platform/x11/X11Displays.h"
#include "support/Printers.h"

#include <cstdlib>

namespace quillmere {
namespace {

class X11DisplaysTests : public X11Session {
  protected:
    void SetUp() override {
        X11Session::SetUp();
        displays = std::make_unique<X11Displays>(*connection);
        displays->onChange([this] { ++changes; });
    }
    void TearDown() override {
        // Back to the server's own single monitor.
        (void)std::system(
            "xrandr --delmonitor right >/dev/null 2>&1; xrandr --delmonitor left >/dev/null 2>&1");
    }

    static void xrandr(const std::string& arguments) {
        ASSERT_EQ(std::system(("xrandr " + arguments).c_str()), 0);
    }

    std::unique_ptr<X11Displays> displays;
    int changes = 0;
};

TEST_F(X11DisplaysTests, MonitorsDefinedAndRemovedWithXrandrAreSeen) {
    ASSERT_EQ(displays->activeDisplays().size(), 1u);
    const DisplayId whole = displays->mainDisplay();
    EXPECT_EQ(displays->bounds(whole), Rect(0, 0, 1280, 800));
    const std::string wholeIdentity = displays->uuid(whole).value();

    xrandr("--setmonitor right 640/169x800/211+640+0 none");
    xrandr("--setmonitor left 640/169x800/211+0+0 screen");
    ASSERT_TRUE(waitFor([&] { return changes > 0 && displays->activeDisplays().size() == 2; }));
    const auto ids = displays->activeDisplays();
    EXPECT_EQ(displays->mainDisplay(), ids[0]);
    EXPECT_EQ(displays->bounds(ids[0]), Rect(0, 0, 640, 800));
    EXPECT_EQ(displays->bounds(ids[1]), Rect(640, 0, 640, 800));
    EXPECT_NE(displays->uuid(ids[0]), displays->uuid(ids[1]));
    EXPECT_EQ(displays->displaysWithPoint(Point{700, 10}, 4), std::vector<DisplayId>{ids[1]});
    const auto screens = displays->screens();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[1].localizedName, "right");
    EXPECT_EQ(screens[1].frame, Rect(640, 0, 640, 800));
    EXPECT_EQ(screens[1].number, ids[1]);
    const std::string rightIdentity = displays->uuid(ids[1]).value();

    // Unplugged and plugged back, the right monitor is the same display again.
    changes = 0;
    xrandr("--delmonitor right");
    ASSERT_TRUE(waitFor([&] { return changes > 0 && displays->activeDisplays().size() == 1; }));
    EXPECT_EQ(displays->bounds(ids[1]), Rect::null());
    xrandr("--setmonitor right 640/169x800/211+640+0 none");
    ASSERT_TRUE(waitFor([&] { return displays->activeDisplays().size() == 2; }));
    EXPECT_EQ(displays->uuid(displays->activeDisplays()[1]), rightIdentity);
    EXPECT_NE(rightIdentity, wholeIdentity);
}

// Monitors of different heights beside and below the first: a screen is its monitor's rectangle on the root
// window, whatever the first one's height.
TEST_F(X11DisplaysTests, ScreensAreTheMonitorsRectanglesOnTheRoot) {
    const struct {
        // Named left and right, as the fixture takes those away.
        std::string left, right;
        Rect leftFrame, rightFrame;
    } arrangements[] = {
        {"640/169x800/211+0+0", "640/169x500/132+640+300", {0, 0, 640, 800}, {640, 300, 640, 500}},
        {"1280/338x300/79+0+0", "1280/338x500/132+0+300", {0, 0, 1280, 300}, {0, 300, 1280, 500}},
    };
    for (const auto& arrangement : arrangements) {
        xrandr("--setmonitor left " + arrangement.left + " screen");
        xrandr("--setmonitor right " + arrangement.right + " none");
        const std::vector<Rect> expected{arrangement.leftFrame, arrangement.rightFrame};
        std::vector<Rect> frames;
        EXPECT_TRUE(waitFor([&] {
            frames.clear();
            for (const Screen& screen : displays->screens())
                frames.push_back(screen.frame);
            return frames == expected;
        })) << arrangement.right << ": the screens are " << testing::PrintToString(frames);
        // RandR refuses a monitor an output that another one holds, even one of the same name.
        xrandr("--delmonitor right");
        xrandr("--delmonitor left");
    }
}

TEST_F(X11DisplaysTests, TheVisibleFrameFollowsTheWorkArea) {
    const auto screen = displays->mainScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->frame, Rect(0, 0, 1280, 800));
    // Openbox's test configuration reserves nothing. It publishes the work area of the monitors as they stand
    // a moment after they change, as those of a test before may have done.
    EXPECT_TRUE(waitFor([&] { return displays->mainScreen()->visibleFrame == Rect(0, 0, 1280, 800); }))
        << "the visible frame is " << testing::PrintToString(displays->mainScreen()->visibleFrame);
}

// A panel along the top of the left monitor keeps its strip there and takes nothing from the right one,
// though the window manager's single work area leaves it out of both.
TEST_F(X11DisplaysTests, APanelReservesItsStripOnTheMonitorItIsOnOnly) {
    xrandr("--setmonitor left 640/169x800/211+0+0 screen");
    xrandr("--setmonitor right 640/169x800/211+640+0 none");
    ASSERT_TRUE(waitFor([&] { return displays->activeDisplays().size() == 2; }));
    TestClient panel({"--title", "panel", "--type", "dock", "--size", "640x30"});
    const std::uint32_t strut[12] = {0, 0, 30, 0, 0, 0, 0, 0, 0, 639, 0, 0};
    xcb_change_property(connection->raw(), XCB_PROP_MODE_REPLACE, panel.window(),
                        connection->atom(X11Atom::netWmStrutPartial), XCB_ATOM_CARDINAL, 32, 12, strut);
    connection->flush();
    std::vector<Screen> screens;
    EXPECT_TRUE(waitFor([&] {
        screens = displays->screens();
        return screens.size() == 2 && screens[0].visibleFrame != screens[0].frame;
    }));
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].visibleFrame, Rect(0, 30, 640, 770));
    EXPECT_EQ(screens[1].visibleFrame, Rect(640, 0, 640, 800));
}

} // namespace
} // namespace quillmere
