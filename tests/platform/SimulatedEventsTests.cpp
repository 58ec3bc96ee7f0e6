/*
 * Checks the simulated desktop's event handling: serializing events to data and back, recognizing
 * Space swipes and the keyboard shortcut that steps Desktops, injected faults such as ignored,
 * delayed or bounced swipes, workspace notifications, input ages, preferences and key-window
 * changes. The fixture has two displays with three Desktops each, puts the pointer on the right
 * one, and counts activeSpaceDidChange notifications in changes. Swipes are built from raw event
 * fields plus a trailing gesture record, and a recognized switch only takes effect once the main
 * queue is advanced.
 */
#include "platform/ManualMainQueue.h"
#include "platform/sim/SimulatedDesktop.h"

#include <chrono>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// Flag word given to key presses; the shortcut tests step Desktops only on presses that carry it.
constexpr std::uint32_t controlFlag = 0x40000;

// Writes the value little-endian, byte i holding bits 8i to 8i+7: 0x01020304 becomes 04 03 02 01.
// Casting to unsigned first keeps the shift defined for negative values; the caller must ensure
// offset+4 fits, as nothing is checked.
void putInt32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

// One phase of a Space swipe as the window server reads it: the gesture fields of the event and the
// gesture record that follows it.
Event swipe(std::int32_t phase, bool right) {
    Event event;
    // The phase is stored in two event fields and again in the record; DamagedSwipeTest shows a
    // mismatch in any of them makes the event ignored.
    event.setIntegerValueField(55, 30);
    event.setIntegerValueField(110, 23);
    event.setIntegerValueField(132, phase);
    event.setIntegerValueField(134, phase);
    // Four header bytes, then resize zero-fills the 96-byte record that follows them.
    event.trailer = {0x00, 0x60, 0x10, 0x6D};
    event.trailer.resize(4 + 96);
    // The phase sits in the top byte of the record's word at offset 36: phase 4 writes 0x04000000.
    putInt32(event.trailer, 4 + 36, phase << 24);
    // The sign of this word carries the direction, negative for a rightward swipe.
    putInt32(event.trailer, 4 + 64, right ? -65536 : 65536);
    return event;
}

// Two displays with three Desktops each, the pointer on the right one and the left one active.
class SimulatedEventsTest : public testing::Test {
  protected:
    // x=1500 lies inside the right display (1000 to 2000), so swipes and shortcuts act there
    // unless a test moves the pointer. The token is kept so a test can remove the observer.
    SimulatedEventsTest() {
        desktop.movePointer({1500, 300});
        observer =
            desktop.addObserver(WorkspaceNotificationName::activeSpaceDidChange, [this] { ++changes; });
    }

    // Posts phases 1, 2 and 4 in order at the session tap. The damage hook alters each event
    // before posting; the default leaves it untouched.
    void swipeOnce(
        bool right, const std::function<void(Event&)>& damage = [](Event&) {}) {
        for (const std::int32_t phase : {1, 2, 4}) {
            Event event = swipe(phase, right);
            damage(event);
            desktop.post(EventTapLocation::session, event);
        }
    }

    // Only the key-down carries the flags; the key-up is posted as created. Both dereferences
    // assume creation succeeded.
    void press(std::uint16_t keyCode, EventFlags flags) {
        Event down = *desktop.createKeyboardEvent(keyCode, true);
        down.flags = flags;
        desktop.post(EventTapLocation::hid, down);
        desktop.post(EventTapLocation::hid, *desktop.createKeyboardEvent(keyCode, false));
    }

    void settle() { queue.advance(0s); }

    ManualMainQueue queue;
    SimulatedDesktop desktop{queue};
    // The displays meet at x=1000, so the pointer's x alone decides which one a gesture or
    // shortcut acts on.
    const DisplayId left = desktop.addDisplay({.bounds = {0, 0, 1000, 800}, .desktops = 3});
    const DisplayId right = desktop.addDisplay({.bounds = {1000, 0, 1000, 800}, .desktops = 3});
    int changes = 0;
    ObserverToken observer;
};

// A serialized event starts with bytes 0,0,0,2 and parses back with any extra bytes as its
// trailer; data cut to 20 bytes, or with a different leading word, yields nullopt.
TEST_F(SimulatedEventsTest, EventsSurviveTheirSerializedFormWithWhatFollowsIt) {
    Event event = *desktop.createKeyboardEvent(124, true);
    event.flags = controlFlag;
    event.setDoubleValueField(129, -6000.5);
    auto data = *desktop.createData(event);
    EXPECT_THAT(std::vector(data.begin(), data.begin() + 4), ElementsAre(0, 0, 0, 2));
    data.push_back(0x42);

    Event expected = event;
    expected.trailer = {0x42};
    EXPECT_EQ(desktop.createFromData(data), expected);
    EXPECT_EQ(desktop.createFromData(std::span(data).first(20)), std::nullopt);
    data[3] = 1;
    EXPECT_EQ(desktop.createFromData(data), std::nullopt);
}

// The swipe is recognized when posted but applied only on settle. Two leftward swipes from
// spaces[1] end on spaces[0] with a single further notification.
TEST_F(SimulatedEventsTest, ACompletedSwipeMovesTheDisplayUnderThePointerOnTheMainQueue) {
    const auto spaces = desktop.spaceOrder(right);
    swipeOnce(true);
    EXPECT_EQ(desktop.currentSpace(right), spaces[0]);
    settle();
    EXPECT_EQ(desktop.currentSpace(right), spaces[1]);
    EXPECT_EQ(desktop.currentSpace(left), desktop.spaceOrder(left)[0]);
    EXPECT_EQ(changes, 1);

    swipeOnce(false);
    swipeOnce(false);
    settle();
    EXPECT_EQ(desktop.currentSpace(right), spaces[0]);
    EXPECT_EQ(changes, 2);
}

// An end phase alone, or a beginning and end posted at the HID tap instead of the session tap,
// switches nothing.
TEST_F(SimulatedEventsTest, ASwipeEndWithoutItsBeginningMovesNothing) {
    desktop.post(EventTapLocation::session, swipe(4, true));
    desktop.post(EventTapLocation::hid, swipe(1, true));
    desktop.post(EventTapLocation::hid, swipe(4, true));
    settle();
    EXPECT_EQ(desktop.currentSpace(right), desktop.spaceOrder(right)[0]);
    EXPECT_EQ(changes, 0);
}

// With the preference at 0 the direction flips: a leftward swipe moves from spaces[0] to
// spaces[1].
TEST_F(SimulatedEventsTest, WithNaturalScrollingOffTheFingerMeansTheOtherWay) {
    desktop.setPreference("com.apple.swipescrolldirection", 0);
    swipeOnce(false);
    settle();
    EXPECT_EQ(desktop.currentSpace(right), desktop.spaceOrder(right)[1]);
}

struct DamageCase {
    std::string name;
    std::function<void(Event&)> damage;
};

// Lets gtest print each parameter by its name in test output.
void PrintTo(const DamageCase& damageCase, std::ostream* out) {
    *out << damageCase.name;
}

// Erases every entry for the field, not only the first.
void removeField(Event& event, int field) {
    std::erase_if(event.fields, [field](const auto& entry) { return entry.first == field; });
}

class DamagedSwipeTest : public SimulatedEventsTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedSwipeTest, AnEventWithoutAllItsGestureFieldsSwitchesNothing) {
    swipeOnce(true, GetParam().damage);
    settle();
    EXPECT_EQ(desktop.currentSpace(right), desktop.spaceOrder(right)[0]);
    EXPECT_EQ(changes, 0);
}

// Each case breaks exactly one requirement; the HID type set as a double with the same value is
// still rejected, so the field's kind matters as well as its value.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSwipeTest,
    testing::Values(
        DamageCase{"the record alone", [](Event& event) { event.fields.clear(); }},
        DamageCase{"no event type", [](Event& event) { removeField(event, 55); }},
        DamageCase{"another event type", [](Event& event) { event.setIntegerValueField(55, 29); }},
        DamageCase{"no HID type", [](Event& event) { removeField(event, 110); }},
        DamageCase{"the HID type as a fraction", [](Event& event) { event.setDoubleValueField(110, 23.0); }},
        DamageCase{"no phase", [](Event& event) { removeField(event, 132); }},
        DamageCase{"no second phase", [](Event& event) { removeField(event, 134); }},
        DamageCase{"a phase unlike the record's", [](Event& event) { event.setIntegerValueField(132, 2); }},
        DamageCase{"a second phase unlike the record's",
                   [](Event& event) { event.setIntegerValueField(134, 2); }}));

TEST_F(SimulatedEventsTest, TheShortcutOfTheSystemStepsTheDisplayUnderThePointer) {
    // A press without the flag, or another key with the flag, switches nothing.
    press(124, 0);
    press(125, controlFlag);
    settle();
    EXPECT_EQ(changes, 0);
    // Two steps with 124 and one back with 123 leave the right display on spaces[1]; the left
    // display is untouched.
    press(124, controlFlag);
    press(124, controlFlag);
    press(123, controlFlag);
    settle();
    EXPECT_EQ(desktop.currentSpace(right), desktop.spaceOrder(right)[1]);
    EXPECT_EQ(desktop.currentSpace(left), desktop.spaceOrder(left)[0]);

    // With the pointer moved onto the left display, the same shortcut steps that display instead.
    desktop.movePointer({500, 400});
    press(124, controlFlag);
    settle();
    EXPECT_EQ(desktop.currentSpace(left), desktop.spaceOrder(left)[1]);
    EXPECT_EQ(desktop.currentSpace(right), desktop.spaceOrder(right)[1]);
}

// What a switch to the display without the menu bar falls back to: the pointer goes there and the keyboard
// steps, after the swipes came to nothing.
TEST_F(SimulatedEventsTest, WithSwipesIgnoredTheShortcutMovesTheDisplayThePointerWasTakenTo) {
    // Swipes are ignored after warping the pointer to the right display, so only the two shortcut
    // presses count, taking it from spaces[0] to spaces[2]; the menu bar stays on the left
    // display.
    desktop.movePointer({500, 400});
    desktop.ignoreSwipes(true);
    desktop.warpMouseCursorPosition({1500, 400});
    swipeOnce(true);
    swipeOnce(true);
    settle();
    EXPECT_EQ(changes, 0);
    press(124, controlFlag);
    press(124, controlFlag);
    settle();
    EXPECT_EQ(desktop.currentSpace(right), desktop.spaceOrder(right)[2]);
    EXPECT_EQ(desktop.currentSpace(left), desktop.spaceOrder(left)[0]);
    EXPECT_EQ(desktop.activeMenuBarDisplayIdentifier(desktop.mainConnection()), desktop.uuid(left));
}

// Ignored swipes leave the Desktop unchanged. With a 200ms delay the switch lands exactly at
// 200ms, the single bounce-back returns it 500ms later, and both count as changes. The bounce is
// spent, so the next swipe stays on spaces[1].
TEST_F(SimulatedEventsTest, FaultsLetSwipesFailArriveLateOrBounceBack) {
    const auto spaces = desktop.spaceOrder(right);
    desktop.ignoreSwipes(true);
    swipeOnce(true);
    settle();
    EXPECT_EQ(desktop.currentSpace(right), spaces[0]);

    desktop.ignoreSwipes(false);
    desktop.setSpaceChangeDelay(200ms);
    desktop.bounceBack(1, 500ms);
    swipeOnce(true);
    queue.advance(199ms);
    EXPECT_EQ(desktop.currentSpace(right), spaces[0]);
    queue.advance(1ms);
    EXPECT_EQ(desktop.currentSpace(right), spaces[1]);
    queue.advance(500ms);
    EXPECT_EQ(desktop.currentSpace(right), spaces[0]);
    EXPECT_EQ(changes, 2);

    swipeOnce(true);
    queue.advance(2s);
    EXPECT_EQ(desktop.currentSpace(right), spaces[1]);
}

// Notifications wait for the queue; the one still pending when the observer is removed is never
// delivered.
TEST_F(SimulatedEventsTest, NotificationsComeOnTheMainQueueWhileObserved) {
    desktop.switchSpace(left, desktop.spaceOrder(left)[2]);
    EXPECT_EQ(changes, 0);
    settle();
    EXPECT_EQ(changes, 1);
    desktop.switchSpace(left, desktop.spaceOrder(left)[0]);
    desktop.removeObserver(observer);
    settle();
    EXPECT_EQ(changes, 1);
}

// keyDown was input 2s ago; leftMouseDown never happened, so its age counts from the desktop's
// start, 10s+2s=12s.
TEST_F(SimulatedEventsTest, TheAgeOfInputCountsFromTheDesktopsBeginningOrTheLastInputOfThatType) {
    queue.advance(10s);
    desktop.input(EventType::keyDown);
    queue.advance(2s);
    EXPECT_EQ(desktop.secondsSinceLastEventType(EventSourceStateID::hidSystem, EventType::keyDown), 2.0);
    EXPECT_EQ(desktop.secondsSinceLastEventType(EventSourceStateID::hidSystem, EventType::leftMouseDown),
              12.0);
}

// A value set appears only under the any-application domain, and setting nullopt removes it.
TEST_F(SimulatedEventsTest, PreferencesAnswerForTheirOwnDomainOnly) {
    desktop.setPreference("com.apple.swipescrolldirection", 0);
    EXPECT_EQ(desktop.copyValue("com.apple.swipescrolldirection", PreferencesApplication::any,
                                PreferencesUser::current, PreferencesHost::any),
              PropertyList(0));
    EXPECT_EQ(desktop.copyValue("com.apple.swipescrolldirection", PreferencesApplication::current,
                                PreferencesUser::current, PreferencesHost::any),
              std::nullopt);
    desktop.setPreference("com.apple.swipescrolldirection", std::nullopt);
    EXPECT_EQ(desktop.copyValue("com.apple.swipescrolldirection", PreferencesApplication::any,
                                PreferencesUser::current, PreferencesHost::any),
              std::nullopt);
}

TEST_F(SimulatedEventsTest, KeyWindowChangesMakeAWindowOfTheirProcessKey) {
    const std::int32_t editor = desktop.launch({});
    const std::int32_t other = desktop.launch({});
    const WindowId draft = desktop.openWindow(editor, {});
    const WindowId notes = desktop.openWindow(editor, {});
    const WindowId foreign = desktop.openWindow(other, {});

    // Resigning a window that is not key, or asking for another process's window, returns noError
    // yet leaves no key window.
    EXPECT_EQ(desktop.changeKeyWindow(editor, notes, KeyWindowChange::resignKey), StatusCode::noError);
    EXPECT_EQ(desktop.changeKeyWindow(editor, foreign, KeyWindowChange::becomeKey), StatusCode::noError);
    EXPECT_EQ(desktop.changeKeyWindow(editor, foreign, KeyWindowChange::makeKey), StatusCode::noError);
    EXPECT_EQ(desktop.keyWindow(editor), std::nullopt);
    EXPECT_EQ(desktop.changeKeyWindow(editor, draft, KeyWindowChange::makeKey), StatusCode::noError);
    EXPECT_EQ(desktop.keyWindow(editor), draft);
    EXPECT_EQ(desktop.changeKeyWindow(editor, notes, KeyWindowChange::becomeKey), StatusCode::noError);
    EXPECT_EQ(desktop.keyWindow(editor), notes);
    // A process id never launched returns processNotFound and keeps the existing key window.
    EXPECT_EQ(desktop.changeKeyWindow(4242, notes, KeyWindowChange::makeKey), StatusCode::processNotFound);
    EXPECT_EQ(desktop.keyWindow(editor), notes);
}

} // namespace
} // namespace quillmere
