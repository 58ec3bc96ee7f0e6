// A bridge that tells an output without desktops of its own, as GNOME Shell's extension does for every
// monitor but the primary one while workspaces are only on the primary: how its desktops and outputs become
// displays and Spaces, and the window manager tiling, keeping and giving back that output's windows, on a
// clock that moves only when the test advances it. The compositor is played by the test as Mutter behaves:
// a window on such an output is on every desktop, and one that leaves it lands on the desktop shown.

#include "platform/kwin/BridgeOnManualClock.h"
#include "support/Printers.h"

namespace quillmere {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

using samples::rectOf;

const Rect primaryArea{0, 0, 1600, 1000}, secondaryArea{1600, 0, 1600, 1000};

// The desktops each output shows, as the bridge tells them; none: it tells nothing.
struct OutputDesktops {
    const char* primary;
    const char* secondary;
};

// GNOME's own way: workspaces only on the primary monitor.
constexpr OutputDesktops onPrimaryOnly{"own", "none"};

json output(const std::string& id, const Rect& area, const std::string& serial, const char* desktops) {
    json told = samples::output(id, samples::rect(area), samples::rect(area));
    told["serial"] = serial;
    if (desktops)
        told["desktops"] = desktops;
    return told;
}

// The shell's side: two monitors side by side and two workspaces.
class PlayedShell {
  public:
    PlayedShell(QDBusConnection connection, std::function<QString()> token, ManualMainQueue& queue)
        : bridge_(std::move(connection), std::move(token)), queue_(queue) {}

    void hello(const std::vector<std::pair<std::string, Rect>>& windows, OutputDesktops desktops) {
        outputs_ = {output("Meta-0", primaryArea, "0x00", desktops.primary),
                    output("Meta-1", secondaryArea, "0x01", desktops.secondary)};
        for (const auto& [id, frame] : windows) {
            json& window = windows_[id] = samples::window(id, owner, samples::rect(frame));
            place(window);
        }
        json snapshot = samples::snapshot({});
        for (const auto& [id, window] : windows_)
            snapshot["windows"].push_back(window);
        snapshot["outputs"] = json(outputs_);
        bridge_.hello(snapshot);
    }

    // The second monitor turned off, its windows gathered onto the first on the workspace shown, or on again.
    void turnSecond(bool on) {
        json shown = json::array({outputs_[0]});
        if (on)
            shown.push_back(outputs_[1]);
        json events = json::array({{{"type", "outputs"}, {"outputs", shown}}});
        secondOn_ = on;
        for (auto& [id, window] : windows_) {
            if (on || window["output"] != "Meta-1")
                continue;
            moveAcross(window, false);
            place(window);
            events.push_back({{"type", "windowChanged"}, {"window", window}});
        }
        tell(events);
    }

    // Carries out what Quillmere asked since the last poll, answering those that want it, and tells what
    // changed.
    void carryOut() {
        json changes = json::array();
        for (const json& request : takeRequests(bridge_, queue_)) {
            asked.push_back(request);
            const auto window = windows_.find(request.value("window", ""));
            if (window == windows_.end())
                continue;
            json& told = window->second;
            if (request["type"] == "setFrame") {
                told["frame"] = request["frame"];
            } else if (request["type"] == "setOutput" && request["output"] != told["output"]) {
                moveAcross(told, request["output"] == "Meta-1");
            } else if (request["type"] == "setDesktops") {
                told["desktops"] = request["desktops"];
            } else {
                continue;
            }
            place(told);
            changes.push_back({{"type", "windowChanged"}, {"window", told}});
        }
        tell(changes);
    }

    std::map<std::string, Rect> frames() const { return framesOf(windows_); }

    const std::int32_t owner = ::getppid();
    json asked = json::array();

  private:
    // Onto the other monitor, at the same place within it.
    static void moveAcross(json& window, bool toSecond) {
        Rect frame = rectOf(window["frame"]);
        frame.origin.x += toSecond ? secondaryArea.minX() : -secondaryArea.minX();
        window["frame"] = samples::rect(frame);
    }

    void tell(const json& events) {
        if (!events.empty())
            bridge_.events(events);
    }

    // On the monitor that holds its centre; on every workspace there when it has none, else on the one shown
    // when it comes from there.
    void place(json& window) {
        const bool second = secondOn_ && secondaryArea.contains(rectOf(window["frame"]).center());
        window["output"] = second ? "Meta-1" : "Meta-0";
        const bool everywhere = second && outputs_[1].value("desktops", "") == "none";
        if (everywhere)
            window["desktops"] = json::array();
        else if (window["desktops"].empty())
            window["desktops"] = {"d1"};
    }

    FakeBridge bridge_;
    ManualMainQueue& queue_;
    std::vector<json> outputs_;
    std::map<std::string, json> windows_;
    bool secondOn_ = true;
};

class BridgeOutputSpaces : public BridgeOnManualClock {
  protected:
    // Three windows on each monitor.
    void hello(OutputDesktops desktops = onPrimaryOnly) {
        shell.hello({{"a", {0, 0, 300, 200}},
                     {"b", {40, 40, 300, 200}},
                     {"c", {80, 80, 300, 200}},
                     {"d", {1600, 0, 300, 200}},
                     {"e", {1640, 40, 300, 200}},
                     {"f", {1680, 80, 300, 200}}},
                    desktops);
        managed.emplace(desktop->bundle(ownWindows), queue, folder.path());
    }

    void start() {
        managed->manager.update(Settings::default_(DesktopWords::linuxDesktop));
        managed->manager.start();
        carryOutEverything();
    }

    // Time passes, the shell carrying out every request at once, for longer than Quillmere waits for
    // anything.
    void carryOutEverything() {
        for (int step = 0; step < 100; ++step) {
            shell.carryOut();
            queue.advance(100ms);
        }
    }

    WindowId number(const std::string& id) {
        for (const WindowDescription& window : managed->bundle.windowList.allWindows())
            if (window.name == "Notes " + id)
                return window.number;
        return 0;
    }

    // Whether the windows stand in the area, none over another.
    bool tiledIn(const std::vector<std::string>& ids, const Rect& area) {
        const auto now = shell.frames();
        for (const std::string& id : ids) {
            if (!area.contains(now.at(id).center()))
                return false;
            for (const std::string& other : ids)
                if (other != id && !now.at(id).intersection(now.at(other)).isNull())
                    return false;
        }
        return true;
    }

    PlayedShell shell{fakeKWin.connection(), fakeKWin.token(), queue};
};

TEST_F(BridgeOutputSpaces, AnOutputWithoutDesktopsIsADisplayWithOneSpaceThatHoldsItsWindows) {
    hello();
    Spaces& spaces = managed->spaces;
    const Desktops model = spaces.desktops();

    EXPECT_FALSE(model.spansDisplays());
    ASSERT_EQ(model.displays().size(), 2u);
    const DisplaySpaces &primary = model.displays()[0], &secondary = model.displays()[1];
    EXPECT_EQ(primary.frame, primaryArea);
    EXPECT_EQ(primary.spaces, (std::vector<SpaceId>{1, 2}));
    EXPECT_EQ(primary.current, 1u);
    EXPECT_EQ(secondary.frame, secondaryArea);
    ASSERT_EQ(secondary.spaces.size(), 1u);
    const SpaceId own = secondary.spaces[0];
    EXPECT_EQ(secondary.current, own);
    EXPECT_EQ(model.active()->id, primary.id) << "the Space commands name the workspaces";

    EXPECT_EQ(spaces.space(number("a")), 1u);
    EXPECT_EQ(spaces.space(number("d")), own) << "on every desktop, yet on its output's only Space";

    // Always shown, it is shown without a word to the shell; a window sent there goes onto the output.
    ASSERT_TRUE(managed->bundle.directSpaceSwitching);
    EXPECT_TRUE(managed->bundle.directSpaceSwitching->showSpace(own));
    spaces.move(number("a"), own);
    spaces.move(number("d"), 2);
    shell.carryOut();
    std::vector<json> told;
    for (const json& request : shell.asked)
        told.push_back(request);
    EXPECT_EQ(told, (std::vector<json>{{{"type", "setOutput"}, {"window", "a"}, {"output", "Meta-1"}},
                                       {{"type", "setDesktops"}, {"window", "d"}, {"desktops", {"d2"}}}}))
        << shell.asked.dump();

    // Alone, the output with the desktops keeps their ids, and so their layouts.
    shell.turnSecond(false);
    const Desktops alone = spaces.desktops();
    ASSERT_EQ(alone.displays().size(), 1u);
    EXPECT_EQ(alone.displays()[0].spaces, (std::vector<SpaceId>{1, 2}));
}

// KWin, an extension of an older Quillmere, and GNOME with workspaces on every monitor share the desktops
// between the outputs: one list of Spaces spans both, and a window on every desktop is on every Space.
TEST_F(BridgeOutputSpaces, WhereTheOutputsShareTheDesktopsOneSpaceListSpansThem) {
    for (const OutputDesktops told : {OutputDesktops{"shared", "shared"}, OutputDesktops{nullptr, nullptr}}) {
        hello(told);
        const Desktops model = managed->spaces.desktops();
        EXPECT_TRUE(model.spansDisplays());
        EXPECT_EQ(managed->bundle.windowServer.spacesForWindows(BridgeSpaces::connectionId, 0, {number("d")}),
                  (std::vector<SpaceId>{1}))
            << "d1 as the sample has it";
    }
}

TEST_F(BridgeOutputSpaces, EachOutputsWindowsAreTiledThereAndKeptWhileItIsOff) {
    hello();
    start();
    const std::vector<std::string> first{"a", "b", "c"}, second{"d", "e", "f"},
        all{"a", "b", "c", "d", "e", "f"};
    ASSERT_TRUE(tiledIn(first, primaryArea)) << testing::PrintToString(shell.frames());
    ASSERT_TRUE(tiledIn(second, secondaryArea)) << testing::PrintToString(shell.frames());
    const auto arranged = shell.frames();

    shell.turnSecond(false);
    carryOutEverything();
    EXPECT_TRUE(tiledIn(all, primaryArea)) << testing::PrintToString(shell.frames());

    shell.turnSecond(true);
    carryOutEverything();
    const auto back = shell.frames();
    for (const std::string& id : second)
        EXPECT_EQ(back.at(id), arranged.at(id)) << id;
    EXPECT_TRUE(tiledIn(first, primaryArea)) << testing::PrintToString(back);
}

} // namespace
} // namespace quillmere
