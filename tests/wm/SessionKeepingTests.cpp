/*
 * Tests how the window manager saves each Space's layout to a session file and restores it when it
 * starts again. SessionDesktop quits and relaunches the manager over one simulated desktop, so
 * windows can be closed or opened while it is not running. relaunch can put in a SessionStore with
 * another boot and window-server stamp, and it applies settings before start so they take part in
 * restoring. Tests read the outcome from the stored layouts, the log's "restore desktop" lines,
 * whether the file exists and the loaded Session records, and use the managed clock to pin down
 * when saves happen.
 */
#include "platform/sim/SimulatedScenario.h"
#include "support/CommandedDesktop.h"
#include "support/Printers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

// A reference is an application key and that application's window index, as in saved records.
WindowRef ref(const std::string& app, std::int64_t index) {
    return {app, index};
}

// Two editor windows and a note on the first of two Desktops of a 1440 x 900 display.
struct SessionDesktop : CommandedDesktop {
    // The user quits the application.
    void quit() {
        // Quitting saves the session at once, as a test below checks. Resetting made then destroys
        // the manager, so the next start runs a new one over the same desktop and file.
        desktop.quitOwnApplication();
        managed.settle();
        managed.made.reset();
    }
    // The application starts again, stamped by `store` when given.
    void relaunch(const SessionStore* store = nullptr,
                  const Settings& settings = Settings::default_(DesktopWords::mac)) {
        // The store carries the stamps the new manager checks the saved session against.
        if (store)
            managed.made = std::make_unique<WindowManager>(managed.services(store));
        // Settings go in before start, so restoring already sees them.
        manager().update(settings);
        start();
    }

    const SpaceLayout& layout(SpaceId space) { return *snapshot().layouts.storedLayout(space); }
    // True when any log entry starts with "restore desktop", the prefix of the restore line
    // checked elsewhere.
    bool restoredAny() const {
        for (const LogEntry& entry : managed.log.entries())
            if (entry.message.starts_with("restore desktop"))
                return true;
        return false;
    }
    std::filesystem::path file() const { return managed.sessions.file(); }
    bool saved() const { return std::filesystem::exists(file()); }
    // Removing the file lets a test see whether a later save writes it again.
    void forgetSave() { std::filesystem::remove(file()); }
    // Matches on the numeric id, cast because records store int64; returns nullptr when the
    // session has no record of that Space.
    const Session::Space* record(const Session& session, SpaceId space) {
        for (const Session::Space& record : session.spaces)
            if (record.id == static_cast<std::int64_t>(space))
                return &record;
        return nullptr;
    }

    const DisplayId main = desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1440, 900}, .desktops = 2});
    const SpaceId first = desktop.spaceOrder(main)[0];
    const SpaceId second = desktop.spaceOrder(main)[1];
    const std::int32_t editor = launch("Editor");
    const std::int32_t notes = launch("Notes");
    const WindowId draft = open(editor, {.frame = {100, 100, 500, 400}});
    const WindowId letter = open(editor, {.frame = {200, 100, 500, 400}});
    const WindowId note = open(notes, {.frame = {300, 100, 500, 400}});
};

// Deriving from both Test and SessionDesktop lets TEST_F bodies use the desktop's members and
// helpers directly.
class SessionKeepingTest : public testing::Test, public SessionDesktop {};

TEST_F(SessionKeepingTest, ARestartWithTheSameStampRestoresTheTreeWithoutClosedWindowsAndAppendsNewOnes) {
    start();
    click(note);
    run("float");
    ASSERT_THAT(layout(first).floating, ElementsAre(note));

    // letter is closed and fresh opened between quit and relaunch, so the manager meets both
    // changes only while restoring.
    quit();
    desktop.closeWindow(letter);
    const WindowId fresh = open(editor, {.frame = {400, 100, 500, 400}});
    relaunch();

    EXPECT_THAT(layout(first).floating, ElementsAre(note)) << "admission alone would have tiled it";
    // letter drops out of the tree, and fresh, which the saved tree never named, is appended after
    // draft.
    EXPECT_THAT(layout(first).tree.windows(), ElementsAre(draft, fresh));
    // The log pairs each reference with the window it found; letter is closed and does not appear.
    EXPECT_TRUE(managed.logged("restore desktop 1: com.example.Editor#0=" + std::to_string(draft) +
                               ", com.example.Notes#0=" + std::to_string(note)));
}

// A copy relaunched once the permission is back starts on the desktop carried over as a scenario; the
// session it finds names the same Spaces and windows, as it would on a Mac, where they outlive the copy.
TEST_F(SessionKeepingTest, ACopyOnTheCarriedOverDesktopRestoresTheLayouts) {
    // So that a fresh desktop would number the windows left otherwise.
    desktop.closeWindow(draft);
    start();
    click(note);
    run("float");
    // Frames are taken before quitting, to compare with the copy's.
    const auto noteFrame = desktop.frame(note);
    const auto letterFrame = desktop.frame(letter);
    quit();

    ManagedDesktop copy;
    // The scenario is written out as text and read back onto the copy's desktop, so the copy sees
    // the same Spaces, windows and frames; each value() call requires its step to succeed.
    SimulatedScenario::read(SimulatedScenario::of(desktop).text().value()).value().applyTo(copy.desktop);
    // The session file is put where the copy's store looks for it before the copy starts.
    std::filesystem::copy_file(file(), copy.sessions.file());
    copy.start();

    EXPECT_THAT(copy.snapshot().layouts.storedLayout(first)->floating, ElementsAre(note));
    EXPECT_THAT(copy.snapshot().layouts.storedLayout(first)->tree.windows(), ElementsAre(letter));
    EXPECT_EQ(copy.desktop.frame(note), noteFrame);
    EXPECT_EQ(copy.desktop.frame(letter), letterFrame);
}

TEST_F(SessionKeepingTest, ASessionOfAnotherBootOrWindowServerIsIgnored) {
    struct Case {
        const char* name;
        std::int64_t boot;
        std::int32_t windowServer;
        bool restored;
    };
    // Only the "same" case matches the saved stamp. A different boot count or window-server pid
    // must make the relaunched manager ignore the file.
    for (const Case c : {Case{"same", 1, SimulatedDesktop::windowServerPid, true},
                         Case{"another boot", 2, SimulatedDesktop::windowServerPid, false},
                         Case{"another window server", 1, SimulatedDesktop::windowServerPid + 1, false}}) {
        SessionDesktop world;
        world.start();
        world.click(world.note);
        world.run("float");
        // Built before quit but used only at relaunch, where it becomes the new manager's store.
        const SessionStore store(c.boot, c.windowServer, world.file());
        world.quit();
        world.relaunch(&store);

        EXPECT_EQ(world.layout(world.first).floating.contains(world.note), c.restored) << c.name;
        // Both the floated note and the restore log line must follow the stamp check.
        EXPECT_EQ(world.restoredAny(), c.restored) << c.name;
    }
}

TEST_F(SessionKeepingTest, AChangedSpaceRuleBeatsTheSavedMode) {
    struct Case {
        const char* name;
        std::vector<Settings::SpaceSettings> rules;
        LayoutMode mode;
    };
    // Both cases save stack mode. The second adds a float rule for Space 1 after the save, and
    // that rule must win.
    for (const Case& c : {Case{"rule as at the save", {}, LayoutMode::stack},
                          Case{"rule changed since", {{.space = 1, .layout = LayoutMode::float_}}, LayoutMode::float_}}) {
        SessionDesktop world;
        world.start();
        world.click(world.draft);
        world.run("layout stack");
        // Built before quit but applied only at relaunch, so the save still records the old rules.
        Settings settings = Settings::default_(DesktopWords::mac);
        settings.spaces = c.rules;
        world.quit();
        world.relaunch(nullptr, settings);

        EXPECT_EQ(world.layout(world.first).mode, c.mode) << c.name;
    }
}

TEST_F(SessionKeepingTest, ARecordWhoseWindowsAllClosedIsDroppedAndTheScreenKept) {
    start();
    quit();
    // With every saved window closed, the record has nothing to restore. fresh must be tiled as on
    // a first start, and no restore line may be logged.
    for (WindowId window : {draft, letter, note})
        desktop.closeWindow(window);
    const WindowId fresh = open(editor, {.frame = {400, 100, 500, 400}});
    relaunch();

    EXPECT_THAT(layout(first).tree.windows(), ElementsAre(fresh));
    EXPECT_FALSE(restoredAny());
}

TEST_F(SessionKeepingTest, ABurstOfLayoutWritesIsSavedOnceASecondAfterTheLast) {
    start();
    // Two seconds let any save from startup land before the file is removed, so only the burst
    // below can write it.
    managed.advance(2s);
    forgetSave();

    // Ten layouts 50 ms apart: the last one is at 450 ms and the loop ends at 500 ms.
    for (int write = 0; write < 10; ++write) {
        manager().layOut(first);
        managed.advance(50ms);
    }
    // 949 ms more puts the clock 999 ms after the last write, still before the save. The next
    // millisecond reaches exactly one second, and the file appears.
    managed.advance(949ms);
    EXPECT_FALSE(saved());
    managed.advance(1ms);
    EXPECT_TRUE(saved());
    forgetSave();
    // Five quiet seconds bring no second save, so the burst is written once.
    managed.advance(5s);
    EXPECT_FALSE(saved());
}

TEST_F(SessionKeepingTest, QuittingSavesAtOnceAndCancelsThePendingSave) {
    start();
    managed.advance(2s);
    manager().layOut(first);
    // The save for this layout is still pending, due half a second from now.
    managed.advance(500ms);
    forgetSave();

    desktop.quitOwnApplication();
    managed.settle();
    EXPECT_TRUE(saved());
    forgetSave();
    // Two seconds cover the time the cancelled save was due.
    managed.advance(2s);
    EXPECT_FALSE(saved());
}

TEST_F(SessionKeepingTest, ReferencesCountPerApplicationFromZeroInEverySpace) {
    const WindowId elsewhere = open(editor, {.frame = {100, 100, 500, 400}, .space = second});
    // Launched by name alone rather than through launch(), so its reference is keyed by "Plain"
    // and not by a com.example id.
    const std::int32_t plain = desktop.launch({.name = "Plain"});
    const WindowId unbundled = open(plain, {.frame = {100, 100, 500, 400}});
    start();
    desktop.quitOwnApplication();
    managed.settle();

    const auto session = managed.sessions.load();
    ASSERT_TRUE(session);
    const Session::Space* shown = record(*session, first);
    const Session::Space* hidden = record(*session, second);
    ASSERT_TRUE(shown && hidden);
    // Indexes start at 0 for each application within each Space: the Editor counts 0 and 1 on the
    // first Space and 0 again on the second.
    EXPECT_EQ(shown->windows, (std::map<WindowRef, WindowId>{{ref("com.example.Editor", 0), draft},
                                                             {ref("com.example.Editor", 1), letter},
                                                             {ref("com.example.Notes", 0), note},
                                                             {ref("Plain", 0), unbundled}}));
    EXPECT_EQ(hidden->windows, (std::map<WindowRef, WindowId>{{ref("com.example.Editor", 0), elsewhere}}));
    // The record keeps the mode as configured and the Desktop's 1-based number.
    EXPECT_EQ(shown->configuredMode, LayoutMode::bsp);
    EXPECT_EQ(shown->layout.space, 1);
}

TEST_F(SessionKeepingTest, ARecordWaitingForItsSpaceIsKeptUntilItsDisplayIsUnplugged) {
    const DisplayId side = desktop.addDisplay({.name = "Side", .bounds = {1440, 0, 1280, 800}, .desktops = 2});
    // Side's second Desktop is not shown, so its record is one waiting for its Space.
    const SpaceId away = desktop.spaceOrder(side)[1];
    const WindowId parked = open(editor, {.frame = {1500, 100, 500, 400}, .space = away});
    start();
    desktop.quitOwnApplication();
    managed.settle();
    const auto before = managed.sessions.load();
    ASSERT_TRUE(before && record(*before, away));

    // The app already quit above. Dropping made and closing parked means the next run never sees
    // that Space's window.
    managed.made.reset();
    desktop.closeWindow(parked);
    relaunch();
    desktop.quitOwnApplication();
    managed.settle();
    const auto carried = managed.sessions.load();
    ASSERT_TRUE(carried && record(*carried, away));
    // The carried record must equal the first one, untouched although its window is gone, unlike
    // the dropped record in the all-closed test.
    EXPECT_EQ(*record(*carried, away), *record(*before, away));

    // Only after Side is unplugged and two seconds pass does the next save leave the record out.
    desktop.removeDisplay(side);
    managed.advance(2s);
    desktop.quitOwnApplication();
    managed.settle();
    const auto after = managed.sessions.load();
    ASSERT_TRUE(after);
    EXPECT_EQ(record(*after, away), nullptr);
}

} // namespace
} // namespace quillmere
