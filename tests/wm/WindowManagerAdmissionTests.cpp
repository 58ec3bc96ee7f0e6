/*
 * Tests check how the manager admits new windows. They cover routing rules and following, floating
 * for size limits no tile can meet, hinted minimums known before the first placement, and profile
 * debts. They also cover pausing, full-screen and title rules, where a new tile splits, dropped
 * saved slots, and windows on every Space. ThreeDesktops supplies one display with three Desktops.
 * Its open settles after each window, so each window is admitted before the next appears. Its
 * start applies the settings before starting the manager, so rules hold from the first admission.
 * Tests that loop build a fresh ThreeDesktops for each round, so no state carries between cases.
 */
#include "core/SpaceSnapshot.h"
#include "support/ManagedDesktop.h"
#include "support/Printers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

// One display with three Desktops, the manager not yet started.
struct ThreeDesktops {
    std::int32_t launch(const std::string& name) { return managed.launch(name); }
    // x lets a test place windows at different left edges, so their order on screen is known.
    WindowId open(std::int32_t app, const std::string& title = "", double x = 100) {
        const WindowId window = desktop.openWindow(app, {.title = title, .frame = {x, 100, 500, 400}});
        managed.settle();
        return window;
    }
    void start(const Settings& settings = Settings::default_(DesktopWords::mac)) {
        managed.manager().update(settings);
        managed.start();
    }
    std::optional<SpaceId> layoutSpace(WindowId window) { return managed.manager().layoutSpace(window); }
    // Desktop numbers are 1-based: 1 maps to index 0 of the display's order.
    SpaceId desktopNumbered(int number) { return desktop.spaceOrder(main)[static_cast<std::size_t>(number - 1)]; }

    ManagedDesktop managed;
    SimulatedDesktop& desktop = managed.desktop;
    // main is initialised after managed and desktop, which come first in declaration order.
    const DisplayId main = desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1440, 900}, .desktops = 3});
};

class AdmissionTest : public testing::Test, public ThreeDesktops {};

// The Mail rule sends the window to Desktop 3, both in the layout and on the system. The display
// switches there only when followRoutedWindows is set. Advancing 3 s lets the routing finish.
TEST_F(AdmissionTest, ARuleSendsANewWindowToItsDesktopAndFollowsItOnlyWhenAsked) {
    for (const bool follow : {false, true}) {
        ThreeDesktops test;
        Settings settings = Settings::default_(DesktopWords::mac);
        settings.appSpaces = {{"Mail", 3}};
        settings.followRoutedWindows = follow;
        test.start(settings);

        const WindowId window = test.open(test.launch("Mail"));
        test.managed.advance(3s);

        EXPECT_EQ(test.layoutSpace(window), test.desktopNumbered(3)) << "follow " << follow;
        EXPECT_THAT(test.desktop.spaces(window), ElementsAre(test.desktopNumbered(3))) << "follow " << follow;
        EXPECT_EQ(test.desktop.currentSpace(test.main), test.desktopNumbered(follow ? 3 : 1)) << "follow " << follow;
        EXPECT_TRUE(test.managed.logged("tracked " + std::to_string(window) + " Mail on space 3 floating=false"));
    }
}

// A window whose hinted limits no tile can meet (a minimum larger than the display, a minimum above its
// maximum) would cover its neighbours or squeeze them: it floats, said once, and the others keep their tiles.
TEST_F(AdmissionTest, AWindowNoTileCanHoldFloatsAndTheOthersKeepTheirTiles) {
    // The cases are a minimum of 100000 by 100000 on a 1440 by 900 display, and a minimum of 900
    // by 700 above a maximum of 100 by 80.
    struct Case {
        const char* name;
        Size minimum;
        std::optional<Size> maximum;
    };
    for (const Case& c : {Case{"minimum larger than the display", {100000, 100000}, std::nullopt},
                          Case{"minimum above the maximum", {900, 700}, Size{100, 80}}}) {
        ThreeDesktops test;
        test.start();
        const auto terminal = test.launch("Terminal");
        const WindowId left = test.open(terminal, "left"), right = test.open(terminal, "right", 700);
        // The two tiles' frames are taken before the odd window opens; they must be unchanged
        // afterwards.
        const auto before = std::pair(test.desktop.frame(left), test.desktop.frame(right));

        const WindowId odd = test.desktop.openWindow(test.launch("Odd"), {.frame = {200, 200, 500, 400},
                                                                           .minimumSize = c.minimum,
                                                                           .maximumSize = c.maximum,
                                                                           .publishesLimits = true});
        test.managed.advance(1s);

        const SpaceLayout* layout = test.managed.snapshot().layouts.storedLayout(test.desktopNumbered(1));
        ASSERT_TRUE(layout) << c.name;
        EXPECT_TRUE(layout->floating.contains(odd)) << c.name;
        EXPECT_EQ(std::pair(test.desktop.frame(left), test.desktop.frame(right)), before) << c.name;
        // Counts the float messages for this window: exactly one is expected, not one per layout
        // pass.
        const auto said = std::ranges::count_if(test.managed.log.entries(), [&](const LogEntry& entry) {
            return entry.message.starts_with("window " + std::to_string(odd) + " of Odd floats: ");
        });
        EXPECT_EQ(said, 1) << c.name;
    }
}

// The hinted minimum is known when the window is first placed, so that its tile is not split too small
// for it: a person sees it at its place at once, not squeezed and then springing back.
TEST_F(AdmissionTest, AHintedMinimumIsKnownBeforeTheWindowIsFirstPlaced) {
    start();
    const WindowId wide = open(launch("Terminal"), "wide");
    // Tracing starts after the first window, so only writes made while admitting the Planner
    // window are checked.
    desktop.traceAccessibility(true);
    const WindowId calculator = desktop.openWindow(launch("Planner"), {.frame = {200, 200, 500, 400},
                                                                         .minimumSize = {1000, 300},
                                                                         .publishesLimits = true});
    managed.advance(1s);

    ASSERT_TRUE(desktop.frame(calculator) && desktop.frame(wide));
    EXPECT_GE(desktop.frame(calculator)->width(), 1000);
    EXPECT_EQ(desktop.frame(calculator)->intersection(*desktop.frame(wide)).area(), 0);
    const std::string written = "write window " + std::to_string(calculator) + " AXSize ";
    // Each AXSize write for the new window is parsed for its leading width, and every such width
    // must be at least the 1000 minimum.
    for (const std::string& line : desktop.accessibilityTrace())
        EXPECT_TRUE(!line.starts_with(written) || std::stod(line.substr(written.size())) >= 1000)
            << "squeezed first: " << line;
}

TEST_F(AdmissionTest, ARuleNamingTheDesktopAlreadyShownNeitherMovesNorFollows) {
    Settings settings = Settings::default_(DesktopWords::mac);
    // Mail's rule names the Desktop already shown. Notes names Desktop 7, which does not exist, so
    // that rule is ignored and Notes stays on Desktop 1.
    settings.appSpaces = {{"Mail", 1}, {"Notes", 7}};
    settings.followRoutedWindows = true;
    start(settings);
    desktop.switchSpace(main, desktopNumbered(2));
    managed.settle();
    desktop.switchSpace(main, desktopNumbered(1));
    managed.settle();

    const WindowId mail = open(launch("Mail"));
    const WindowId notes = open(launch("Notes"));
    managed.advance(3s);

    EXPECT_EQ(layoutSpace(mail), desktopNumbered(1));
    EXPECT_EQ(layoutSpace(notes), desktopNumbered(1)) << "a rule naming a missing Desktop is ignored";
    EXPECT_EQ(desktop.currentSpace(main), desktopNumbered(1));
}

TEST_F(AdmissionTest, AProfileDebtIsPaidOneWindowAtATimeBeforeAnyRule) {
    Settings settings = Settings::default_(DesktopWords::mac);
    settings.appSpaces = {{"Mail", 3}};
    start(settings);
    const auto mail = launch("Mail");
    managed.settle();
    // A profile of two Mail windows, neither open: Desktop 2 is owed the first, Desktop 1 the second.
    const auto mailOn = [](std::int64_t desktop, int index) {
        return SpaceSnapshot{.space = desktop, .tree = LayoutSnapshot::tile({{"com.example.Mail", index}})};
    };
    // The debt is paid in window order: the first Mail window goes to Desktop 2 and the second to
    // Desktop 1. The third finds no debt left and the Mail rule sends it to Desktop 3.
    managed.manager().load({.name = "Mail", .spaces = {mailOn(2, 0), mailOn(1, 1)}});

    const WindowId first = open(mail, "", 100);
    const WindowId second = open(mail, "", 200);
    const WindowId third = open(mail, "", 300);
    managed.advance(3s);

    EXPECT_EQ(layoutSpace(first), desktopNumbered(2));
    EXPECT_EQ(layoutSpace(second), desktopNumbered(1));
    EXPECT_EQ(layoutSpace(third), desktopNumbered(3));
    EXPECT_EQ(desktop.currentSpace(main), desktopNumbered(1))
        << "a window routed for a profile is not followed";
    EXPECT_TRUE(managed.logged("profile owes com.example.Mail desktop 2: routing window " + std::to_string(first)));
}

TEST_F(AdmissionTest, WhilePausedANewWindowIsAdmittedWhereItOpensWithoutRulesOrWrites) {
    Settings settings = Settings::default_(DesktopWords::mac);
    settings.appSpaces = {{"Player", 2}};
    settings.fullScreenApps = std::vector<std::string>{"Player"};
    start(settings);
    // Pausing before the app launches means the rules for Player are not applied to its new
    // window.
    managed.manager().togglePause();
    const auto player = launch("Player");
    managed.settle();
    desktop.traceAccessibility(true);

    const WindowId window = open(player);
    managed.advance(1s);

    EXPECT_EQ(layoutSpace(window), desktopNumbered(1));
    EXPECT_THAT(desktop.spaces(window), ElementsAre(desktopNumbered(1)));
    // No accessibility write may occur while paused, so the window keeps its place and size.
    for (const std::string& line : desktop.accessibilityTrace())
        EXPECT_FALSE(line.starts_with("write")) << line;
    EXPECT_FALSE(managed.logged("rule: Player opens full screen"));
}

TEST_F(AdmissionTest, AFullScreenRuleActsOnNewWindowsOnly) {
    Settings settings = Settings::default_(DesktopWords::mac);
    settings.fullScreenApps = std::vector<std::string>{"Player"};
    const auto player = launch("Player");
    // This window opens before the manager starts, so the full-screen rule must leave it on
    // Desktop 1.
    const WindowId existing = open(player, "", 100);
    start(settings);

    const WindowId fresh = open(player, "", 300);
    EXPECT_TRUE(managed.logged("rule: Player opens full screen"));
    // At 250 ms the new window is still on Desktop 1; by 350 ms it has moved to a Space of its
    // own.
    managed.advance(250ms);
    EXPECT_EQ(desktop.spaces(fresh), std::vector{desktopNumbered(1)}) << "not before 0.3 s";
    managed.advance(100ms);

    ASSERT_EQ(desktop.spaces(fresh).size(), 1u);
    EXPECT_TRUE(desktop.spaces(fresh).front() != desktopNumbered(1));
    EXPECT_THAT(desktop.spaces(existing), ElementsAre(desktopNumbered(1)));
}

TEST_F(AdmissionTest, FloatsAWindowWhoseTitleMatchesARuleOfItsApplication) {
    Settings settings = Settings::default_(DesktopWords::mac);
    // The title pattern "^Copy" matches "Copying 3 items" but not "Documents". Only the matching
    // window floats, and it keeps the frame it opened with.
    settings.floatTitles = {{.app = "Finder", .title = "^Copy"}};
    start(settings);
    const auto finder = launch("Finder");
    const WindowId copy = open(finder, "Copying 3 items");
    const WindowId folder = open(finder, "Documents");

    const SpaceLayout& layout = *managed.snapshot().layouts.storedLayout(desktopNumbered(1));
    EXPECT_THAT(layout.floating, ElementsAre(copy));
    EXPECT_THAT(layout.tree.windows(), ElementsAre(folder));
    EXPECT_TRUE(managed.logged("tracked " + std::to_string(copy) + " Finder on space 1 floating=true"));
    EXPECT_EQ(desktop.frame(copy), Rect(100, 100, 500, 400)) << "a floating window is never moved";
}

TEST_F(AdmissionTest, ANewWindowSplitsTheTileThatLastHadFocus) {
    const auto editor = launch("Editor");
    const WindowId left = open(editor, "", 100);
    const WindowId right = open(editor, "", 200);
    start();
    // Tiling may reorder the two windows, so the leftmost tile is found from the frames rather
    // than assumed.
    const WindowId focused = desktop.frame(left)->minX() < desktop.frame(right)->minX() ? left : right;
    const WindowId other = focused == left ? right : left;
    const Rect otherFrame = *desktop.frame(other);
    desktop.focus(focused);
    managed.settle();

    const WindowId added = open(editor, "", 300);

    EXPECT_EQ(desktop.frame(other), otherFrame);
    // The new window splits the focused tile: it shares that tile's left edge, and the other tile
    // keeps its frame.
    EXPECT_EQ(desktop.frame(added)->minX(), desktop.frame(focused)->minX());
}

TEST_F(AdmissionTest, ASavedSlotOnAnotherSpaceIsDroppedAndTheWindowAdmittedAsNew) {
    const auto editor = launch("Editor");
    const WindowId kept = open(editor, "", 100);
    const WindowId away = open(editor, "", 200);
    start();
    // Minimising first and moving while minimised leaves the window's saved slot on Desktop 1
    // while the window itself is on Desktop 2.
    desktop.minimize(away, true);
    managed.settle();
    managed.spaces.move(away, desktopNumbered(2));
    managed.settle();

    desktop.minimize(away, false);
    managed.settle();

    EXPECT_EQ(layoutSpace(away), desktopNumbered(2));
    const std::string back = "window " + std::to_string(away) + " back in its old place";
    EXPECT_FALSE(managed.logged(back));
    // With away admitted on Desktop 2, kept is the only tile on Desktop 1 and takes the display's
    // width less 10.
    EXPECT_EQ(desktop.frame(kept)->width(), 1440 - 10);

    // Dropped, not kept for later: back on its old Space and shown again after a hide, it is admitted as new.
    managed.spaces.move(away, desktopNumbered(1));
    managed.settle();
    desktop.hide(editor);
    managed.settle();
    desktop.unhide(editor);
    managed.settle();
    EXPECT_EQ(layoutSpace(away), desktopNumbered(1));
    EXPECT_FALSE(managed.logged(back));
}

// A window on every Desktop stands on one display all the same: it is tiled there, on the Space that display
// shows, whether the displays share one Space list (X11, KWin) or have their own.
TEST(AdmissionOnEverySpace, AWindowOnEveryDesktopIsTiledOnTheDisplayItStandsOn) {
    for (const auto form :
         {SimulatedDesktop::SpaceListForm::shared, SimulatedDesktop::SpaceListForm::perDisplay}) {
        ManagedDesktop managed(form);
        SimulatedDesktop& desktop = managed.desktop;
        desktop.addDisplay({.name = "Left", .bounds = {0, 0, 1440, 900}, .desktops = 2});
        const DisplayId right =
            desktop.addDisplay({.name = "Right", .bounds = {1440, 0, 1440, 900}, .desktops = 2});
        const std::int32_t clock = managed.launch("Clock");
        const WindowId everywhere =
            desktop.openWindow(clock, {.frame = {1600, 100, 500, 400}, .onAllSpaces = true});
        managed.settle();
        managed.manager().update(Settings::default_(DesktopWords::mac));
        managed.start();

        const auto shown = managed.spaces.desktops().visible();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(managed.manager().layoutSpace(everywhere), shown[1])
            << (form == SimulatedDesktop::SpaceListForm::shared);
        const auto frame = desktop.frame(everywhere);
        ASSERT_TRUE(frame);
        EXPECT_TRUE(desktop.bounds(right).contains(frame->center())) << "moved to " << frame->minX();
    }
}

} // namespace
} // namespace quillmere
