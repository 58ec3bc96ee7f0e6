/*
 * Tests Spaces::move, which asks the simulated window server to put a window on another Space. The
 * move lands only when the main queue runs, which settle does by advancing zero time. The
 * bridged-move lookup is done once and its result kept; while it is unavailable, every move is
 * logged as an error and the window stays. Under the shared Space-list form, per-display ids made
 * by SpanningSpace::id are mapped back to the real Space. HandOverTest pins which ids are passed
 * on to the window server and which count as the window's own Space.
 */
#include "core/SpanningSpace.h"
#include "platform/CapturingLogSink.h"
#include "platform/ManualMainQueue.h"
#include "platform/sim/SimulatedDesktop.h"
#include "support/Printers.h"
#include "system/Spaces.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Form = SimulatedDesktop::SpaceListForm;

// The one entry expected for each move tried while the bridged move is unavailable.
const LogEntry unavailable{"com.brenvald.quillmere", "wm", LogLevel::error, "bridged move unavailable"};

class SpaceMoveTest : public testing::Test {
  protected:
    // form sets how the simulated desktop lists Spaces: per display by default, shared in the
    // subclasses below.
    explicit SpaceMoveTest(Form form = Form::perDisplay) : desktop(queue, form) {}

    // Advancing by zero runs only work already due, which is where the window server carries out a
    // move.
    void settle() { queue.advance(MainQueue::Duration::zero()); }

    // Declaration order matters: the sink captures from the start and the queue exists before the
    // desktop. left has two Desktops, so first and second are both valid. The window opens at
    // (100, 100) on left's first Space.
    CapturingLogSink log;
    ManualMainQueue queue;
    SimulatedDesktop desktop;
    Spaces spaces{desktop, desktop, desktop};
    const DisplayId left = desktop.addDisplay({.bounds = {0, 0, 1440, 900}, .desktops = 2});
    const DisplayId right = desktop.addDisplay({.bounds = {1440, 0, 1920, 1080}});
    const SpaceId first = desktop.spaceOrder(left)[0];
    const SpaceId second = desktop.spaceOrder(left)[1];
    const std::int32_t app = desktop.launch({.bundleIdentifier = "com.example.editor"});
    const WindowId window = desktop.openWindow(app, {.frame = {100, 100, 600, 400}});
};

// Right after the call the window is still on first; only after settle is it on second, with
// nothing logged.
TEST_F(SpaceMoveTest, TheWindowServerMovesTheWindowAfterTheCall) {
    spaces.move(window, second);
    EXPECT_THAT(desktop.spaces(window), ElementsAre(first));
    settle();
    EXPECT_THAT(desktop.spaces(window), ElementsAre(second));
    EXPECT_EQ(spaces.space(window), second);
    EXPECT_THAT(log.entries(), IsEmpty());
}

// Going to the right display's Space shifts the frame by that display's origin: x 100 becomes 1440
// + 100 = 1540, y and size stay.
TEST_F(SpaceMoveTest, AMoveToAnotherDisplaysSpaceTakesTheWindowThere) {
    spaces.move(window, desktop.currentSpace(right));
    settle();
    EXPECT_THAT(desktop.spaces(window), ElementsAre(desktop.currentSpace(right)));
    EXPECT_EQ(desktop.frame(window), Rect(1540, 100, 600, 400));
}

// A window number with the top bit of 32 set must still end up on second.
TEST_F(SpaceMoveTest, AWindowNumberWithTheTopBitSetMovesLikeAnyOther) {
    const WindowId high = desktop.openWindow(app, {.number = 0x80000001});
    spaces.move(high, second);
    settle();
    EXPECT_THAT(desktop.spaces(high), ElementsAre(second));
}

// Each failed move logs its own entry; repeats are not merged, and nothing is moved.
TEST_F(SpaceMoveTest, WithoutTheBridgedMoveEveryMoveIsLoggedAndTheWindowStays) {
    desktop.setBridgedMoveAvailable(false);
    spaces.move(window, second);
    spaces.move(window, second);
    settle();
    EXPECT_THAT(log.entries(), ElementsAre(unavailable, unavailable));
    EXPECT_THAT(desktop.spaces(window), ElementsAre(first));
}

// The first move finds no bridged move. Turning it on later changes nothing, because the first
// result is kept: one lookup, both moves logged, window unmoved.
TEST_F(SpaceMoveTest, TheBridgedMoveIsLookedUpOnceAndWhatWasFoundHolds) {
    desktop.setBridgedMoveAvailable(false);
    spaces.move(window, second);
    desktop.setBridgedMoveAvailable(true);
    spaces.move(window, second);
    settle();
    EXPECT_EQ(desktop.bridgedMoveLookups(), 1);
    EXPECT_THAT(log.entries(), ElementsAre(unavailable, unavailable));
    EXPECT_THAT(desktop.spaces(window), ElementsAre(first));
}

class SharedSpaceMoveTest : public SpaceMoveTest {
  protected:
    SharedSpaceMoveTest() : SpaceMoveTest(Form::shared) {}
};

// desktops() reads the model first, which the mapping needs (see the last HandOver row). The id
// for second at display index 1 moves the window to the real second, and space() then reports the
// index-0 id.
TEST_F(SharedSpaceMoveTest, APerDisplayIdMovesTheWindowToTheRealSpace) {
    spaces.desktops();
    spaces.move(window, *SpanningSpace::id(second, 1));
    settle();
    EXPECT_THAT(desktop.spaces(window), ElementsAre(second));
    EXPECT_EQ(spaces.space(window), SpanningSpace::id(second, 0));
}

// name labels the row in test output. modelRead says whether desktops() is read before the move,
// and handedOver whether the move reaches the window server.
struct HandOverCase {
    const char* name;
    bool modelRead;
    // The id passed, made from the Space the window is on and its display's index.
    std::function<SpaceId(SpaceId here, SpaceId other)> target;
    bool handedOver;
};

void PrintTo(const HandOverCase& handOverCase, std::ostream* out) {
    *out << handOverCase.name;
}

// Uses the shared form from SharedSpaceMoveTest with HandOverCase rows as parameters.
class HandOverTest : public SharedSpaceMoveTest, public testing::WithParamInterface<HandOverCase> {};

// With the bridged move unavailable, a move that is handed over shows as the log line.
TEST_P(HandOverTest, OnlyAPerDisplayIdOfTheWindowsOwnSpaceIsNotHandedOver) {
    desktop.setBridgedMoveAvailable(false);
    if (GetParam().modelRead)
        spaces.desktops();
    spaces.move(window, GetParam().target(first, second));
    EXPECT_EQ(log.entries().size(), GetParam().handedOver ? 1u : 0u);
}

// Per-display ids of the window's own Space, at either index, are not handed over once the model
// is read. The real id and another Space's per-display id are handed over, and so is the own
// per-display id before any read. Rows are named by index because their names contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandOverTest,
    testing::Values(HandOverCase{"own Space, per-display id", true,
                                 [](SpaceId here, SpaceId) { return *SpanningSpace::id(here, 0); }, false},
                    HandOverCase{"own Space, per-display id of the other screen", true,
                                 [](SpaceId here, SpaceId) { return *SpanningSpace::id(here, 1); }, false},
                    HandOverCase{"own Space, real id", true, [](SpaceId here, SpaceId) { return here; },
                                 true},
                    HandOverCase{"other Space, per-display id", true,
                                 [](SpaceId, SpaceId other) { return *SpanningSpace::id(other, 0); }, true},
                    HandOverCase{"own Space, per-display id, no model read yet", false,
                                 [](SpaceId here, SpaceId) { return *SpanningSpace::id(here, 0); }, true}),
    [](const auto& info) { return std::to_string(info.index); });

} // namespace
} // namespace quillmere
