#include "X11Session.h"
#include "platform/x11/RawPointerEvents.h"
#include "platform/x11/X11Pointer.h"

#include <cmath>
#include <limits>
#include <xcb/xtest.h>

namespace quillmere {
namespace {

using X11PointerTests = X11Session;

TEST_F(X11PointerTests, AWarpedPointerIsWhereEventsAreMadeAndNoButtonIsHeld) {
    const UserInputTimes input;
    X11Pointer pointer(*connection, input);
    for (const Point target : {Point{123, 45}, Point{640.4, 399.6}}) {
        pointer.warpMouseCursorPosition(target);
        const auto event = pointer.create();
        ASSERT_TRUE(event.has_value());
        EXPECT_EQ(event->location, (Point{std::round(target.x), std::round(target.y)}));
    }
    EXPECT_EQ(pointer.pressedMouseButtons(), 0u);
    EXPECT_FALSE(pointer.createKeyboardEvent(0, true).has_value()) << "not offered yet, and says so";
}

// The user's hand, a second client's XTest input, presses a key and each kind of button, the wheel among
// the other buttons, while nobody watches the pointer: each press is the latest of its kind from when it is
// read, as long ago as the main queue's clock says, and leaves the ages of the other kinds as they were.
TEST_F(X11PointerTests, TellsHowLongAgoTheUserPressedAKeyOrAButton) {
    UserInputTimes input;
    X11Pointer pointer(*connection, input);
    RawPointerEvents raw(*connection, pointer, input);
    ASSERT_TRUE(raw.available()) << "the server has no XInput 2.1";
    const auto hand = X11Connection::open(queue);
    ASSERT_TRUE(hand);
    const auto since = [&](EventType type) {
        return pointer.secondsSinceLastEventType(EventSourceStateID::hidSystem, type);
    };
    constexpr double never = std::numeric_limits<double>::max();
    const struct {
        std::uint8_t press;
        std::uint8_t detail;
        EventType seen;
    } presses[] = {{XCB_KEY_PRESS, lKey, EventType::keyDown},
                   {XCB_BUTTON_PRESS, 1, EventType::leftMouseDown},
                   {XCB_BUTTON_PRESS, 3, EventType::rightMouseDown},
                   {XCB_BUTTON_PRESS, 4, EventType::otherMouseDown}};
    for (const auto& [press, detail, seen] : presses)
        EXPECT_EQ(since(seen), never) << "nothing was pressed yet";

    for (std::size_t index = 0; index < std::size(presses); ++index) {
        const auto& [press, detail, seen] = presses[index];
        for (const std::uint8_t type : {press, std::uint8_t(press + 1)})
            xcb_test_fake_input(hand->raw(), type, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        hand->flush();
        EXPECT_TRUE(waitFor([&] { return since(seen) == 0; })) << "press " << index << " was not seen";
        for (std::size_t later = index + 1; later < std::size(presses); ++later)
            EXPECT_EQ(since(presses[later].seen), never) << "press " << index << " counted for " << later;
        queue.advance(std::chrono::seconds(2));
        EXPECT_EQ(since(seen), 2.0);
    }
    EXPECT_EQ(since(EventType::keyDown), 8.0) << "the key's press was forgotten";
}

} // namespace
} // namespace quillmere
