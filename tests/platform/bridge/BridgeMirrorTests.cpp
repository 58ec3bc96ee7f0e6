/*
 * Tests that BridgeMirror keeps a model of the compositor's windows, stacking, desktops, drag and
 * pointer from snapshots and events, and that it reports each difference as an ordered list of
 * MirrorChange kinds. The fixture first applies a two-window snapshot, so each test starts
 * connected with {a} (pid 10) and {b} (pid 20), and it maps string ids to WindowId numbers. Frames
 * written through expect() are read back as asked until a report arrives. lapse() and nextLapse()
 * drive asking again for a frame that never came. Inputs go through readSnapshot, so the mirror
 * sees exactly what the message parser produces.
 */
#include "core/BSPTree.h"
#include "platform/bridge/BridgeMessages.h"
#include "platform/bridge/BridgeMirror.h"
#include "platform/bridge/BridgeSamples.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using nlohmann::json;
using Kind = MirrorChange::Kind;

// Passing through the parser gives the snapshot the same defaults as one read from the bridge.
// value() assumes the sample parsed.
BridgeSnapshot snapshotOf(const std::vector<json>& windows) {
    return BridgeMessages::readSnapshot(samples::snapshot(windows).dump()).value();
}

// Wraps a single window in a snapshot only so the parser can be reused, then takes that one window
// back out.
BridgeWindow windowOf(const json& window) {
    return BridgeMessages::readSnapshot(samples::snapshot({window}).dump()).value().windows[0];
}

// Reduces the changes to their kinds, so tests can check order and count without the other fields.
std::vector<Kind> kinds(const std::vector<MirrorChange>& changes) {
    std::vector<Kind> told;
    for (const MirrorChange& change : changes)
        told.push_back(change.kind);
    return told;
}

class BridgeMirrorTest : public testing::Test {
  protected:
    void SetUp() override {
        // The two windows sit side by side. The tests below show {a} at the bottom of the stacking
        // and {b} as the active window.
        mirror.apply(snapshotOf({samples::window("{a}", 10, samples::rect(0, 0, 800, 600)),
                                 samples::window("{b}", 20, samples::rect(800, 0, 800, 600))}));
    }
    // value() assumes the mirror knows the id, so this helper is only used for windows it holds.
    WindowId number(const std::string& id) { return mirror.number(id).value(); }

    BridgeMirror mirror;
    // A value-initialised instant, passed as the time of every expected write in these tests.
    const MainQueue::Instant start{};
};

TEST_F(BridgeMirrorTest, ASnapshotIsReadWithWindowsBottomToTopAndTheLastActive) {
    ASSERT_EQ(mirror.stacking().size(), 2u);
    EXPECT_EQ(mirror.stacking()[0]->reported.id, "{a}");
    EXPECT_EQ(mirror.activeWindow(), number("{b}"));
    // windowsOf looks windows up by pid, here 20 for {b}.
    EXPECT_EQ(mirror.windowsOf(20), std::vector<WindowId>{number("{b}")});
    // The sample desktops d1 and d2 become Spaces 1 and 2.
    EXPECT_EQ(mirror.space("d1"), SpaceId{1});
    EXPECT_EQ(mirror.space("d2"), SpaceId{2});
    EXPECT_EQ(mirror.desktop(2), "d2");
    EXPECT_EQ(mirror.currentDesktop(), "d1");
}

TEST_F(BridgeMirrorTest, AWindowKeepsItsNumberInAMirrorMadeAfresh) {
    BridgeMirror again;
    again.apply(snapshotOf({samples::window("{b}", 20, samples::rect(0, 0, 10, 10))}));
    // A fresh mirror that holds only {b} gives it the same number the fixture's mirror did,
    // although {b} arrived second there. The number therefore does not depend on arrival order or
    // on which mirror is used.
    EXPECT_EQ(again.number("{b}"), number("{b}")) << "a Quillmere started again finds the same windows";
    EXPECT_NE(number("{a}"), number("{b}"));
    // A window number must never equal the value BSPTree treats as a hole.
    EXPECT_FALSE(BSPTree::isHole(number("{a}")));
}

// Each case holds a name, an edit to {a}'s JSON, and the kinds that edit must report.
struct ChangeCase {
    std::string name;
    std::function<void(json&)> change;
    std::vector<Kind> told;
};

class BridgeMirrorChange : public BridgeMirrorTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(BridgeMirrorChange, TellsWhatChanged) {
    json window = samples::window("{a}", 10, samples::rect(0, 0, 800, 600));
    GetParam().change(window);
    // {a} is sent again with one edit. The mirror compares it with what it held and reports only
    // the differences, and each of them names {a}.
    const auto changes = mirror.apply(BridgeEvent::WindowChanged{windowOf(window)});
    EXPECT_EQ(kinds(changes), GetParam().told);
    for (const MirrorChange& change : changes)
        EXPECT_EQ(change.window, number("{a}"));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, BridgeMirrorChange,
    testing::Values(ChangeCase{"Nothing", [](json&) {}, {}},
                    ChangeCase{"Moved", [](json& w) { w["frame"]["x"] = 5; }, {Kind::moved}},
                    ChangeCase{"Resized", [](json& w) { w["frame"]["height"] = 500; }, {Kind::resized}},
                    ChangeCase{"MovedAndResized",
                               [](json& w) { w["frame"] = samples::rect(1, 1, 2, 2); },
                               {Kind::moved, Kind::resized}},
                    ChangeCase{
                        "NewLimitsAreAResize", [](json& w) { w["minSize"]["width"] = 400; }, {Kind::resized}},
                    ChangeCase{"Minimized", [](json& w) { w["minimized"] = true; }, {Kind::minimized}},
                    ChangeCase{"Retitled", [](json& w) { w["caption"] = "Other"; }, {Kind::titleChanged}}),
    [](const auto& info) { return info.param.name; });

TEST_F(BridgeMirrorTest, AWriteIsReadBackAsAskedUntilKWinShowsTheWindowThere) {
    const BridgeMirror::Window& a = *mirror.window(number("{a}"));
    mirror.expect(number("{a}"), Rect(10, 10, 100, 50), start);
    // The 100 by 50 asked for is below {a}'s minimum of 200 by 100, so the frame reads back
    // clamped to 200 by 100 before any report arrives.
    EXPECT_EQ(mirror.frame(a), Rect(10, 10, 200, 100)) << "clamped to the minimum size";

    mirror.expect(number("{a}"), Rect(10, 10, 300, 300), start);
    // Once a report for the written position arrives, frame() returns the reported 304 width
    // rather than the 300 that was asked.
    mirror.apply(
        BridgeEvent::WindowChanged{windowOf(samples::window("{a}", 10, samples::rect(10, 10, 304, 300)))});
    EXPECT_EQ(mirror.frame(a), Rect(10, 10, 304, 300)) << "what KWin gave the window";
}

// KWin moved the window at once where the latest write asked, and its client then answered an earlier one.
TEST_F(BridgeMirrorTest, AnEarlierWriteAnsweredLateOwesTheLatestAgain) {
    const auto told = [&](const json& frame) {
        return mirror.apply(BridgeEvent::WindowChanged{windowOf(samples::window("{a}", 10, frame))});
    };
    // Two writes are outstanding, and the 10, 0 by 800 by 600 write is the latest.
    mirror.expect(number("{a}"), Rect(0, 0, 600, 600), start);
    mirror.expect(number("{a}"), Rect(10, 0, 800, 600), start);
    // The report matching the latest write is only a move from x 0 to 10, because the width was
    // already 800.
    EXPECT_EQ(kinds(told(samples::rect(10, 0, 800, 600))), std::vector<Kind>{Kind::moved});
    // A report matching the earlier write then moves and resizes the window back, and frameOwed
    // follows because the latest write no longer shows.
    EXPECT_EQ(kinds(told(samples::rect(0, 0, 600, 600))),
              (std::vector<Kind>{Kind::moved, Kind::resized, Kind::frameOwed}));
}

// A smallest size the bridge learned is forgotten at once, and only that: one the client declared stays.
TEST_F(BridgeMirrorTest, OnlyASmallestSizeTheBridgeLearnedIsForgotten) {
    json learned = samples::window("{a}", 10, samples::rect(0, 0, 800, 600));
    learned["minSizeLearned"] = true;
    // {a} is now marked as having a learned minimum size, while {b} keeps the default of declared.
    mirror.apply(BridgeEvent::WindowChanged{windowOf(learned)});

    // Returns false when there is nothing learned to forget, and the declared 200 by 100 stays.
    EXPECT_FALSE(mirror.forgetLearnedMinimumSize(number("{b}"))) << "declared, yet forgotten";
    EXPECT_EQ(mirror.smallestSize(*mirror.window(number("{b}"))), Size(200, 100));
    EXPECT_TRUE(mirror.forgetLearnedMinimumSize(number("{a}")));
    // Forgetting leaves an empty Size.
    EXPECT_EQ(mirror.smallestSize(*mirror.window(number("{a}"))), Size());
    // A second call returns false, because the learned size is already gone.
    EXPECT_FALSE(mirror.forgetLearnedMinimumSize(number("{a}"))) << "forgotten twice";
}

// A client asked for less than it keeps, which stands silent where asked: it is asked again at each lapse,
// and its smallest size stays what it declared.
TEST_F(BridgeMirrorTest, AWindowSilentWhereAskedIsAskedAgainAtTheLapses) {
    const BridgeMirror::Window& a = *mirror.window(number("{a}"));
    mirror.apply(
        BridgeEvent::WindowChanged{windowOf(samples::window("{a}", 10, samples::rect(0, 0, 400, 600)))});
    mirror.expect(number("{a}"), Rect(0, 0, 300, 600), start);
    for (int again = 0; again < 2; ++again) {
        // Each lapse reports frameOwed for {a}. The write is made again each round, so the loop
        // checks that asking again keeps going.
        EXPECT_EQ(kinds(mirror.lapse(mirror.nextLapse().value())), std::vector<Kind>{Kind::frameOwed});
        mirror.expect(number("{a}"), Rect(0, 0, 300, 600), start);
    }
    // The width the client keeps, 400, is not adopted as its smallest size.
    EXPECT_EQ(mirror.smallestSize(a), Size(200, 100));
    // frame() still gives the 300 width that was asked, not the reported 400.
    EXPECT_EQ(mirror.frame(a), Rect(0, 0, 300, 600));
}

TEST_F(BridgeMirrorTest, ASnapshotOfARestartedKWinTellsWhatCameAndWent) {
    const WindowId gone = number("{a}");
    const auto changes =
        mirror.apply(snapshotOf({samples::window("{b}", 20, samples::rect(800, 0, 800, 600)),
                                 samples::window("{c}", 30, samples::rect(0, 0, 800, 600))}));
    // {a} is missing and {c} is new, so the changes come as destroyed, then created, then
    // activated.
    EXPECT_EQ(kinds(changes),
              (std::vector<Kind>{Kind::windowDestroyed, Kind::windowCreated, Kind::activated}));
    EXPECT_EQ(changes[0].window, gone);
    EXPECT_EQ(mirror.window(gone), nullptr);
    EXPECT_EQ(mirror.activeWindow(), number("{c}"));
}

TEST_F(BridgeMirrorTest, AWindowRemovedIsForgottenAndStopsBeingActive) {
    const WindowId b = number("{b}");
    const auto changes = mirror.apply(BridgeEvent::WindowRemoved{"{b}"});
    // windowDestroyed carries the removed window's pid, 20 here.
    EXPECT_EQ(changes, (std::vector<MirrorChange>{{.kind = Kind::windowDestroyed, .window = b, .pid = 20}}));
    EXPECT_EQ(mirror.window(b), nullptr);
    EXPECT_EQ(mirror.activeWindow(), std::nullopt);
    // Removing an id the mirror no longer knows reports nothing.
    EXPECT_TRUE(mirror.apply(BridgeEvent::WindowRemoved{"{b}"}).empty()) << "told once";
}

TEST_F(BridgeMirrorTest, AWindowNamedActiveBeforeItIsToldOfIsActiveOnceItIs) {
    // Naming an unknown window as active reports nothing and sets no active window, but the name
    // is kept.
    EXPECT_TRUE(mirror.apply(BridgeEvent::ActiveWindow{"{c}"}).empty());
    EXPECT_EQ(mirror.activeWindow(), std::nullopt);
    const auto changes = mirror.apply(
        BridgeEvent::WindowAdded{windowOf(samples::window("{c}", 30, samples::rect(0, 0, 10, 10)))});
    // When {c} arrives, the kept name makes it active, so the changes are created followed by
    // activated.
    EXPECT_EQ(kinds(changes), (std::vector<Kind>{Kind::windowCreated, Kind::activated}));
    EXPECT_EQ(mirror.activeWindow(), number("{c}"));
}

TEST_F(BridgeMirrorTest, StackingPutsTheNamedOnTopInOrderAndSkipsTheUnknown) {
    // The named ids are listed bottom to top. The unknown {x} is skipped, which leaves {b} at
    // index 0 and {a} at index 1.
    mirror.apply(BridgeEvent::Stacking{{"{x}", "{b}", "{a}"}});
    EXPECT_EQ(mirror.stacking()[0]->reported.id, "{b}");
    EXPECT_EQ(mirror.stacking()[1]->reported.id, "{a}");
    EXPECT_EQ(mirror.stacking().size(), 2u);
}

TEST_F(BridgeMirrorTest, DesktopsKeepTheirSpacesAndANewOneGetsTheNext) {
    // d1 is dropped and d2 keeps Space 2. The new d3 gets Space 3 rather than the 1 that d1 freed.
    const auto changes = mirror.apply(BridgeEvent::Desktops{{{"d2", "Two"}, {"d3", "Three"}}, "d3"});
    EXPECT_EQ(kinds(changes), (std::vector<Kind>{Kind::desktopsChanged, Kind::currentDesktopChanged}));
    EXPECT_EQ(mirror.space("d2"), SpaceId{2});
    EXPECT_EQ(mirror.space("d3"), SpaceId{3});
    // With d1 gone, Space 1 maps to no desktop.
    EXPECT_EQ(mirror.desktop(1), std::nullopt) << "a desktop removed is no Space any more";
}

// Whoever hears of the switch knows by then whether the user was at work; a bridge that tells no idle time
// tells nothing of the user.
TEST_F(BridgeMirrorTest, AnIdleTimeToldWithADesktopSwitchComesBeforeIt) {
    auto changes =
        mirror.apply(BridgeEvent::Desktops{{{"d1", "Desktop 1"}, {"d2", "Desktop 2"}}, "d2", 250.5});
    EXPECT_EQ(kinds(changes), (std::vector<Kind>{Kind::userIdle, Kind::currentDesktopChanged}));
    EXPECT_EQ(changes.front().idle, std::chrono::microseconds(250500));
    // A switch without an idle time reports no userIdle.
    changes = mirror.apply(BridgeEvent::Desktops{{{"d1", "Desktop 1"}, {"d2", "Desktop 2"}}, "d1"});
    EXPECT_EQ(kinds(changes), (std::vector<Kind>{Kind::currentDesktopChanged}));
}

// GNOME numbers its workspaces for good, and the workspaces before one may be gone: a Quillmere started
// again finds the Spaces its session names only where a numbered desktop is the Space of its number. Other
// ids take the next Space free, and no two desktops share one.
TEST(BridgeMirrorSpaces, ANumberedDesktopIsTheSpaceOfItsNumberAndNoTwoShareOne) {
    struct Case {
        std::vector<std::string> desktops;
        std::vector<SpaceId> spaces;
    };
    // In "3", "x", "1", the id "1" keeps Space 1 although it comes after "x", so "x" takes the
    // free Space 2. The ids "01", "0", "-1" and 2^32 are not taken as numbers and simply get
    // Spaces 1 to 4 in order.
    const std::vector<Case> cases{
        {{"2", "3"}, {2, 3}},
        {{"d1", "d2"}, {1, 2}},
        {{"3", "x", "1"}, {3, 1, 2}},
        {{"01", "0", "-1", "4294967296"}, {1, 2, 3, 4}},
    };
    for (const Case& tried : cases) {
        // The first id is made current, and every title is left empty.
        BridgeEvent::Desktops told{{}, tried.desktops.front()};
        for (const std::string& id : tried.desktops)
            told.desktops.push_back({id, ""});
        BridgeMirror fresh;
        fresh.apply(told);
        std::vector<SpaceId> spaces;
        for (const std::string& id : tried.desktops)
            spaces.push_back(fresh.space(id).value_or(0));
        EXPECT_EQ(spaces, tried.spaces) << testing::PrintToString(tried.desktops);
    }
}

TEST_F(BridgeMirrorTest, ADragHoldsTheButtonFromStartToFinish) {
    using Phase = BridgeEvent::MoveResize::Phase;
    // Start, step and finish report dragStarted, dragMoved and dragFinished. dragged() names {a}
    // only until the finish.
    EXPECT_EQ(kinds(mirror.apply(BridgeEvent::MoveResize{"{a}", Phase::start, {}, {5, 5}})),
              std::vector<Kind>{Kind::dragStarted});
    EXPECT_EQ(mirror.dragged(), number("{a}"));
    EXPECT_EQ(kinds(mirror.apply(BridgeEvent::MoveResize{"{a}", Phase::step, {}, {7, 7}})),
              std::vector<Kind>{Kind::dragMoved});
    EXPECT_EQ(kinds(mirror.apply(BridgeEvent::MoveResize{"{a}", Phase::finish, {}, {9, 9}})),
              std::vector<Kind>{Kind::dragFinished});
    EXPECT_EQ(mirror.dragged(), std::nullopt);
    // The pointer holds the position carried by the last phase.
    EXPECT_EQ(mirror.pointer(), (Point{9, 9}));
}

TEST_F(BridgeMirrorTest, AfterKWinWentAwayItsLastStateStaysUntilASnapshotReplacesIt) {
    // Disconnecting keeps the windows for whatever still reads them.
    mirror.disconnect();
    EXPECT_FALSE(mirror.connected());
    EXPECT_EQ(mirror.stacking().size(), 2u) << "what is saved on the way out still names the windows";
    // Any snapshot, even an empty one, reconnects the mirror and replaces its whole state.
    mirror.apply(snapshotOf({}));
    EXPECT_TRUE(mirror.connected());
    EXPECT_TRUE(mirror.stacking().empty());
}

} // namespace
} // namespace quillmere
