/*
 * Tests SimulatedDesktop, an in-memory desktop driven by a ManualMainQueue. It covers
 * accessibility attributes and observers, size and position writes, spaces and full screen,
 * displays and the pointer, key windows and the front application, and applications that hang or
 * answer slowly. The fixture sets up two displays. Left is 1000×800 at the origin with two
 * desktops. Right is 800×600 at (1000, −200) with one desktop, as the dump shows. There is also
 * one application. Notices, bridged moves and delayed writes take effect only when the queue is
 * advanced.
 */
#include "core/FullScreenTiles.h"
#include "platform/ManualMainQueue.h"
#include "platform/sim/SimulatedDesktop.h"
#include "support/Printers.h"

#include <array>
#include <chrono>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <utility>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// The accessibility element of a window, as its application lists it.
AXElement elementOf(SimulatedDesktop& desktop, WindowId window) {
    // Finds the owning process through describe, lists its application's windows attribute, and
    // matches each element's window number. A default element is returned when no listed window
    // matches, as for a closed window.
    const std::int32_t pid = desktop.describe({window}).front().ownerPid;
    const auto windows = desktop.attribute(desktop.applicationElement(pid), AXAttribute::windows);
    for (AXElement candidate : std::get<std::vector<AXElement>>(windows.value()))
        if (desktop.windowNumber(candidate).value() == window)
            return candidate;
    return {};
}

class SimulatedDesktopTest : public testing::Test {
  protected:
    // The space list form defaults to one list per display. SharedSimulatedDesktopTest asks for
    // the shared form.
    explicit SimulatedDesktopTest(
        SimulatedDesktop::SpaceListForm form = SimulatedDesktop::SpaceListForm::perDisplay)
        : desktop(queue, form) {}

    // Runs the work the queue holds for now, without letting time pass.
    void settle() { queue.advance(MainQueue::Duration::zero()); }

    AXElement element(WindowId window) { return elementOf(desktop, window); }

    // queue must be declared before desktop, which is built on it. left, right and app follow in
    // declaration order, so left is display 1 and right display 2.
    ManualMainQueue queue;
    SimulatedDesktop desktop;
    const DisplayId left = desktop.addDisplay({.name = "Left", .bounds = {0, 0, 1000, 800}, .desktops = 2});
    const DisplayId right = desktop.addDisplay({.name = "Right", .bounds = {1000, -200, 800, 600}});
    const std::int32_t app = desktop.launch({.bundleIdentifier = "com.example.editor", .name = "Editor"});
};

TEST_F(SimulatedDesktopTest, DeliversNotificationsOnTheMainQueueAndOnlyWhileRegistered) {
    std::vector<AXNotification> received;
    auto observer = std::move(desktop.observer(app, [&](AXElement, AXNotification notification) {
                        received.push_back(notification);
                    })).value();
    ASSERT_EQ(observer->add(desktop.applicationElement(app), AXNotification::windowCreated),
              AXError::success);
    // Adding the same notification for the same element twice is refused.
    EXPECT_EQ(observer->add(desktop.applicationElement(app), AXNotification::windowCreated),
              AXError::notificationAlreadyRegistered);

    const WindowId window = desktop.openWindow(app, {});
    // Opening the window queued the notice. Nothing is heard until settle.
    EXPECT_THAT(received, IsEmpty());
    settle();
    EXPECT_THAT(received, ElementsAre(AXNotification::windowCreated));

    ASSERT_EQ(observer->add(element(window), AXNotification::resized), AXError::success);
    ASSERT_EQ(observer->add(element(window), AXNotification::moved), AXError::success);
    desktop.resizeWindow(window, {500, 400});
    desktop.moveWindow(window, {10, 10});
    // moved is removed while its notice is still queued, so only resized is heard.
    EXPECT_EQ(observer->remove(element(window), AXNotification::moved), AXError::success);
    settle();
    EXPECT_THAT(received, ElementsAre(AXNotification::windowCreated, AXNotification::resized));

    desktop.resizeWindow(window, {600, 400});
    // Destroying the observer drops the resize notice that was still queued for it.
    observer.reset();
    settle();
    EXPECT_THAT(received, ElementsAre(AXNotification::windowCreated, AXNotification::resized));
}

TEST_F(SimulatedDesktopTest, AnObserverMayDestroyItselfInItsCallback) {
    std::unique_ptr<AXObserver> observer;
    int calls = 0;
    observer = std::move(desktop.observer(app, [&](AXElement, AXNotification) {
                   ++calls;
                   // The callback destroys the observer that is calling it. The second
                   // windowCreated notice, queued for it, is then not delivered.
                   observer.reset();
               })).value();
    ASSERT_EQ(observer->add(desktop.applicationElement(app), AXNotification::windowCreated),
              AXError::success);
    desktop.openWindow(app, {});
    desktop.openWindow(app, {});
    settle();
    EXPECT_EQ(calls, 1);
}

struct SizeCase {
    Size asked;
    Size accepted;
};

class SizeClampTest : public SimulatedDesktopTest, public testing::WithParamInterface<SizeCase> {};

// The limits are 300×200 to 900×700, and each side is clamped on its own: {100, 400} gives {300,
// 400}, and {−10, 800} gives {300, 700}. The write answers success even when it is clamped.
TEST_P(SizeClampTest, SizeWritesStayWithinTheWindowsMinimumAndMaximum) {
    const WindowId window =
        desktop.openWindow(app, {.minimumSize = {300, 200}, .maximumSize = Size{900, 700}});
    EXPECT_EQ(desktop.setAttribute(element(window), AXAttribute::size, AXValue(GetParam().asked)),
              AXError::success);
    EXPECT_EQ(desktop.frame(window)->size, GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Cases, SizeClampTest,
                         testing::Values(SizeCase{{500, 400}, {500, 400}}, SizeCase{{100, 400}, {300, 400}},
                                         SizeCase{{500, 50}, {500, 200}}, SizeCase{{2000, 2000}, {900, 700}},
                                         SizeCase{{-10, 800}, {300, 700}}));

TEST_F(SimulatedDesktopTest, RefusesWritesTheApplicationDoesNotAllow) {
    const WindowId window =
        desktop.openWindow(app, {.frame = {10, 10, 400, 300}, .unsettable = {AXAttribute::size}});
    // The size is marked unsettable, so the write fails. A position write given a Size value is
    // refused as the wrong kind of argument. The frame stays as it was.
    EXPECT_EQ(desktop.isSettable(element(window), AXAttribute::size).value(), false);
    EXPECT_EQ(desktop.setAttribute(element(window), AXAttribute::size, AXValue(Size{500, 500})),
              AXError::failure);
    EXPECT_EQ(desktop.setAttribute(element(window), AXAttribute::position, AXValue(Size{5, 5})),
              AXError::illegalArgument);
    EXPECT_EQ(desktop.frame(window), Rect(10, 10, 400, 300));
}

// One row: the window setup, an attribute to make fail, and the facts expected. framed tells
// whether a frame is known, and attached is true only for a sheet.
struct FactsCase {
    const char* name;
    SimulatedDesktop::WindowSetup setup;
    // An attribute the application fails to answer.
    std::optional<AXAttribute> failing;
    WindowRole role;
    bool framed;
    SizeLimits limits;
    bool sizeSettable;
    bool attached = false;
};

void PrintTo(const FactsCase& factsCase, std::ostream* out) {
    *out << factsCase.name;
}

class SimulatedFactsTest : public SimulatedDesktopTest, public testing::WithParamInterface<FactsCase> {};

// Each fact stands as the Mac attribute it comes from answered, a failed read as the readers take one.
TEST_P(SimulatedFactsTest, TheFactsAreTheWindowsAttributesAsItsApplicationAnswersThem) {
    const FactsCase& c = GetParam();
    // Title and frame are the same in every case, so the expected facts differ only in the fields
    // each case sets.
    SimulatedDesktop::WindowSetup setup = c.setup;
    setup.title = "Notes";
    setup.frame = {10, 20, 400, 300};
    const WindowId window = desktop.openWindow(app, setup);
    if (c.failing)
        desktop.failAttribute(window, *c.failing);
    const auto facts = desktop.windowFacts(element(window));
    ASSERT_TRUE(facts);
    EXPECT_EQ(*facts, (WindowFacts{.id = window,
                                   .pid = app,
                                   .role = c.role,
                                   .attached = c.attached,
                                   .title = c.failing == AXAttribute::title ? "" : "Notes",
                                   .frame = c.framed ? std::optional(Rect(10, 20, 400, 300)) : std::nullopt,
                                   .limits = c.limits,
                                   .sizeSettable = c.sizeSettable}));
}

// A missing or unreadable subrole reads as a dialog. A sheet is standard but attached. An
// unreadable position or size leaves the frame unknown, and an unreadable size also counts as not
// settable. Limits are given only when the window publishes them, and an unreadable minimum drops
// both limits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimulatedFactsTest,
    testing::Values(
        FactsCase{"standard", {}, {}, WindowRole::standard, true, {}, true},
        FactsCase{"dialog", {.subrole = "AXDialog"}, {}, WindowRole::dialog, true, {}, true},
        FactsCase{"noSubrole", {.subrole = std::nullopt}, {}, WindowRole::dialog, true, {}, true},
        FactsCase{"unreadableSubrole", {}, AXAttribute::subrole, WindowRole::dialog, true, {}, true},
        FactsCase{"sheet", {.role = "AXSheet"}, {}, WindowRole::standard, true, {}, true, true},
        FactsCase{"unreadableTitle", {}, AXAttribute::title, WindowRole::standard, true, {}, true},
        FactsCase{"unreadablePosition", {}, AXAttribute::position, WindowRole::standard, false, {}, true},
        FactsCase{"unreadableSize", {}, AXAttribute::size, WindowRole::standard, false, {}, false},
        FactsCase{
            "fixedSize", {.unsettable = {AXAttribute::size}}, {}, WindowRole::standard, true, {}, false},
        FactsCase{"limitsUntold", {.minimumSize = {200, 100}}, {}, WindowRole::standard, true, {}, true},
        FactsCase{"limitsTold",
                  {.minimumSize = {200, 100}, .maximumSize = Size{900, 700}, .publishesLimits = true},
                  {},
                  WindowRole::standard,
                  true,
                  {Size{200, 100}, Size{900, 700}},
                  true},
        FactsCase{"unreadableMinimum",
                  {.minimumSize = {200, 100}, .publishesLimits = true},
                  AXAttribute::minimumSize,
                  WindowRole::standard,
                  true,
                  {},
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedDesktopTest, AWindowWhoseRoleCannotBeReadHasNoFacts) {
    const WindowId window = desktop.openWindow(app, {});
    // The element is taken while the window is still open, since elementOf finds only windows its
    // application lists.
    const AXElement windowElement = element(window);
    desktop.failAttribute(window, AXAttribute::role);
    EXPECT_EQ(desktop.windowFacts(windowElement).error(), AXError::cannotComplete);
    desktop.closeWindow(window);
    EXPECT_EQ(desktop.windowFacts(windowElement).error(), AXError::invalidUIElement);
    // An application's element is not a window, so it has no facts.
    EXPECT_EQ(desktop.windowFacts(desktop.applicationElement(app)).error(), AXError::illegalArgument);
}

TEST_F(SimulatedDesktopTest, FailsAsAGoneWindowABusyApplicationOrAnUntrustedProcessWould) {
    const WindowId closed = desktop.openWindow(app, {});
    const AXElement closedElement = element(closed);
    desktop.closeWindow(closed);
    EXPECT_EQ(desktop.attribute(closedElement, AXAttribute::role).error(), AXError::invalidUIElement);

    const WindowId window = desktop.openWindow(app, {});
    desktop.failAttribute(window, AXAttribute::subrole);
    EXPECT_EQ(desktop.attribute(element(window), AXAttribute::subrole).error(), AXError::cannotComplete);
    // Only the failed attribute fails. The window's other attributes still read.
    EXPECT_TRUE(desktop.attribute(element(window), AXAttribute::role));

    const AXElement windowElement = element(window);
    // An application that does not respond fails every read with cannotComplete. Once it responds
    // again, only the untrusted process's apiDisabled is left to see.
    desktop.setResponding(app, false);
    EXPECT_EQ(desktop.attribute(windowElement, AXAttribute::role).error(), AXError::cannotComplete);
    desktop.setResponding(app, true);

    desktop.setTrusted(false);
    EXPECT_EQ(desktop.attribute(windowElement, AXAttribute::role).error(), AXError::apiDisabled);
}

TEST_F(SimulatedDesktopTest, PressingTheCloseButtonClosesTheWindowAsItsApplicationWould) {
    const WindowId window = desktop.openWindow(app, {});
    std::vector<AXNotification> received;
    auto observer = std::move(desktop.observer(app, [&](AXElement, AXNotification notification) {
                        received.push_back(notification);
                    })).value();
    ASSERT_EQ(observer->add(element(window), AXNotification::uiElementDestroyed), AXError::success);

    const auto button = desktop.attribute(element(window), AXAttribute::closeButton);
    ASSERT_TRUE(button);
    const AXElement closer = std::get<AXElement>(button.value());
    EXPECT_EQ(std::get<std::string>(desktop.attribute(closer, AXAttribute::subrole).value()),
              "AXCloseButton");
    // The close button supports pressing but not raising.
    EXPECT_EQ(desktop.perform(closer, AXAction::raise), AXError::actionUnsupported);
    EXPECT_EQ(desktop.perform(closer, AXAction::press), AXError::success);
    // The window is gone only after the queue turns, and its observer then hears
    // uiElementDestroyed.
    settle();

    EXPECT_EQ(desktop.frame(window), std::nullopt);
    EXPECT_THAT(received, ElementsAre(AXNotification::uiElementDestroyed));
    EXPECT_EQ(desktop.perform(closer, AXAction::press), AXError::invalidUIElement) << "the window is gone";

    const WindowId withoutButton = desktop.openWindow(app, {.closeButton = false});
    // A window made without a close button answers noValue for it.
    EXPECT_EQ(desktop.attribute(element(withoutButton), AXAttribute::closeButton).error(), AXError::noValue);
}

TEST_F(SimulatedDesktopTest, AnswersTheSpaceListOfEachDisplay) {
    const WindowId window = desktop.openWindow(app, {});
    // The window was opened on the left display, so its full-screen space is added to left's list,
    // right after its desktop, and becomes current.
    const SpaceId fullScreen = desktop.enterFullScreen({window});
    const auto answer = desktop.managedDisplaySpaces(desktop.mainConnection());
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->displays.size(), 2u);

    const SpaceLists::Display& first = answer->displays.front();
    EXPECT_EQ(first.identifier, desktop.uuid(left));
    ASSERT_EQ(first.spaces.size(), 3u);
    EXPECT_EQ(first.spaces[1].id, fullScreen);
    EXPECT_EQ(first.spaces[1].kind, SpaceLists::Space::Kind::fullScreen);
    EXPECT_EQ(first.spaces[2].kind, SpaceLists::Space::Kind::desktop);
    EXPECT_EQ(first.current, fullScreen);
    const auto& tiles = first.spaces[1].tiles;
    ASSERT_TRUE(tiles);
    EXPECT_THAT(tiles->windows(), ElementsAre(window));
    // The tiles of the full-screen space cover the whole display, 1000×800, menu bar included.
    EXPECT_EQ(tiles->area(), Rect(0, 0, 1000, 800));

    // Any connection other than the main one gets no answer.
    EXPECT_FALSE(desktop.managedDisplaySpaces(desktop.mainConnection() + 1));
}

TEST_F(SimulatedDesktopTest, FullScreenAddsASpaceAfterTheWindowsDesktopAndLeavingRemovesIt) {
    const std::vector<SpaceId> before = desktop.spaceOrder(left);
    const WindowId a = desktop.openWindow(app, {.frame = {10, 10, 300, 200}});
    const WindowId b = desktop.openWindow(app, {.frame = {20, 20, 300, 200}});
    const SpaceId split = desktop.enterFullScreen({a, b});

    EXPECT_THAT(desktop.spaceOrder(left), ElementsAre(before[0], split, before[1]));
    EXPECT_EQ(desktop.currentSpace(left), split);
    // Two windows split the 1000-wide display into halves of 500.
    EXPECT_EQ(desktop.frame(a), Rect(0, 0, 500, 800));
    EXPECT_EQ(desktop.frame(b), Rect(500, 0, 500, 800));
    EXPECT_EQ(std::get<bool>(desktop.attribute(element(a), AXAttribute::fullScreen).value()), true);

    desktop.exitFullScreen(a);
    // The window that leaves gets back its frame from before full screen and goes back to its
    // desktop. The one left alone takes the whole display.
    EXPECT_EQ(desktop.frame(a), Rect(10, 10, 300, 200));
    EXPECT_THAT(desktop.spaces(a), ElementsAre(before[0]));
    EXPECT_EQ(desktop.frame(b), Rect(0, 0, 1000, 800));

    // Writing false to the fullScreen attribute leaves full screen as well. With the space empty,
    // it is removed and the display shows the desktop again.
    EXPECT_EQ(desktop.setAttribute(element(b), AXAttribute::fullScreen, false), AXError::success);
    EXPECT_EQ(desktop.spaceOrder(left), before);
    EXPECT_EQ(desktop.currentSpace(left), before[0]);
}

TEST_F(SimulatedDesktopTest, BridgedMovesTakeEffectOnTheMainQueue) {
    const WindowId window = desktop.openWindow(app, {.frame = {100, 100, 300, 200}});
    const SpaceId second = desktop.spaceOrder(left)[1];
    const SpaceId other = desktop.currentSpace(right);

    ASSERT_TRUE(desktop.moveWindowsToManagedSpace({window}, second));
    // The move is only queued, so the window stays on the first desktop until the queue turns.
    EXPECT_THAT(desktop.spaces(window), ElementsAre(desktop.spaceOrder(left)[0]));
    settle();
    EXPECT_THAT(desktop.spaces(window), ElementsAre(second));
    // The second desktop is not shown, so the moved window is off screen.
    EXPECT_FALSE(desktop.describe({window}).front().isOnscreen);

    // Onto another display the frame keeps its place relative to the display.
    desktop.moveWindowsToManagedSpace({window}, other);
    settle();
    EXPECT_THAT(desktop.spaces(window), ElementsAre(other));
    // The window was 100, 100 from left's origin and keeps that offset from right's origin (1000,
    // −200), which gives (1100, −100).
    EXPECT_EQ(desktop.frame(window), Rect(1100, -100, 300, 200));
}

TEST_F(SimulatedDesktopTest, WithoutTheBridgedMoveNoMoveIsTaken) {
    const WindowId window = desktop.openWindow(app, {});
    desktop.setBridgedMoveAvailable(false);
    EXPECT_FALSE(desktop.bridgedMoveIsAvailable());
    // Without the bridged move, the call answers false and queues nothing.
    EXPECT_FALSE(desktop.moveWindowsToManagedSpace({window}, desktop.spaceOrder(left)[1]));
    settle();
    EXPECT_THAT(desktop.spaces(window), ElementsAre(desktop.spaceOrder(left)[0]));
}

TEST_F(SimulatedDesktopTest, AWindowMovedOntoAnotherDisplayGoesToTheSpaceItShows) {
    const WindowId window = desktop.openWindow(app, {.frame = {100, 100, 300, 200}});
    // (1200, 0) lies inside the right display, so the window moves to the space that display
    // shows.
    ASSERT_EQ(desktop.setAttribute(element(window), AXAttribute::position, AXValue(Point{1200, 0})),
              AXError::success);
    EXPECT_THAT(desktop.spaces(window), ElementsAre(desktop.currentSpace(right)));
}

TEST_F(SimulatedDesktopTest, UnpluggingMovesWindowsToTheMainDisplayAndKeepsTheMenuBarDisplayAtTheOrigin) {
    const WindowId window = desktop.openWindow(app, {.frame = {1100, 0, 300, 200}});
    // With left gone, right becomes the display at the origin. The window at (1100, 0) was (100,
    // 200) from right's old origin (1000, −200) and keeps that offset, so it ends at (100, 200).
    desktop.removeDisplay(left);
    EXPECT_EQ(desktop.bounds(right), Rect(0, 0, 800, 600));
    EXPECT_THAT(desktop.activeDisplays(), ElementsAre(right));
    EXPECT_THAT(desktop.spaces(window), ElementsAre(desktop.currentSpace(right)));
    EXPECT_EQ(desktop.frame(window), Rect(100, 200, 300, 200));
}

TEST_F(SimulatedDesktopTest, ScreensAreTheDisplaysBoundsWithTheMenuBarAlongTheirTop) {
    const auto screens = desktop.screens();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].frame, Rect(0, 0, 1000, 800));
    // y grows downward, and the visible frame leaves out a 25-point menu bar along the top: 800
    // becomes 775 from y 0 + 25. For right, −200 becomes −175.
    EXPECT_EQ(screens[0].visibleFrame, Rect(0, 25, 1000, 775));
    EXPECT_EQ(screens[1].frame, Rect(1000, -200, 800, 600));
    EXPECT_EQ(screens[1].visibleFrame, Rect(1000, -175, 800, 575));
    EXPECT_EQ(screens[1].number, right);
}

TEST_F(SimulatedDesktopTest, DumpsTheWholeDesktop) {
    // The fixed numbering makes the dump stable: windows count from 100, the application is 500,
    // and the displays are numbered 1 and 2. A window on every space is listed apart from the
    // desktops.
    desktop.openWindow(app, {.title = "Notes", .frame = {10, 20, 300, 200}});
    const WindowId sticky = desktop.openWindow(app, {.title = "Clock", .onAllSpaces = true});
    desktop.minimize(sticky, true);
    desktop.focus(100);
    EXPECT_EQ(desktop.dump(),
              "display 1 \"Left\" 51A1D15B-0000-4000-8000-000000000001 (0, 0, 1000, 800), active\n"
              "  desktop 1: space 1, shown\n"
              "    window 100 \"Notes\" of 500 (10, 20, 300, 200)\n"
              "  desktop 2: space 2\n"
              "display 2 \"Right\" 51A1D15B-0000-4000-8000-000000000002 (1000, -200, 800, 600)\n"
              "  desktop 1: space 3, shown\n"
              "on every space\n"
              "    window 101 \"Clock\" of 500 (100, 100, 800, 600), minimized\n"
              "application 500 com.example.editor \"Editor\" regular, front\n");
}

struct PointerCase {
    Point asked;
    Point landed;
};

void PrintTo(const PointerCase& pointerCase, std::ostream* out) {
    *out << pointerCase.asked.x << ", " << pointerCase.asked.y;
}

class PointerConfinementTest : public SimulatedDesktopTest,
                               public testing::WithParamInterface<PointerCase> {};

// The same point is tried three ways: a warp, a move, and a posted mouse-moved event. In between,
// the pointer is moved to (1, 1) so each way has to move it. A display's last point is one short
// of its far edge. (−5000, 9000) lands on left's (0, 799). (1500, 700) lies below right, whose
// last row is 399. (3000, −1000) lands on right's corner (1799, −200). (1000, 900) is 101 from
// left's (999, 799) but 501 from right, so it lands on left.
TEST_P(PointerConfinementTest, ThePointerLandsOnTheNearestPointOfTheNearestDisplay) {
    desktop.warpMouseCursorPosition(GetParam().asked);
    EXPECT_EQ(desktop.pointer(), GetParam().landed);
    desktop.movePointer({1, 1});
    desktop.movePointer(GetParam().asked);
    EXPECT_EQ(desktop.pointer(), GetParam().landed);
    desktop.movePointer({1, 1});
    desktop.post(EventTapLocation::hid, *desktop.createMouseEvent(EventType::mouseMoved, GetParam().asked));
    EXPECT_EQ(desktop.pointer(), GetParam().landed);
}

// Left (0, 0, 1000, 800) and right (1000, -200, 800, 600): a display's far edges lie just outside it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerConfinementTest,
    testing::Values(PointerCase{{500, 400}, {500, 400}}, PointerCase{{1500, -200}, {1500, -200}},
                    PointerCase{{-5000, 9000}, {0, 799}}, PointerCase{{1500, 700}, {1500, 399}},
                    PointerCase{{3000, -1000}, {1799, -200}}, PointerCase{{1000, 900}, {999, 799}}));

TEST_F(SimulatedDesktopTest, UnpluggingTheDisplayUnderThePointerPutsItOnAnother) {
    desktop.movePointer({500, 400});
    desktop.removeDisplay(left);
    EXPECT_EQ(desktop.bounds(right), Rect(0, 0, 800, 600));
    // (500, 400) lies inside right's new bounds, yet the pointer lands at (0, 599), so the pointer
    // is not simply kept where it was.
    EXPECT_EQ(desktop.pointer(), Point(0, 599));
}

// One way of making a window key. moves tells whether the menu bar should then be on the right
// display.
struct KeyCase {
    std::string name;
    // Makes a window on the right display key, one way or another.
    std::function<void(SimulatedDesktop&, WindowId editorWindow, WindowId browserWindow)> makeKey;
    bool moves;
};

void PrintTo(const KeyCase& keyCase, std::ostream* out) {
    *out << keyCase.name;
}

class KeyWindowTest : public SimulatedDesktopTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyWindowTest, MakingAWindowOfTheFrontApplicationKeyMovesTheMenuBarToItsDisplay) {
    const std::int32_t browser = desktop.launch({.name = "Browser"});
    const WindowId editorLeft = desktop.openWindow(app, {.frame = {100, 100, 300, 200}});
    const WindowId editorRight = desktop.openWindow(app, {.frame = {1100, 0, 300, 200}});
    const WindowId browserRight = desktop.openWindow(browser, {.frame = {1200, 0, 300, 200}});
    desktop.focus(browserRight);
    desktop.focus(editorLeft);
    // The browser was focused first and the editor last, so the editor is in front and its window
    // on the left holds the menu bar.
    ASSERT_EQ(desktop.activeMenuBarDisplayIdentifier(desktop.mainConnection()), desktop.uuid(left));

    // The editor's window on the right display and the browser's window there are passed in. Each
    // case uses one of them.
    GetParam().makeKey(desktop, editorRight, browserRight);
    EXPECT_EQ(desktop.activeMenuBarDisplayIdentifier(desktop.mainConnection()),
              desktop.uuid(GetParam().moves ? right : left));
}

// Each case is about which window ends up key, whatever its call answers.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyWindowTest,
    testing::Values(KeyCase{"made key in the front process",
                            [](SimulatedDesktop& d, WindowId window, WindowId) {
                                (void)d.changeKeyWindow(d.describe({window}).front().ownerPid, window,
                                                        KeyWindowChange::makeKey);
                            },
                            true},
                    KeyCase{"raising a window of the front application",
                            [](SimulatedDesktop& d, WindowId window, WindowId) {
                                (void)d.perform(elementOf(d, window), AXAction::raise);
                            },
                            true},
                    KeyCase{"another application brought to the front with its key window",
                            [](SimulatedDesktop& d, WindowId, WindowId other) {
                                const std::int32_t pid = d.describe({other}).front().ownerPid;
                                (void)d.setFrontProcess(pid, other, FrontProcessOptions::withoutRaising);
                            },
                            true},
                    KeyCase{"raising a window of an application behind",
                            [](SimulatedDesktop& d, WindowId, WindowId other) {
                                (void)d.perform(elementOf(d, other), AXAction::raise);
                            },
                            false},
                    KeyCase{"made key in a process behind",
                            [](SimulatedDesktop& d, WindowId, WindowId other) {
                                (void)d.changeKeyWindow(d.describe({other}).front().ownerPid, other,
                                                        KeyWindowChange::makeKey);
                            },
                            false}));

// The application in front leaves the dock. The front then goes to the application with the
// highest visible window, so hidden windows are passed over, and leaving the dock from behind
// changes nothing.
TEST_F(SimulatedDesktopTest, AnApplicationThatLeavesTheDockWhileInFrontGivesTheFrontToTheWindowBelow) {
    const std::int32_t terminal = desktop.launch({.bundleIdentifier = "com.example.terminal", .name = "Terminal"});
    const WindowId below = desktop.openWindow(terminal, {.title = "zsh", .frame = {0, 25, 500, 500}});
    const WindowId under = desktop.openWindow(app, {.title = "Notes", .frame = {500, 25, 500, 500}});
    desktop.focus(under);
    desktop.focus(below);
    const std::int32_t own = desktop.launch({.bundleIdentifier = "com.example.own", .name = "Own"});
    // own has no windows, so when it leaves, the front can only go to one of the windows below it.
    desktop.activate(own);

    desktop.setActivationPolicy(own, ActivationPolicy::accessory);
    EXPECT_EQ(desktop.frontmostApplication()->processIdentifier, terminal);

    desktop.activate(own);
    desktop.hideApplication(terminal);
    desktop.setActivationPolicy(own, ActivationPolicy::accessory);
    EXPECT_EQ(desktop.frontmostApplication()->processIdentifier, app) << "a hidden window is passed over";

    desktop.setActivationPolicy(terminal, ActivationPolicy::accessory);
    EXPECT_EQ(desktop.frontmostApplication()->processIdentifier, app) << "only the front application gives it up";
}

// Each message to the application that does not respond costs the timeout set on the system-wide
// element, 0.5 s. Three failed calls are 1500 ms, and adding an observer is a fourth, 2000 ms in
// all. The wait goes through the hook set here, so the queue's clock does not move. A call to an
// application that responds costs nothing.
TEST_F(SimulatedDesktopTest, EveryMessageToAHungApplicationCostsTheTimeoutAndFails) {
    const std::int32_t hung = desktop.launch({.name = "Hung"});
    const WindowId stuck = desktop.openWindow(hung, {});
    const WindowId fine = desktop.openWindow(app, {});
    const AXElement stuckElement = element(stuck);
    std::vector<MainQueue::Duration> waits;
    desktop.setBlockingWait([&](MainQueue::Duration wait) { waits.push_back(wait); });
    ASSERT_EQ(desktop.setMessagingTimeout(desktop.systemWideElement(), 0.5), AXError::success);
    desktop.setResponding(hung, false);
    const MainQueue::Instant before = queue.now();

    EXPECT_EQ(desktop.attribute(stuckElement, AXAttribute::size).error(), AXError::cannotComplete);
    EXPECT_EQ(desktop.setAttribute(stuckElement, AXAttribute::position, AXValue(Point{0, 0})),
              AXError::cannotComplete);
    EXPECT_EQ(desktop.perform(stuckElement, AXAction::raise), AXError::cannotComplete);
    EXPECT_EQ(desktop.blockedTime(), 1500ms);
    EXPECT_THAT(waits, ElementsAre(500ms, 500ms, 500ms));
    EXPECT_EQ(queue.now(), before);

    EXPECT_TRUE(desktop.attribute(element(fine), AXAttribute::size));
    auto observer = std::move(desktop.observer(hung, [](AXElement, AXNotification) {})).value();
    EXPECT_EQ(observer->add(desktop.applicationElement(hung), AXNotification::windowCreated),
              AXError::cannotComplete);
    EXPECT_EQ(desktop.blockedTime(), 2000ms);
}

TEST_F(SimulatedDesktopTest, ASnappingApplicationEndsOnItsCellsAfterTheWriteSequence) {
    // Sizes snap down to multiples of 7 by 15. 500×500 gives 497 (71 × 7) by 495 (33 × 15), and
    // 1000×700 gives 994 by 690.
    desktop.setWriteBehaviour(app, {.sizeStep = {7, 15}});
    const WindowId terminal = desktop.openWindow(app, {.frame = {0, 0, 500, 500}});
    EXPECT_EQ(desktop.frame(terminal), Rect(0, 0, 497, 495));

    const AXElement handle = element(terminal);
    // A size, then a position, then the size again. The position takes and the size ends snapped.
    for (const auto& [name, value] : {std::pair{AXAttribute::size, AXValue(Size{1000, 700})},
                                      std::pair{AXAttribute::position, AXValue(Point{40, 50})},
                                      std::pair{AXAttribute::size, AXValue(Size{1000, 700})}})
        ASSERT_EQ(desktop.setAttribute(handle, name, value), AXError::success);
    EXPECT_EQ(desktop.frame(terminal), Rect(40, 50, 994, 690));

    desktop.resizeWindow(terminal, {3, 3});
    // Asked for less than one cell, the window keeps one whole cell, 7×15.
    EXPECT_EQ(desktop.frame(terminal)->size, Size(7, 15));
}

TEST_F(SimulatedDesktopTest, ASlowApplicationAppliesWritesLaterAndTellsOfThemThen) {
    desktop.setWriteBehaviour(app, {.delay = 100ms});
    const WindowId window = desktop.openWindow(app, {.frame = {0, 0, 400, 300}});
    std::vector<AXNotification> received;
    auto observer = std::move(desktop.observer(app, [&](AXElement, AXNotification notification) {
                        received.push_back(notification);
                    })).value();
    ASSERT_EQ(observer->add(desktop.applicationElement(app), AXNotification::moved), AXError::success);

    EXPECT_EQ(desktop.setAttribute(element(window), AXAttribute::position, AXValue(Point{40, 50})),
              AXError::success);
    // Turning the queue without letting time pass is not enough. The write and its notice wait the
    // whole 100 ms delay.
    settle();
    EXPECT_EQ(desktop.frame(window), Rect(0, 0, 400, 300));
    EXPECT_THAT(received, IsEmpty());
    queue.advance(100ms);
    EXPECT_EQ(desktop.frame(window), Rect(40, 50, 400, 300));
    EXPECT_THAT(received, ElementsAre(AXNotification::moved));
}

TEST_F(SimulatedDesktopTest, AnApplicationMayRefuseAMoveWhileItsSizeChanges) {
    desktop.setWriteBehaviour(app, {.refusesMoveWhileResizing = true, .delay = 100ms});
    const WindowId window = desktop.openWindow(app, {.frame = {0, 0, 400, 300}});
    const AXElement handle = element(window);

    EXPECT_EQ(desktop.setAttribute(handle, AXAttribute::size, AXValue(Size{600, 500})), AXError::success);
    // The position write is refused while the size written just before is still pending. A second
    // size write is still accepted.
    EXPECT_EQ(desktop.setAttribute(handle, AXAttribute::position, AXValue(Point{40, 50})), AXError::failure);
    EXPECT_EQ(desktop.setAttribute(handle, AXAttribute::size, AXValue(Size{600, 500})), AXError::success);
    queue.advance(100ms);
    EXPECT_EQ(desktop.frame(window), Rect(0, 0, 600, 500));

    // Read back and written again once the size has settled, the position takes.
    EXPECT_EQ(desktop.setAttribute(handle, AXAttribute::position, AXValue(Point{40, 50})), AXError::success);
    queue.advance(100ms);
    EXPECT_EQ(desktop.frame(window), Rect(40, 50, 600, 500));
}

// The same fixture, with one space list shared by every display.
class SharedSimulatedDesktopTest : public SimulatedDesktopTest {
  protected:
    SharedSimulatedDesktopTest() : SimulatedDesktopTest(SimulatedDesktop::SpaceListForm::shared) {}
};

TEST_F(SharedSimulatedDesktopTest, AnswersOneSpaceListNamedMainThatEveryDisplayShows) {
    const auto answer = desktop.managedDisplaySpaces(desktop.mainConnection());
    // Both displays answer as one list named "Main", holding left's two desktops.
    ASSERT_EQ(answer->displays.size(), 1u);
    EXPECT_EQ(answer->displays.front().identifier, "Main");
    EXPECT_EQ(answer->displays.front().spaces.size(), 2u);
    EXPECT_EQ(desktop.currentSpace(left), desktop.currentSpace(right));
    EXPECT_EQ(desktop.activeMenuBarDisplayIdentifier(desktop.mainConnection()), "Main");

    const WindowId onRight = desktop.openWindow(app, {.frame = {1100, 0, 300, 200}});
    // Switching on the right display switches left too. The window opened on the first desktop is
    // then off screen.
    desktop.switchSpace(right, desktop.spaceOrder(right)[1]);
    EXPECT_EQ(desktop.currentSpace(left), desktop.spaceOrder(left)[1]);
    EXPECT_FALSE(desktop.describe({onRight}).front().isOnscreen);
}

} // namespace
} // namespace quillmere
