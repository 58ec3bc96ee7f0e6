/*
 * Tests SpaceSwitcher::switchTo, which brings a Space to the front of its display and then runs a
 * completion. The default path moves the pointer onto the target's display and posts three swipe
 * events per step, signed by the scroll-direction preference. It then waits for the display to
 * arrive, stepping with the system's keyboard shortcuts when it does not. Requests are serialized:
 * a newer waiting request replaces the older one, and a request within 250 ms of a completion
 * waits for that time to pass. After arrival a guard switches back once when the system bounces to
 * the old Space with no press or click. Given a DirectSpaceSwitching, the switcher asks it once
 * instead of posting swipes or keys.
 */
#include "platform/CapturingLogSink.h"
#include "platform/ManualMainQueue.h"
#include "platform/sim/SimulatedDesktop.h"
#include "support/Printers.h"
#include "system/SpaceSwitcher.h"
#include "system/Swipe.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <type_traits>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using Form = SimulatedDesktop::SpaceListForm;

// The flags each shortcut key-down is expected to carry; key-ups carry none.
constexpr std::uint32_t control = 0x40000;
// Logged when the swipes did not arrive and the shortcut fallback starts.
const std::string stepping = "swipe switch bounced, stepping with hotkeys";

// A built-in display with four Desktops at the origin, a second display with two to its right, the pointer
// on the built-in one and an editor in front.
class SpaceSwitcherTest : public testing::Test {
  protected:
    // (700, 450) lies on the built-in display, and the focused editor is the app that bounce
    // messages name.
    explicit SpaceSwitcherTest(Form form = Form::perDisplay) : desktop(queue, form) {
        desktop.movePointer({700, 450});
        desktop.focus(desktop.openWindow(editor, {}));
        // So that "no input yet" lies further back than anything a test does.
        queue.advance(1min);
    }

    void settle() { queue.advance(0s); }

    // Counts how often it ran.
    SpaceSwitcher::Completion counting(int& ran) {
        // The counter is captured by reference, so a test reads it right after running the queue.
        return [&ran] { ++ran; };
    }

    // Only message texts, so expectations can list plain strings.
    std::vector<std::string> messages() const {
        std::vector<std::string> result;
        for (const LogEntry& entry : log.entries())
            result.push_back(entry.message);
        return result;
    }

    // In these tests, swipes arrive at the session tap and shortcut keys at the HID tap; the
    // helpers below split them that way.
    std::vector<Event> posted(EventTapLocation tap) const {
        std::vector<Event> events;
        for (const sim::PostedEvent& posted : desktop.postedEvents())
            if (posted.tap == tap)
                events.push_back(posted.event);
        return events;
    }

    // The phase field of each posted swipe, or -1 when it is missing; one step posts phases 1, 2,
    // 4.
    std::vector<std::int64_t> swipePhases() const {
        std::vector<std::int64_t> phases;
        for (const Event& event : posted(EventTapLocation::session))
            phases.push_back(event.integerValueField(static_cast<int>(Swipe::Field::phase)).value_or(-1));
        return phases;
    }

    // Key code and flags of each key event posted, with "down" or "up".
    std::vector<std::tuple<std::string, std::int64_t, EventFlags>> keys() const {
        std::vector<std::tuple<std::string, std::int64_t, EventFlags>> result;
        for (const Event& event : posted(EventTapLocation::hid))
            result.emplace_back(event.type == EventType::keyDown ? "down" : "up",
                                event.integerValueField(Event::keyboardEventKeycode).value_or(-1),
                                event.flags);
        return result;
    }

    // The built-in display's current Space, where most switches here take place.
    SpaceId shown() const { return desktop.currentSpace(builtIn); }

    CapturingLogSink log;
    ManualMainQueue queue;
    SimulatedDesktop desktop;
    Spaces spaces{desktop, desktop, desktop};
    // desktops holds the built-in display's four Spaces in order; index 0 is shown at the start.
    SpaceSwitcher switcher{spaces, desktop, desktop, desktop, desktop, desktop, queue};
    const DisplayId builtIn =
        desktop.addDisplay({.name = "Built-in", .bounds = {0, 0, 1440, 900}, .desktops = 4});
    const DisplayId studio =
        desktop.addDisplay({.name = "Studio", .bounds = {1440, 0, 1920, 1080}, .desktops = 2});
    const std::vector<SpaceId> desktops = desktop.spaceOrder(builtIn);
    const std::int32_t editor = desktop.launch({.bundleIdentifier = "com.example.editor", .name = "Editor"});
};

// A preference value, or none for unset, and whether swipes should carry a positive sign.
struct DirectionCase {
    std::string name;
    std::optional<PropertyList> preference;
    bool right;
};

class SwipeDirectionTest : public SpaceSwitcherTest, public testing::WithParamInterface<DirectionCase> {};

// Desktop 1 to 4 is three steps, so three 1-2-4 triples. Every event has velocityX ±6000 and
// progress ±1, signed by the preference. The completion waits for the queue and then runs once.
// Two signposts share one interval, and ten more seconds bring no keys and no second run.
TEST_P(SwipeDirectionTest, AThreeStepSwitchPostsNineSwipesAndArrives) {
    desktop.setPreference("com.apple.swipescrolldirection", GetParam().preference);
    int ran = 0;
    switcher.switchTo(desktops[3], counting(ran));

    EXPECT_THAT(swipePhases(), ElementsAre(1, 2, 4, 1, 2, 4, 1, 2, 4));
    const double sign = GetParam().right ? 1 : -1;
    for (const Event& event : posted(EventTapLocation::session)) {
        EXPECT_EQ(event.doubleValueField(static_cast<int>(Swipe::Field::velocityX)), sign * 6000);
        EXPECT_EQ(event.doubleValueField(static_cast<int>(Swipe::Field::progress)), sign);
    }
    EXPECT_EQ(ran, 0);

    settle();
    EXPECT_EQ(shown(), desktops[3]);
    EXPECT_EQ(ran, 1);
    EXPECT_THAT(messages(), ElementsAre("switch Built-in desktop 1 → desktop 4: 3 step(s) right"));
    ASSERT_EQ(log.signposts().size(), 2u);
    EXPECT_EQ(log.signposts()[0].name, "Switch Space");
    EXPECT_EQ(log.signposts()[0].edge, SignpostEdge::begin);
    EXPECT_EQ(log.signposts()[1].edge, SignpostEdge::end);
    EXPECT_EQ(log.signposts()[1].interval, log.signposts()[0].interval);

    queue.advance(10s);
    EXPECT_EQ(ran, 1);
    EXPECT_THAT(keys(), IsEmpty());
}

// Only the integer 0 reverses the sign; unset, 1 and the string "0" keep it positive.
INSTANTIATE_TEST_SUITE_P(Preferences, SwipeDirectionTest,
                         testing::Values(DirectionCase{"Unset", std::nullopt, true},
                                         DirectionCase{"Natural", PropertyList(1), true},
                                         DirectionCase{"NotAnInteger", PropertyList("0"), true},
                                         DirectionCase{"Reversed", PropertyList(0), false}),
                         [](const auto& info) { return info.param.name; });

// The first request posts its swipes at once. The second waits and is replaced by the third, so
// its completion runs right away. At settle the first completes. 249 ms later nothing new has been
// posted; at 250 ms the third posts two steps from desktop 2, taking the phases from 3 to 9.
TEST_F(SpaceSwitcherTest, ANewerRequestReplacesTheWaitingOneWhoseCompletionRunsAtOnce) {
    int first = 0, replaced = 0, last = 0;
    switcher.switchTo(desktops[1], counting(first));
    switcher.switchTo(desktops[2], counting(replaced));
    switcher.switchTo(desktops[3], counting(last));
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(first, 0);

    settle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(shown(), desktops[1]);
    queue.advance(249ms);
    EXPECT_EQ(swipePhases().size(), 3u);
    queue.advance(1ms);
    EXPECT_EQ(swipePhases().size(), 9u);
    settle();

    EXPECT_EQ(shown(), desktops[3]);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(replaced, 1);
    EXPECT_THAT(messages(), ElementsAre("switch Built-in desktop 1 → desktop 2: 1 step(s) right",
                                        "switch Built-in desktop 2 → desktop 4: 2 step(s) right"));
}

// 100 + 149 = 249 ms after the completion only the first switch's phases exist; at 250 ms the step
// back posts three more.
TEST_F(SpaceSwitcherTest, ARequestWithinAQuarterSecondOfACompletionWaitsForIt) {
    switcher.switchTo(desktops[1]);
    settle();
    queue.advance(100ms);
    switcher.switchTo(desktops[0]);
    queue.advance(149ms);
    EXPECT_EQ(swipePhases().size(), 3u);
    queue.advance(1ms);
    EXPECT_EQ(swipePhases().size(), 6u);
    settle();
    EXPECT_EQ(shown(), desktops[0]);
}

// Already shown: the completion runs during the call, with no events, signpost or pointer move.
// The log reports zero steps as left.
TEST_F(SpaceSwitcherTest, TheSpaceShownAlreadyCompletesAtOnceWithoutEvents) {
    int ran = 0;
    switcher.switchTo(desktops[0], counting(ran));
    EXPECT_EQ(ran, 1);
    EXPECT_THAT(desktop.postedEvents(), IsEmpty());
    EXPECT_THAT(log.signposts(), IsEmpty());
    EXPECT_EQ(desktop.pointer(), Point(700, 450));
    EXPECT_THAT(messages(), ElementsAre("switch Built-in desktop 1 → desktop 1: 0 step(s) left"));
}

// The built-in center (1440/2, 900/2) = (720, 450) gets the pointer even though no step is needed.
// Studio's center (1440 + 1920/2, 1080/2) = (2400, 540) gets it for the Studio switch. Both
// messages carry the pointer suffix.
TEST_F(SpaceSwitcherTest, ThePointerMovesToTheTargetsDisplayFirst) {
    int ran = 0;
    desktop.movePointer({2000, 500});
    switcher.switchTo(desktops[0], counting(ran));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(desktop.pointer(), Point(720, 450));

    switcher.switchTo(desktop.spaceOrder(studio)[1], counting(ran));
    queue.advance(1s);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(desktop.pointer(), Point(2400, 540));
    EXPECT_EQ(desktop.currentSpace(studio), desktop.spaceOrder(studio)[1]);
    EXPECT_EQ(shown(), desktops[0]);
    EXPECT_THAT(
        messages(),
        ElementsAre("switch Built-in desktop 1 → desktop 1: 0 step(s) left, moving the pointer there first",
                    "switch Studio desktop 1 → desktop 2: 1 step(s) right, moving the pointer there first"));
}

// A copy would share the token that tells queued work and waits whether their switcher still exists.
TEST(SpaceSwitcherLifetimeTest, CannotBeCopiedOrMovedAwayFromItsQueuedWork) {
    EXPECT_FALSE(std::is_copy_constructible_v<SpaceSwitcher>);
    EXPECT_FALSE(std::is_move_constructible_v<SpaceSwitcher>);
}

// No display holds Space 9999, so the request is dropped with an error and its completion never
// runs, even ten seconds on. The queue keeps going, and the next request completes.
TEST_F(SpaceSwitcherTest, ASpaceThatNoDisplayHoldsIsLoggedAndTheNextRequestRuns) {
    int dropped = 0, next = 0;
    switcher.switchTo(desktops[1]);
    switcher.switchTo(9999, counting(dropped));
    settle();
    queue.advance(250ms);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(log.entries().back(),
              (LogEntry{"com.brenvald.quillmere", "wm", LogLevel::error,
                        "cannot switch to space 9999: no display holds it, dropping its follow-up"}));

    switcher.switchTo(desktops[0], counting(next));
    settle();
    EXPECT_EQ(next, 1);
    EXPECT_EQ(shown(), desktops[0]);
    queue.advance(10s);
    EXPECT_EQ(dropped, 0);
}

// ignoreSwipes makes the simulated desktop disregard swipes, so nothing arrives. The wait ends at
// 300 ms here. Three right steps follow, each a key-down of code 124 with control and a key-up
// without flags.
TEST_F(SpaceSwitcherTest, WithoutArrivalTheSystemShortcutsStepTheWholeWay) {
    desktop.ignoreSwipes(true);
    int ran = 0;
    switcher.switchTo(desktops[3], counting(ran));
    queue.advance(299ms);
    EXPECT_THAT(keys(), IsEmpty());
    queue.advance(1ms);
    EXPECT_THAT(keys(), ElementsAre(std::tuple("down", 124, control), std::tuple("up", 124, 0u),
                                    std::tuple("down", 124, control), std::tuple("up", 124, 0u),
                                    std::tuple("down", 124, control), std::tuple("up", 124, 0u)));
    EXPECT_THAT(messages(), Contains(stepping));
    EXPECT_EQ(shown(), desktops[3]);
    EXPECT_EQ(ran, 1);
}

// One shortcut step moves Studio from desktop 1 to 2 while the active menu bar stays on the
// built-in display, which keeps desktop 1.
TEST_F(SpaceSwitcherTest, ShortcutsStepTheTargetsDisplayWhileTheMenuBarIsOnAnother) {
    desktop.ignoreSwipes(true);
    const std::vector<SpaceId> studioSpaces = desktop.spaceOrder(studio);
    int ran = 0;
    switcher.switchTo(studioSpaces[1], counting(ran));
    queue.advance(300ms);
    EXPECT_EQ(desktop.activeMenuBarDisplayIdentifier(desktop.mainConnection()), desktop.uuid(builtIn));
    EXPECT_THAT(keys(), ElementsAre(std::tuple("down", 124, control), std::tuple("up", 124, 0u)));
    EXPECT_EQ(desktop.currentSpace(studio), studioSpaces[1]);
    EXPECT_EQ(shown(), desktops[0]);
    EXPECT_EQ(ran, 1);
}

// The display is moved to desktop 2 during the wait, so the fallback counts from there: two steps,
// four key events.
TEST_F(SpaceSwitcherTest, ShortcutsStepOnlyThePartOfTheWayLeft) {
    desktop.ignoreSwipes(true);
    switcher.switchTo(desktops[3]);
    desktop.switchSpace(builtIn, desktops[1]);
    queue.advance(300ms);
    EXPECT_EQ(keys().size(), 4u);
    settle();
    EXPECT_EQ(shown(), desktops[3]);
}

// From desktop 3 to 2 is one left step, posted with code 123.
TEST_F(SpaceSwitcherTest, ShortcutsLeftStepLeft) {
    desktop.switchSpace(builtIn, desktops[2]);
    desktop.ignoreSwipes(true);
    switcher.switchTo(desktops[1]);
    queue.advance(300ms);
    EXPECT_THAT(keys(), ElementsAre(std::tuple("down", 123, control), std::tuple("up", 123, 0u)));
}

// With a 500 ms change delay, the completion waits for the display to arrive after the keys, at
// 300 + 500 = 800 ms.
TEST_F(SpaceSwitcherTest, AfterTheShortcutsTheCompletionRunsWhenTheDisplayArrives) {
    desktop.ignoreSwipes(true);
    desktop.setSpaceChangeDelay(500ms);
    int ran = 0;
    switcher.switchTo(desktops[3], counting(ran));
    queue.advance(300ms);
    EXPECT_EQ(keys().size(), 6u);
    queue.advance(499ms);
    EXPECT_EQ(ran, 0);
    queue.advance(1ms);
    EXPECT_EQ(shown(), desktops[3]);
    EXPECT_EQ(ran, 1);
}

// Without that hot key set, no keys are posted. The completion still runs at 1300 ms, one second
// past the 300 ms wait, and ends the signpost; the display stays on desktop 1.
TEST_F(SpaceSwitcherTest, WithoutAnyArrivalTheCompletionRunsASecondAfterTheShortcuts) {
    desktop.ignoreSwipes(true);
    desktop.setSymbolicHotKey(81, std::nullopt);
    int ran = 0;
    switcher.switchTo(desktops[2], counting(ran));
    queue.advance(1299ms);
    EXPECT_EQ(ran, 0);
    EXPECT_THAT(keys(), IsEmpty());
    queue.advance(1ms);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(log.signposts().back().edge, SignpostEdge::end);
    EXPECT_EQ(shown(), desktops[0]);
}

// The display arrives at 200 ms, inside the wait; that completes the switch, and no keys follow
// later.
TEST_F(SpaceSwitcherTest, ALateArrivalWithinTheWaitNeedsNoShortcuts) {
    desktop.setSpaceChangeDelay(200ms);
    int ran = 0;
    switcher.switchTo(desktops[1], counting(ran));
    queue.advance(199ms);
    EXPECT_EQ(ran, 0);
    queue.advance(1ms);
    EXPECT_EQ(ran, 1);
    queue.advance(2s);
    EXPECT_THAT(keys(), IsEmpty());
}

// Bumping switchGeneration during the wait ends it at 300 ms without the fallback; the completion
// still runs.
TEST_F(SpaceSwitcherTest, AChangedGenerationEndsTheWaitWithoutFallback) {
    desktop.ignoreSwipes(true);
    int ran = 0;
    switcher.switchTo(desktops[2], counting(ran));
    ++switcher.switchGeneration.value;
    queue.advance(300ms);
    EXPECT_EQ(ran, 1);
    EXPECT_THAT(keys(), IsEmpty());
    EXPECT_THAT(messages(), Not(Contains(stepping)));
}

// The guard's message when it undoes a bounce from desktop 2 back to desktop 1.
const std::string bounced = "bounced: left desktop 2 for desktop 1 with Editor in front, switching back";

// bounceBack(1, 500ms) has the simulated system return to desktop 1 once, 500 ms after arrival.
// The guard logs it and steps back, adding three phases to make six, and ends on desktop 2.
TEST_F(SpaceSwitcherTest, ABounceWithoutInputIsUndoneOnce) {
    desktop.bounceBack(1, 500ms);
    switcher.switchTo(desktops[1]);
    settle();
    queue.advance(499ms);
    EXPECT_EQ(shown(), desktops[1]);
    queue.advance(1ms);
    EXPECT_THAT(messages(), Contains(bounced));
    settle();
    EXPECT_EQ(shown(), desktops[1]);
    EXPECT_EQ(swipePhases().size(), 6u);
}

// With two bounces the step back is bounced again and no guard watches it: one message, and the
// display ends on desktop 1.
TEST_F(SpaceSwitcherTest, TheSwitchBackIsNotGuarded) {
    desktop.bounceBack(2, 500ms);
    switcher.switchTo(desktops[1]);
    queue.advance(5s);
    EXPECT_EQ(shown(), desktops[0]);
    EXPECT_EQ(std::ranges::count(messages(), bounced), 1);
}

TEST_F(SpaceSwitcherTest, ADisplayNotShowingTheTargetASecondAfterArrivalIsSwitchedBack) {
    const auto before = desktop.managedDisplaySpaces(desktop.mainConnection());
    switcher.switchTo(desktops[1]);
    settle();
    // The window server answers the old Space again without saying so: only the guard's timeout finds out.
    desktop.overrideSpaceList(before);
    // The check falls one second after arrival, at 1000 ms.
    queue.advance(999ms);
    EXPECT_THAT(messages(), Not(Contains(bounced)));
    queue.advance(1ms);
    EXPECT_THAT(messages(), Contains(bounced));
}

struct InputCase {
    std::string name;
    EventType type;
    bool undone;
};

class BounceInputTest : public SpaceSwitcherTest, public testing::WithParamInterface<InputCase> {};

// Input 200 ms after arrival, before the 500 ms bounce: a key-down or any mouse-down marks the
// bounce as the user's and it stays. A key-up does not, so the guard undoes the bounce.
TEST_P(BounceInputTest, OnlyPressesAndClicksSinceArrivalKeepTheBounce) {
    desktop.bounceBack(1, 500ms);
    switcher.switchTo(desktops[1]);
    settle();
    queue.advance(200ms);
    desktop.input(GetParam().type);
    queue.advance(2s);
    EXPECT_EQ(shown(), GetParam().undone ? desktops[1] : desktops[0]);
    EXPECT_EQ(std::ranges::count(messages(), bounced), GetParam().undone ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, BounceInputTest,
                         testing::Values(InputCase{"KeyDown", EventType::keyDown, false},
                                         InputCase{"LeftMouseDown", EventType::leftMouseDown, false},
                                         InputCase{"RightMouseDown", EventType::rightMouseDown, false},
                                         InputCase{"OtherMouseDown", EventType::otherMouseDown, false},
                                         InputCase{"KeyUp", EventType::keyUp, true}),
                         [](const auto& info) { return info.param.name; });

class SharedSpaceSwitcherTest : public SpaceSwitcherTest {
  protected:
    SharedSpaceSwitcherTest() : SpaceSwitcherTest(Form::shared) {}
};

// The id comes from Studio's view of the shared list, yet switches the built-in display to
// desktops[2]. The pointer stays at (2000, 500), and the message names Studio.
TEST_F(SharedSpaceSwitcherTest, WithOneSpaceListForAllDisplaysThePointerStays) {
    desktop.movePointer({2000, 500});
    const Desktops model = spaces.desktops();
    const DisplaySpaces& second = model.displays()[1];
    int ran = 0;
    switcher.switchTo(second.spaces[2], counting(ran));
    settle();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(desktop.pointer(), Point(2000, 500));
    EXPECT_EQ(desktop.currentSpace(builtIn), desktops[2]);
    EXPECT_THAT(messages(), ElementsAre("switch Studio desktop 1 → desktop 3: 2 step(s) right"));
}

} // namespace
} // namespace quillmere

namespace quillmere {
namespace {

// Shows a Space of the simulated desktop at once, as a window manager asked for a desktop by number does.
class ShowingAtOnce final : public DirectSpaceSwitching {
  public:
    explicit ShowingAtOnce(SimulatedDesktop& desktop) : desktop_(desktop) {}
    // Records every request, and returns true only when some active display holds the Space and
    // refusing is off. It switches that display unless late is set.
    bool showSpace(SpaceId space) override {
        asked.push_back(space);
        for (const DisplayId display : desktop_.activeDisplays())
            for (const SpaceId held : desktop_.spaceOrder(display))
                if (held == space && !refusing) {
                    if (!late)
                        desktop_.switchSpace(display, space);
                    return true;
                }
        return false;
    }
    std::vector<SpaceId> asked;
    bool refusing = false;
    // Takes the request but never shows the Space.
    bool late = false;

  private:
    SimulatedDesktop& desktop_;
};

class DirectSwitchTest : public SpaceSwitcherTest {
  protected:
    ShowingAtOnce direct{desktop};
    // A second switcher that is given direct; the inherited one is not used in these tests.
    SpaceSwitcher directSwitcher{spaces, desktop, desktop, desktop, desktop, desktop, queue, &direct};
};

// One showSpace call replaces swipes and keys.
TEST_F(DirectSwitchTest, ADesktopThatShowsSpacesByIdIsAskedOnceWithoutSwipesOrKeys) {
    int ran = 0;
    directSwitcher.switchTo(desktops[3], counting(ran));
    settle();
    EXPECT_THAT(direct.asked, ElementsAre(desktops[3]));
    EXPECT_EQ(shown(), desktops[3]);
    EXPECT_EQ(ran, 1);
    EXPECT_THAT(swipePhases(), IsEmpty());
    EXPECT_THAT(keys(), IsEmpty());
    // The pointer stays where the user left it.
    EXPECT_EQ(desktop.pointer(), Point(700, 450));
}

// The refusal still runs the completion. The Space stays unchanged, and the log gives the reason.
TEST_F(DirectSwitchTest, ARefusedSwitchRunsItsCompletionAndSaysWhy) {
    direct.refusing = true;
    int ran = 0;
    directSwitcher.switchTo(desktops[2], counting(ran));
    settle();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(shown(), desktops[0]);
    EXPECT_THAT(messages(), Contains(testing::HasSubstr("the desktop refused it")));
    EXPECT_THAT(swipePhases(), IsEmpty());
}

// A desktop that shows the Space later than a swipe would have arrived has shown it all the same.
TEST_F(DirectSwitchTest, ASpaceShownAfterTheSwipesWaitHasArrived) {
    direct.late = true;
    int ran = 0;
    directSwitcher.switchTo(desktops[2], counting(ran));
    // Past the swipe wait plus 200 ms the completion has still not run, so the direct path waits
    // longer. Once the Space is shown it completes, with no timeout message.
    queue.advance(SpaceSwitcher::arrivalTimeout + std::chrono::milliseconds(200));
    EXPECT_EQ(ran, 0) << "the switch ended before the desktop had its time";
    desktop.switchSpace(builtIn, desktops[2]);
    settle();
    EXPECT_EQ(ran, 1);
    EXPECT_THAT(messages(), Not(Contains(testing::HasSubstr("was not shown in time"))));
}

// A command holds one reading of the Spaces; the switch it asks for is read again, and so seen at once.
TEST_F(DirectSwitchTest, ASwitchWithinAHeldReadingIsSeenWithoutWaiting) {
    // The switch completes during the call, without running the queue, and the held reading
    // reports desktops[3] right away.
    const Spaces::OneReading reading(spaces);
    EXPECT_EQ(spaces.desktops().activeSpace(), desktops[0]);
    int ran = 0;
    directSwitcher.switchTo(desktops[3], counting(ran));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(spaces.desktops().activeSpace(), desktops[3]);
}

class SharedDirectSwitchTest : public SpaceSwitcherTest {
  protected:
    SharedDirectSwitchTest() : SpaceSwitcherTest(Form::shared) {}
    ShowingAtOnce direct{desktop};
    SpaceSwitcher directSwitcher{spaces, desktop, desktop, desktop, desktop, desktop, queue, &direct};
};

TEST_F(SharedDirectSwitchTest, ADisplaysPartOfASharedSpaceIsAskedForByTheSpaceBehindIt) {
    const Desktops model = spaces.desktops();
    int ran = 0;
    directSwitcher.switchTo(model.displays()[1].spaces[2], counting(ran));
    settle();
    // Display 1's id for desktop 3 is sent as the real Space, desktops[2], which the built-in
    // display then shows.
    EXPECT_THAT(direct.asked, ElementsAre(desktops[2]));
    EXPECT_EQ(desktop.currentSpace(builtIn), desktops[2]);
    EXPECT_EQ(ran, 1);
}

// A display's own id for a shared Space means nothing to the user: what went wrong names the Desktop.
TEST_F(SharedDirectSwitchTest, AFailedSwitchNamesTheDesktopAndItsDisplay) {
    struct Case {
        bool refusing;
        bool late;
        std::string message;
    };
    // Refused and late cases both name the Desktop number and the display, not the per-display id.
    const Case cases[] = {
        {true, false, "cannot switch to desktop 3 on Studio: the desktop refused it"},
        {false, true, "desktop 3 on Studio was not shown in time"},
    };
    for (const Case& test : cases) {
        direct.refusing = test.refusing;
        direct.late = test.late;
        int ran = 0;
        directSwitcher.switchTo(spaces.desktops().displays()[1].spaces[2], counting(ran));
        // Waiting both limits ensures the completion of either case has run before its message is
        // checked.
        queue.advance(SpaceSwitcher::directArrivalTimeout + SpaceSwitcher::pauseAfterSwitch);
        EXPECT_EQ(ran, 1) << test.message;
        EXPECT_THAT(messages(), Contains(test.message));
    }
}

} // namespace
} // namespace quillmere
