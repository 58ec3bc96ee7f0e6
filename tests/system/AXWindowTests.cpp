/*
 * Checks how AXWindow and AXUIElementRef read and write windows through a SimulatedDesktop run on
 * a manual main queue. The tests cover which windows count as tileable, how frames are read and
 * when a frame write reaches the window, how an application's window list is filtered, how typed
 * attribute reads reject other kinds, and how the bundle identifier falls back. Each test opens
 * windows of one launched Editor application on a single 1440 x 900 display. Several switch on the
 * accessibility trace to count exactly which queries and writes reach the window.
 */
#include "platform/ManualMainQueue.h"
#include "platform/sim/SimulatedDesktop.h"
#include "support/Printers.h"
#include "support/WindowHandles.h"
#include "system/AXUIElement.h"
#include "system/AXWindow.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::ElementsAre;
using Setup = SimulatedDesktop::WindowSetup;

class AXWindowTest : public testing::Test {
  protected:
    // Wraps a window of the Editor application by its number.
    AXWindow handle(WindowId number) { return windowHandle(desktop, app, number); }

    // Keeps the order in which the application's window list is returned.
    std::vector<WindowId> ids(std::int32_t pid) {
        std::vector<WindowId> result;
        for (const AXWindow& window : AXUIElementRef::windows(desktop, pid))
            result.push_back(window.id);
        return result;
    }

    // What the window receives while `work` runs.
    std::vector<std::string> traceOf(const std::function<void()>& work) {
        desktop.traceAccessibility(true);
        work();
        // Copied before tracing is switched off, so only what `work` caused is returned.
        std::vector<std::string> trace = desktop.accessibilityTrace();
        desktop.traceAccessibility(false);
        return trace;
    }

    ManualMainQueue queue;
    SimulatedDesktop desktop{queue};
    const DisplayId display = desktop.addDisplay({.bounds = {0, 0, 1440, 900}});
    const std::int32_t app = desktop.launch({.bundleIdentifier = "com.example.editor", .name = "Editor"});
};

// One tileable case: a setup used when opening, an optional step run on the open window, and the
// expected answer.
struct TileableCase {
    const char* name;
    Setup setup;
    std::function<void(SimulatedDesktop&, WindowId)> then;
    bool tileable;
};

// Lets gtest print a case by its name.
void PrintTo(const TileableCase& tileableCase, std::ostream* out) {
    *out << tileableCase.name;
}

class TileableTest : public AXWindowTest, public testing::WithParamInterface<TileableCase> {};

TEST_P(TileableTest, OnlyStandardResizableWindowsOnTheDesktopAreTileable) {
    const WindowId window = desktop.openWindow(app, GetParam().setup);
    if (GetParam().then)
        GetParam().then(desktop, window);
    // Each case changes one thing from a standard window.
    EXPECT_EQ(handle(window).isTileable(desktop), GetParam().tileable);
}

// An unreadable role or a failing settable query makes a window not tileable, while an unreadable
// minimized or full-screen state still leaves it tileable.
INSTANTIATE_TEST_SUITE_P(
    Cases, TileableTest,
    testing::Values(
        TileableCase{"standard", {}, {}, true}, TileableCase{"dialog", {.subrole = "AXDialog"}, {}, false},
        TileableCase{"floating panel", {.subrole = "AXFloatingWindow"}, {}, false},
        TileableCase{"no subrole", {.subrole = std::nullopt}, {}, false},
        TileableCase{"sheet", {.role = "AXSheet"}, {}, false},
        TileableCase{"minimized", {}, [](SimulatedDesktop& d, WindowId w) { d.minimize(w, true); }, false},
        TileableCase{
            "full screen", {}, [](SimulatedDesktop& d, WindowId w) { d.enterFullScreen({w}); }, false},
        TileableCase{"size not settable", {.unsettable = {AXAttribute::size}}, {}, false},
        TileableCase{"settable query fails",
                     {},
                     [](SimulatedDesktop& d, WindowId w) { d.failAttribute(w, AXAttribute::size); },
                     false},
        TileableCase{"role unreadable",
                     {},
                     [](SimulatedDesktop& d, WindowId w) { d.failAttribute(w, AXAttribute::role); },
                     false},
        TileableCase{"minimized state unreadable",
                     {},
                     [](SimulatedDesktop& d, WindowId w) { d.failAttribute(w, AXAttribute::minimized); },
                     true},
        TileableCase{"full-screen state unreadable",
                     {},
                     [](SimulatedDesktop& d, WindowId w) { d.failAttribute(w, AXAttribute::fullScreen); },
                     true}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::erase(name, ' ');
        // gtest accepts only letters, digits and underscores in parameter names, so "full-screen
        // state unreadable" becomes "fullscreenstateunreadable".
        std::erase(name, '-');
        return name;
    });

TEST_F(AXWindowTest, TheTileableTestAsksTheWindowOnce) {
    const AXWindow dialog = handle(desktop.openWindow(app, {.subrole = "AXDialog"}));
    // Even a dialog, which is rejected, is asked with a single query.
    EXPECT_THAT(traceOf([&] { dialog.isTileable(desktop); }),
                ElementsAre("facts window " + std::to_string(dialog.id)));
}

TEST_F(AXWindowTest, ReadsTheFrameFromPositionAndSize) {
    const AXWindow window = handle(desktop.openWindow(app, {.frame = {10.5, 20, 300, 200}}));
    EXPECT_EQ(window.frame(desktop), Rect(10.5, 20, 300, 200));
    desktop.failAttribute(window.id, AXAttribute::size);
    // Once the size read fails, the frame is none, even though the position still reads.
    EXPECT_EQ(window.frame(desktop), std::nullopt);
}

TEST_F(AXWindowTest, WritesNothingWhenTheWindowCoversTheSameWholePoints) {
    const AXWindow window = handle(desktop.openWindow(app, {.frame = {10.2, 10.2, 300, 200}}));
    // The target differs only by fractions within the same whole points, so only the facts query
    // is traced and the window keeps its old fractions.
    const auto trace = traceOf([&] { window.setFrame(desktop, {10.4, 10.3, 300.5, 200.5}); });
    EXPECT_THAT(trace, ElementsAre("facts window 100"));
    EXPECT_EQ(desktop.frame(window.id), Rect(10.2, 10.2, 300, 200));
}

// The first window opened here gets number 100, which the trace names.
TEST_F(AXWindowTest, WritesSizeThenPositionThenSizeWithTheExactTarget) {
    const AXWindow window = handle(desktop.openWindow(app, {.frame = {10, 10, 300, 200}}));
    const auto trace = traceOf([&] { window.setFrame(desktop, {50.5, 60, 500.25, 400}); });
    EXPECT_THAT(trace,
                ElementsAre("facts window 100", "write window 100 AXSize 500.25x400",
                            "write window 100 AXPosition 50.5,60", "write window 100 AXSize 500.25x400"));
    EXPECT_EQ(desktop.frame(window.id), Rect(50.5, 60, 500.25, 400));
}

// The position cannot be read, so nothing can be compared, and all three writes go out even though
// the target equals the frame.
TEST_F(AXWindowTest, AWindowWhoseFrameCannotBeReadReceivesAllThreeWrites) {
    const AXWindow window = handle(desktop.openWindow(app, {.frame = {10, 10, 300, 200}}));
    desktop.failAttribute(window.id, AXAttribute::position);
    const auto trace = traceOf([&] { window.setFrame(desktop, {10, 10, 300, 200}); });
    EXPECT_EQ(std::ranges::count_if(trace, [](const std::string& line) { return line.starts_with("write"); }),
              3);
}

TEST_F(AXWindowTest, TheWindowListKeepsTheApplicationsOrderWithoutElementsThatAreNoWindows) {
    const WindowId first = desktop.openWindow(app, {});
    const WindowId zero = desktop.openWindow(app, {});
    const WindowId failing = desktop.openWindow(app, {});
    const WindowId last = desktop.openWindow(app, {});
    // A window answering zero or an error for its number is dropped from the list.
    desktop.setWindowNumberAnswer(zero, sim::WindowNumberAnswer::zero);
    desktop.setWindowNumberAnswer(failing, sim::WindowNumberAnswer::error);
    // The application lists its windows front to back.
    EXPECT_THAT(ids(app), ElementsAre(last, first));

    const AXWindow window = AXUIElementRef::windows(desktop, app).front();
    EXPECT_EQ(window.pid, app);
    EXPECT_EQ(desktop.windowNumber(window.element).value(), last);

    // A non-responding application and an unknown process both give empty lists.
    desktop.setResponding(app, false);
    EXPECT_THAT(ids(app), ElementsAre());
    EXPECT_THAT(ids(4242), ElementsAre());
}

TEST_F(AXWindowTest, TypedReadsAnswerNoneForAnotherKind) {
    const WindowId window = desktop.openWindow(app, {.title = "Notes"});
    const AXElement element = handle(window).element;
    EXPECT_EQ(AXUIElementRef::value<std::string>(desktop, element, AXAttribute::title), "Notes");
    // The title holds a string, so reading it as bool gives none.
    EXPECT_EQ(AXUIElementRef::value<bool>(desktop, element, AXAttribute::title), std::nullopt);
    // The window was opened without an identifier, so the read gives none.
    EXPECT_EQ(AXUIElementRef::value<std::string>(desktop, element, AXAttribute::identifier), std::nullopt);
    const auto size = AXUIElementRef::value<AXValue>(desktop, element, AXAttribute::size);
    ASSERT_TRUE(size);
    // A size value does not read as a point.
    EXPECT_EQ(size->point(), std::nullopt);
}

TEST_F(AXWindowTest, TheBundleIdentifierFallsBackToTheNameAndThenToNothing) {
    const std::int32_t unbundled = desktop.launch({.name = "Tool"});
    // Only the process matters here: the window number and element are placeholders.
    EXPECT_EQ((AXWindow{1, app, {}}.bundleID(desktop)), "com.example.editor");
    EXPECT_EQ((AXWindow{1, unbundled, {}}.bundleID(desktop)), "Tool");
    desktop.quit(app);
    // Once the application has quit, neither the bundle identifier nor the name is found, and the
    // result is empty.
    EXPECT_EQ((AXWindow{1, app, {}}.bundleID(desktop)), "");
}

} // namespace
} // namespace quillmere
