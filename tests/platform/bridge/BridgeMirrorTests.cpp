#include "core/BSPTree.h"
#include "platform/bridge/BridgeMessages.h"
#include "platform/bridge/BridgeMirror.h"
#include "platform/bridge/BridgeSamples.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using nlohmann::json;
using Kind = MirrorChange::Kind;
using namespace std::chrono_literals;

BridgeSnapshot snapshotOf(const std::vector<json>& windows) {
    return BridgeMessages::readSnapshot(samples::snapshot(windows).dump()).value();
}

BridgeWindow windowOf(const json& window) {
    return BridgeMessages::readSnapshot(samples::snapshot({window}).dump()).value().windows[0];
}

std::vector<Kind> kinds(const std::vector<MirrorChange>& changes) {
    std::vector<Kind> told;
    for (const MirrorChange& change : changes)
        told.push_back(change.kind);
    return told;
}

class BridgeMirrorTest : public testing::Test {
  protected:
    void SetUp() override {
        mirror.apply(snapshotOf({samples::window("{a}", 10, samples::rect(0, 0, 800, 600)),
                                 samples::window("{b}", 20, samples::rect(800, 0, 800, 600))}), start);
    }
    WindowId number(const std::string& id) { return mirror.number(id).value(); }

    BridgeMirror mirror;
    const MainQueue::Instant start{};
};

TEST_F(BridgeMirrorTest, ASnapshotIsReadWithWindowsBottomToTopAndTheLastActive) {
    ASSERT_EQ(mirror.stacking().size(), 2u);
    EXPECT_EQ(mirror.stacking()[0]->reported.id, "{a}");
    EXPECT_EQ(mirror.activeWindow(), number("{b}"));
    EXPECT_EQ(mirror.windowsOf(20), std::vector<WindowId>{number("{b}")});
    EXPECT_EQ(mirror.space("d1"), SpaceId{1});
    EXPECT_EQ(mirror.space("d2"), SpaceId{2});
    EXPECT_EQ(mirror.desktop(2), "d2");
    EXPECT_EQ(mirror.currentDesktop(), "d1");
}

TEST_F(BridgeMirrorTest, AWindowKeepsItsNumberInAMirrorMadeAfresh) {
    BridgeMirror again;
    again.apply(snapshotOf({samples::window("{b}", 20, samples::rect(0, 0, 10, 10))}), start);
    EXPECT_EQ(again.number("{b}"), number("{b}")) << "a Quillmere started again finds the same windows";
    EXPECT_NE(number("{a}"), number("{b}"));
    EXPECT_FALSE(BSPTree::isHole(number("{a}")));
}

struct ChangeCase {
    std::string name;
    std::function<void(json&)> change;
    std::vector<Kind> told;
};

class BridgeMirrorChange : public BridgeMirrorTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(BridgeMirrorChange, TellsWhatChanged) {
    json window = samples::window("{a}", 10, samples::rect(0, 0, 800, 600));
    GetParam().change(window);
    const auto changes = mirror.apply(BridgeEvent::WindowChanged{windowOf(window)}, start);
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

// The frames KWin tells of window {a}, which stands at 0,0 800×600 and declares 200×100 as its smallest.
class BridgeMirrorWrites : public BridgeMirrorTest {
  protected:
    std::vector<MirrorChange> told(const Rect& frame, MainQueue::Duration after = {},
                                   bool fullScreen = false) {
        json window = samples::window(
            "{a}", 10, samples::rect(frame.minX(), frame.minY(), frame.width(), frame.height()));
        window["fullScreen"] = fullScreen;
        return mirror.apply(BridgeEvent::WindowChanged{windowOf(window)}, start + after);
    }
    void write(const Rect& frame, MainQueue::Duration after = {}) {
        mirror.expect(number("{a}"), frame, start + after);
    }
    Rect read(MainQueue::Duration after = {}) {
        return mirror.frame(*mirror.window(number("{a}")), start + after);
    }
    Size smallest() { return mirror.smallestSize(*mirror.window(number("{a}"))); }

    const Rect was{0, 0, 800, 600};
};

TEST_F(BridgeMirrorWrites, AWriteIsReadBackAsAskedUntilKWinAnswersOrClientsWouldHave) {
    write(Rect(10, 10, 100, 50));
    EXPECT_EQ(read(), Rect(10, 10, 200, 100)) << "clamped to the smallest size";
    EXPECT_EQ(mirror.nextLapse(), start + BridgeMirror::shortestWait);
    EXPECT_EQ(read(BridgeMirror::shortestWait), was) << "KWin says nothing when nothing changed";

    write(Rect(10, 10, 300, 300));
    EXPECT_EQ(kinds(told(Rect(10, 10, 304, 300))), std::vector<Kind>{Kind::resized});
    EXPECT_EQ(read(), Rect(10, 10, 304, 300)) << "what KWin gave the window";
    EXPECT_EQ(mirror.nextLapse(), std::nullopt);
}

// KWin carries requests out in order, but its clients answer in their own time: the frame of a layout written
// before the latest one may be told after the latest was asked for.
TEST_F(BridgeMirrorWrites, AFrameThatAnswersAnEarlierWriteLeavesTheLatestAwaited) {
    const Rect quarter(0, 0, 394, 300), half(0, 0, 800, 300), other(0, 310, 394, 290);
    write(quarter);
    write(half, 10ms);
    EXPECT_TRUE(told(quarter, 20ms).empty()) << "reads still answer the latest write";
    EXPECT_EQ(read(20ms), half);
    write(other, 30ms);
    EXPECT_TRUE(told(half, 40ms).empty());
    EXPECT_EQ(read(40ms), other) << "the window is not taken for in place by a layout written now";
    EXPECT_TRUE(told(other, 50ms).empty()) << "reads answered it already";
    EXPECT_EQ(read(50ms), other);
    EXPECT_TRUE(mirror.lapse(start + 40ms + BridgeMirror::shortestWait).unanswered.empty());
    EXPECT_EQ(mirror.nextLapse(), std::nullopt);
}

// Mutter and KWin drop a request for the frame a window has while an earlier one waits for its client, which
// then answers the earlier one last: a frame asked for again is awaited until its own answer, and written
// again once clients would have answered.
TEST_F(BridgeMirrorWrites, AFrameAskedForAgainIsAwaitedUntilItsOwnAnswer) {
    const Rect quarter(0, 0, 394, 300), half(0, 0, 800, 300);
    write(half);
    write(quarter, 10ms);
    write(half, 20ms);
    EXPECT_TRUE(told(half, 30ms).empty());
    EXPECT_TRUE(told(quarter, 40ms).empty()) << "reads answer the latest write";
    EXPECT_EQ(read(40ms), half);
    EXPECT_EQ(mirror.lapse(start + 40ms + BridgeMirror::shortestWait).unanswered,
              (std::vector<std::pair<WindowId, Rect>>{{number("{a}"), half}}));
}

TEST_F(BridgeMirrorWrites, HowLongClientsAreAwaitedFollowsTheSlowestAnswer) {
    write(Rect(0, 0, 400, 300));
    told(Rect(0, 0, 400, 300), 700ms);
    write(Rect(0, 0, 500, 300), 1s);
    EXPECT_EQ(mirror.nextLapse(), start + 1s + 2100ms);
    told(Rect(0, 0, 500, 300), 8s);
    write(Rect(0, 0, 400, 300), 9s);
    EXPECT_EQ(mirror.nextLapse(), start + 9s + BridgeMirror::longestWait);
}

// The compositor moves a window at once and resizes it once its client answers: the move told apart is no
// answer yet, and a size that never follows is the one the client kept.
TEST_F(BridgeMirrorWrites, AWindowMovedWhereAskedAtTheSizeItHadStillAwaitsItsSize) {
    write(Rect(400, 0, 300, 300));
    EXPECT_TRUE(told(Rect(400, 0, 800, 600), 10ms).empty());
    EXPECT_EQ(read(10ms), Rect(400, 0, 300, 300));
    EXPECT_EQ(kinds(told(Rect(400, 0, 300, 300), 20ms)), std::vector<Kind>{}) << "reads answered it already";
    EXPECT_EQ(mirror.nextLapse(), std::nullopt);

    write(Rect(0, 0, 300, 300), 1s);
    told(Rect(0, 0, 300, 300), 1010ms);
    write(Rect(400, 0, 150, 80), 2s);
    told(Rect(400, 0, 300, 300), 2010ms);
    EXPECT_EQ(kinds(mirror.lapse(start + 2s + BridgeMirror::shortestWait).changes),
              std::vector<Kind>{Kind::resized});
    EXPECT_EQ(smallest(), (Size{300, 300}));
}

// A client that cannot shrink keeps a larger frame where it was asked to stand; its smallest size is then
// told as a resize, and reads answer it for every write after.
TEST_F(BridgeMirrorWrites, AFrameKeptLargerThanAskedIsTheWindowsSmallestSize) {
    write(Rect(0, 0, 150, 80));
    EXPECT_EQ(kinds(told(Rect(0, 0, 236, 136), 100ms)), (std::vector<Kind>{Kind::resized}));
    EXPECT_EQ(smallest(), (Size{236, 136}));
    write(Rect(400, 0, 150, 500), 200ms);
    EXPECT_EQ(read(200ms), Rect(400, 0, 236, 500));

    EXPECT_EQ(kinds(told(Rect(0, 0, 220, 136), 300ms)), (std::vector<Kind>{Kind::moved, Kind::resized}))
        << "a frame told that answers no write is taken as it is";
    EXPECT_EQ(smallest(), (Size{220, 136})) << "seen smaller, the window shows its smallest size was less";
}

TEST_F(BridgeMirrorWrites, AWindowThatStoodWhereAskedAndKeptItsFrameSaysNothingAndTeachesItsSize) {
    write(Rect(0, 0, 400, 300));
    EXPECT_TRUE(mirror.lapse(start + 999ms).changes.empty()) << "not due";
    const auto changes = mirror.lapse(start + BridgeMirror::shortestWait).changes;
    EXPECT_EQ(kinds(changes), (std::vector<Kind>{Kind::resized}));
    EXPECT_EQ(changes[0].window, number("{a}"));
    EXPECT_EQ(smallest(), (Size{800, 600}));
    EXPECT_EQ(read(BridgeMirror::shortestWait), was);

    told(Rect(0, 0, 400, 300), 1500ms);
    EXPECT_EQ(smallest(), (Size{200, 100})) << "a slow answer is no refusal";
    write(Rect(0, 0, 400, 300), 2s);
    EXPECT_EQ(mirror.nextLapse(), start + 2s + 4500ms) << "clients are awaited as long as that one took";
}

struct NothingLearnedCase {
    std::string name;
    Rect asked;
    Rect told;
    bool fullScreen = false;
};

class BridgeMirrorNothingLearned : public BridgeMirrorWrites,
                                   public testing::WithParamInterface<NothingLearnedCase> {};

TEST_P(BridgeMirrorNothingLearned, LeavesTheSmallestSizeAsDeclared) {
    write(GetParam().asked);
    told(GetParam().told, 100ms, GetParam().fullScreen);
    mirror.lapse(start + BridgeMirror::longestWait);
    EXPECT_EQ(smallest(), (Size{200, 100}));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, BridgeMirrorNothingLearned,
    testing::Values(
        // A terminal's size is whole character cells, up to half a cell more than asked.
        NothingLearnedCase{"RoundedToCharacterCells", Rect(0, 0, 517, 300), Rect(0, 0, 528, 311)},
        NothingLearnedCase{"PlacedElsewhere", Rect(0, 0, 300, 300), Rect(40, 0, 800, 600)},
        NothingLearnedCase{"InFullScreen", Rect(0, 0, 300, 300), Rect(0, 0, 1600, 1000), true}),
    [](const auto& info) { return info.param.name; });

// KWin drops a request for the frame a window has while an earlier one waits for its client: a write that
// lapses with the window elsewhere is to be made again, once, so that a client that does not answer starts
// no tug of war.
TEST_F(BridgeMirrorWrites, AWriteLeftUnansweredIsToBeMadeAgainOnce) {
    write(Rect(800, 0, 800, 600));
    const auto lapses = mirror.lapse(start + BridgeMirror::shortestWait);
    EXPECT_TRUE(lapses.changes.empty());
    EXPECT_EQ(lapses.unanswered,
              (std::vector<std::pair<WindowId, Rect>>{{number("{a}"), Rect(800, 0, 800, 600)}}));
    EXPECT_EQ(read(BridgeMirror::shortestWait), was);
    write(Rect(800, 0, 800, 600), 2s);
    EXPECT_TRUE(mirror.lapse(start + 2s + BridgeMirror::shortestWait).unanswered.empty());
}

// Both compositors move a window at once to a frame of the size it has, even while its client still has an
// earlier resize to answer, whose answer then undoes the move: the latest write is awaited until the window
// stands there with the earlier ones done, and made again when it does not.
TEST_F(BridgeMirrorWrites, AMoveCarriedOutAtOnceAwaitsTheEarlierResizesStillOut) {
    const Rect narrow(400, 0, 394, 600);
    for (const bool earlierAnswered : {true, false}) {
        const MainQueue::Duration round = earlierAnswered ? 0s : 30s;
        write(narrow, round);
        told(Rect(400, 0, 800, 600), round + 10ms);
        write(was, round + 20ms);
        EXPECT_TRUE(told(was, round + 30ms).empty());
        if (earlierAnswered) {
            EXPECT_TRUE(told(narrow, round + 40ms).empty()) << "reads answer the latest write";
        }
        EXPECT_EQ(read(round + 50ms), was);
        using Writes = std::vector<std::pair<WindowId, Rect>>;
        EXPECT_EQ(mirror.lapse(start + round + 40ms + BridgeMirror::longestWait).unanswered,
                  (earlierAnswered ? Writes{{number("{a}"), was}} : Writes{}));
        told(was, round + 10s);
    }
}

// Windows that come and go move the others between two layouts again and again: a frame written again that
// took is written again the next time the compositor drops it.
TEST_F(BridgeMirrorWrites, AFrameWrittenAgainThatTookIsWrittenAgainWhenDroppedOnceMore) {
    const Rect quarter(0, 0, 394, 300);
    const std::vector<std::pair<WindowId, Rect>> writtenAgain{{number("{a}"), was}};
    for (const auto round : {0s, 30s}) {
        write(quarter, round);
        write(was, round + 10ms);
        told(quarter, round + 20ms);
        EXPECT_EQ(mirror.lapse(start + round + 20ms + BridgeMirror::longestWait).unanswered, writtenAgain)
            << "round at " << round.count() << " s";
        write(was, round + 6s);
        told(was, round + 6010ms);
        EXPECT_TRUE(mirror.lapse(start + round + 6010ms + BridgeMirror::longestWait).unanswered.empty());
        EXPECT_EQ(read(round + 12s), was);
    }
}

TEST_F(BridgeMirrorTest, ASnapshotOfARestartedKWinTellsWhatCameAndWent) {
    const WindowId gone = number("{a}");
    const auto changes =
        mirror.apply(snapshotOf({samples::window("{b}", 20, samples::rect(800, 0, 800, 600)),
                                 samples::window("{c}", 30, samples::rect(0, 0, 800, 600))}), start);
    EXPECT_EQ(kinds(changes),
              (std::vector<Kind>{Kind::windowDestroyed, Kind::windowCreated, Kind::activated}));
    EXPECT_EQ(changes[0].window, gone);
    EXPECT_EQ(mirror.window(gone), nullptr);
    EXPECT_EQ(mirror.activeWindow(), number("{c}"));
}

TEST_F(BridgeMirrorTest, AWindowRemovedIsForgottenAndStopsBeingActive) {
    const WindowId b = number("{b}");
    const auto changes = mirror.apply(BridgeEvent::WindowRemoved{"{b}"}, start);
    EXPECT_EQ(changes, (std::vector<MirrorChange>{{.kind = Kind::windowDestroyed, .window = b, .pid = 20}}));
    EXPECT_EQ(mirror.window(b), nullptr);
    EXPECT_EQ(mirror.activeWindow(), std::nullopt);
    EXPECT_TRUE(mirror.apply(BridgeEvent::WindowRemoved{"{b}"}, start).empty()) << "told once";
}

TEST_F(BridgeMirrorTest, AWindowNamedActiveBeforeItIsToldOfIsActiveOnceItIs) {
    EXPECT_TRUE(mirror.apply(BridgeEvent::ActiveWindow{"{c}"}, start).empty());
    EXPECT_EQ(mirror.activeWindow(), std::nullopt);
    const auto changes = mirror.apply(
        BridgeEvent::WindowAdded{windowOf(samples::window("{c}", 30, samples::rect(0, 0, 10, 10)))}, start);
    EXPECT_EQ(kinds(changes), (std::vector<Kind>{Kind::windowCreated, Kind::activated}));
    EXPECT_EQ(mirror.activeWindow(), number("{c}"));
}

TEST_F(BridgeMirrorTest, StackingPutsTheNamedOnTopInOrderAndSkipsTheUnknown) {
    mirror.apply(BridgeEvent::Stacking{{"{x}", "{b}", "{a}"}}, start);
    EXPECT_EQ(mirror.stacking()[0]->reported.id, "{b}");
    EXPECT_EQ(mirror.stacking()[1]->reported.id, "{a}");
    EXPECT_EQ(mirror.stacking().size(), 2u);
}

TEST_F(BridgeMirrorTest, DesktopsKeepTheirSpacesAndANewOneGetsTheNext) {
    const auto changes = mirror.apply(BridgeEvent::Desktops{{{"d2", "Two"}, {"d3", "Three"}}, "d3"}, start);
    EXPECT_EQ(kinds(changes), (std::vector<Kind>{Kind::desktopsChanged, Kind::currentDesktopChanged}));
    EXPECT_EQ(mirror.space("d2"), SpaceId{2});
    EXPECT_EQ(mirror.space("d3"), SpaceId{3});
    EXPECT_EQ(mirror.desktop(1), std::nullopt) << "a desktop removed is no Space any more";
}

// GNOME numbers its workspaces for good, and the workspaces before one may be gone: a Quillmere started
// again finds the Spaces its session names only where a numbered desktop is the Space of its number. Other
// ids take the next Space free, and no two desktops share one.
TEST(BridgeMirrorSpaces, ANumberedDesktopIsTheSpaceOfItsNumberAndNoTwoShareOne) {
    const MainQueue::Instant start{};
    struct Case {
        std::vector<std::string> desktops;
        std::vector<SpaceId> spaces;
    };
    const std::vector<Case> cases{
        {{"2", "3"}, {2, 3}},
        {{"d1", "d2"}, {1, 2}},
        {{"3", "x", "1"}, {3, 1, 2}},
        {{"01", "0", "-1", "4294967296"}, {1, 2, 3, 4}},
    };
    for (const Case& tried : cases) {
        BridgeEvent::Desktops told{{}, tried.desktops.front()};
        for (const std::string& id : tried.desktops)
            told.desktops.push_back({id, ""});
        BridgeMirror fresh;
        fresh.apply(told, start);
        std::vector<SpaceId> spaces;
        for (const std::string& id : tried.desktops)
            spaces.push_back(fresh.space(id).value_or(0));
        EXPECT_EQ(spaces, tried.spaces) << testing::PrintToString(tried.desktops);
    }
}

TEST_F(BridgeMirrorTest, ADragHoldsTheButtonFromStartToFinish) {
    using Phase = BridgeEvent::MoveResize::Phase;
    EXPECT_EQ(kinds(mirror.apply(BridgeEvent::MoveResize{"{a}", Phase::start, {}, {5, 5}}, start)),
              std::vector<Kind>{Kind::dragStarted});
    EXPECT_EQ(mirror.dragged(), number("{a}"));
    EXPECT_EQ(kinds(mirror.apply(BridgeEvent::MoveResize{"{a}", Phase::step, {}, {7, 7}}, start)),
              std::vector<Kind>{Kind::dragMoved});
    EXPECT_EQ(kinds(mirror.apply(BridgeEvent::MoveResize{"{a}", Phase::finish, {}, {9, 9}}, start)),
              std::vector<Kind>{Kind::dragFinished});
    EXPECT_EQ(mirror.dragged(), std::nullopt);
    EXPECT_EQ(mirror.pointer(), (Point{9, 9}));
}

TEST_F(BridgeMirrorTest, AfterKWinWentAwayItsLastStateStaysUntilASnapshotReplacesIt) {
    mirror.disconnect();
    EXPECT_FALSE(mirror.connected());
    EXPECT_EQ(mirror.stacking().size(), 2u) << "what is saved on the way out still names the windows";
    mirror.apply(snapshotOf({}), start);
    EXPECT_TRUE(mirror.connected());
    EXPECT_TRUE(mirror.stacking().empty());
}

} // namespace
} // namespace quillmere
