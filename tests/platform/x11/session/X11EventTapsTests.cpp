#include "X11Session.h"
#include "platform/x11/RawPointerEvents.h"
#include "platform/x11/X11EventMonitors.h"
#include "platform/x11/X11EventTaps.h"
#include "platform/x11/X11Pointer.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <xcb/xtest.h>

namespace quillmere {
namespace {

constexpr EventMask pressesAndReleases = 0x1E;

// Monitors and taps over our connection; the user's hand is a second client's XTest input, and the window
// clicked is a third client's, which counts the presses it is sent.
class X11EventTapsTests : public X11Session {
  protected:
    void SetUp() override {
        X11Session::SetUp();
        hand = X11Connection::open(queue);
        owner = X11Connection::open(queue);
        ASSERT_TRUE(hand && owner);
        pointer.emplace(*connection, input);
        raw.emplace(*connection, *pointer, input);
        ASSERT_TRUE(raw->available()) << "the server has no XInput 2.1";
        openClickedWindow();
    }

    void openClickedWindow() {
        clicked = xcb_generate_id(owner->raw());
        const std::uint32_t values[] = {owner->screen().white_pixel,
                                        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(owner->raw(), XCB_COPY_FROM_PARENT, clicked, owner->root(), 0, 0, 300, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, owner->screen().root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        xcb_map_window(owner->raw(), clicked);
        owner->flush();
        bool mapped = false;
        owner->listen([&, window = clicked](const xcb_generic_event_t& event) {
            if (event.response_type == XCB_MAP_NOTIFY)
                mapped = true;
            const auto& press = reinterpret_cast<const xcb_button_press_event_t&>(event);
            if (event.response_type == XCB_BUTTON_PRESS && press.event == window)
                pressesSeen.push_back({double(press.event_x), double(press.event_y)});
        });
        ASSERT_TRUE(waitFor([&] { return mapped; })) << "the window was not mapped";
        const auto inside = owner->reply(xcb_translate_coordinates_reply,
                                         xcb_translate_coordinates(owner->raw(), clicked, owner->root(), 150, 100));
        ASSERT_TRUE(inside);
        middle = {double((*inside)->dst_x), double((*inside)->dst_y)};
    }

    void fake(std::uint8_t type, std::uint8_t detail, Point at = {}) {
        xcb_test_fake_input(hand->raw(), type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? hand->root() : XCB_NONE,
                            static_cast<std::int16_t>(at.x), static_cast<std::int16_t>(at.y), 0);
    }
    // A left click at the point with the keys held.
    void click(Point at, std::initializer_list<xcb_keycode_t> keys = {}) {
        fake(XCB_MOTION_NOTIFY, 0, at);
        for (const xcb_keycode_t key : keys)
            fake(XCB_KEY_PRESS, key);
        fake(XCB_BUTTON_PRESS, 1);
        fake(XCB_BUTTON_RELEASE, 1);
        for (const xcb_keycode_t key : keys)
            fake(XCB_KEY_RELEASE, key);
        hand->flush();
    }
    // Reads nothing but the hand's connection, which asks where the pointer is, until `done` holds of it.
    bool waitForHand(const std::function<bool(const xcb_query_pointer_reply_t&)>& done) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (std::chrono::steady_clock::now() < end) {
            const auto pointer =
                hand->reply(xcb_query_pointer_reply, xcb_query_pointer(hand->raw(), hand->root()));
            if (pointer && done(**pointer))
                return true;
        }
        return false;
    }
    // A plain click on the window away from its middle, and the presses it was sent before that one.
    int pressesBeforePlainClick() {
        const Point marker{middle.x + 20, middle.y + 20}, inWindow{170, 120};
        click(marker);
        EXPECT_TRUE(waitFor([&] { return std::ranges::count(pressesSeen, inWindow) > 0; }))
            << "the plain click did not reach the window";
        const auto before = std::ranges::find(pressesSeen, inWindow) - pressesSeen.begin();
        pressesSeen.clear();
        return static_cast<int>(before);
    }

    UserInputTimes input;
    // Made once the session's connection is open.
    std::optional<X11Pointer> pointer;
    std::optional<RawPointerEvents> raw;
    std::unique_ptr<X11Connection> hand, owner;
    XWindow clicked = 0;
    Point middle;
    // Where the window was pressed, in its own coordinates.
    std::vector<Point> pressesSeen;
};

TEST_F(X11EventTapsTests, AGlobalMonitorSeesTheMotionAndThePressesWithTheirModifiers) {
    X11EventMonitors monitors(*raw);
    std::vector<Event> seen;
    monitors.addGlobalMonitor(eventMaskBit(EventType::mouseMoved) | eventMaskBit(EventType::leftMouseDown) |
                                  eventMaskBit(EventType::leftMouseUp),
                              [&](const Event& event) { seen.push_back(event); });
    // Each click is over before the next: the window manager freezes the pointer for a moment at each
    // press, and keys typed meanwhile would overtake the release.
    const auto sawPress = [&](EventFlags flags) {
        const auto press = std::ranges::find_if(seen, [&](const Event& e) {
            return e.type == EventType::leftMouseDown && e.location == middle && e.flags == flags;
        });
        return press != seen.end() && std::any_of(press, seen.end(), [](const Event& e) {
                   return e.type == EventType::leftMouseUp;
               });
    };

    fake(XCB_MOTION_NOTIFY, 0, {321, 234});
    hand->flush();
    EXPECT_TRUE(waitFor([&] {
        return std::ranges::any_of(seen, [](const Event& e) {
            return e.type == EventType::mouseMoved && e.location == Point{321, 234};
        });
    })) << "the motion was not seen";
    click(middle);
    EXPECT_TRUE(waitFor([&] { return sawPress(0); })) << "the plain press was not seen";
    click(middle, {shiftKey});
    EXPECT_TRUE(waitFor([&] { return sawPress(EventFlag::maskShift); })) << "shift was not seen";
    // Super stands for the fn of the gestures, and for Command.
    click(middle, {superKey});
    EXPECT_TRUE(waitFor([&] { return sawPress(EventFlag::maskSecondaryFn | 0x100000); })) << "super was not seen";
}

// A press carries the modifiers the server holds at it, whatever came of the keys before: Shift and Super let
// go of while a hot key of ours holds the keyboard make no raw event for us, and the same keys under
// another client's hot key do.
TEST_F(X11EventTapsTests, APressCarriesOnlyTheModifiersHeldAtIt) {
    struct Case {
        const char* name;
        X11Connection& grabber;
    };
    X11EventMonitors monitors(*raw);
    std::vector<Event> presses;
    monitors.addGlobalMonitor(eventMaskBit(EventType::leftMouseDown),
                              [&](const Event& event) { presses.push_back(event); });
    for (const Case& c : {Case{"our own hot key", *connection}, Case{"another client's hot key", *owner}}) {
        SCOPED_TRACE(c.name);
        constexpr std::uint16_t chord = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_4;
        xcb_grab_key(c.grabber.raw(), 0, c.grabber.root(), chord, lKey, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        c.grabber.sync();
        presses.clear();
        for (const xcb_keycode_t key : {shiftKey, superKey, lKey})
            fake(XCB_KEY_PRESS, key);
        for (const xcb_keycode_t key : {shiftKey, superKey, lKey})
            fake(XCB_KEY_RELEASE, key);
        hand->flush();
        ASSERT_TRUE(waitForHand([](const xcb_query_pointer_reply_t& pointer) {
            return (pointer.mask & XCB_MOD_MASK_SHIFT) == 0;
        }));
        click(middle);
        ASSERT_TRUE(waitFor([&] { return !presses.empty(); })) << "the press was not seen";
        EXPECT_EQ(presses.front().flags, EventFlags{0}) << "keys let go of still count as held";
        xcb_ungrab_key(c.grabber.raw(), lKey, c.grabber.root(), chord);
        c.grabber.sync();
    }
}

// A title-bar drag while the session's connection is busy: the press, the motion and the release have all
// happened before any of them is read, and each is still placed where it happened.
TEST_F(X11EventTapsTests, EventsReadLateArePlacedWhereTheyHappened) {
    X11EventMonitors monitors(*raw);
    std::vector<Event> seen;
    monitors.addGlobalMonitor(eventMaskBit(EventType::mouseMoved) | eventMaskBit(EventType::leftMouseDown) |
                                  eventMaskBit(EventType::leftMouseDragged) |
                                  eventMaskBit(EventType::leftMouseUp),
                              [&](const Event& event) { seen.push_back(event); });
    const auto extents = owner->property(clicked, owner->atom(X11Atom::netFrameExtents));
    ASSERT_TRUE(extents && (*extents).cardinals().size() == 4) << "the window has no frame";
    const Point titleBar{middle.x, middle.y - 100 - (*extents).cardinals()[2] / 2.0};
    const Point dropped{titleBar.x + 200, titleBar.y + 150};
    fake(XCB_MOTION_NOTIFY, 0, titleBar);
    hand->flush();
    ASSERT_TRUE(waitFor([&] { return !seen.empty() && seen.back().location == titleBar; }));
    seen.clear();

    fake(XCB_BUTTON_PRESS, 1);
    fake(XCB_MOTION_NOTIFY, 0, {titleBar.x + 100, titleBar.y + 50});
    fake(XCB_MOTION_NOTIFY, 0, dropped);
    fake(XCB_BUTTON_RELEASE, 1);
    // Only the hand's connection is read until the server has handled it all.
    ASSERT_TRUE(waitForHand([&](const xcb_query_pointer_reply_t& pointer) {
        return Point{double(pointer.root_x), double(pointer.root_y)} == dropped &&
               (pointer.mask & XCB_BUTTON_MASK_1) == 0;
    }));
    ASSERT_TRUE(waitFor([&] { return !seen.empty() && seen.back().type == EventType::leftMouseUp; }));
    std::vector<std::pair<EventType, Point>> placed;
    for (const Event& event : seen)
        placed.emplace_back(event.type, event.location);
    EXPECT_EQ(placed, (std::vector<std::pair<EventType, Point>>{
                          {EventType::leftMouseDown, titleBar},
                          {EventType::leftMouseDragged, {titleBar.x + 100, titleBar.y + 50}},
                          {EventType::leftMouseDragged, dropped},
                          {EventType::leftMouseUp, dropped}}));
}

// However the hand moves the pointer, a drag is seen from its press to its release, each step where it went:
// a mouse's relative motion, a tablet's or a remote desktop's absolute positions, and a pointer that a client
// warps, as xdotool's mousemove does, of which the server makes no raw event at all.
TEST_F(X11EventTapsTests, ADragIsSeenStepByStepHoweverThePointerMoves) {
    struct Case {
        const char* name;
        std::function<void(X11Connection& hand, Point from, Point to)> move;
    };
    const std::vector<Case> cases{
        {"relative",
         [](X11Connection& hand, Point from, Point to) {
             xcb_test_fake_input(hand.raw(), XCB_MOTION_NOTIFY, 1, XCB_CURRENT_TIME, XCB_NONE,
                                 static_cast<std::int16_t>(to.x - from.x), static_cast<std::int16_t>(to.y - from.y), 0);
         }},
        {"absolute",
         [](X11Connection& hand, Point, Point to) {
             xcb_test_fake_input(hand.raw(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, hand.root(),
                                 static_cast<std::int16_t>(to.x), static_cast<std::int16_t>(to.y), 0);
         }},
        {"warped",
         [](X11Connection& hand, Point, Point to) {
             xcb_warp_pointer(hand.raw(), XCB_NONE, hand.root(), 0, 0, 0, 0, static_cast<std::int16_t>(to.x),
                              static_cast<std::int16_t>(to.y));
         }},
    };
    // Each event as "kind x,y".
    const auto told = [](EventType type, Point at) {
        const std::map<EventType, std::string> kinds{{EventType::mouseMoved, "moved"},
                                                     {EventType::leftMouseDown, "down"},
                                                     {EventType::leftMouseDragged, "dragged"},
                                                     {EventType::leftMouseUp, "up"}};
        return kinds.at(type) + " " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y));
    };
    X11EventMonitors monitors(*raw);
    std::vector<std::string> seen;
    monitors.addGlobalMonitor(eventMaskBit(EventType::mouseMoved) | eventMaskBit(EventType::leftMouseDown) |
                                  eventMaskBit(EventType::leftMouseDragged) |
                                  eventMaskBit(EventType::leftMouseUp),
                              [&](const Event& event) { seen.push_back(told(event.type, event.location)); });
    // Over the bare desktop, where a press starts nothing of the window manager's.
    const Point from{700, 500};
    const std::vector<Point> steps{{760, 530}, {900, 600}, {1000, 420}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake(XCB_MOTION_NOTIFY, 0, from);
        hand->flush();
        ASSERT_TRUE(waitFor([&] { return !seen.empty() && seen.back() == told(EventType::mouseMoved, from); }));
        seen.clear();

        fake(XCB_BUTTON_PRESS, 1);
        Point at = from;
        for (const Point& step : steps)
            c.move(*hand, std::exchange(at, step), step);
        fake(XCB_BUTTON_RELEASE, 1);
        hand->flush();
        ASSERT_TRUE(waitFor([&] { return !seen.empty() && seen.back().starts_with("up "); }))
            << "the release was not seen";
        EXPECT_EQ(seen, (std::vector<std::string>{told(EventType::leftMouseDown, from),
                                                  told(EventType::leftMouseDragged, steps[0]),
                                                  told(EventType::leftMouseDragged, steps[1]),
                                                  told(EventType::leftMouseDragged, steps[2]),
                                                  told(EventType::leftMouseUp, steps[2])}));
    }
}

// The modifier-drag tap swallows the gesture's clicks, replays those it lets go, and leaves other clicks to
// the window without seeing any of them twice.
TEST_F(X11EventTapsTests, ASwallowingTapTakesOnlyTheGesturesClicksItSwallows) {
    X11EventTaps taps(*connection, *raw);
    bool swallowing = true;
    std::vector<Event> tapped;
    const auto tap = taps.createTap(EventTapLocation::session, EventTapPlacement::headInsert,
                                    EventTapOptions::defaultTap, pressesAndReleases,
                                    [&](EventType, const Event& event) {
                                        tapped.push_back(event);
                                        return swallowing && (event.flags & EventFlag::maskSecondaryFn);
                                    });
    ASSERT_TRUE(tap);
    const auto types = [&] {
        std::vector<EventType> kinds;
        for (const Event& e : tapped)
            kinds.push_back(e.type);
        tapped.clear();
        return kinds;
    };
    const std::vector<EventType> oneClick{EventType::leftMouseDown, EventType::leftMouseUp};
    const std::vector<EventType> twoClicks{EventType::leftMouseDown, EventType::leftMouseUp,
                                           EventType::leftMouseDown, EventType::leftMouseUp};
    (void)pressesBeforePlainClick();
    ASSERT_TRUE(waitFor([&] { return tapped.size() == 2; }));
    EXPECT_EQ(types(), oneClick);

    for (const auto& keys : {std::vector{superKey}, std::vector{superKey, shiftKey}}) {
        fake(XCB_MOTION_NOTIFY, 0, middle);
        for (const xcb_keycode_t key : keys)
            fake(XCB_KEY_PRESS, key);
        fake(XCB_BUTTON_PRESS, 1);
        fake(XCB_BUTTON_RELEASE, 1);
        for (const xcb_keycode_t key : keys)
            fake(XCB_KEY_RELEASE, key);
        hand->flush();
        EXPECT_EQ(pressesBeforePlainClick(), 0) << "a swallowed click reached the window";
        ASSERT_TRUE(waitFor([&] { return tapped.size() == 4; }));
        EXPECT_EQ(tapped.front().location, middle);
        EXPECT_EQ(types(), twoClicks);
    }

    swallowing = false;
    click(middle, {superKey});
    EXPECT_EQ(pressesBeforePlainClick(), 1) << "the click the tap let go was not replayed to the window";
    ASSERT_TRUE(waitFor([&] { return tapped.size() == 4; }));
    EXPECT_EQ(types(), twoClicks);
}

TEST_F(X11EventTapsTests, AnInvalidatedTapLetsGoOfItsGrabAndSeesNothing) {
    X11EventTaps taps(*connection, *raw);
    int calls = 0;
    const auto tap = taps.createTap(EventTapLocation::session, EventTapPlacement::headInsert,
                                    EventTapOptions::defaultTap, pressesAndReleases, [&](EventType, const Event&) {
                                        ++calls;
                                        return true;
                                    });
    ASSERT_TRUE(tap);
    // Another application may grab the gesture's click only once the tap has let go of it.
    const auto othersGrab = [&] {
        const X11Reply<xcb_generic_error_t> error(xcb_request_check(
            hand->raw(), xcb_grab_button_checked(hand->raw(), 0, hand->root(), XCB_EVENT_MASK_BUTTON_PRESS,
                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, 1,
                                                 XCB_MOD_MASK_4)));
        xcb_ungrab_button(hand->raw(), 1, hand->root(), XCB_MOD_MASK_4);
        hand->sync();
        return !error;
    };
    EXPECT_FALSE(othersGrab());

    tap->invalidate();
    // Requests of two connections reach the server in no set order: the ungrab is waited for first.
    connection->sync();
    EXPECT_TRUE(othersGrab());
    click(middle, {superKey});
    EXPECT_EQ(pressesBeforePlainClick(), 1) << "the click did not reach the window";
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace quillmere
