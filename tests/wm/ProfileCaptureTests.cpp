/*
 * Tests saving the current screen as a named profile, by the "capture" command or by
 * manager().capture, and reads each result back with stored(). The checks cover what is recorded
 * for displays, desktops, windows outside layouts, full-screen pairs and shared Spaces, which
 * options a recapture keeps, and how a clashing name or an unwritable file is reported. Passing
 * true to capture makes the saved profile current in lastProfile, in the status and in the stored
 * "lastProfile" string, while the command makes none current. A refused or failed capture changes
 * none of these.
 */
#include "core/ProfileEditing.h"
#include "support/Printers.h"
#include "support/ProfiledDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace quillmere {
namespace {

using namespace std::chrono_literals;

// Two editor windows on Desktop 1, nothing on Desktop 2 and a mail window on Desktop 3.
struct CapturedDesktop : ProfiledDesktop {
    // Members are initialised before the body runs, so both applications and all three windows
    // exist when start() is called.
    CapturedDesktop() { start(); }

    const std::int32_t editor = launch("Editor");
    const std::int32_t mail = launch("Mail");
    const WindowId a = openOn(editor, 1);
    const WindowId b = openOn(editor, 1);
    const WindowId m = openOn(mail, 3);
};

TEST(ProfileCaptureTest, SavesEveryDesktopWithWindowsByNumberAndDisplayAndReadsBack) {
    CapturedDesktop world;
    world.run("capture Work");

    const auto profile = world.stored("Work");
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->display, "MAIN");
    EXPECT_EQ(profile->spansDisplays, std::nullopt);
    EXPECT_EQ(profile->fullScreen, std::nullopt);
    // Each saved Space names its display by this signature, not by the "MAIN" kept in the
    // profile's display field.
    const std::string signature = DisplayIdentity{"Main", 0, 0, 7, false}.signature();
    ASSERT_TRUE(profile->displays);
    ASSERT_EQ(profile->displays->size(), 1u);
    // Three desktops are counted, although only two of them are saved below.
    EXPECT_EQ(profile->displays->front().desktops, 3);
    EXPECT_EQ(profile->displays->front().frame, Rect(0, 0, 1440, 900));
    ASSERT_EQ(profile->spaces.size(), 2u) << "the empty Desktop 2 is left out";
    EXPECT_EQ(profile->spaces[0].space, 1);
    EXPECT_EQ(profile->spaces[0].display, signature);
    // Windows are referred to by bundle identifier and an index within their application, and
    // their order within the desktop is not fixed by this check.
    EXPECT_THAT(profile->spaces[0].windows(),
                testing::UnorderedElementsAre(WindowRef{"com.example.Editor", 0}, WindowRef{"com.example.Editor", 1}));
    EXPECT_EQ(profile->spaces[1].space, 3);
    EXPECT_EQ(profile->spaces[1].windows(), (std::vector<WindowRef>{{"com.example.Mail", 0}}));
    EXPECT_EQ(world.manager().lastProfile(), std::nullopt) << "the capture command makes no profile current";
    EXPECT_TRUE(world.managed.logged("saved profile Work: 2 Spaces"));

    // Passing true is what makes this capture current; no icon was given, so the default icon is
    // reported.
    world.manager().capture("Play", true);
    EXPECT_EQ(world.manager().lastProfile(), "Play");
    EXPECT_EQ(world.manager().lastProfileIcon(), std::string(Profile::defaultIcon));
    EXPECT_EQ(world.managed.statuses.back().profile, "Play");
    EXPECT_EQ(world.desktop.string("lastProfile"), "Play");
}

TEST(ProfileCaptureTest, RecapturingKeepsTheOptionsAndTakesTheScreenAnew) {
    CapturedDesktop world;
    // Each field a capture could take from the screen is set to something this screen cannot
    // produce, so the test can tell which fields were kept and which were replaced.
    Profile old{.name = "Work", .display = "OLD", .autoApply = true, .spansDisplays = true, .spaces = {{.space = 9}},
                .show = 2, .hideUnlisted = true, .quitUnlisted = false, .fullScreen = std::vector<FullScreenSnapshot>{{}},
                .icon = "star", .open = std::map<std::string, std::vector<std::string>>{{"com.example.Mail", {"x.com"}}}};
    world.store(old);

    world.run("capture Work");

    const auto profile = world.stored("Work");
    ASSERT_TRUE(profile);
    // The display field is kept from the old profile, like the other options below, even though
    // the screen is taken anew.
    EXPECT_EQ(profile->display, "OLD");
    EXPECT_EQ(profile->autoApply, true);
    EXPECT_EQ(profile->show, 2);
    EXPECT_EQ(profile->hideUnlisted, true);
    EXPECT_EQ(profile->quitUnlisted, false);
    EXPECT_EQ(profile->icon, "star");
    EXPECT_EQ(profile->open, old.open);
    // The fields taken from the screen are replaced: one display and no full-screen windows give
    // nullopt, and the stored space 9 gives way to the two desktops in use.
    EXPECT_EQ(profile->spansDisplays, std::nullopt);
    EXPECT_EQ(profile->fullScreen, std::nullopt);
    EXPECT_EQ(profile->spaces.size(), 2u);
    ASSERT_TRUE(profile->displays);
}

TEST(ProfileCaptureTest, ANameSharingAnotherProfilesFileIsRefusedWithANotice) {
    CapturedDesktop world;
    world.store({.name = "Work"});
    // Differs from "Work" only by case, which profileNameProblem reports as a clash with that
    // profile's file.
    world.manager().capture("work", true);
    world.managed.settle();

    // Computes the same message the manager reports, so the log and notice texts are checked
    // without spelling them out.
    const auto problem = profileNameProblem("work", std::nullopt, {"Work"});
    ASSERT_TRUE(problem);
    EXPECT_TRUE(world.managed.logged("capture work: " + *problem));
    EXPECT_THAT(world.notices(), testing::ElementsAre("Can't save profile: " + *problem));
    // The stored Work profile still has no spaces, so the refused capture did not overwrite it.
    EXPECT_EQ(world.stored("Work")->spaces.size(), 0u) << "the other profile is untouched";
    EXPECT_EQ(world.manager().lastProfile(), std::nullopt);
    // The notice is gone within 4 s.
    world.managed.advance(4s);
    EXPECT_TRUE(world.notices().empty());
}

// Mail cannot be watched, so its window is on screen but in no layout.
TEST(ProfileCaptureTest, AWindowOutsideItsLayoutIsKeptAmongTheOthers) {
    ProfiledDesktop world;
    const std::int32_t editor = world.launch("Editor");
    const std::int32_t mail = world.launch("Mail");
    world.desktop.refuseObservers(mail);
    world.openOn(editor, 1);
    world.openOn(editor, 1);
    const WindowId m = world.openOn(mail, 3);
    world.start();
    // Precondition: at capture time the mail window is held by no layout.
    ASSERT_EQ(world.layoutsHolding(m), 0);
    world.run("capture Work");

    const auto profile = world.stored("Work");
    ASSERT_TRUE(profile);
    ASSERT_EQ(profile->spaces.size(), 2u);
    // A desktop with no tree still keeps its window in others, so the window is not lost from the
    // profile.
    EXPECT_EQ(profile->spaces[1].tree, std::nullopt);
    EXPECT_EQ(profile->spaces[1].others, (std::vector<WindowRef>{{"com.example.Mail", 0}}));
}

TEST(ProfileCaptureTest, AFullScreenPairIsCapturedLeftToRight) {
    CapturedDesktop world;
    // The pair is entered as b then a, and the 2 s advance lets the change settle before
    // capturing.
    world.desktop.enterFullScreen({world.b, world.a});
    world.managed.advance(2s);
    world.run("capture Work");

    const auto profile = world.stored("Work");
    ASSERT_TRUE(profile && profile->fullScreen);
    // A single snapshot holding both editor refs, with index 1 first.
    EXPECT_EQ(*profile->fullScreen, (std::vector<FullScreenSnapshot>{{{{"com.example.Editor", 1}, {"com.example.Editor", 0}}}}));
}

TEST(ProfileCaptureTest, SharedSpacesAreRecordedAsSpanningDisplays) {
    // Shared form, with the second display added before start(), so both displays exist from the
    // beginning.
    ProfiledDesktop world(SimulatedDesktop::SpaceListForm::shared);
    world.desktop.addDisplay({.name = "Side", .bounds = {1440, 0, 1280, 800}, .serial = 8});
    world.start();
    world.openOn(world.launch("Editor"), 1);
    world.run("capture Work");

    const auto profile = world.stored("Work");
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->spansDisplays, true);
    EXPECT_EQ(profile->displays->size(), 2u);
}

// The profile current before, if any, stays current: its name, its stored name and its icon in the status.
TEST(ProfileCaptureTest, AFailedSaveIsShownAndLeavesTheCurrentProfileAsItWas) {
    // Runs once with no profile current and once with "Home" current.
    for (const std::optional<std::string>& current : {std::optional<std::string>(), std::optional<std::string>("Home")}) {
        SCOPED_TRACE(current.value_or("no profile current"));
        CapturedDesktop world;
        if (current) {
            world.store({.name = *current, .icon = "house"});
            // Capturing with true is how "Home" becomes current; its stored icon "house" is kept,
            // as a recapture keeps options.
            world.manager().capture(*current, true);
            world.managed.settle();
            ASSERT_EQ(world.manager().lastProfile(), current);
        }
        // The status is taken before the failing capture, so its profile name and icon can be
        // compared afterwards.
        const WindowManager::Status before = world.manager().status();
        // A folder holding a file where the new profile's file should be: it cannot be written there.
        const std::filesystem::path blocked = world.managed.profiles.directory() / profileFileName("Work");
        // A non-empty directory cannot be replaced by a file, so writing Work's file fails.
        std::filesystem::create_directories(blocked);
        std::ofstream(blocked / "inside") << "in the way";
        world.manager().capture("Work", true);
        world.managed.settle();

        // The notice quotes the name in curly quotation marks.
        EXPECT_THAT(world.notices(), testing::ElementsAre("Couldn't save profile \u201CWork\u201D"));
        EXPECT_EQ(world.manager().lastProfile(), current);
        EXPECT_EQ(world.desktop.string("lastProfile"), current);
        EXPECT_EQ(world.manager().status().profile, before.profile);
        EXPECT_EQ(world.manager().status().profileIcon, before.profileIcon);
    }
}

} // namespace
} // namespace quillmere
