/*
 * Tests the window manager's core lifecycle on a ManagedDesktop, which exposes a simulated
 * desktop, a log sink with signposts, the published statuses, profile and session stores, a queue
 * and the manager itself. Each test builds displays, applications and windows on the simulated
 * desktop, then starts or updates the manager and checks what came out. The checks look at
 * accessibility writes in the desktop's trace, signpost intervals in the log, layouts stored in
 * snapshots, and statuses. Settings given to update before start take effect at start. Time and
 * queued work move only through settle and advance, so the order of those calls decides what a
 * check can see.
 */
#include "support/ManagedDesktop.h"
#include "support/Printers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// Matches by prefix, so the caller must end the prefix where an id ends or one window's lines
// would also count another's.
std::size_t countOf(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<std::size_t>(
        std::ranges::count_if(lines, [&](const std::string& line) { return line.starts_with(prefix); }));
}

// Only begin edges are counted, so each interval counts once whether or not it has ended.
std::size_t intervals(const CapturingLogSink& log, const std::string& name) {
    return static_cast<std::size_t>(std::ranges::count_if(log.signposts(), [&](const SignpostEntry& entry) {
        return entry.name == name && entry.edge == SignpostEdge::begin;
    }));
}

// Members are initialized in declaration order, so managed exists before desktop refers into it
// and before main adds the 1440 by 900 display with two desktops.
class WindowManagerCoreTest : public testing::Test {
  protected:
    std::int32_t launch(const std::string& name) { return managed.launch(name); }

    ManagedDesktop managed;
    SimulatedDesktop& desktop = managed.desktop;
    const DisplayId main = desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1440, 900}, .desktops = 2});
};

// Three editor windows sit on the main display and two terminal windows sit on the side display
// from x 1440, so two Spaces hold windows.
TEST_F(WindowManagerCoreTest, StartsOnTwoDisplaysWritingEachWindowOnceAfterEverySpaceIsSettled) {
    desktop.addDisplay({.name = "Side", .bounds = {1440, 0, 1920, 1080}});
    const auto editor = launch("Editor");
    const auto terminal = launch("Terminal");
    std::vector<WindowId> windows;
    for (const double x : {100.0, 200.0, 300.0})
        windows.push_back(desktop.openWindow(editor, {.frame = {x, 100, 500, 400}}));
    for (const double x : {1500.0, 1600.0})
        windows.push_back(desktop.openWindow(terminal, {.frame = {x, 100, 500, 400}}));
    // Settling before tracing is switched on keeps the writes made while opening windows out of
    // the counts, so only start's writes are checked.
    managed.settle();
    desktop.traceAccessibility(true);

    managed.manager().start();

    for (WindowId window : windows) {
        // The trailing space keeps window 1 from also matching the lines of window 10.
        const std::string prefix = "write window " + std::to_string(window) + " ";
        EXPECT_EQ(countOf(desktop.accessibilityTrace(), prefix + "AXSize"), 2u) << window;
        EXPECT_EQ(countOf(desktop.accessibilityTrace(), prefix + "AXPosition"), 1u) << window;
    }
    // One apply for each of the two Spaces with windows, then the Space-change pass lays both out again.
    EXPECT_EQ(intervals(managed.log, "Layout"), 4u);
    EXPECT_EQ(intervals(managed.log, "Space change"), 1u);
    // The leftmost of the two side windows must start 10 points in from that display's left edge
    // at 1440.
    EXPECT_EQ(std::min(desktop.frame(windows[3])->minX(), desktop.frame(windows[4])->minX()), 1440 + 10);
}

// A Space settles when it is first seen, which keeps the arrangement on it: at start, every display's.
TEST_F(WindowManagerCoreTest, SettlesTheSpaceOfEveryDisplayAtStart) {
    desktop.addDisplay({.name = "Side", .bounds = {1440, 0, 1920, 1080}});
    const auto terminal = launch("Terminal");
    // Admission alone would tile the newer window first, on the left.
    const WindowId older = desktop.openWindow(terminal, {.frame = {1440, 25, 960, 1055}});
    const WindowId newer = desktop.openWindow(terminal, {.frame = {2400, 25, 960, 1055}});
    managed.start();

    // Desktop 1 here is the side display's, which must also settle when first seen.
    EXPECT_TRUE(managed.logged("first shown: keeping the arrangement on desktop 1")) << "the side display's";
    EXPECT_LT(desktop.frame(older)->maxX(), desktop.frame(newer)->minX());
}

// The update comes before start, so it must be held and used for the windows admitted at start
// rather than written at once.
TEST_F(WindowManagerCoreTest, AdmitsTheWindowsAtStartUnderTheConfigurationDeliveredBeforeIt) {
    const auto notes = launch("Notes");
    const WindowId window = desktop.openWindow(notes, {.frame = {100, 100, 500, 400}});
    Settings settings = Settings::default_(DesktopWords::mac);
    settings.floatApps.push_back("Notes");
    settings.spaces = {{.space = 1, .label = "Mail", .layout = LayoutMode::stack}};
    desktop.traceAccessibility(true);

    managed.manager().update(settings);
    EXPECT_EQ(countOf(desktop.accessibilityTrace(), "write"), 0u) << "nothing is written before start";
    managed.manager().start();

    // storedLayout gives a pointer that is null when no layout is stored for that Space, hence the
    // ASSERT before it is dereferenced.
    const SpaceLayout* layout = managed.snapshot().layouts.storedLayout(desktop.currentSpace(main));
    ASSERT_NE(layout, nullptr);
    // Stack comes from the Space rule for Space 1, and floating comes from Notes being listed in
    // floatApps.
    EXPECT_EQ(layout->mode, LayoutMode::stack);
    EXPECT_TRUE(layout->floating.contains(window));
    EXPECT_EQ(managed.manager().status().label, "Mail");
}

// Each case is a pair of updates. The first resets to defaults, so every edit is compared against
// defaults and not against the previous case's edit.
TEST_F(WindowManagerCoreTest, ReappliesOnlyWhenSpacingOrAlgorithmsChange) {
    const auto editor = launch("Editor");
    desktop.openWindow(editor, {.frame = {100, 100, 500, 400}});
    desktop.openWindow(editor, {.frame = {200, 100, 500, 400}});
    managed.manager().start();

    struct Case {
        const char* change;
        std::function<void(Settings&)> edit;
        bool reapplies;
    };
    const std::vector<Case> cases{
        {"ratio alone", [](Settings& s) { s.ratio = 0.7; }, false},
        {"animation switch", [](Settings& s) { s.animateWindows = true; }, false},
        {"padding unset to 0", [](Settings& s) { s.padding = 0; }, true},
        {"gap set", [](Settings& s) { s.gap = 20; }, true},
        {"spacing unset to true", [](Settings& s) { s.spacing = true; }, false},
        {"spacing off", [](Settings& s) { s.spacing = false; }, true},
        {"stacking", [](Settings& s) { s.stacking = StackAlgorithm::accordion; }, true},
        {"stacking unset to fill", [](Settings& s) { s.stacking = StackAlgorithm::fill; }, false},
        {"tiling unset to bsp", [](Settings& s) { s.tiling = TileAlgorithm::bsp; }, false},
        {"tiling", [](Settings& s) { s.tiling = TileAlgorithm::i3; }, true},
    };
    for (const Case& c : cases) {
        Settings settings = Settings::default_(DesktopWords::mac);
        managed.manager().update(settings);
        c.edit(settings);
        // Both counters are read after the reset update, so only the edited update's effects are
        // measured.
        const std::size_t before = intervals(managed.log, "Layout");
        const std::size_t published = managed.statuses.size();
        managed.manager().update(settings);
        EXPECT_EQ(intervals(managed.log, "Layout") > before, c.reapplies) << c.change;
        // Laying out the current Space publishes as well.
        EXPECT_EQ(managed.statuses.size() > published + 1, c.reapplies) << c.change;
        // Even an update that does not reapply adds at least one status.
        EXPECT_GT(managed.statuses.size(), published) << c.change << ": every update publishes";
    }
}

// The window is opened on the main display's second desktop, which is not shown at start, yet
// start must still store a layout for it.
TEST_F(WindowManagerCoreTest, ATilingChangeReachesTheLayoutsOfSpacesNotShown) {
    const SpaceId hidden = desktop.spaceOrder(main)[1];
    const auto editor = launch("Editor");
    desktop.openWindow(editor, {.frame = {100, 100, 500, 400}, .space = hidden});
    managed.manager().start();
    ASSERT_NE(managed.snapshot().layouts.storedLayout(hidden), nullptr);

    Settings settings = Settings::default_(DesktopWords::mac);
    settings.tiling = TileAlgorithm::masterStack;
    settings.stacking = StackAlgorithm::accordion;
    managed.manager().update(settings);

    // The hidden Space is not laid out, but its stored layout must carry the new tiling and
    // stacking algorithms.
    EXPECT_EQ(managed.snapshot().layouts.storedLayout(hidden)->tiling, TileAlgorithm::masterStack);
    EXPECT_EQ(managed.snapshot().layouts.storedLayout(hidden)->stacking, StackAlgorithm::accordion);
}

// The out-of-range values are brought into range: border opacity 0 is raised to 0.1 and dim
// opacity 1 is lowered to 0.9.
TEST_F(WindowManagerCoreTest, ClampsTheHighlightOpacities) {
    desktop.addDisplay({.bounds = {1440, 0, 800, 600}});
    const auto editor = launch("Editor");
    const WindowId window = desktop.openWindow(editor, {.frame = {100, 100, 500, 400}});
    desktop.focus(window);
    managed.manager().start();

    Settings settings = Settings::default_(DesktopWords::mac);
    settings.activeBorder = true;
    settings.dimInactive = true;
    settings.borderOpacity = 0;
    settings.dimOpacity = 1;
    managed.manager().update(settings);
    managed.settle();

    bool sawBorder = false;
    bool sawShade = false;
    // Panels are told apart by content: one holding a BorderView is the focus border, and a
    // visible panel with no content is a dimming shade.
    for (const sim::Panel* panel : desktop.panels()) {
        if (const auto* border = dynamic_cast<const BorderView*>(panel->content.get())) {
            EXPECT_DOUBLE_EQ(border->opacity, 0.1);
            sawBorder = true;
        } else if (!panel->content && panel->visible) {
            EXPECT_EQ(panel->style.background, Color::black(0.9));
            sawShade = true;
        }
    }
    // Both kinds must be found, or the loop would pass without checking anything.
    EXPECT_TRUE(sawBorder && sawShade);
}

TEST_F(WindowManagerCoreTest, PausingSuspendsTheBorderAndResumingRunsTheSpacePass) {
    const auto editor = launch("Editor");
    const WindowId window = desktop.openWindow(editor, {.frame = {100, 100, 500, 400}});
    desktop.focus(window);
    Settings settings = Settings::default_(DesktopWords::mac);
    settings.activeBorder = true;
    managed.manager().update(settings);
    managed.manager().start();
    managed.settle();
    // The border counts as shown only while its panel is visible, not merely while it exists.
    const auto borderShown = [&] {
        return std::ranges::any_of(desktop.panels(), [](const sim::Panel* panel) {
            return dynamic_cast<const BorderView*>(panel->content.get()) && panel->visible;
        });
    };
    ASSERT_TRUE(borderShown());

    // Counting is relative to the passes already made by start and settle.
    const std::size_t passes = intervals(managed.log, "Space change");
    managed.manager().togglePause();
    EXPECT_TRUE(managed.manager().pausedByHand());
    EXPECT_TRUE(managed.manager().status().paused);
    EXPECT_FALSE(borderShown());
    EXPECT_TRUE(managed.logged("tiling paused"));

    managed.manager().togglePause();
    EXPECT_TRUE(borderShown());
    EXPECT_TRUE(managed.logged("tiling resumed"));
    // A pause followed by a resume adds exactly two Space change passes.
    EXPECT_EQ(intervals(managed.log, "Space change"), passes + 2);
}

// The stored lastProfile names a profile that was never saved, so start must clear it from the
// manager and from the desktop's string store.
TEST_F(WindowManagerCoreTest, ForgetsACurrentProfileThatNoLongerExists) {
    desktop.setString("lastProfile", "Gone");
    managed.manager().start();

    EXPECT_EQ(managed.manager().lastProfile(), std::nullopt);
    EXPECT_EQ(managed.manager().lastProfileIcon(), std::nullopt);
    EXPECT_EQ(desktop.string("lastProfile"), std::nullopt);
}

TEST_F(WindowManagerCoreTest, KeepsACurrentProfileThatExistsWithItsSymbol) {
    Profile profile;
    profile.name = "Writing";
    // save reports nothing on success, so ASSERT_FALSE checks that the profile was written.
    ASSERT_FALSE(managed.profiles.save(profile));
    desktop.setString("lastProfile", "Writing");
    managed.manager().start();

    EXPECT_EQ(managed.manager().lastProfile(), "Writing");
    EXPECT_EQ(managed.manager().status().profile, "Writing");
    // The profile has no icon set, so the status carries Profile::defaultIcon.
    EXPECT_EQ(managed.manager().status().profileIcon, std::string(Profile::defaultIcon));
}

// The record of a Space not shown yet waits for it, and is saved again with the session as the
// application quits.
TEST_F(WindowManagerCoreTest, KeepsTheFirstOfTwoSessionSpacesWithOneId) {
    // Both records take the id of the hidden second desktop. Their layout.space values 1 and 2
    // only make the two records tell apart.
    Session::Space first{.id = static_cast<std::int64_t>(desktop.spaceOrder(main)[1])};
    first.layout.space = 1;
    Session::Space second = first;
    second.layout.space = 2;
    managed.sessions.save(managed.sessions.session({first, second}));
    managed.start();
    // Quitting and then settling lets the session be written again before it is loaded.
    desktop.quitOwnApplication();
    managed.settle();

    const auto saved = managed.sessions.load();
    ASSERT_TRUE(saved);
    // Only the first record survives, compared as a whole.
    EXPECT_THAT(saved->spaces, ElementsAre(first));
}

TEST_F(WindowManagerCoreTest, IgnoresASessionOfAnotherWindowServer) {
    const Session::Space space{.id = static_cast<std::int64_t>(desktop.spaceOrder(main)[1])};
    // The store has identity values of its own but writes to the managed store's own session file,
    // so start must treat the saved session as another window server's.
    const SessionStore other(std::int64_t{1}, std::int32_t{4242}, managed.folder / "session.json");
    other.save(other.session({space}));
    managed.start();
    desktop.quitOwnApplication();
    managed.settle();

    const auto saved = managed.sessions.load();
    ASSERT_TRUE(saved);
    // The foreign record is dropped, so the session saved at quit has no Spaces at all.
    EXPECT_TRUE(saved->spaces.empty());
}

TEST_F(WindowManagerCoreTest, ADestroyedManagerLeavesNothingBehindOnTheQueue) {
    const auto editor = launch("Editor");
    desktop.openWindow(editor, {.frame = {100, 100, 500, 400}});
    managed.manager().start();
    // Adding and at once removing a display leaves the displays unsettled, so the manager still
    // has work waiting when it is destroyed.
    desktop.removeDisplay(desktop.addDisplay({.bounds = {1440, 0, 800, 600}}));
    managed.settle();
    ASSERT_TRUE(managed.snapshot().displaysUnsettled);

    // After the manager is destroyed, new applications, windows and five seconds of time must
    // schedule nothing.
    managed.made.reset();
    desktop.launch({.name = "Late"});
    desktop.openWindow(editor, {.frame = {100, 100, 500, 400}});
    managed.advance(5s);
    EXPECT_EQ(managed.queue.scheduledCount(), 0u);
}

} // namespace
} // namespace quillmere
