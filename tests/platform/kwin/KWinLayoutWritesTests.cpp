// The window manager's layouts written through the KWin desktop to a KWin that the test plays on a private
// bus, on a clock that moves only when the test advances it: KWin answers the frames asked for when the
// story says, late and in between newer requests, and its clients keep what frames they like. Whatever
// happened on the way, the frames on screen end up as the layout has them.

#include "platform/kwin/BridgeOnManualClock.h"
#include "support/Printers.h"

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
            const auto wide = keptWidth_.find(id);
            Rect frame = asked;
            if (wide != keptWidth_.end())
                frame.size.width = std::max(frame.width(), wide->second);
            if (frame != rectOf(window->second["frame"]))
                changes.push_back(changed(id, frame));
        }
        return changes;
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

    std::map<std::string, Rect> frames() const { return framesOf(windows_); }

    const std::int32_t owner = ::getppid();

  private:
    FakeBridge script_;
    ManualMainQueue& queue_;
    std::map<std::string, json> windows_;
    std::map<std::string, double> keptWidth_;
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

// The user drags a tiled window by its title bar, KWin carrying it under the pointer in four steps, each told
// after the frame it gave. Where the button comes up decides, as on any desktop: onto the middle of the
// neighbour's half the two trade places; low in its own tile, where no drop applies, the window goes back to
// its tile. Read late, the whole drag comes in one batch, its frames read when the batch is sent: the window
// stands where it was let go from the start on.
struct TitleBarDragCase {
    const char* name;
    // Where the button comes up, from the tiles of the left window and its neighbour.
    Point (*releasedAt)(const Rect& left, const Rect& right);
    bool swapped;
    bool readLate;
};

void PrintTo(const TitleBarDragCase& drag, std::ostream* out) {
    *out << drag.name;
}

class KWinTitleBarDrag : public KWinLayoutWrites, public testing::WithParamInterface<TitleBarDragCase> {};

TEST_P(KWinTitleBarDrag, EndsSwappedOrBackInItsTile) {
    const TitleBarDragCase& drag = GetParam();
    start({{"{a}", Rect(0, 0, 300, 200)}, {"{b}", Rect(40, 40, 300, 200)}});
    const auto tiles = kwin.frames();
    const std::string dragged = tiles.at("{a}").minX() < tiles.at("{b}").minX() ? "{a}" : "{b}";
    const std::string other = dragged == "{a}" ? "{b}" : "{a}";
    const Rect left = tiles.at(dragged), right = tiles.at(other);

    const Point pressed{left.midX(), left.minY() + 10};
    const Point released = drag.releasedAt(left, right);
    constexpr int steps = 4;
    const auto along = [&](int step) {
        return Point{pressed.x + (released.x - pressed.x) * step / steps,
                     pressed.y + (released.y - pressed.y) * step / steps};
    };
    const auto carried = [&](int step) {
        return Rect(left.minX() + along(step).x - pressed.x, left.minY() + along(step).y - pressed.y,
                    left.width(), left.height());
    };
    json batch = json::array({kwin.userMove(dragged, "start", pressed)});
    if (drag.readLate)
        batch.push_back(kwin.changed(dragged, carried(steps)));
    for (int step = 1; step <= steps; ++step) {
        if (!drag.readLate)
            batch.push_back(kwin.changed(dragged, carried(step)));
        batch.push_back(kwin.userMove(dragged, "step", along(step)));
        if (!drag.readLate)
            kwin.tell(std::exchange(batch, json::array()));
    }
    batch.push_back(kwin.userMove(dragged, "finish", released));
    kwin.tell(batch);
    giveEverythingAsked();

    const auto after = kwin.frames();
    EXPECT_EQ(after.at(dragged), drag.swapped ? right : left);
    EXPECT_EQ(after.at(other), drag.swapped ? left : right);
}

Point ontoTheNeighboursHalf(const Rect&, const Rect& right) {
    return right.center();
}
Point lowInItsOwnTile(const Rect& left, const Rect&) {
    return {left.midX(), left.maxY() - 20};
}

INSTANTIATE_TEST_SUITE_P(
    Drops, KWinTitleBarDrag,
    testing::Values(TitleBarDragCase{"OntoTheNeighboursHalf", ontoTheNeighboursHalf, true, false},
                    TitleBarDragCase{"OntoTheNeighboursHalfReadLate", ontoTheNeighboursHalf, true, true},
                    TitleBarDragCase{"LowInItsOwnTile", lowInItsOwnTile, false, false},
                    TitleBarDragCase{"LowInItsOwnTileReadLate", lowInItsOwnTile, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillmere
