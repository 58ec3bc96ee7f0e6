/*
 * These tests cover Focus, which changes the key window and front process of other applications
 * through a window-server interface, here the simulated desktop that records each front-process
 * and key-window request in order. Two groups check the raw event records built by `makeKeyRecord`
 * and `switchKeyRecord` byte for byte against 248-byte arrays. The rest use a fixture with the
 * program's own process, an editor and a browser, each with two windows. A key switch sends a
 * resign request at once and the matching become request 10 ms later from the queue; calls made
 * while such a second half waits are held behind it.
 */
#include "platform/ManualMainQueue.h"
#include "platform/sim/SimulatedDesktop.h"
#include "platform/sim/SimulatedOwnWindow.h"
#include "system/Focus.h"

#include <chrono>
#include <gmock/gmock.h>
#include "support/WindowHandles.h"

#include <gtest/gtest.h>
#include <type_traits>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using Record = std::vector<std::uint8_t>;
using Change = KeyWindowChange;

// A record with the given bytes set and every other byte 0.
Record recordWith(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
    // Every record in these tests is 248 bytes long.
    Record record(248, 0);
    for (const auto& [offset, value] : bytes)
        record[offset] = value;
    return record;
}

// Copies the fixed record into a vector so it compares directly with a `Record`.
Record bytes(const Focus::EventRecord& record) {
    return {record.begin(), record.end()};
}

TEST(KeyWindowRecordTest, MakeKeyRecordsSetOnlyTheirBytes) {
    // Bytes both make-key records share; the records differ only at offset 8, which depends on the
    // flag.
    std::initializer_list<std::pair<std::size_t, std::uint8_t>> common{
        {4, 0xF8},  {32, 0xFF}, {33, 0xFF}, {34, 0xFF}, {35, 0xFF}, {36, 0xFF}, {37, 0xFF}, {38, 0xFF},
        {39, 0xFF}, {40, 0xFF}, {41, 0xFF}, {42, 0xFF}, {43, 0xFF}, {44, 0xFF}, {45, 0xFF}, {46, 0xFF},
        {47, 0xFF}, {58, 0x10}, {60, 0x0D}, {61, 0x0C}, {62, 0x0B}, {63, 0x0A}};
    Record first = recordWith(common);
    first[8] = 0x01;
    Record second = recordWith(common);
    second[8] = 0x02;
    EXPECT_EQ(bytes(Focus::makeKeyRecord(0x0A0B0C0D, false)), first);
    EXPECT_EQ(bytes(Focus::makeKeyRecord(0x0A0B0C0D, true)), second);
}

TEST(KeyWindowRecordTest, SwitchKeyRecordsLeaveTheMakeKeyBytesAtZero) {
    // Switch records with the flag false and true differ only at offset 138.
    EXPECT_EQ(bytes(Focus::switchKeyRecord(0x80000001, false)),
              recordWith({{4, 0xF8}, {8, 0x0D}, {60, 0x01}, {63, 0x80}, {138, 0x02}}));
    EXPECT_EQ(bytes(Focus::switchKeyRecord(0x80000001, true)),
              recordWith({{4, 0xF8}, {8, 0x0D}, {60, 0x01}, {63, 0x80}, {138, 0x01}}));
}

// An editor with two windows and a browser with two, neither in front.
class FocusTest : public testing::Test {
  protected:
    std::vector<sim::FrontProcessRequest> frontRequests() const { return desktop.frontProcessRequests(); }
    const std::vector<sim::KeyWindowRequest>& keyChanges() const { return desktop.keyWindowRequests(); }

    ManualMainQueue queue;
    SimulatedDesktop desktop{queue};
    const DisplayId display = desktop.addDisplay({});
    const std::int32_t self = desktop.launch({.bundleIdentifier = "com.brenvald.quillmere"});
    const std::int32_t editor = desktop.launch({.bundleIdentifier = "com.example.editor"});
    const std::int32_t browser = desktop.launch({.bundleIdentifier = "com.example.browser"});
    const WindowId draft = desktop.openWindow(editor, {.title = "Draft"});
    const WindowId notes = desktop.openWindow(editor, {.title = "Notes"});
    const WindowId page = desktop.openWindow(browser, {.title = "Page"});
    const WindowId downloads = desktop.openWindow(browser, {.title = "Downloads"});
    // Declared last so that everything it refers to is built first; `self` is passed as the
    // program's own process id.
    Focus focus{desktop, desktop, desktop, queue, self};

    AXWindow window(WindowId id, std::int32_t pid) { return windowHandle(desktop, pid, id); }
};

TEST_F(FocusTest, WithinOneProcessTwoSwitchHalvesTenMillisecondsApartAndNoFrontProcessCall) {
    // The first handle is the window to focus, the second the one that has focus now; both belong
    // to the editor, so no front-process request is made.
    focus.focusWithoutRaise(window(notes, editor), window(draft, editor));

    ASSERT_EQ(keyChanges().size(), 1u);
    EXPECT_EQ(keyChanges()[0], (sim::KeyWindowRequest{editor, draft, Change::resignKey}));
    // At 9 ms the second half is still waiting; it goes out at 10 ms.
    queue.advance(9ms);
    EXPECT_EQ(keyChanges().size(), 1u);
    queue.advance(1ms);
    ASSERT_EQ(keyChanges().size(), 2u);
    EXPECT_EQ(keyChanges()[1], (sim::KeyWindowRequest{editor, notes, Change::becomeKey}));
    EXPECT_THAT(frontRequests(), IsEmpty());
    EXPECT_EQ(desktop.keyWindow(editor), notes);
}

TEST_F(FocusTest, ASecondSwitchWithinThePauseKeepsEachPairTogether) {
    focus.switchKey(draft, notes, editor);
    queue.advance(5ms);
    // Made while the first switch's become request is still pending, so its resign waits until
    // that request has gone out.
    focus.switchKey(notes, draft, editor);
    queue.advance(10ms);
    EXPECT_THAT(keyChanges(), ElementsAre(sim::KeyWindowRequest{editor, draft, Change::resignKey},
                                          sim::KeyWindowRequest{editor, notes, Change::becomeKey},
                                          sim::KeyWindowRequest{editor, notes, Change::resignKey},
                                          sim::KeyWindowRequest{editor, draft, Change::becomeKey}));
    EXPECT_EQ(desktop.keyWindow(editor), draft);
}

// The window server of the desktop, noting each call that reaches another process, in the order made.
class OrderedWindowServer final : public WindowServer {
  public:
    // Forwards every call to the desktop and logs only the two that reach another process,
    // `setFrontProcess` and `changeKeyWindow`, in call order.
    explicit OrderedWindowServer(SimulatedDesktop& desktop) : desktop_(desktop) {}

    std::optional<std::int32_t> processId() const override { return desktop_.processId(); }
    ConnectionId mainConnection() override { return desktop_.mainConnection(); }
    std::optional<SpaceLists> managedDisplaySpaces(ConnectionId connection) override {
        return desktop_.managedDisplaySpaces(connection);
    }
    std::optional<std::string> activeMenuBarDisplayIdentifier(ConnectionId connection) override {
        return desktop_.activeMenuBarDisplayIdentifier(connection);
    }
    std::optional<std::vector<SpaceId>> spacesForWindows(ConnectionId connection, int mask,
                                                         const std::vector<WindowId>& windows) override {
        return desktop_.spacesForWindows(connection, mask, windows);
    }
    bool bridgedMoveIsAvailable() override { return desktop_.bridgedMoveIsAvailable(); }
    bool moveWindowsToManagedSpace(const std::vector<WindowId>& windows, SpaceId space) override {
        return desktop_.moveWindowsToManagedSpace(windows, space);
    }
    Result<std::int32_t, StatusCode> frontProcess() override { return desktop_.frontProcess(); }
    StatusCode setFrontProcess(std::int32_t pid, WindowId window, FrontProcessOptions options) override {
        calls.push_back("front " + std::to_string(window));
        return desktop_.setFrontProcess(pid, window, options);
    }
    StatusCode changeKeyWindow(std::int32_t pid, WindowId window, KeyWindowChange change) override {
        calls.push_back("key " + std::to_string(window));
        return desktop_.changeKeyWindow(pid, window, change);
    }
    Result<SymbolicHotKey, StatusCode> symbolicHotKey(int hotKey) override {
        return desktop_.symbolicHotKey(hotKey);
    }

    std::vector<std::string> calls;

  private:
    SimulatedDesktop& desktop_;
};

// A key switch still waiting for its second half must not let a later call overtake it: the process
// that loses focus would otherwise take key status back after another process came to the front.
TEST_F(FocusTest, ALaterFocusWaitsForTheSecondHalfOfAKeySwitch) {
    OrderedWindowServer windowServer(desktop);
    Focus ordered{windowServer, desktop, desktop, queue, self};
    const WindowId settings = desktop.openWindow(self, {.title = "Settings"});
    SimulatedOwnWindow own{desktop, settings};
    const auto n = [](WindowId window) { return std::to_string(window); };

    // The expected log holds the key switch in the editor, the browser made front with no key
    // switch, the browser's own switch, then bringing the settings window forward, each kept in
    // the order it was requested despite the 10 ms pauses.
    ordered.focusWithoutRaise(window(notes, editor), window(draft, editor));
    ordered.focusWithoutRaise(window(page, browser), window(notes, editor));
    ordered.switchKey(page, downloads, browser);
    ordered.bringForward(own);
    queue.advance(1s);

    EXPECT_THAT(windowServer.calls,
                ElementsAre("key " + n(draft), "key " + n(notes), "front " + n(page), "key " + n(page),
                            "key " + n(downloads), "front " + n(settings), "key " + n(settings)));
}

// `answer` is what asking the browser's focused window for its number returns; `switches` says
// whether a resign and become pair is expected.
struct OtherProcessCase {
    std::string name;
    // The browser's focused window before, if any.
    std::optional<bool> focusedIsTarget;
    sim::WindowNumberAnswer answer = sim::WindowNumberAnswer::number;
    bool switches = false;
};

class FocusOtherProcessTest : public FocusTest, public testing::WithParamInterface<OtherProcessCase> {};

TEST_P(FocusOtherProcessTest, MakesTheProcessFrontWithoutRaisingAndSwitchesKeyWhenAnotherWindowHasIt) {
    const OtherProcessCase& c = GetParam();
    // Focusing a browser window first gives the browser a focused window; focusing `draft`
    // afterwards puts the editor in front.
    if (c.focusedIsTarget) {
        desktop.focus(*c.focusedIsTarget ? page : downloads);
        desktop.setWindowNumberAnswer(*c.focusedIsTarget ? page : downloads, c.answer);
    }
    desktop.focus(draft);
    // The window stacking is captured so the test can show that nothing was raised.
    const auto stackedBefore = desktop.onScreenWindows();

    focus.focusWithoutRaise(window(page, browser), window(draft, editor));
    queue.advance(10ms);

    EXPECT_THAT(frontRequests(),
                ElementsAre(sim::FrontProcessRequest{browser, page, FrontProcessOptions::withoutRaising}));
    EXPECT_EQ(desktop.frontmostApplication()->processIdentifier, browser);
    EXPECT_EQ(desktop.onScreenWindows(), stackedBefore);
    // A switch happens only when a different window holds focus and its number reads as a non-zero
    // value; a zero or failed number leaves the key window alone.
    if (c.switches) {
        EXPECT_THAT(keyChanges(), ElementsAre(sim::KeyWindowRequest{browser, downloads, Change::resignKey},
                                              sim::KeyWindowRequest{browser, page, Change::becomeKey}));
        EXPECT_EQ(desktop.keyWindow(browser), page);
    } else {
        EXPECT_THAT(keyChanges(), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FocusOtherProcessTest,
    testing::Values(OtherProcessCase{"NoFocusedWindow", std::nullopt},
                    OtherProcessCase{"TargetIsFocused", true},
                    OtherProcessCase{"AnotherWindowIsFocused", false, sim::WindowNumberAnswer::number, true},
                    OtherProcessCase{"FocusedWindowNumberIsZero", false, sim::WindowNumberAnswer::zero},
                    OtherProcessCase{"FocusedWindowNumberFails", false, sim::WindowNumberAnswer::error}),
    [](const auto& info) { return info.param.name; });

// A copy would share the token that tells the queued second half whether its object still exists.
TEST(FocusLifetimeTest, CannotBeCopiedOrMovedAwayFromItsQueuedChange) {
    EXPECT_FALSE(std::is_copy_constructible_v<Focus>);
    EXPECT_FALSE(std::is_move_constructible_v<Focus>);
}

TEST_F(FocusTest, AProcessThatDoesNotRunGetsNoCallAtAll) {
    // Process 4242 was never launched, so neither a front-process nor a key-window request is
    // made.
    focus.focusWithoutRaise(AXWindow{999, 4242, {}}, window(draft, editor));
    queue.advance(1s);
    EXPECT_THAT(frontRequests(), IsEmpty());
    EXPECT_THAT(keyChanges(), IsEmpty());
}

TEST_F(FocusTest, MakeKeyTellsTheProcessOnce) {
    focus.makeKey(notes, editor);
    EXPECT_THAT(keyChanges(), ElementsAre(sim::KeyWindowRequest{editor, notes, Change::makeKey}));
    EXPECT_EQ(desktop.keyWindow(editor), notes);
}

TEST_F(FocusTest, TheFrontProcessComesFromTheWindowServerElseFromTheWorkspace) {
    // With no application in front yet, no process id is returned.
    EXPECT_EQ(focus.frontmostPID(), std::nullopt);
    desktop.focus(page);
    EXPECT_EQ(focus.frontmostPID(), browser);
    desktop.failFrontProcess(true);
    EXPECT_EQ(desktop.frontProcess().ok(), false);
    // When the window server's answer fails, the frontmost application is still found, here the
    // browser.
    EXPECT_EQ(focus.frontmostPID(), browser);
}

class BringForwardTest : public FocusTest {
  protected:
    // A window of the program's own process, wrapped as an OwnWindow for `bringForward`.
    const WindowId settings = desktop.openWindow(self, {.title = "Settings"});
    SimulatedOwnWindow own{desktop, settings};
};

// The program becomes front with the bring-forward option, its window goes to the top of the stack
// and is then made key.
TEST_F(BringForwardTest, ActivatesTheSystemAndMakesItsWindowKeyInFront) {
    desktop.focus(page);
    focus.bringForward(own);

    EXPECT_EQ(desktop.frontmostApplication()->processIdentifier, self);
    EXPECT_EQ(desktop.onScreenWindows().front().number, settings);
    EXPECT_THAT(frontRequests(),
                ElementsAre(sim::FrontProcessRequest{self, settings, FrontProcessOptions::bringForward}));
    EXPECT_THAT(keyChanges(), ElementsAre(sim::KeyWindowRequest{self, settings, Change::makeKey}));
    EXPECT_EQ(desktop.keyWindow(self), settings);
}

// The one front-process request fails, so no make-key request follows.
TEST_F(BringForwardTest, MakesNoWindowKeyWhenTheSetFrontFails) {
    desktop.failFrontProcess(true);
    focus.bringForward(own);
    EXPECT_EQ(frontRequests().size(), 1u);
    EXPECT_THAT(keyChanges(), IsEmpty());
}

// A window whose number does not fit a window id.
class FarWindow final : public OwnWindow {
  public:
    // Counts calls so the test can see the window was still ordered front.
    void makeKeyAndOrderFront() override { ++ordered; }
    // 2 to the 32nd, which the comment above says does not fit a window id.
    std::int64_t windowNumber() const override { return std::int64_t{1} << 32; }
    int ordered = 0;
};

// The window is ordered front locally, but no request goes to the window server for it.
TEST_F(BringForwardTest, AWindowNumberBeyondWindowIdsStopsBeforeTheWindowServer) {
    FarWindow far;
    focus.bringForward(far);
    EXPECT_EQ(far.ordered, 1);
    EXPECT_THAT(frontRequests(), IsEmpty());
    EXPECT_THAT(keyChanges(), IsEmpty());
}

} // namespace
} // namespace quillmere
