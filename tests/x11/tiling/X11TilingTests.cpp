// The real application on a real X11 session, told as a user's story where X11 has stories of its own: the
// window manager's title bars, dialogs and moves, the pointer's steps and warps, hints a client gives, and
// the server's end. The stories every desktop tells are in X11TilingStoriesTests.cpp.

#include "core/Session.h"
#include "core/SettingsCoding.h"
#include "platform/x11/X11WindowHints.h"
#include "platform/x11/X11Windows.h"
#include "platform/x11/session/X11Session.h"
#include "support/BuildPaths.h"
#include "support/Columns.h"
#include "support/ReturningUser.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>

namespace quillmere {
namespace {

namespace fs = std::filesystem;
const std::string programs = buildPaths::programs;

// A program run to its end, or stopped by its process id when it goes out of scope.
class Program {
  public:
    explicit Program(std::vector<std::string> arguments) {
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        EXPECT_EQ(::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    }
    ~Program() { stop(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t pid() const { return pid_; }
    int wait() {
        int status = 0;
        ::waitpid(std::exchange(pid_, 0), &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Asks it to end as the session does at logout, and waits for it.
    int stop() {
        if (pid_ <= 0)
            return -1;
        ::kill(pid_, SIGTERM);
        return wait();
    }

  private:
    pid_t pid_ = 0;
};

// How the hand moves the pointer: by steps, as a mouse does, or to places given outright, as xdotool's
// mousemove and some remote desktops do (a warp).
enum class PointerMotion { relative, absolute };

std::string named(PointerMotion motion) {
    return motion == PointerMotion::relative ? "Relative" : "Absolute";
}
void PrintTo(PointerMotion motion, std::ostream* out) {
    *out << named(motion);
}

class X11Tiling : public X11Session {
  protected:
    static constexpr double padding = ReturningUser::padding, gap = ReturningUser::gap;

    void SetUp() override {
        X11Session::SetUp();
        user.emplace(folder);
        list.emplace(*connection);
    }

    void configure(const std::function<void(Settings&)>& change = {}) { user->configure(change); }
    void TearDown() override { user.reset(); }

    // Quillmere's start is work of its own, not an answer of the server or the window manager: loading Qt
    // and, in a sanitized build, the sanitizers take a second or two of processor time, which two cores
    // shared with other work hand out over many seconds. Only a start that hangs takes this long.
    static constexpr std::chrono::seconds startLimit{30};

    // Starts Quillmere and waits until it has started, so that the waits that follow are spent on what it
    // does, not on its start: it takes commands only once it has laid out the windows it found.
    std::unique_ptr<Program> start() {
        auto app = std::make_unique<Program>(std::vector{programs + "/quillmere"});
        EXPECT_TRUE(waitFor([&] { return takesCommands(); }, startLimit))
            << "Quillmere did not start in time";
        return app;
    }

    // The running copy takes commands once it has started, its hot keys bound.
    bool takesCommands() const {
        return fs::exists(folder / "runtime" / "quillmere" / "com.brenvald.quillmere");
    }
    bool started() {
        return waitFor([&] { return takesCommands(); });
    }

    // Runs a command through the command line, once the running copy takes commands.
    int command(std::vector<std::string> words) {
        EXPECT_TRUE(started()) << "commands were not accepted in time";
        words.insert(words.begin(), programs + "/quillmere");
        return Program(std::move(words)).wait();
    }

    // The outer frames of the windows, by window.
    std::map<XWindow, Rect> frames(const std::vector<XWindow>& windows) {
        std::map<XWindow, Rect> found;
        for (const WindowDescription& window : list->describe({windows.begin(), windows.end()}))
            if (window.bounds)
                found[static_cast<XWindow>(window.number)] = *window.bounds;
        return found;
    }

    std::vector<std::uint32_t> rootCardinals(const char* name) {
        const auto read = connection->property(connection->root(), connection->intern(name));
        return read ? read->cardinals() : std::vector<std::uint32_t>{};
    }

    // The work area of the first desktop, which the window manager leaves to windows.
    Rect workArea() {
        const auto values = rootCardinals("_NET_WORKAREA");
        if (values.size() < 4)
            return {};
        return {double(values[0]), double(values[1]), double(values[2]), double(values[3])};
    }

    bool inColumns(const std::vector<Rect>& sorted, std::size_t count) {
        return quillmere::inColumns(sorted, count, workArea(), padding, gap);
    }

    static bool tiledWithin(const std::map<XWindow, Rect>& at, std::size_t count, const Rect& area) {
        return quillmere::tiledWithin(at, count, area, padding, gap);
    }

    bool standIn(const std::vector<XWindow>& windows, const std::vector<Rect>& slots,
                 const std::vector<XWindow>& order) {
        return quillmere::standIn(frames(windows), slots, order);
    }

    // Once the windows stand in columns; none when they do not in time.
    std::optional<Columns<XWindow>> tiledInColumns(const std::vector<XWindow>& windows, std::size_t count) {
        std::map<XWindow, Rect> at;
        if (!waitFor([&] { return inColumns(leftToRight(at = frames(windows)), count); }))
            return std::nullopt;
        return Columns<XWindow>::of(at);
    }

    void activate(XWindow window) {
        connection->sendToWindowManager(window, connection->atom(X11Atom::netActiveWindow), {2, 0, 0, 0, 0});
        ASSERT_TRUE(waitFor([&] {
            const auto active = rootCardinals("_NET_ACTIVE_WINDOW");
            return !active.empty() && active[0] == window;
        }));
    }

    // The user's hand on the mouse, through xdotool: the steps' words one after the other.
    static int hand(const std::vector<std::vector<std::string>>& steps) {
        std::vector<std::string> words{"/usr/bin/xdotool"};
        for (const auto& step : steps)
            words.insert(words.end(), step.begin(), step.end());
        return Program(words).wait();
    }
    // Puts the pointer there as a warp does, which the server makes no raw input event of.
    static std::vector<std::string> pointerTo(Point point) {
        return {"mousemove", std::to_string(int(point.x)), std::to_string(int(point.y))};
    }
    // Moves the pointer from one point to the other in even steps.
    static std::vector<std::vector<std::string>> glide(Point from, Point to, int steps,
                                                       PointerMotion motion = PointerMotion::relative) {
        std::vector<std::vector<std::string>> moves;
        int x = int(from.x), y = int(from.y);
        for (int step = 1; step <= steps; ++step) {
            const int nextX = int(from.x + (to.x - from.x) * step / steps),
                      nextY = int(from.y + (to.y - from.y) * step / steps);
            if (motion == PointerMotion::relative)
                moves.push_back(
                    {"mousemove_relative", "--", std::to_string(nextX - x), std::to_string(nextY - y)});
            else
                moves.push_back(pointerTo({double(nextX), double(nextY)}));
            x = nextX, y = nextY;
        }
        return moves;
    }
    // A press at one point and a glide at a hand's pace to the other, so that the window manager moves the
    // window step by step; the button is still held.
    static std::vector<std::vector<std::string>> pressAndGlide(Point from, Point to, PointerMotion motion) {
        std::vector<std::vector<std::string>> steps{pointerTo(from), {"mousedown", "1"}};
        for (auto& move : glide(from, to, 8, motion)) {
            steps.push_back({"sleep", "0.1"});
            steps.push_back(std::move(move));
        }
        return steps;
    }

    // Two clicks a tenth of a second apart, as a person double-clicks.
    static std::vector<std::vector<std::string>> doubleClick(Point at) {
        return {pointerTo(at), {"click", "1"}, {"sleep", "0.1"}, {"click", "1"}};
    }

    // The window manager holds the window maximized, in either direction.
    bool maximized(XWindow window) {
        const auto read = connection->property(window, connection->atom(X11Atom::netWmState));
        const auto states = read ? read->cardinals() : std::vector<std::uint32_t>{};
        return std::ranges::any_of(states, [&](std::uint32_t state) {
            return state == connection->atom(X11Atom::netWmStateMaximizedVert) ||
                   state == connection->atom(X11Atom::netWmStateMaximizedHorz);
        });
    }

    // The middle of the window manager's title bar over the window, away from its buttons.
    Point titleBarOf(XWindow window, const Rect& frame) {
        const auto read = connection->property(window, connection->atom(X11Atom::netFrameExtents), 4);
        const auto extents = read ? read->cardinals() : std::vector<std::uint32_t>{};
        EXPECT_EQ(extents.size(), 4u) << "the window manager gave the window no frame extents";
        return {frame.center().x, frame.minY() + (extents.size() == 4 ? double(extents[2]) / 2 : 0)};
    }

    // Where Quillmere's panels stand on the root: the windows of its own that are shown over the others,
    // which no window manager manages.
    std::vector<Rect> panelsShown() {
        const XAtom notification = connection->intern("_NET_WM_WINDOW_TYPE_NOTIFICATION");
        const auto tree =
            connection->reply(xcb_query_tree_reply, xcb_query_tree(connection->raw(), connection->root()));
        if (!tree)
            return {};
        std::vector<Rect> shown;
        const XWindow* children = xcb_query_tree_children(tree.value().get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.value().get()); ++i) {
            const XWindow child = children[i];
            const auto type = connection->property(child, connection->atom(X11Atom::netWmWindowType));
            const auto attributes = connection->reply(xcb_get_window_attributes_reply,
                                                      xcb_get_window_attributes(connection->raw(), child));
            const auto at =
                connection->reply(xcb_get_geometry_reply, xcb_get_geometry(connection->raw(), child));
            if (type && type->cardinals() == std::vector<std::uint32_t>{notification} && attributes && at &&
                attributes.value()->override_redirect &&
                attributes.value()->map_state == XCB_MAP_STATE_VIEWABLE)
                shown.push_back({double(at.value()->x), double(at.value()->y), double(at.value()->width),
                                 double(at.value()->height)});
        }
        return shown;
    }

    fs::path folder = fs::temp_directory_path() / ("quillmere-x11-tiling-" + std::to_string(::getpid()));
    std::optional<ReturningUser> user;
    std::optional<X11Windows> list;
};

// A client that draws its own frame (GTK's header bars, Chromium) paints a shadow inside its window and
// names its width in _GTK_FRAME_EXTENTS: what a person sees is tiled with the same gaps as any window, the
// shadow reaching past the tile.
TEST_F(X11Tiling, AWindowThatDrawsItsOwnShadowIsTiledByWhatAPersonSees) {
    const auto supported = rootCardinals("_NET_SUPPORTED");
    if (std::ranges::find(supported, connection->atom(X11Atom::gtkFrameExtents)) == supported.end())
        GTEST_SKIP() << "GTK draws no shadow beside a window manager that does not list _GTK_FRAME_EXTENTS";
    TestClient plain({"--title", "Plain", "--size", "300x200", "--count", "2"}, 2);
    TestClient shadowed({"--title", "Shadowed", "--size", "300x200", "--shadow", "26,26,23,29"}, 1);
    const auto app = start();
    std::vector<XWindow> all = plain.windows();
    all.push_back(shadowed.window());
    const auto tiled = tiledInColumns(all, 3);
    ASSERT_TRUE(tiled) << told(leftToRight(frames(all)));

    const XWindow window = shadowed.window();
    const auto geometry = connection->reply(xcb_get_geometry_reply, xcb_get_geometry(connection->raw(), window));
    const auto origin = connection->reply(
        xcb_translate_coordinates_reply, xcb_translate_coordinates(connection->raw(), window, connection->root(), 0, 0));
    const auto decorations = connection->property(window, connection->atom(X11Atom::netFrameExtents), 4);
    ASSERT_TRUE(geometry && origin && decorations);
    const FrameExtents frame = FrameExtents::decode(decorations->cardinals());
    const Rect client(origin.value()->dst_x, origin.value()->dst_y, geometry.value()->width, geometry.value()->height);
    const Rect tile = tiled->frames.at(window);
    EXPECT_EQ(client, Rect(tile.minX() + frame.left - 26, tile.minY() + frame.top - 23,
                           tile.width() - frame.left - frame.right + 52, tile.height() - frame.top - frame.bottom + 52))
        << "the client's window does not reach past its tile by its shadow";
}

// A window's hinted minimum is met when it is first placed, beside windows already tiled: no tile split too
// small for it, no window running past the screen or over a neighbour.
TEST_F(X11Tiling, AHintedMinimumIsMetWhenTheWindowIsFirstPlaced) {
    TestClient plain({"--title", "Plain", "--size", "300x200", "--count", "2"}, 2);
    const auto app = start();
    ASSERT_TRUE(tiledInColumns(plain.windows(), 2));
    TestClient wide({"--title", "Wide", "--size", "300x200", "--min", "700x100"}, 1);
    std::vector<XWindow> all = plain.windows();
    all.push_back(wide.window());
    EXPECT_TRUE(waitFor([&] {
        const auto at = frames(all);
        return tiledWithin(at, 3, workArea()) && at.at(wide.window()).width() >= 700;
    })) << told(leftToRight(frames(all)));
}

// The everyday comings and goings: a dialog opens and is left where the window manager put it; a window is
// minimized and the others fill its place, then it is closed; a new window takes a tile again.
TEST_F(X11Tiling, WindowsComeAndGoAndADialogIsLeftAlone) {
    TestClient tiles({"--title", "Tiled", "--size", "300x200", "--count", "3"}, 3);
    const auto app = start();
    ASSERT_TRUE(tiledInColumns(tiles.windows(), 3)) << told(leftToRight(frames(tiles.windows())));

    TestClient dialog({"--title", "Question", "--type", "dialog", "--size", "240x120"}, 1);
    ASSERT_TRUE(waitFor([&] { return frames({dialog.window()}).size() == 1; }));
    const Rect placed = frames({dialog.window()}).at(dialog.window());
    // Given a second in which Quillmere would have tiled it.
    const auto looked = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    waitFor([&] {
        return std::chrono::steady_clock::now() >= looked || frames({dialog.window()}).at(dialog.window()) != placed;
    });
    EXPECT_EQ(frames({dialog.window()}).at(dialog.window()), placed) << "the dialog was moved";
    EXPECT_TRUE(tiledInColumns(tiles.windows(), 3)) << "the dialog took a tile";
    dialog.stop();

    const XWindow minimized = tiles.window(2), closed = tiles.window(1);
    connection->sendToWindowManager(minimized, connection->atom(X11Atom::wmChangeState), {3, 0, 0, 0, 0});
    EXPECT_TRUE(tiledInColumns({tiles.window(0), closed}, 2)) << told(leftToRight(frames(tiles.windows())));
    connection->sendToWindowManager(closed, connection->atom(X11Atom::netCloseWindow), {0, 2, 0, 0, 0});
    ASSERT_TRUE(waitUntilGone(closed));
    EXPECT_TRUE(tiledInColumns({tiles.window(0)}, 1)) << told(leftToRight(frames({tiles.window(0)})));

    TestClient another({"--title", "Another", "--size", "300x200"}, 1);
    EXPECT_TRUE(tiledInColumns({tiles.window(0), another.window()}, 2))
        << told(leftToRight(frames({tiles.window(0), another.window()})));
}

// The gestures' modifier is fn on a Mac; X has no fn key, and Super (the Windows key) holds it there.
TEST_F(X11Tiling, ASuperDragOfAWindowOntoAnotherSwapsThem) {
    TestClient client({"--title", "Tiled", "--size", "300x200", "--count", "3"}, 3);
    const auto app = start();
    const auto tiled = tiledInColumns(client.windows(), 3);
    ASSERT_TRUE(tiled);
    const std::vector<Rect>& slots = tiled->slots;
    const XWindow first = tiled->windows[0], second = tiled->windows[1], third = tiled->windows[2];
    ASSERT_TRUE(started()) << "the application did not start in time";
    const Point from = slots[0].center(), to = slots[1].center();
    ASSERT_EQ(hand({pointerTo(from),
                    {"keydown", "super", "mousedown", "1"},
                    pointerTo({from.x + 40, from.y}),
                    pointerTo({to.x - 40, to.y}),
                    pointerTo(to),
                    {"mouseup", "1", "keyup", "super"}}),
              0);

    EXPECT_TRUE(waitFor([&] {
        return standIn(client.windows(), slots, {second, first, third});
    })) << "the dragged window did not trade places with the one it was dropped on:"
        << told(leftToRight(frames(client.windows())));
}

// A plain drag of the title bar is the window manager's own move; where the user lets go decides, and
// before that a preview shows what letting go there does. The pointer moves by a mouse's steps or to places
// given outright. Read late, as on a busy machine, the application is stopped for the whole drag: the window
// manager has carried the window away before any event of it is read.
struct TitleBarDragCase {
    PointerMotion motion;
    bool readLate;
};
std::string named(const TitleBarDragCase& drag) {
    return named(drag.motion) + (drag.readLate ? "ReadLate" : "AsItHappens");
}
void PrintTo(const TitleBarDragCase& drag, std::ostream* out) {
    *out << named(drag);
}

class X11TitleBarDrag : public X11Tiling, public ::testing::WithParamInterface<TitleBarDragCase> {};

TEST_P(X11TitleBarDrag, OntoAnotherWindowSwapsThem) {
    const auto [motion, readLate] = GetParam();
    TestClient client({"--title", "Tiled", "--size", "300x200", "--count", "2"}, 2);
    const auto app = start();
    const auto tiled = tiledInColumns(client.windows(), 2);
    ASSERT_TRUE(tiled);
    const std::vector<Rect>& slots = tiled->slots;
    const XWindow left = tiled->windows[0], right = tiled->windows[1];
    ASSERT_TRUE(started()) << "the application did not start in time";

    const Point from = titleBarOf(left, slots[0]), to = slots[1].center();
    if (readLate)
        ::kill(app->pid(), SIGSTOP);
    ASSERT_EQ(hand(pressAndGlide(from, to, motion)), 0);
    if (readLate)
        ::kill(app->pid(), SIGCONT);
    EXPECT_TRUE(waitFor([&] {
        return std::ranges::any_of(panelsShown(), [&](const Rect& shown) { return slots[1].contains(shown.center()); });
    })) << "no drop preview over the window it would trade places with";
    ASSERT_EQ(hand({{"sleep", "0.1"}, {"mouseup", "1"}}), 0);

    EXPECT_TRUE(waitFor([&] {
        const auto after = frames(client.windows());
        return windowAt(after, slots[0]) == right && windowAt(after, slots[1]) == left;
    })) << "the window dragged by its title bar did not trade places with the one it was dropped on:"
        << told(leftToRight(frames(client.windows())));
}

INSTANTIATE_TEST_SUITE_P(ByStepsOrToPlaces, X11TitleBarDrag,
                         ::testing::Values(TitleBarDragCase{PointerMotion::relative, false},
                                           TitleBarDragCase{PointerMotion::relative, true},
                                           TitleBarDragCase{PointerMotion::absolute, false},
                                           TitleBarDragCase{PointerMotion::absolute, true}),
                         [](const auto& info) { return named(info.param); });

// Let go where no drop is offered, the dragged window goes back to its tile rather than stay where the
// window manager left it: low in its own tile, hanging past the bottom of the screen, or in the gap between
// the windows.
class X11TitleBarDragNowhere : public X11Tiling, public ::testing::WithParamInterface<PointerMotion> {};

TEST_P(X11TitleBarDragNowhere, PutsTheWindowBackInItsTile) {
    TestClient client({"--title", "Tiled", "--size", "300x200", "--count", "2"}, 2);
    const auto app = start();
    const auto tiled = tiledInColumns(client.windows(), 2);
    ASSERT_TRUE(tiled);
    const std::vector<Rect>& slots = tiled->slots;
    const XWindow left = tiled->windows[0];
    ASSERT_TRUE(started()) << "the application did not start in time";
    const Point from = titleBarOf(left, slots[0]);
    const double bottom = connection->screen().height_in_pixels;
    for (const auto& [name, to] : {std::pair{"low in its own tile", Point{from.x, bottom - 5}},
                                   std::pair{"in the gap", Point{slots[0].maxX() + gap / 2, slots[0].midY()}}}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(hand(pressAndGlide(from, to, GetParam())), 0);
        EXPECT_TRUE(waitFor([&] { return frames({left}).at(left).minY() > slots[0].minY() + 100; }))
            << "the window manager did not carry the window off:" << told(leftToRight(frames(client.windows())));
        ASSERT_EQ(hand({{"sleep", "0.1"}, {"mouseup", "1"}}), 0);
        EXPECT_TRUE(waitFor([&] { return standIn(client.windows(), slots, tiled->windows); }))
            << "the window was not put back in its tile:" << told(leftToRight(frames(client.windows())));
    }
}

INSTANTIATE_TEST_SUITE_P(ByStepsOrToPlaces, X11TitleBarDragNowhere,
                         ::testing::Values(PointerMotion::relative, PointerMotion::absolute),
                         [](const auto& info) { return named(info.param); });

// A hot key with Shift and Super leaves neither behind, however the hand lets go: of the key first, or of the
// modifiers while the key, and with it the hot key's hold on the keyboard, is still down. A title-bar drag
// after it is the window manager's own move, which trades the window's place with the one it is dropped on
// and resizes nothing.
TEST_F(X11Tiling, ATitleBarDragAfterAShiftSuperHotKeyMovesTheWindow) {
    configure([](Settings& settings) { settings.keys["shift-cmd-l"] = "swap east"; });
    TestClient client({"--title", "Tiled", "--size", "300x200", "--count", "2"}, 2);
    const auto app = start();
    const auto tiled = tiledInColumns(client.windows(), 2);
    ASSERT_TRUE(tiled);
    const std::vector<Rect>& slots = tiled->slots;
    std::vector<XWindow> order = tiled->windows;
    ASSERT_TRUE(started()) << "the application did not start in time";
    for (const auto& [name, keys] :
         {std::pair{"the key let go of first", std::vector<std::string>{"key", "shift+super+l"}},
          std::pair{"the modifiers let go of first",
                    std::vector<std::string>{"keydown", "shift", "keydown", "super", "keydown", "l", "keyup",
                                             "shift", "keyup", "super", "keyup", "l"}}}) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(activate(order[0]));
        ASSERT_EQ(hand({keys}), 0);
        std::ranges::reverse(order);
        ASSERT_TRUE(waitFor([&] { return standIn(client.windows(), slots, order); }))
            << "the hot key did not swap the windows:" << told(leftToRight(frames(client.windows())));

        ASSERT_EQ(hand(pressAndGlide(titleBarOf(order[0], slots[0]), slots[1].center(), PointerMotion::relative)),
                  0);
        ASSERT_EQ(hand({{"sleep", "0.1"}, {"mouseup", "1"}}), 0);
        std::ranges::reverse(order);
        EXPECT_TRUE(waitFor([&] { return standIn(client.windows(), slots, order); }))
            << "the window dragged by its title bar did not trade places with the one it was dropped on:"
            << told(leftToRight(frames(client.windows())));
    }
}

// A window its client sizes away from its tile of its own accord, a while after Quillmere last wrote it and
// answering nothing of Quillmere's, is put back each time, however often; retile leaves it in its tile.
TEST_F(X11Tiling, AWindowThatSizesItselfAwayFromItsTileIsPutBackEachTime) {
    TestClient client({"--title", "Tiled", "--size", "300x200", "--count", "2"}, 2);
    const auto app = start();
    const auto tiled = tiledInColumns(client.windows(), 2);
    ASSERT_TRUE(tiled);
    const XWindow left = tiled->windows[0];
    // The window is put back at once: its resize is told by the server's event, which no busy moment misses.
    // Counted where the listener may outlive the story's end.
    const auto resizes = std::make_shared<int>(0);
    const std::uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection->raw(), left, XCB_CW_EVENT_MASK, &structure);
    const auto listener = connection->listen([resizes, left](const xcb_generic_event_t& event) {
        const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
        if ((event.response_type & 0x7F) == XCB_CONFIGURE_NOTIFY && configure.window == left &&
            configure.width == 300 && configure.height == 200)
            ++*resizes;
    });
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        // Some window managers tell the client its new size twice, the second time in an event of their own.
        *resizes = 0;
        // A while later, as a person sees it: a resize right after a write of Quillmere's would answer it.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        // As its client asks, which the window manager carries out.
        ASSERT_EQ(hand({{"windowsize", std::to_string(left), "300", "200"}}), 0);
        ASSERT_TRUE(waitFor([&] { return *resizes > 0; })) << "the window manager did not resize the window";
        EXPECT_TRUE(waitFor([&] { return standIn(client.windows(), tiled->slots, tiled->windows); }))
            << "the window was not put back in its tile:" << told(leftToRight(frames(client.windows())));
    }
    EXPECT_EQ(command({"retile"}), 0);
    EXPECT_TRUE(waitFor([&] { return standIn(client.windows(), tiled->slots, tiled->windows); }))
        << told(leftToRight(frames(client.windows())));
    connection->stopListening(listener);
}

// The user maximizes a tiled window with a double-click on its title bar, after a retile, then retiles again:
// the window manager restores it into its tile, its state no longer maximized. Maximized while Quillmere is
// busy, beside a window opened meanwhile, it is restored into its new tile. The maximized frame teaches no
// smallest size: the windows stand in even columns.
TEST_F(X11Tiling, AWindowTheUserMaximizesIsRestoredIntoItsTile) {
    TestClient client({"--title", "Tiled", "--size", "300x200", "--count", "2"}, 2);
    const auto app = start();
    const auto tiled = tiledInColumns(client.windows(), 2);
    ASSERT_TRUE(tiled);
    ASSERT_EQ(command({"retile"}), 0);
    const XWindow left = tiled->windows[0];
    // Maximized, the client spans the screen. Counted where the listener may outlive the story's end.
    const auto maximizes = std::make_shared<int>(0);
    const std::uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection->raw(), left, XCB_CW_EVENT_MASK, &structure);
    const auto listener = connection->listen(
        [maximizes, left, width = connection->screen().width_in_pixels](const xcb_generic_event_t& event) {
            const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
            if ((event.response_type & 0x7F) == XCB_CONFIGURE_NOTIFY && configure.window == left &&
                configure.width == width)
                ++*maximizes;
        });
    ASSERT_EQ(hand(doubleClick(titleBarOf(left, tiled->slots[0]))), 0);
    ASSERT_TRUE(waitFor([&] { return *maximizes > 0; })) << "the window manager did not maximize the window";
    EXPECT_EQ(command({"retile"}), 0);
    EXPECT_TRUE(waitFor([&] {
        return !maximized(left) && standIn(client.windows(), tiled->slots, tiled->windows);
    })) << "the window was not restored into its tile:"
        << told(leftToRight(frames(client.windows())));
    connection->stopListening(listener);

    ::kill(app->pid(), SIGSTOP);
    EXPECT_EQ(hand(doubleClick(titleBarOf(left, tiled->slots[0]))), 0);
    EXPECT_TRUE(waitFor([&] { return maximized(left); })) << "the window manager did not maximize the window";
    TestClient another({"--title", "Another", "--size", "300x200"});
    ::kill(app->pid(), SIGCONT);
    std::vector<XWindow> all = client.windows();
    all.push_back(another.window());
    EXPECT_TRUE(waitFor([&] { return !maximized(left) && inColumns(leftToRight(frames(all)), 3); }))
        << "the window was not restored into its new tile:" << told(leftToRight(frames(all)));
}

// The user drags the bottom edge of the upper of two windows, Openbox's handle, nearly to the bottom of the
// screen: the window below keeps its smallest frame, the drag is limited to what fits, and neither window
// overlaps the other or leaves the work area.
TEST_F(X11Tiling, AHandDragOfAnEdgeLeavesTheNeighbourItsSmallestFrame) {
    TestClient upper({"--title", "Upper", "--size", "300x200"});
    TestClient lower({"--title", "Lower", "--size", "300x200", "--min", "300x250"});
    const std::vector<XWindow> both{upper.window(), lower.window()};
    const auto app = start();
    ASSERT_TRUE(tiledInColumns(both, 2));
    activate(lower.window());
    ASSERT_EQ(command({"split"}), 0);
    std::map<XWindow, Rect> at;
    ASSERT_TRUE(waitFor([&] {
        at = frames(both);
        return at.size() == 2 && tiledWithin(at, 2, workArea()) &&
               at.at(upper.window()).maxY() < at.at(lower.window()).minY();
    })) << "the windows were not split one above the other:"
        << told(leftToRight(frames(both)));
    const Rect top = at.at(upper.window());
    const auto extents = connection->property(lower.window(), connection->atom(X11Atom::netFrameExtents), 4);
    ASSERT_TRUE(extents);
    const Size smallest = FrameExtents::decode(extents->cardinals()).outer(Size{300, 250});

    const Point handle{top.center().x, top.maxY() - 2}, nearlyBottom{handle.x, workArea().maxY() - 10};
    ASSERT_EQ(hand(pressAndGlide(handle, nearlyBottom, PointerMotion::relative)), 0);
    ASSERT_EQ(hand({{"sleep", "0.1"}, {"mouseup", "1"}}), 0);
    EXPECT_TRUE(waitFor([&] {
        at = frames(both);
        return at.size() == 2 && tiledWithin(at, 2, workArea()) &&
               at.at(upper.window()).height() > top.height() + 100 &&
               at.at(lower.window()).height() >= smallest.height;
    })) << "the neighbour was not left its smallest frame of "
        << smallest.height << " points:" << told({at[upper.window()], at[lower.window()]});
}

// A busy client (loading, swapping, hung; here stopped) answers nothing while a window opens beside it: the
// window manager resizes its window all the same, nothing is learned of it, and once it goes on the two stand
// side by side and stay so after retile.
TEST_F(X11Tiling, AStoppedClientWhoseTileShrinksEndsInItsTile) {
    TestClient busy({"--title", "Busy", "--size", "300x200"});
    const auto app = start();
    ASSERT_TRUE(tiledInColumns({busy.window()}, 1));
    ASSERT_EQ(::kill(busy.pid(), SIGSTOP), 0);
    TestClient beside({"--title", "Beside", "--size", "300x200"});
    const std::vector<XWindow> both{busy.window(), beside.window()};
    EXPECT_TRUE(tiledInColumns(both, 2)) << "not side by side while the client is stopped:"
                                        << told(leftToRight(frames(both)));
    ASSERT_EQ(::kill(busy.pid(), SIGCONT), 0);
    ASSERT_EQ(command({"retile"}), 0);
    EXPECT_TRUE(tiledInColumns(both, 2)) << told(leftToRight(frames(both)));
}

// The pointer resting on another window gives it the focus, and no window comes to the front for it.
TEST_F(X11Tiling, FocusFollowsTheMouseWithoutRaising) {
    configure([](Settings& settings) { settings.focusFollowsMouse = true; });
    TestClient client({"--title", "Tiled", "--size", "300x200", "--count", "3"}, 3);
    const auto app = start();
    const auto tiled = tiledInColumns(client.windows(), 3);
    ASSERT_TRUE(tiled);
    const std::vector<Rect>& slots = tiled->slots;
    const XWindow first = tiled->windows[0], third = tiled->windows[2];
    activate(first);
    ASSERT_TRUE(started()) << "the application did not start in time";
    const auto stacked = rootCardinals("_NET_CLIENT_LIST_STACKING");

    // From the focused window, wherever an earlier story left the pointer.
    std::vector<std::vector<std::string>> steps{pointerTo(slots[0].center())};
    std::ranges::copy(glide(slots[0].center(), slots[2].center(), 8), std::back_inserter(steps));
    ASSERT_EQ(hand(steps), 0);

    EXPECT_TRUE(waitFor([&] {
        const auto active = rootCardinals("_NET_ACTIVE_WINDOW");
        return !active.empty() && active[0] == third;
    })) << "the window under the pointer did not get the focus";
    EXPECT_EQ(rootCardinals("_NET_CLIENT_LIST_STACKING"), stacked)
        << "focusing it changed the stacking order";
}

// The same user with the focus border turned on.
class X11FocusBorder : public X11Tiling {
  protected:
    void SetUp() override {
        X11Tiling::SetUp();
        configure([](Settings& settings) { settings.activeBorder = true; });
    }

    // Where the shown focus border's window stands on the root; none unless exactly one is shown.
    std::optional<Rect> borderShown() {
        const std::vector<Rect> shown = panelsShown();
        return shown.size() == 1 ? std::optional(shown.front()) : std::nullopt;
    }

    // The border's line lies just outside the window's outer frame.
    static constexpr double lineWidth = 4;
};

// The user focuses the first window and swaps it east: the border stands around its frame, then around its
// new frame.
TEST_F(X11FocusBorder, TheBorderSurroundsTheFocusedWindowAndFollowsItWhenItIsSwapped) {
    TestClient client({"--title", "Tiled", "--size", "300x200", "--count", "3"}, 3);
    const auto app = start();
    const auto tiled = tiledInColumns(client.windows(), 3);
    ASSERT_TRUE(tiled);
    const std::vector<Rect>& slots = tiled->slots;
    activate(tiled->windows[0]);
    EXPECT_TRUE(waitFor([&] { return borderShown() == slots[0].insetBy(-lineWidth, -lineWidth); }))
        << "no border around the focused window:" << told({borderShown().value_or(Rect())}) << " around"
        << told({slots[0]});

    ASSERT_EQ(command({"swap", "east"}), 0);
    EXPECT_TRUE(waitFor([&] { return borderShown() == slots[1].insetBy(-lineWidth, -lineWidth); }))
        << "the border did not follow the swapped window:" << told({borderShown().value_or(Rect())})
        << " around" << told({slots[1]});
}

// Leaves its session without the window manager it started with, so it has one of its own.
using X11WindowManagerReplaced = X11Tiling;

// The user replaces the window manager while Quillmere runs (another window manager, or the same one
// started again after a change of its configuration): the windows keep their places, and tiling goes on.
// They were swapped first, so that their places are not the order the new window manager takes them in.
TEST_F(X11WindowManagerReplaced, TheWindowsKeepTheirPlacesAndTilingGoesOn) {
    TestClient client({"--title", "Tiled", "--size", "300x200", "--count", "3"}, 3);
    const auto app = start();
    const auto columns = tiledInColumns(client.windows(), 3);
    ASSERT_TRUE(columns);
    const std::vector<XWindow> order = columns->windows;
    activate(order[0]);
    ASSERT_EQ(command({"swap", "east"}), 0);
    ASSERT_TRUE(waitFor([&] { return standIn(client.windows(), columns->slots, {order[1], order[0], order[2]}); }));
    const auto tiled = tiledInColumns(client.windows(), 3);
    ASSERT_TRUE(tiled);
    const auto replaced = rootCardinals("_NET_SUPPORTING_WM_CHECK");
    const std::string configuration = std::string(buildPaths::testSources) + "/x11/openbox-rc.xml";
    Program replacement({"/usr/bin/openbox", "--replace", "--config-file", configuration});
    ASSERT_TRUE(waitFor([&] {
        const auto check = rootCardinals("_NET_SUPPORTING_WM_CHECK");
        return !check.empty() && check != replaced;
    })) << "the new window manager did not start";

    // The new window manager takes the windows in one by one.
    ASSERT_TRUE(waitFor([&] {
        const auto listed = rootCardinals("_NET_CLIENT_LIST");
        return std::ranges::all_of(client.windows(),
                                   [&](XWindow w) { return std::ranges::count(listed, w) == 1; });
    })) << "the new window manager did not take the windows in";
    EXPECT_TRUE(waitFor([&] { return frames(client.windows()) == tiled->frames; }))
        << "the windows are not where they were:" << told(leftToRight(frames(client.windows())));

    TestClient another({"--title", "Later", "--size", "300x200"});
    std::vector<XWindow> all = client.windows();
    all.push_back(another.window());
    EXPECT_TRUE(waitFor([&] { return inColumns(leftToRight(frames(all)), 4); }))
        << "a window opened under the new window manager was not tiled:" << told(leftToRight(frames(all)));
}

// An application hangs (stopped here, as a hung one stops answering): commands on the others go on.
TEST_F(X11Tiling, AHungApplicationHoldsUpNoCommandOnTheOthers) {
    TestClient hung({"--title", "Hung", "--size", "300x200"});
    TestClient others({"--title", "Other", "--size", "300x200", "--count", "2"}, 2);
    std::vector<XWindow> all = others.windows();
    all.push_back(hung.window());
    const auto app = start();
    const auto tiled = tiledInColumns(all, 3);
    ASSERT_TRUE(tiled);
    ::kill(hung.pid(), SIGSTOP);

    const XWindow west = tiled->windows[0], middle = tiled->windows[1], east = tiled->windows[2];
    activate(west);
    ASSERT_EQ(command({"swap", "east"}), 0);
    EXPECT_TRUE(waitFor([&] { return standIn(all, tiled->slots, {middle, west, east}); }))
        << "the swap did not happen while an application hangs";
    ::kill(hung.pid(), SIGCONT);
}

// The server goes away a moment after the user rearranged the windows, before the usual save after a
// change: Quillmere saves the arrangement on its way out and ends with status 1.
class X11ServerGone : public X11Tiling {
  protected:
    void endTheServerAndExpectTheArrangementSaved(int signal) {
        TestClient client({"--title", "Tiled", "--size", "300x200", "--count", "3"}, 3);
        const auto app = start();
        const auto tiled = tiledInColumns(client.windows(), 3);
        ASSERT_TRUE(tiled);
        const std::vector<Rect>& slots = tiled->slots;
        activate(tiled->windows[0]);
        ASSERT_EQ(command({"swap", "east"}), 0);
        std::map<XWindow, Rect> swapped;
        ASSERT_TRUE(waitFor([&] {
            swapped = frames(client.windows());
            return swapped != tiled->frames && inColumns(leftToRight(swapped), 3);
        }));
        fs::remove(user->sessionFile());

        const char* server = std::getenv("X11_SESSION_SERVER_PID");
        ASSERT_TRUE(server);
        ::kill(std::atoi(server), signal);
        EXPECT_EQ(app->wait(), 1);

        const std::string saved = user->savedSession();
        ASSERT_FALSE(saved.empty()) << "no session was saved";
        const auto session = decodeSession(saved);
        ASSERT_TRUE(session) << saved;
        std::vector<XWindow> order;
        for (const Session::Space& space : session->spaces)
            for (const WindowRef& ref : space.layout.windows()) {
                EXPECT_FALSE(ref.app.empty()) << "a window was saved without its application";
                if (const auto found = space.windows.find(ref); found != space.windows.end())
                    order.push_back(static_cast<XWindow>(found->second));
            }
        std::vector<XWindow> shown;
        for (const Rect& slot : slots)
            shown.push_back(windowAt(swapped, slot));
        EXPECT_EQ(order, shown) << "the session does not hold the arrangement left on screen";
    }
};

// Killed outright, as in a crash.
TEST_F(X11ServerGone, TheSessionIsSavedAndQuillmereEnds) { endTheServerAndExpectTheArrangementSaved(SIGKILL); }

using X11ServerEnded = X11ServerGone;

// Ended in order, as at a logout: the server closes its clients one by one, the test client (connected
// first) before Quillmere, and their windows vanish with them, which no user closed.
TEST_F(X11ServerEnded, TheSessionKeepsEveryWindow) { endTheServerAndExpectTheArrangementSaved(SIGTERM); }

} // namespace
} // namespace quillmere
