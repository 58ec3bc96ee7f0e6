/*
 * Tests loading a profile with manager().load or the "load" command. Windows go back to their
 * recorded desktops and layouts, and windows not yet open are owed their desktops and routed there
 * when they appear. Applications not running are launched with the profile's items, a display
 * change applies a profile marked autoApply, and unlisted applications are hidden or quit.
 * WorkDesktop saves its own screen as "Work" without making it current; UnlistedDesktop does the
 * same and then leaves a terminal window in front. Launch requests and alerts are read back from
 * the simulated desktop, and launch scripts from the runtime folder.
 */
#include "platform/linux/RuntimeLaunchScripts.h"
#include "support/Printers.h"
#include "support/ProfiledDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace quillmere {
namespace {

using namespace std::chrono_literals;

const std::string mailId = "com.example.Mail";
const std::string terminalId = "com.example.Terminal";

// Builds a saved desktop whose tree tiles the given refs, which are moved in.
SpaceSnapshot desktopWith(std::int64_t number, std::vector<WindowRef> refs) {
    return {.space = number, .tree = LayoutSnapshot::tile(std::move(refs))};
}

// Two editor windows on Desktop 1 and a mail window on Desktop 3, captured as "Work".
struct WorkDesktop : ProfiledDesktop {
    WorkDesktop() {
        start();
        // Captured with false, so "Work" is in the store but is not current until a test loads it.
        manager().capture("Work", false);
    }
    // Relies on the constructor's capture having been stored, since stored() is dereferenced
    // without a check.
    Profile work() const { return *stored("Work"); }
    // The launch scripts written so far.
    std::vector<std::filesystem::path> scripts() const {
        std::vector<std::filesystem::path> found;
        // The error_code form makes a missing folder yield no entries rather than throw, so when
        // no script has been written the list is empty.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(managed.runtime / "quillmere", ignored))
            found.push_back(entry.path());
        return found;
    }

    const std::int32_t editor = launch("Editor");
    const std::int32_t mail = launch("Mail");
    const WindowId a = openOn(editor, 1);
    const WindowId b = openOn(editor, 1);
    const WindowId m = openOn(mail, 3);
};

TEST(ProfileLoadTest, WindowsAlreadyInPlaceStayAndTheProfileBecomesCurrent) {
    WorkDesktop world;
    // The tiled order before the load, compared after it to show that the load left the tree
    // alone.
    const std::vector<WindowId> tiled =
        world.snapshot().layouts.storedLayout(world.desktopNumber(1))->tree.windows();

    world.manager().load(world.work());
    world.managed.advance(2s);

    EXPECT_EQ(world.desktop.spaces(world.a), std::vector<SpaceId>{world.desktopNumber(1)});
    EXPECT_EQ(world.desktop.spaces(world.m), std::vector<SpaceId>{world.desktopNumber(3)});
    EXPECT_EQ(world.snapshot().layouts.storedLayout(world.desktopNumber(1))->tree.windows(), tiled);
    EXPECT_EQ(world.manager().lastProfile(), "Work");
    EXPECT_EQ(world.desktop.string("lastProfile"), "Work");
    EXPECT_EQ(world.managed.statuses.back().profile, "Work");
    // Nothing was missing, so nothing is launched.
    EXPECT_TRUE(world.managed.logged("loaded profile Work; 0 windows to launch"));
}

TEST(ProfileLoadTest, AWindowTheUserMovedGoesBackAndLeavesTheLayoutItWasIn) {
    WorkDesktop world;
    world.desktop.moveWindowToSpace(world.m, world.desktopNumber(1));
    // retile puts the moved mail window into Desktop 1's layout, which the assert confirms before
    // loading.
    world.run("retile");
    ASSERT_TRUE(world.inLayoutOf(world.m, world.desktopNumber(1)));

    world.run("load Work");

    EXPECT_EQ(world.desktop.spaces(world.m), std::vector<SpaceId>{world.desktopNumber(3)});
    EXPECT_TRUE(world.inLayoutOf(world.m, world.desktopNumber(3)));
    // Each window is held by exactly one layout, so the mail window left Desktop 1's layout and no
    // window appears twice.
    for (WindowId window : {world.a, world.b, world.m})
        EXPECT_EQ(world.layoutsHolding(window), 1) << window;
}

TEST(ProfileLoadTest, AWindowCapturedOutsideItsLayoutIsTiledWhereTheLoadMovesIt) {
    WorkDesktop world;
    Profile work = world.work();
    // Turns the mail desktop into one captured with no tree, with its window listed in others.
    work.spaces.back().tree.reset();
    work.spaces.back().others = {{mailId, 0}};
    world.store(work);
    world.desktop.moveWindowToSpace(world.m, world.desktopNumber(1));
    world.run("retile");
    ASSERT_TRUE(world.inLayoutOf(world.m, world.desktopNumber(1)));

    world.run("load Work");

    EXPECT_EQ(world.desktop.spaces(world.m), std::vector<SpaceId>{world.desktopNumber(3)});
    EXPECT_TRUE(world.inLayoutOf(world.m, world.desktopNumber(3)));
    // The window was tiled on Desktop 3 and is no longer in Desktop 1's layout.
    EXPECT_EQ(world.layoutsHolding(world.m), 1);
}

TEST(ProfileLoadTest, AWindowInFullScreenIsLeftWhereItIs) {
    WorkDesktop world;
    // The returned id is the full-screen Space, which the window keeps after the load.
    const SpaceId fullScreen = world.desktop.enterFullScreen({world.m});
    world.managed.advance(2s);

    world.run("load Work");

    EXPECT_EQ(world.desktop.spaces(world.m), std::vector<SpaceId>{fullScreen});
    EXPECT_TRUE(world.managed.logged("profile Work: com.example.Mail#0 is full screen, left where it is"));
}

TEST(ProfileLoadTest, MissingWindowsAreOwedTheirDesktopsAndRoutedThereWhenTheyOpen) {
    ProfiledDesktop world;
    // Mail is installed but not running, and it opens two windows when launched, at 500 ms and at
    // 1 s.
    world.desktop.install({.bundleIdentifier = mailId, .name = "Mail", .windows = {{500ms, {}}, {1s, {}}}});
    world.start();
    const Profile profile{.name = "Mail",
                          .spaces = {desktopWith(1, {{mailId, 0}}), desktopWith(3, {{mailId, 1}})}};

    world.manager().load(profile);

    // Both refs count as windows to launch, yet a single open request goes out for the
    // application, with no URLs and without activating it.
    EXPECT_TRUE(world.managed.logged("loaded profile Mail; 2 windows to launch"));
    ASSERT_EQ(world.desktop.openRequests().size(), 1u);
    EXPECT_EQ(world.desktop.openRequests().front(), (SimulatedDesktop::OpenRequest{mailId, {}, false}));

    world.managed.advance(2s);
    std::vector<SpaceId> where;
    for (const WindowDescription& window : world.desktop.allWindows())
        where.push_back(world.desktop.spaces(window.number).front());
    // Two seconds later, both new windows are on the desktops the profile gave them, 1 and 3, in
    // either order.
    EXPECT_THAT(where, testing::UnorderedElementsAre(world.desktopNumber(1), world.desktopNumber(3)));
}

TEST(ProfileLoadTest, TheNextLoadDropsWhatTheLastOneWasOwed) {
    ProfiledDesktop world;
    world.desktop.install({.bundleIdentifier = mailId, .name = "Mail", .windows = {{500ms, {}}, {1s, {}}}});
    world.start();
    world.manager().load(
        {.name = "Mail", .spaces = {desktopWith(2, {{mailId, 0}}), desktopWith(3, {{mailId, 1}})}});

    // Loading again before the windows appear replaces what was owed, so both windows open on
    // Desktop 1 and no "profile owes" line is logged.
    world.manager().load({.name = "Empty"});
    world.managed.advance(2s);

    ASSERT_EQ(world.desktop.allWindows().size(), 2u);
    for (const WindowDescription& window : world.desktop.allWindows())
        EXPECT_EQ(world.desktop.spaces(window.number), std::vector{world.desktopNumber(1)});
    for (const LogEntry& entry : world.managed.log.entries())
        EXPECT_FALSE(entry.message.starts_with("profile owes")) << entry.message;
}

TEST(ProfileLoadTest, AnApplicationRunningOnlyAsAnAccessoryIsLaunched) {
    ProfiledDesktop world;
    world.desktop.install({.bundleIdentifier = mailId, .name = "Mail"});
    // Running with the accessory policy still leads to an open request when the profile is loaded.
    world.desktop.launch({.bundleIdentifier = mailId, .name = "Mail", .policy = ActivationPolicy::accessory});
    world.start();

    world.manager().load({.name = "Mail", .spaces = {desktopWith(1, {{mailId, 0}})}});

    ASSERT_EQ(world.desktop.openRequests().size(), 1u);
    EXPECT_EQ(world.desktop.openRequests().front().app, mailId);
}

TEST(ProfileLoadTest, AMissingApplicationOpensItsItemsAndACommandRunsFromAPrivateScript) {
    WorkDesktop world;
    world.desktop.install({.bundleIdentifier = terminalId, .name = "Terminal"});
    // One command item, one path under the home folder, one web address, and one item that does
    // not appear among the URLs checked below.
    const Profile dev{.name = "Dev",
                      .open = std::map<std::string, std::vector<std::string>>{
                          {terminalId, {"$ make test", "~/src", "example.com", "https://bad link"}}}};

    world.manager().load(dev);

    const auto scripts = world.scripts();
    ASSERT_EQ(scripts.size(), 1u);
    struct stat status {};
    ::stat(scripts.front().c_str(), &status);
    // The script is readable, writable and runnable by its owner only.
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    std::ifstream file(scripts.front());
    std::ostringstream text;
    text << file.rdbuf();
    // The script runs under /bin/zsh when that is executable and under /bin/sh otherwise; its text
    // holds the command without its leading "$ ".
    const std::string shell = ::access("/bin/zsh", X_OK) == 0 ? "/bin/zsh" : "/bin/sh";
    EXPECT_EQ(text.str(), launchScriptText("make test", shell));

    ASSERT_EQ(world.desktop.openRequests().size(), 1u);
    const auto& request = world.desktop.openRequests().front();
    EXPECT_FALSE(request.activates);
    // The script comes first, then "~/src" resolved under the simulated home folder, then
    // "example.com" with https added.
    EXPECT_EQ(request.urls, (std::vector<std::string>{"file://" + scripts.front().string(),
                                                       "file://" + (world.managed.folder / "home/src").string(),
                                                       "https://example.com"}));
    EXPECT_TRUE(world.managed.logged("profile Dev: launching com.example.Terminal with 3 items"));

    // An automatic load writes no new script and sends only the two items that are not commands.
    world.manager().load(dev, WindowManager::LoadOrigin::automatic);
    EXPECT_EQ(world.scripts().size(), 1u) << "an automatic load runs no command";
    EXPECT_EQ(world.desktop.openRequests().back().urls.size(), 2u);
}

TEST(ProfileLoadTest, AProfileForTheDisplaysNowPresentAppliesItselfButRunsNoCommand) {
    WorkDesktop world;
    const SimulatedDesktop::DisplaySetup side{.name = "Side", .bounds = {1440, 0, 1280, 800}, .serial = 8, .uuid = "SIDE"};
    DisplayId plugged = world.desktop.addDisplay(side);
    world.managed.advance(2s);
    // Captured with both displays present and not made current, then marked to apply itself and
    // given a command and a web address.
    world.manager().capture("Docked", false);
    Profile docked = *world.stored("Docked");
    docked.autoApply = true;
    docked.open = std::map<std::string, std::vector<std::string>>{{terminalId, {"$ make", "example.com"}}};
    world.store(docked);
    world.desktop.install({.bundleIdentifier = terminalId, .name = "Terminal"});

    world.desktop.removeDisplay(plugged);
    world.managed.advance(2s);
    // Removing the display applies no profile.
    EXPECT_EQ(world.manager().lastProfile(), std::nullopt);
    plugged = world.desktop.addDisplay(side);
    world.managed.advance(2s);

    // Adding the display back applies Docked as an automatic load: it becomes current, but no
    // script is written and only the web address is opened.
    EXPECT_TRUE(world.managed.logged("displays changed to MAIN + SIDE, applying Docked"));
    EXPECT_EQ(world.manager().lastProfile(), "Docked");
    EXPECT_TRUE(world.scripts().empty());
    ASSERT_EQ(world.desktop.openRequests().size(), 1u);
    EXPECT_EQ(world.desktop.openRequests().front().urls, std::vector<std::string>{"https://example.com"});
}

// Unlisted applications: the Finder, this application, the terminal the user typed "load" in, and two others;
// the editor's window is on Desktop 1, captured as "Work".
struct UnlistedDesktop : ProfiledDesktop {
    UnlistedDesktop() {
        // Set before start(), which runs after every member application is launched, so the
        // manager is told which process is its own.
        managed.ownPid = own;
        start();
        manager().capture("Work", false);
        // Opening and clicking a terminal window on Desktop 2 leaves Terminal in front.
        click(openOn(terminal, 2));
    }
    bool hidden(std::int32_t pid) const { return desktop.isHidden(pid); }
    Profile work() const { return *stored("Work"); }

    const std::int32_t finder = desktop.launch({.bundleIdentifier = "com.apple.finder", .name = "Finder"});
    const std::int32_t own = desktop.launch({.bundleIdentifier = "com.brenvald.quillmere", .name = "Quillmere"});
    const std::int32_t terminal = launch("Terminal");
    const std::int32_t notes = launch("Notes");
    const std::int32_t player = launch("Player");
    const std::int32_t editor = launch("Editor");
    const WindowId a = openOn(editor, 1);
};

TEST(ProfileLoadTest, UnlistedApplicationsAreHiddenOrQuitAsTheUserAnswers) {
    struct Case {
        const char* name;
        bool hide;
        bool quit;
        std::optional<AlertAnswer> answer;
        bool quits;
        bool hides;
    };
    // Hide alone hides Notes and Player without asking. Quit asks and, answered with the first
    // button, asks both to quit and hides nothing. The second button skips both the quitting and
    // the hiding.
    const std::vector<Case> cases{
        {"hide", true, false, std::nullopt, false, true},
        {"quit after Quit Apps", false, true, AlertAnswer{0, false}, true, false},
        {"Skip quits and hides nothing", true, true, AlertAnswer{1, false}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnlistedDesktop world;
        Profile work = world.work();
        work.hideUnlisted = c.hide;
        work.quitUnlisted = c.quit;
        if (c.answer)
            world.desktop.answerAlert(*c.answer);

        world.manager().load(work);

        // Only a profile that quits asks, and its alert names the applications it would quit.
        EXPECT_EQ(world.desktop.alerts().size(), c.quit ? 1u : 0u);
        if (c.quit) {
            EXPECT_EQ(world.desktop.alerts().front().informativeText,
                      "Notes, Player\n\nApps with unsaved changes will ask before quitting.");
        }
        const std::vector<std::int32_t> quit{world.notes, world.player};
        EXPECT_EQ(world.desktop.terminateRequests(), c.quits ? quit : std::vector<std::int32_t>{});
        EXPECT_EQ(world.hidden(world.notes), c.hides);
        EXPECT_EQ(world.hidden(world.player), c.hides);
        // The Finder, this application, the front terminal and the listed editor are not hidden in
        // any case.
        for (std::int32_t untouched : {world.finder, world.own, world.terminal, world.editor})
            EXPECT_FALSE(world.hidden(untouched)) << untouched;
    }
}

TEST(ProfileLoadTest, ATickedQuitConfirmationHoldsForThatProfileOnly) {
    UnlistedDesktop world;
    Profile work = world.work();
    work.quitUnlisted = true;
    // Both refuse to quit, so they are still unlisted at the second load.
    world.desktop.refuseTermination(world.notes);
    world.desktop.refuseTermination(world.player);
    // The second field ticks the checkbox, which the two loads below depend on.
    world.desktop.answerAlert({0, true});

    world.manager().load(work);
    world.manager().load(work);
    // The second load of Work does not ask again but still sends both terminate requests, 2 + 2 =
    // 4 in all, and the tick is stored under the profile's name.
    EXPECT_EQ(world.desktop.alerts().size(), 1u);
    EXPECT_EQ(world.desktop.terminateRequests().size(), 4u);
    EXPECT_EQ(world.desktop.boolean("quitUnlistedConfirmed.Work"), true);

    work.name = "Other";
    world.manager().load(work);
    // A profile named Other has no tick stored, so it asks again.
    EXPECT_EQ(world.desktop.alerts().size(), 2u);
}

} // namespace
} // namespace quillmere
