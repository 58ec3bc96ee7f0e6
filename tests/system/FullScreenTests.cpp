/*
 * These tests cover FullScreen against a simulated desktop with one 1440 by 900 display and one
 * application. `set` turns a window's full screen state on or off through the accessibility
 * attribute or, failing that, the window's full-screen button; `tile` searches the application's
 * menu bar for a tile-left or tile-right item and presses it; `choose` waits for an offered window
 * to leave its place and come to rest inside an area, then clicks its centre. Each attempt counts
 * on the shared SwitchGeneration, which the tests read. Accessibility calls can be traced, and
 * time passes only when the queue is advanced.
 */
#include "platform/ManualMainQueue.h"
#include "platform/sim/SimulatedDesktop.h"
#include "support/Printers.h"
#include "support/WindowHandles.h"
#include "system/AXWindow.h"
#include "system/FullScreen.h"

#include <cctype>
#include <chrono>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using Menu = SimulatedDesktop::MenuSetup;
using Duration = MainQueue::Duration;

// Keeps only letters and digits so a case label can be a gtest name: "attribute not settable: the
// button" becomes "attributenotsettablethebutton".
std::string name(std::string text) {
    std::erase_if(text, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return text;
}

class FullScreenTest : public testing::Test {
  protected:
    AXWindow handle(WindowId number) { return windowHandle(desktop, app, number); }

    // A window counts as full screen when its Spaces are anything other than exactly the display's
    // desktop Space.
    bool isFullScreen(WindowId window) const { return desktop.spaces(window) != std::vector{desktopSpace}; }

    ManualMainQueue queue;
    SimulatedDesktop desktop{queue};
    const DisplayId display = desktop.addDisplay({.bounds = {0, 0, 1440, 900}});
    const SpaceId desktopSpace = desktop.currentSpace(display);
    const std::int32_t app = desktop.launch({.bundleIdentifier = "com.example.editor", .name = "Editor"});
    SwitchGeneration generation;
    // Shares `generation` with the tests, which read its value after each call.
    FullScreen fullScreen{desktop, desktop, desktop, queue, generation};
};

// `on` is the requested state, `result` what `set` should return, and `generation` how many
// attempts should be counted.
struct SetCase {
    const char* name;
    SimulatedDesktop::WindowSetup setup;
    std::function<void(SimulatedDesktop&, WindowId)> before;
    bool on;
    bool result;
    bool fullScreenAfter;
    std::int64_t generation;
    // The last accessibility call, "" for none beyond reading the window's facts.
    std::string lastCall;
};

void PrintTo(const SetCase& setCase, std::ostream* out) {
    *out << setCase.name;
}

class SetTest : public FullScreenTest, public testing::WithParamInterface<SetCase> {};

TEST_P(SetTest, UsesTheAttributeThenTheButtonAndCountsEachAttempt) {
    const SetCase& c = GetParam();
    const WindowId window = desktop.openWindow(app, c.setup);
    if (c.before)
        c.before(desktop, window);
    desktop.traceAccessibility(true);

    // The trace is turned on only after setup, so it holds just the calls made by `set`.
    EXPECT_EQ(fullScreen.set(handle(window), c.on), c.result);
    EXPECT_EQ(isFullScreen(window), c.fullScreenAfter);
    EXPECT_EQ(generation.value, c.generation);
    const auto& trace = desktop.accessibilityTrace();
    const std::string id = std::to_string(window);
    const std::string last = c.lastCall;
    // The `#` in the expected call is replaced by the window's id; an empty expectation means the
    // trace ends with reading the window's facts.
    EXPECT_EQ(trace.back(),
              last.empty() ? "facts window " + id : std::string(last).replace(last.find('#'), 1, id));
}

// A window already in the requested state gets no write and no count; a failed attribute read
// counts as off, so turning it off does nothing, and when neither the attribute nor the button
// works the attempt is still counted though `set` returns false.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetTest,
    testing::Values(
        SetCase{"on through the attribute", {}, {}, true, true, true, 1, "write window # AXFullScreen true"},
        SetCase{"off through the attribute",
                {},
                [](SimulatedDesktop& d, WindowId w) { d.enterFullScreen({w}); },
                false,
                true,
                false,
                1,
                "write window # AXFullScreen false"},
        SetCase{"already on",
                {},
                [](SimulatedDesktop& d, WindowId w) { d.enterFullScreen({w}); },
                true,
                true,
                true,
                0,
                ""},
        SetCase{"already off", {}, {}, false, true, false, 0, ""},
        SetCase{"attribute not settable: the button",
                {.unsettable = {AXAttribute::fullScreen}},
                {},
                true,
                true,
                true,
                1,
                "action full-screen button # AXPress"},
        SetCase{"no attribute counts as off",
                {},
                [](SimulatedDesktop& d, WindowId w) { d.failAttribute(w, AXAttribute::fullScreen); },
                false,
                true,
                false,
                0,
                ""},
        SetCase{"no attribute: tries it, then the button",
                {},
                [](SimulatedDesktop& d, WindowId w) { d.failAttribute(w, AXAttribute::fullScreen); },
                true,
                true,
                true,
                1,
                "action full-screen button # AXPress"},
        SetCase{"neither attribute nor button",
                {.unsettable = {AXAttribute::fullScreen}},
                [](SimulatedDesktop& d, WindowId w) { d.failAttribute(w, AXAttribute::fullScreenButton); },
                true,
                false,
                false,
                1,
                "read window # AXFullScreenButton"}),
    [](const auto& info) { return name(info.param.name); });

// Menu bar items hold menus, menus hold items, items may hold submenus: `levels` counts from the menu bar's
// children down to the leaf.
Menu below(int levels, Menu leaf) {
    // Wraps the leaf from the bottom up. `below(3, leaf)` gives a menu bar item titled "Window"
    // holding a menu holding the leaf; `below(5, leaf)` gives bar item, menu, menu item, menu,
    // leaf.
    for (int level = levels - 1; level >= 1; --level)
        leaf = Menu{.role = level == 1       ? "AXMenuBarItem"
                            : level % 2 == 0 ? "AXMenu"
                                             : "AXMenuItem",
                    .title = level == 1 ? std::optional<std::string>("Window") : std::nullopt,
                    .children = {leaf}};
    return leaf;
}

// Builds a leaf item; `enabled` as nullopt leaves the enabled state unstated.
Menu item(std::optional<std::string> title, std::optional<std::string> identifier, sim::MenuEffect effect,
          std::optional<bool> enabled = true) {
    return {
        .title = std::move(title), .identifier = std::move(identifier), .enabled = enabled, .effect = effect};
}

// `tileLeft` starts the simulated tile picker when pressed; `none` does nothing.
constexpr auto tiles = sim::MenuEffect::tileLeft;
constexpr auto nothing = sim::MenuEffect::none;

// `found` says whether a matching item should be pressed, which also starts the picker and counts
// one attempt.
struct TileCase {
    const char* name;
    std::vector<Menu> bar;
    bool left;
    bool found;
};

void PrintTo(const TileCase& tileCase, std::ostream* out) {
    *out << tileCase.name;
}

class TileTest : public FullScreenTest, public testing::WithParamInterface<TileCase> {};

// Only the item expected to be pressed tiles, so the picker tells which item was pressed.
TEST_P(TileTest, PressesTheFirstEnabledMatchByIdentifierThenByTitle) {
    const TileCase& c = GetParam();
    // Two windows of the application are open, one of them focused.
    desktop.focus(desktop.openWindow(app, {}));
    desktop.openWindow(app, {});
    desktop.setMenuBar(app, c.bar);

    EXPECT_EQ(fullScreen.tile(app, c.left), c.found);
    EXPECT_EQ(desktop.isPickingTile(), c.found);
    EXPECT_EQ(generation.value, c.found ? 1 : 0);
}

// A match by identifier wins over an earlier match by title, a disabled item's submenu is still
// searched, five levels are searched but six are not, and only menu items are pressed.
INSTANTIATE_TEST_SUITE_P(
    Cases, TileTest,
    testing::Values(
        TileCase{"by identifier", {below(3, item("Move Left", "_tileLeft:", tiles))}, true, true},
        TileCase{"right by identifier", {below(3, item({}, "_tileRight:", tiles))}, false, true},
        TileCase{"identifier is for the other side", {below(3, item({}, "_tileRight:", tiles))}, true, false},
        TileCase{"long title", {below(3, item("Tile Window to Left of Screen", {}, tiles))}, true, true},
        TileCase{"short title in a submenu", {below(5, item("Left of Screen", {}, tiles))}, true, true},
        TileCase{"right title", {below(3, item("Tile Window to Right of Screen", {}, tiles))}, false, true},
        TileCase{"identifier before an earlier title",
                 {below(3, item("Left of Screen", {}, nothing)), below(5, item({}, "_tileLeft:", tiles))},
                 true,
                 true},
        TileCase{"only match disabled",
                 {below(3, item("Left of Screen", "_tileLeft:", tiles, false))},
                 true,
                 false},
        TileCase{"enabled not stated", {below(3, item({}, "_tileLeft:", tiles, std::nullopt))}, true, true},
        TileCase{"disabled match with an enabled one below",
                 {below(2, Menu{.title = "Left of Screen",
                                .enabled = false,
                                .children = {Menu{.role = "AXMenu",
                                                  .children = {item("Left of Screen", {}, tiles)}}}})},
                 true,
                 true},
        TileCase{"five levels down", {below(5, item({}, "_tileLeft:", tiles))}, true, true},
        TileCase{"six levels down", {below(6, item({}, "_tileLeft:", tiles))}, true, false},
        TileCase{"not a menu item",
                 {below(3, Menu{.role = "AXButton", .identifier = "_tileLeft:", .effect = tiles})},
                 true,
                 false},
        TileCase{"no menu bar items", {}, true, false}),
    [](const auto& info) { return name(info.param.name); });

// No menu bar was set for the application, so nothing is pressed and nothing counted.
TEST_F(FullScreenTest, AnApplicationWithoutMenuBarIsNotTiled) {
    EXPECT_FALSE(fullScreen.tile(app, true));
    EXPECT_EQ(generation.value, 0);
}

TEST_F(FullScreenTest, PairsTwoWindowsByTilingOneAndClickingTheOtherOnceItRests) {
    const WindowId first = desktop.openWindow(app, {.frame = {100, 100, 600, 500}});
    const WindowId second = desktop.openWindow(app, {.frame = {300, 200, 600, 500}});
    desktop.focus(first);
    desktop.setMenuBar(app, {below(3, item({}, "_tileLeft:", tiles))});
    // Parks the pointer where the test can check it is put back after the click.
    desktop.warpMouseCursorPosition({5, 5});

    std::vector<bool> answers;
    ASSERT_TRUE(fullScreen.tile(app, true));
    fullScreen.choose(second, {720, 0, 720, 900}, [&](bool chosen) { answers.push_back(chosen); });

    // The offered window glides in by 0.2 s; the third poll, at 0.45 s, finds it at rest.
    queue.advance(449ms);
    EXPECT_THAT(desktop.postedMouseEvents(), IsEmpty());
    // By 699 ms the click is posted, but the completion has not run yet.
    queue.advance(250ms);
    EXPECT_THAT(answers, IsEmpty());
    // The centre of the one offered place: the right half less a tenth on every side.
    const Point target{1080, 450};
    EXPECT_THAT(desktop.postedMouseEvents(), ElementsAre(sim::MouseEvent{EventType::mouseMoved, target},
                                                         sim::MouseEvent{EventType::leftMouseDown, target},
                                                         sim::MouseEvent{EventType::leftMouseUp, target}));
    EXPECT_EQ(desktop.pointer(), target);

    // One millisecond later the completion reports success, the pointer is back at (5, 5), the two
    // windows share the screen in halves on one Space, and the first one is full screen.
    queue.advance(1ms);
    EXPECT_THAT(answers, ElementsAre(true));
    EXPECT_EQ(desktop.pointer(), (Point{5, 5}));
    EXPECT_EQ(desktop.frame(first), Rect(0, 0, 720, 900));
    EXPECT_EQ(desktop.frame(second), Rect(720, 0, 720, 900));
    EXPECT_EQ(desktop.spaces(first), desktop.spaces(second));
    EXPECT_TRUE(isFullScreen(first));
}

struct ChooseCase {
    const char* name;
    // Runs before `choose` is called.
    std::function<void(SimulatedDesktop&, WindowId)> before;
    // What the window does, and when, after the call.
    std::vector<std::pair<Duration, std::function<void(SimulatedDesktop&, WindowId)>>> script;
    // The area the window must come to rest in; `chosen` is the expected answer.
    Rect area;
    bool chosen;
    // When the completion runs.
    Duration answeredAt;
};

void PrintTo(const ChooseCase& chooseCase, std::ostream* out) {
    *out << chooseCase.name;
}

class ChooseTest : public FullScreenTest, public testing::WithParamInterface<ChooseCase> {};

TEST_P(ChooseTest, ClicksOnlyAWindowThatLeftItsPlaceAndCameToRestInTheArea) {
    const ChooseCase& c = GetParam();
    const WindowId window = desktop.openWindow(app, {.frame = {100, 100, 400, 300}});
    if (c.before)
        c.before(desktop, window);
    // Each step is scheduled relative to the present, so the times count from just before `choose`
    // is called.
    for (const auto& [at, step] : c.script)
        queue.after(at, [this, window, step] { step(desktop, window); });

    std::vector<bool> answers;
    fullScreen.choose(window, c.area, [&](bool chosen) { answers.push_back(chosen); });
    // The completion must not run before `answeredAt` and must run exactly then.
    queue.advance(c.answeredAt - 1ms);
    EXPECT_THAT(answers, IsEmpty());
    queue.advance(1ms);
    EXPECT_THAT(answers, ElementsAre(c.chosen));
    // A click is three posted events: move, press and release.
    EXPECT_EQ(desktop.postedMouseEvents().size(), c.chosen ? 3u : 0u);
    // Advancing much further shows the completion runs only once.
    queue.advance(10s);
    EXPECT_EQ(answers.size(), 1u);
}

// Builds a script step that moves the window to `origin`.
const auto moveTo = [](Point origin) {
    return [origin](SimulatedDesktop& d, WindowId w) { d.moveWindow(w, origin); };
};

// The timings fit polls every 150 ms with the completion 250 ms after the click: a window moved at
// 200 ms is seen moved at 300 ms and at rest at 450 ms, answering at 700 ms. Moves at 100, 250 and
// 400 ms delay rest until 600 ms. A window that never settles in the area gets a false answer at
// 2100 ms, as does one that returns to where it stood or that moves only at 2050 ms. A window
// minimized at the call and restored counts as having left its place.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseTest,
    testing::Values(
        ChooseCase{"never moves", {}, {}, {0, 0, 1440, 900}, false, 2100ms},
        ChooseCase{
            "rests outside the area", {}, {{200ms, moveTo({900, 100})}}, {0, 0, 720, 900}, false, 2100ms},
        ChooseCase{
            "rests in the area", {}, {{200ms, moveTo({900, 100})}}, {720, 0, 720, 900}, true, 450ms + 250ms},
        ChooseCase{"moves between every poll, then rests",
                   {},
                   {{100ms, moveTo({800, 100})}, {250ms, moveTo({850, 100})}, {400ms, moveTo({900, 100})}},
                   {720, 0, 720, 900},
                   true,
                   600ms + 250ms},
        ChooseCase{"comes back to where it stood",
                   {},
                   {{100ms, moveTo({900, 100})}, {250ms, moveTo({100, 100})}},
                   {0, 0, 1440, 900},
                   false,
                   2100ms},
        ChooseCase{"off screen at the call",
                   [](SimulatedDesktop& d, WindowId w) { d.minimize(w, true); },
                   {{200ms, [](SimulatedDesktop& d, WindowId w) { d.minimize(w, false); }}},
                   {0, 0, 1440, 900},
                   true,
                   450ms + 250ms},
        ChooseCase{"rests only after the last poll",
                   {},
                   {{2050ms, moveTo({900, 100})}},
                   {720, 0, 720, 900},
                   false,
                   2100ms}),
    [](const auto& info) { return name(info.param.name); });

// When mouse events cannot be created, no event is posted and the pointer is not remembered, yet
// the completion still reports success.
TEST_F(FullScreenTest, AClickWithoutEventsStillCompletesAndLeavesThePointer) {
    const WindowId window = desktop.openWindow(app, {.frame = {100, 100, 400, 300}});
    queue.after(100ms, [&] { desktop.moveWindow(window, {900, 100}); });
    desktop.warpMouseCursorPosition({5, 5});
    desktop.failEvents(sim::EventFault::noEvent);

    std::vector<bool> answers;
    fullScreen.choose(window, {720, 0, 720, 900}, [&](bool chosen) { answers.push_back(chosen); });
    // The window moved at 100 ms is at rest by 300 ms, so the completion comes 250 ms later.
    queue.advance(300ms);
    // Nothing was remembered, so nothing moves the pointer back.
    desktop.warpMouseCursorPosition({7, 7});
    queue.advance(250ms);
    EXPECT_THAT(answers, ElementsAre(true));
    EXPECT_THAT(desktop.postedMouseEvents(), IsEmpty());
    EXPECT_EQ(desktop.pointer(), (Point{7, 7}));
}

} // namespace
} // namespace quillmere
