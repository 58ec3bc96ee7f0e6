// The window manager's layouts written through the KWin desktop to a KWin that the test plays on a private
// bus, on a clock that moves only when the test advances it: KWin answers the frames asked for when the
// story says, late and in between newer requests, and its clients keep what frames they like. Whatever
// happened on the way, the frames on screen end up as the layout has them.

#include "platform/CapturingLogSink.h"
#include "platform/kwin/BridgeOnManualClock.h"
#include "support/Printers.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

using samples::rectOf;

// KWin's side of the bridge: the windows with the frames KWin gave them, which it tells when they change,
// and the frames Quillmere asked for, which it gives when the story says. A client may keep a larger width
// than asked; where that leaves the frame as it was, KWin says nothing. A frame of the size a window has
// KWin gives at once, as a move.
class PlayedKWin {
  public:
    using Requests = std::vector<std::pair<std::string, Rect>>;

    PlayedKWin(QDBusConnection connection, std::function<QString()> token, ManualMainQueue& queue)
        : script_(std::move(connection), std::move(token)), queue_(queue) {}

    void hello(const std::vector<std::pair<std::string, Rect>>& windows) {
        std::vector<json> described;
        for (const auto& [id, frame] : windows)
            described.push_back(windows_[id] = samples::window(id, owner, samples::rect(frame)));
        script_.hello(samples::snapshot(described));
    }

    // What KWin tells in one batch.
    json added(const std::string& id, const Rect& frame) {
        windows_[id] = samples::window(id, owner, samples::rect(frame));
        return {{"type", "windowAdded"}, {"window", windows_[id]}};
    }
    json removed(const std::string& id) {
        windows_.erase(id);
        return {{"type", "windowRemoved"}, {"id", id}};
    }
    // The window's client moved or resized it.
    json changed(const std::string& id, const Rect& frame) {
        json& window = windows_.at(id);
        window["frame"] = samples::rect(frame);
        return {{"type", "windowChanged"}, {"window", window}};
    }
    // What KWin tells at once of the frames just asked for: the moves that keep a window's size.
    json moved(const Requests& requests) {
        Requests moves;
        std::ranges::copy_if(requests, std::back_inserter(moves), [&](const auto& asked) {
            const auto window = windows_.find(asked.first);
            return window != windows_.end() && rectOf(window->second["frame"]).size == asked.second.size;
        });
        return given(moves);
    }
    // The user moves or resizes the window with the pointer, which stands there: a phase of it as KWin tells
    // it, with the frame the window has now.
    json userMove(const std::string& id, const char* phase, Point pointer) const {
        return {{"type", "moveResize"},
                {"id", id},
                {"phase", phase},
                {"frame", windows_.at(id)["frame"]},
                {"pointer", {{"x", pointer.x}, {"y", pointer.y}}}};
    }
    // The frames asked for that change a window, as KWin tells them once the clients answered.
    json given(const Requests& requests) {
        json changes = json::array();
        for (const auto& [id, asked] : requests) {
            const auto window = windows_.find(id);
            if (window == windows_.end())
                continue;
            asked_[id] = asked;
            const Rect frame = taken(id, asked);
            if (frame != rectOf(window->second["frame"]))
                changes.push_back(changed(id, frame));
        }
        return changes;
    }
    // The frame the window's client takes when it is asked for this one.
    Rect taken(const std::string& id, const Rect& asked) const {
        Rect frame = asked;
        if (const auto wide = keptWidth_.find(id); wide != keptWidth_.end())
            frame.size.width = std::max(frame.width(), wide->second);
        if (const auto cell = cells_.find(id); cell != cells_.end())
            frame.size = {std::floor(frame.width() / cell->second.width) * cell->second.width,
                          std::floor(frame.height() / cell->second.height) * cell->second.height};
        return frame;
    }
    void tell(const json& events) {
        if (!events.empty())
            script_.events(events);
    }

    // The frames Quillmere asked for since the last poll, oldest first; requests that want an answer are
    // answered as done.
    Requests requests() {
        Requests frames;
        for (const json& request : takeRequests(script_, queue_))
            if (request["type"] == "setFrame")
                frames.emplace_back(request["window"].get<std::string>(), rectOf(request["frame"]));
        return frames;
    }

    // From now on the window's client keeps at least this width.
    void keepWidth(const std::string& id, double width) { keptWidth_[id] = width; }
    // From now on the window's client takes whole cells only, rounding a frame's size down, as a terminal.
    void takeWholeCells(const std::string& id, Size cell) { cells_[id] = cell; }

    std::map<std::string, Rect> frames() const { return framesOf(windows_); }
    // The frame last asked of each window that was asked one.
    const std::map<std::string, Rect>& asked() const { return asked_; }

    const std::int32_t owner = ::getppid();

  private:
    FakeBridge script_;
    ManualMainQueue& queue_;
    std::map<std::string, json> windows_;
    std::map<std::string, double> keptWidth_;
    std::map<std::string, Size> cells_;
    std::map<std::string, Rect> asked_;
};

class KWinLayoutWrites : public BridgeOnManualClock {
  protected:
    // Quillmere starts beside the windows and lays them out, and KWin gives them what it asks for.
    void start(const std::vector<std::pair<std::string, Rect>>& windows) {
        kwin.hello(windows);
        managed.emplace(desktop->bundle(ownWindows), queue, folder.path());
        manager = &managed->manager;
        manager->update(Settings::default_(DesktopWords::linuxDesktop));
        manager->start();
        giveEverythingAsked();
    }

    // Tells KWin's events and lets Quillmere's turn that follows run: what it asks of KWin then.
    PlayedKWin::Requests after(const json& events) {
        kwin.tell(events);
        return kwin.requests();
    }

    // Time passes, KWin giving every frame asked for at once, for longer than Quillmere waits for anything.
    void giveEverythingAsked() {
        for (int step = 0; step < 100; ++step) {
            kwin.tell(kwin.given(kwin.requests()));
            queue.advance(100ms);
        }
    }

    PlayedKWin::Requests askedOf(const std::string& id, const PlayedKWin::Requests& requests) {
        PlayedKWin::Requests of;
        std::ranges::copy_if(requests, std::back_inserter(of),
                             [&](const auto& asked) { return asked.first == id; });
        return of;
    }

    PlayedKWin kwin{fakeKWin.connection(), fakeKWin.token(), queue};
    WindowManager* manager = nullptr;
};

// Windows that live a moment each come and go while KWin answers the layouts of before: the answer to a
// layout with one of them arrives after the layout without it was asked for, and the answer to the layout
// without them after one with two more. Once KWin has answered everything, the windows that stayed stand
// on the tiles of the three.
TEST_F(KWinLayoutWrites, WindowsOpenedAndClosedWhileKWinAnswersLateLeaveTheOthersOnTheirTiles) {
    start({{"{a}", Rect(0, 0, 300, 200)}, {"{b}", Rect(40, 40, 300, 200)}, {"{c}", Rect(80, 80, 300, 200)}});
    const auto tiles = kwin.frames();

    const auto withOne = after(json::array({kwin.added("{x}", Rect(120, 120, 300, 200))}));
    const auto withoutIt = after(json::array({kwin.removed("{x}")}));
    kwin.tell(kwin.moved(withoutIt));
    kwin.tell(kwin.given(withOne));
    const auto withTwo = after(json::array(
        {kwin.added("{y}", Rect(160, 160, 300, 200)), kwin.added("{z}", Rect(200, 200, 300, 200))}));
    json answerAndClose = kwin.given(withoutIt);
    answerAndClose.push_back(kwin.removed("{y}"));
    answerAndClose.push_back(kwin.removed("{z}"));
    const auto withoutThem = after(answerAndClose);
    kwin.tell(kwin.moved(withoutThem));
    kwin.tell(kwin.given(withTwo));
    giveEverythingAsked();

    EXPECT_EQ(kwin.frames(), tiles);
}

// KWin drops a request for the frame a window has while an earlier request waits for its client: the client
// answers the earlier one last, and the window is written again.
TEST_F(KWinLayoutWrites, AWindowLeftWhereAnEarlierLayoutPutItIsWrittenAgain) {
    start({{"{a}", Rect(0, 0, 300, 200)}, {"{b}", Rect(40, 40, 300, 200)}, {"{c}", Rect(80, 80, 300, 200)}});
    const auto tiles = kwin.frames();

    const auto withOne = after(json::array({kwin.added("{x}", Rect(120, 120, 300, 200))}));
    after(json::array({kwin.removed("{x}")}));
    const auto again = after(kwin.given(withOne));

    EXPECT_FALSE(again.empty()) << "nothing was written again";
    kwin.tell(kwin.given(again));
    EXPECT_EQ(kwin.frames(), tiles);
}

// A window whose client keeps a larger width than its tile, told as the frame KWin gave it where the tile
// begins, shrunk from where it stood as far as it goes. The layout makes room for it once it is learned, and
// a layout after that asks nothing of it.
TEST_F(KWinLayoutWrites, ARefusedFrameIsLearnedSoThatTheNextLayoutAsksNothingOfTheWindow) {
    kwin.keepWidth("{d}", 700);
    start({{"{a}", Rect(0, 0, 300, 200)},
           {"{b}", Rect(40, 40, 300, 200)},
           {"{c}", Rect(80, 80, 300, 200)},
           {"{d}", Rect(120, 120, 1000, 200)}});
    ASSERT_LT(kwin.frames().at("{a}").width(), 700);
    EXPECT_GE(kwin.frames().at("{d}").width(), 700);

    manager->perform(*Command::parse("retile"));
    EXPECT_EQ(askedOf("{d}", kwin.requests()), PlayedKWin::Requests{});
}

// KWin goes away while the layout changes (a command from the tray's menu, a setting), as GNOME Shell's
// bridge does at every screen lock: the writes reach no bridge. KWin back, its bridge tells the windows where
// they stood all along, and they are written where the layout has them.
TEST_F(KWinLayoutWrites, WhatTheLayoutBecameWhileNoBridgeAnsweredIsWrittenOnceOneDoes) {
    start({{"{a}", Rect(0, 0, 300, 200)}, {"{b}", Rect(40, 40, 300, 200)}});
    const auto tiles = kwin.frames();
    ASSERT_LT(tiles.at("{b}").minX(), tiles.at("{a}").minX()) << "{b}, which has the focus, stands west";
    fakeKWin.leave();
    ASSERT_TRUE(runEventsUntil([&] { return !desktop->read().bridge->answering; }));
    EXPECT_EQ(manager->perform(*Command::parse("swap east")), CommandOutcome());

    fakeKWin.comeBack();
    ASSERT_TRUE(runEventsUntil([&] {
        queue.advance(100ms);
        return fakeKWin.runs() == 2;
    }));
    kwin.hello({{"{a}", tiles.at("{a}")}, {"{b}", tiles.at("{b}")}});
    giveEverythingAsked();
    EXPECT_EQ(kwin.frames(),
              (std::map<std::string, Rect>{{"{a}", tiles.at("{b}")}, {"{b}", tiles.at("{a}")}}));
}

// The user drags a tiled window by its title bar, KWin carrying it under the pointer. Where the button comes
// up decides, as on any desktop: onto the middle of the neighbour's half the two trade places; low in its own
// tile, where no drop applies, the window goes back to its tile. However fast the drag comes it is a move, of
// a window of any client, a terminal that takes whole cells of its tile too.
enum class Pace {
    // In four steps of a quarter of the way each, told one by one after the frame KWin gave.
    inSteps,
    // The whole drag in one batch, its frames read when the batch is sent: the window stands where it was
    // let go from the start on.
    readLate,
    // The pointer is already where it is let go when KWin takes hold of the window (a tablet, a touch screen,
    // a remote desktop): the start tells the pointer there and the window still on its tile, which it leaves
    // in one move.
    inOneMotion,
};

struct TitleBarDragCase {
    // Onto the middle of the neighbour's half, else low in its own tile.
    bool ontoTheNeighbour;
    Pace pace;
    bool byATerminal;
};

std::string named(const TitleBarDragCase& drag) {
    static const std::map<Pace, std::string> paces{
        {Pace::inSteps, "InSteps"}, {Pace::readLate, "ReadLate"}, {Pace::inOneMotion, "InOneMotion"}};
    return std::string(drag.ontoTheNeighbour ? "OntoTheNeighboursHalf" : "LowInItsOwnTile") +
           paces.at(drag.pace) + (drag.byATerminal ? "ByATerminal" : "");
}

void PrintTo(const TitleBarDragCase& drag, std::ostream* out) {
    *out << named(drag);
}

class KWinTitleBarDrag : public KWinLayoutWrites, public testing::WithParamInterface<TitleBarDragCase> {};

TEST_P(KWinTitleBarDrag, EndsSwappedOrBackInItsTile) {
    const TitleBarDragCase& drag = GetParam();
    if (drag.byATerminal) {
        kwin.takeWholeCells("{a}", {9, 17});
        kwin.takeWholeCells("{b}", {9, 17});
    }
    start({{"{a}", Rect(0, 0, 300, 200)}, {"{b}", Rect(40, 40, 300, 200)}});
    const auto tiles = kwin.asked();
    const std::string dragged = tiles.at("{a}").minX() < tiles.at("{b}").minX() ? "{a}" : "{b}";
    const std::string other = dragged == "{a}" ? "{b}" : "{a}";
    const Rect left = tiles.at(dragged), right = tiles.at(other);
    const Rect was = kwin.frames().at(dragged);
    if (drag.byATerminal) {
        ASSERT_NE(was, left) << "the terminal took its tile whole";
    }

    const Point pressed{left.midX(), left.minY() + 10};
    const Point released = drag.ontoTheNeighbour ? right.center() : Point{left.midX(), left.maxY() - 20};
    constexpr int steps = 4;
    const auto along = [&](int step) {
        return Point{pressed.x + (released.x - pressed.x) * step / steps,
                     pressed.y + (released.y - pressed.y) * step / steps};
    };
    const auto carried = [&](int step) {
        return Rect(was.minX() + along(step).x - pressed.x, was.minY() + along(step).y - pressed.y,
                    was.width(), was.height());
    };
    const CapturingLogSink log;
    json batch = json::array();
    switch (drag.pace) {
    case Pace::inSteps:
        kwin.tell(json::array({kwin.userMove(dragged, "start", pressed)}));
        for (int step = 1; step <= steps; ++step)
            kwin.tell(json::array(
                {kwin.changed(dragged, carried(step)), kwin.userMove(dragged, "step", along(step))}));
        break;
    case Pace::readLate:
        batch.push_back(kwin.userMove(dragged, "start", pressed));
        batch.push_back(kwin.changed(dragged, carried(steps)));
        for (int step = 1; step <= steps; ++step)
            batch.push_back(kwin.userMove(dragged, "step", along(step)));
        break;
    case Pace::inOneMotion:
        batch.push_back(kwin.userMove(dragged, "start", released));
        batch.push_back(kwin.changed(dragged, carried(steps)));
        batch.push_back(kwin.userMove(dragged, "step", released));
        break;
    }
    batch.push_back(kwin.userMove(dragged, "finish", released));
    kwin.tell(batch);
    giveEverythingAsked();

    const auto after = kwin.frames();
    EXPECT_EQ(after.at(dragged), kwin.taken(dragged, drag.ontoTheNeighbour ? right : left));
    EXPECT_EQ(after.at(other), kwin.taken(other, drag.ontoTheNeighbour ? left : right));
    EXPECT_TRUE(std::ranges::none_of(log.entries(), [](const LogEntry& entry) {
        return entry.message.starts_with("resize ");
    })) << "the move was taken for a resize";
}

// The user drags the east edge of a terminal's window in one motion: KWin names the window as it starts, its
// client takes the narrower frame in whole cells, and the neighbour takes the room it left.
TEST_F(KWinLayoutWrites, AnEdgeDragInOneMotionResizesTheTiles) {
    kwin.takeWholeCells("{a}", {9, 17});
    start({{"{a}", Rect(0, 0, 300, 200)}, {"{b}", Rect(40, 40, 300, 200)}});
    const std::string dragged = kwin.asked().at("{a}").minX() < kwin.asked().at("{b}").minX() ? "{a}" : "{b}";
    const std::string other = dragged == "{a}" ? "{b}" : "{a}";
    const Rect was = kwin.frames().at(dragged);
    const Rect neighbour = kwin.frames().at(other);
    const Point released{was.maxX() - 200, was.midY()};

    const CapturingLogSink log;
    const json start = kwin.userMove(dragged, "start", released);
    kwin.tell(json::array(
        {start,
         kwin.changed(dragged, kwin.taken(dragged, Rect(was.origin, {was.width() - 200, was.height()}))),
         kwin.userMove(dragged, "step", released), kwin.userMove(dragged, "finish", released)}));
    giveEverythingAsked();

    EXPECT_TRUE(std::ranges::any_of(log.entries(), [&](const LogEntry& entry) {
        return entry.message.find(": east edge by ") != std::string::npos;
    })) << "the resize was not taken";
    EXPECT_LT(kwin.frames().at(other).minX(), neighbour.minX() - 150)
        << "the neighbour did not take the room";
}

// A busy terminal draws the sizes KWin asks while the user drags the edge it shares with its neighbour 200
// points into the neighbour's tile only after the release, on its way there or at once, or part of the way
// during the drag: what it draws then is still the user's resize, and the neighbour gives the room, neither
// standing over the other. Its west edge moves its frame as well as resizing it. One pressed on and let go
// where it was pressed, which then sizes itself, changed nothing by hand and is put back.
struct LateEdgeDrag {
    const char* name;
    // The share of the way the terminal draws during the drag, and the shares it draws after the release.
    std::optional<double> during;
    std::vector<double> after;
    // The west edge of the terminal on the right, else the east edge of the one on the left.
    bool westEdge = false;
    bool letGoWherePressed = false;
};

void PrintTo(const LateEdgeDrag& drag, std::ostream* out) {
    *out << drag.name;
}

class KWinLateEdgeDrag : public KWinLayoutWrites, public testing::WithParamInterface<LateEdgeDrag> {};

TEST_P(KWinLateEdgeDrag, EndsAsTheUsersResizeOrBackInItsTile) {
    const LateEdgeDrag& drag = GetParam();
    kwin.takeWholeCells("{a}", {9, 17});
    kwin.takeWholeCells("{b}", {9, 17});
    start({{"{a}", Rect(0, 0, 300, 200)}, {"{b}", Rect(40, 40, 300, 200)}});
    const bool aLeft = kwin.asked().at("{a}").minX() < kwin.asked().at("{b}").minX();
    const std::string dragged = aLeft != drag.westEdge ? "{a}" : "{b}";
    const std::string other = dragged == "{a}" ? "{b}" : "{a}";
    const Rect tile = kwin.asked().at(dragged);
    const Rect was = kwin.frames().at(dragged);
    const Rect neighbour = kwin.frames().at(other);
    const double toward = drag.westEdge ? -1 : 1;
    const Point pressed{drag.westEdge ? was.minX() + 2 : was.maxX() - 2, was.midY()};
    const Point released = drag.letGoWherePressed ? pressed : Point{pressed.x + toward * 200, was.midY()};
    const auto drawn = [&](double share) {
        const double grown = 200 * share;
        const Rect frame(drag.westEdge ? was.minX() - grown : was.minX(), was.minY(), was.width() + grown,
                         was.height());
        // A terminal keeps whole cells from the edge the user holds.
        const Rect taken = kwin.taken(dragged, frame);
        return drag.westEdge ? Rect(frame.maxX() - taken.width(), frame.minY(), taken.width(), taken.height())
                             : taken;
    };

    json held = json::array({kwin.userMove(dragged, "start", pressed)});
    if (drag.during)
        held.push_back(kwin.changed(dragged, drawn(*drag.during)));
    held.push_back(kwin.userMove(dragged, "step", released));
    held.push_back(kwin.userMove(dragged, "finish", released));
    kwin.tell(held);
    queue.advance(100ms);
    for (const double share : drag.after) {
        kwin.tell(json::array({kwin.changed(dragged, drawn(share))}));
        queue.advance(100ms);
    }
    giveEverythingAsked();

    const Rect after = kwin.frames().at(dragged), beside = kwin.frames().at(other);
    if (drag.letGoWherePressed) {
        EXPECT_EQ(after, kwin.taken(dragged, tile)) << "the window was not put back";
        EXPECT_EQ(beside, neighbour) << "a click was taken for a resize";
        return;
    }
    EXPECT_GT(after.width(), was.width() + 150) << "the resize was not kept";
    EXPECT_LT(beside.width(), neighbour.width() - 150) << "the neighbour did not give the room";
    EXPECT_FALSE(after.intersection(beside).area() > 0) << "the two overlap";
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, KWinLateEdgeDrag,
    testing::Values(
        LateEdgeDrag{.name = "AllAfterTheRelease", .after = {1}},
        LateEdgeDrag{.name = "OnItsWayAfterTheRelease", .after = {0.3, 0.7, 1}},
        LateEdgeDrag{.name = "PartlyDuringTheDrag", .during = 0.4, .after = {1}},
        LateEdgeDrag{.name = "ItsWestEdgeOnItsWayAfterTheRelease", .after = {0.5, 1}, .westEdge = true},
        LateEdgeDrag{.name = "SizedByItsClientAfterAClick", .after = {1}, .letGoWherePressed = true}),
    [](const testing::TestParamInfo<LateEdgeDrag>& info) { return std::string(info.param.name); });

std::vector<TitleBarDragCase> everyDrag() {
    std::vector<TitleBarDragCase> drags;
    for (const bool ontoTheNeighbour : {true, false})
        for (const Pace pace : {Pace::inSteps, Pace::readLate, Pace::inOneMotion})
            for (const bool byATerminal : {false, true})
                drags.push_back({ontoTheNeighbour, pace, byATerminal});
    return drags;
}

INSTANTIATE_TEST_SUITE_P(Drops, KWinTitleBarDrag, testing::ValuesIn(everyDrag()),
                         [](const auto& info) { return named(info.param); });

} // namespace
} // namespace quillmere
