/*
 * Tests the full-screen part and the desktop-to-show part of loading a profile, driven by
 * manager().load and by advancing the simulated clock. FullScreenDesktop gives the editor
 * Window-menu items that tile a window into half a full-screen Space, so a pair can be restored
 * side by side. Snapshots are restored one after another, each after a wait, and the tests step
 * the clock around those waits. inFullScreen and together read where the windows are now.
 */
#include "support/Printers.h"
#include "support/ProfiledDesktop.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using Menu = SimulatedDesktop::MenuSetup;

const std::string notesId = "com.example.Notes";

// Two editor windows on Desktop 1 whose application tiles itself into half a full-screen Space, and a notes
// window on Desktop 2.
struct FullScreenDesktop : ProfiledDesktop {
    FullScreenDesktop() {
        // The editor's Window menu gets tile-left and tile-right items whose effects the
        // simulation carries out.
        desktop.setMenuBar(editor, {{.role = "AXMenuBarItem",
                                     .title = "Window",
                                     .children = {{.role = "AXMenu",
                                                   .children = {{.identifier = "_tileLeft:", .effect = sim::MenuEffect::tileLeft},
                                                                {.identifier = "_tileRight:", .effect = sim::MenuEffect::tileRight}}}}}});
        // Runs after the menu is set and, since members are initialised first, after every window
        // is open.
        start();
    }
    bool inFullScreen(WindowId window) {
        const auto spaces = desktop.spaces(window);
        // True only when the window is on exactly one Space and the manager's desktops call that
        // Space full screen.
        return spaces.size() == 1 && managed.spaces.desktops().isFullScreen(spaces.front());
    }
    bool together(WindowId one, WindowId other) { return desktop.spaces(one) == desktop.spaces(other); }

    const std::int32_t editor = launch("Editor");
    const std::int32_t notes = launch("Notes");
    const WindowId a = openOn(editor, 1);
    const WindowId b = openOn(editor, 1);
    const WindowId c = openOn(notes, 2);
};

TEST(ProfileFullScreenTest, APairThenASingleAreRestoredOneAfterTheOther) {
    FullScreenDesktop world;
    world.manager().load({.name = "Focus",
                          .fullScreen = std::vector<FullScreenSnapshot>{{{{editorId, 0}, {editorId, 1}}}, {{{notesId, 0}}}}});

    world.managed.advance(200ms);
    // At 0.2 s after the load, the first snapshot has not yet started.
    EXPECT_FALSE(world.inFullScreen(world.a)) << "the application is given 0.3 s first";
    world.managed.advance(1s);
    EXPECT_TRUE(world.inFullScreen(world.a));
    // Both editor windows share one Space, so the pair was tiled side by side.
    EXPECT_TRUE(world.together(world.a, world.b));
    EXPECT_TRUE(world.managed.logged("profile Focus: Editor full screen beside Editor"));

    // The clock is now 4.7 s after the load, and Notes is still waiting; by 7.7 s it is in full
    // screen on a Space of its own.
    world.managed.advance(3500ms);
    EXPECT_FALSE(world.inFullScreen(world.c)) << "the pair is given 5 s";
    world.managed.advance(3s);
    EXPECT_TRUE(world.inFullScreen(world.c));
    EXPECT_FALSE(world.together(world.a, world.c));
    EXPECT_TRUE(world.managed.logged("profile Focus: Notes full screen"));
}

TEST(ProfileFullScreenTest, APairWhoseSecondWindowIsClosedIsRestoredAlone) {
    FullScreenDesktop world;
    // Closing b before the load leaves only one window of the pair open, and the 1 s advance lets
    // the manager see the close.
    world.desktop.closeWindow(world.b);
    world.managed.advance(1s);

    world.manager().load({.name = "Focus",
                          .fullScreen = std::vector<FullScreenSnapshot>{{{{editorId, 0}, {editorId, 1}}}, {{{notesId, 0}}}}});
    world.managed.advance(1s);
    EXPECT_TRUE(world.inFullScreen(world.a));
    // The log names one window without "beside", so the pair was restored as a single.
    EXPECT_TRUE(world.managed.logged("profile Focus: Editor full screen"));
    EXPECT_FALSE(world.inFullScreen(world.c));
    // Four seconds after the load, Notes has had its turn, after the shorter wait a single is
    // given.
    world.managed.advance(3s);
    EXPECT_TRUE(world.inFullScreen(world.c)) << "a single is given 1.5 s";
}

TEST(ProfileFullScreenTest, AWindowNotOpenOrInFullScreenAlreadyIsSkipped) {
    FullScreenDesktop world;
    // Notes is already in full screen before the load, so its snapshot is skipped as well.
    world.desktop.enterFullScreen({world.c});
    world.managed.advance(1s);

    world.manager().load({.name = "Focus",
                          .fullScreen = std::vector<FullScreenSnapshot>{{{{"com.example.Gone", 0}}}, {{{notesId, 0}}}}});
    // Both skips are logged at load time, before any clock advance.
    EXPECT_TRUE(world.managed.logged("profile Focus: com.example.Gone full screen skipped, already full screen or not open"));
    EXPECT_TRUE(world.managed.logged("profile Focus: com.example.Notes full screen skipped, already full screen or not open"));
}

// The Spaces of a load follow over seconds; a manager gone by then must not reach its windows any more.
TEST(ProfileFullScreenTest, AManagerGoneMidwayPutsNoMoreSpacesBack) {
    FullScreenDesktop world;
    world.manager().load(
        {.name = "Focus",
         .fullScreen = std::vector<FullScreenSnapshot>{{{{editorId, 0}}}, {{{notesId, 0}}}}});
    world.managed.advance(200ms);
    ASSERT_FALSE(world.inFullScreen(world.a));

    // Drops the manager 0.2 s into the load, before any window has gone full screen.
    world.managed.made.reset();
    world.managed.advance(10s);
    // Ten more seconds change nothing, so no step scheduled by the load reaches the windows after
    // the manager is gone.
    EXPECT_FALSE(world.inFullScreen(world.a));
    EXPECT_FALSE(world.inFullScreen(world.c));
}

TEST(ProfileFullScreenTest, TheDesktopToShowIsShownWhenItExists) {
    struct Case {
        const char* name;
        std::int64_t show;
        bool removeThird;
        std::size_t shown;
    };
    // Every case but the first expects Desktop 1 to stay shown, including a desktop number that no
    // longer exists and zero.
    const std::vector<Case> cases{
        {"desktop 2", 2, false, 2},
        {"desktop 3 of two", 3, true, 1},
        {"a number beyond 32 bits that wraps onto 2", (std::int64_t{1} << 32) + 2, false, 1},
        {"zero", 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FullScreenDesktop world;
        if (c.removeThird)
            world.desktop.removeDesktop(world.desktopNumber(3));
        world.managed.advance(1s);

        world.manager().load({.name = "Show", .show = c.show});
        world.managed.advance(3s);

        EXPECT_EQ(world.desktop.currentSpace(world.main), world.desktopNumber(c.shown));
    }
}

} // namespace
} // namespace quillmere
