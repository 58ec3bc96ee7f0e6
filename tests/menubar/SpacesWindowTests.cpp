/*
 * Tests how the Spaces overview is laid out and how it behaves on the simulated desktop. The
 * layout functions turn a count of displays and the screen's visible height into the panel height
 * and card height. The panel is placed across the top of the visible area. SpacesWindow refreshes
 * the model on open, on a two-second timer, and on space or application changes, asking for
 * previews only at some refreshes. It closes on an outside press or on Esc, stopping its timer and
 * removing its observers.
 */
#include "menubar/SpacesWindow.h"
#include "menubar/SpacesWindowLayout.h"
#include "support/OverviewOnDesktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace std::chrono_literals;

TEST(SpacesWindowLayout, OneRowPerDisplayCardsOf160UnlessTheScreenIsShort) {
    struct Case {
        std::size_t displays;
        double visibleHeight;
        double panel;
        double card;
    };
    // Each row of cards takes 216 with 14 between rows and 40 of margin, so 2 displays give 432 +
    // 14 + 40 = 486. Zero displays are sized like one.
    const Case cases[] = {
        {0, 1000, 232, 160},
        {1, 1000, 232, 160},
        {2, 1000, 2 * 216 + 14 + 40, 160},
        {3, 1000, 3 * 216 + 2 * 14 + 40, 160},
        // Capped at the visible height less 12; the cards shrink to share what is left.
        {3, 600, 588, (588 - 40 - 2 * 14) / 3.0 - 56},
        {1, 200, 188, 188 - 40 - 32.0},
        {3, 250, 238, 60},
    };
    for (const Case& c : cases) {
        const double panel = SpacesWindowLayout::panelHeight(c.displays, c.visibleHeight);
        EXPECT_DOUBLE_EQ(panel, c.panel) << c.displays << " displays";
        EXPECT_DOUBLE_EQ(SpacesWindowLayout::cardHeight(panel, c.displays), c.card) << c.displays << " displays";
    }
    // The frame is inset 8 at each side and 6 below the visible top: x 8, y 25 + 6 = 31, width
    // 1440 − 16 = 1424.
    EXPECT_EQ(SpacesWindowLayout::frame(Rect(0, 25, 1440, 875), 1), Rect(8, 31, 1424, 232));
}

// The overview over a started desktop with two Desktops and one window, previews on.
class SpacesWindowTest : public testing::Test {
  protected:
    SpacesWindowTest() {
        managed.start();
        managed.previews.setEnabled(true);
        // refreshes is reset so that only refreshes seen by this observer, from here on, are
        // counted.
        refreshes = 0;
        model.observe([this] { ++refreshes; });
    }
    // The destructor body runs before the members are destroyed, so the window closes while the
    // model and the desktop still exist.
    ~SpacesWindowTest() override { window.close(); }

    // Previews are counted through the desktop's shareable-content requests.
    int previewRequests() const { return managed.desktop.shareableContentRequests(); }

    ManagedDesktop managed;
    const DisplayId main = managed.desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1440, 900}, .desktops = 2});
    const std::int32_t editorPid = managed.launch("Editor");
    const WindowId editor = managed.desktop.openWindow(editorPid, {.frame = {100, 100, 500, 400}});
    OverviewOnDesktop overview{managed};
    MiniMapModel& model = overview.model;
    SpacesWindow& window = overview.window;
    int refreshes = 0;
};

TEST_F(SpacesWindowTest, ShowsAcrossTheTopOfThePrimaryScreenWithCardsOf160) {
    window.show();
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window.panel().geometry(), QRect(visible.x() + 8, visible.y() + 6, visible.width() - 16, 232));
    // The frame is recorded once, as handed to the desktop for placing.
    EXPECT_EQ(overview.placed, std::vector{window.panel().geometry()})
        << "handed to the desktop, which places it where a window cannot place itself";
    ASSERT_EQ(window.view().map()->layout().cards.size(), 2u);
    EXPECT_DOUBLE_EQ(window.view().map()->layout().cards[0].picture.height(), 160);
    // A single display gets no display headers.
    EXPECT_TRUE(window.view().map()->layout().headers.empty());
}

// GNOME's top bar is no strut a Wayland client sees: the desktop tells where the area below it begins.
TEST_F(SpacesWindowTest, ShowsBelowTheBarsTheDesktopTellsOf) {
    overview.workArea = Rect(0, 32, 1600, 968);
    window.show();
    EXPECT_EQ(window.panel().geometry(), QRect(8, 38, 1584, 232));
}

// Its tiles show the icon the Settings and Profiles windows show for the application's name.
TEST_F(SpacesWindowTest, AsksForTheIconsByTheApplicationsNames) {
    window.show();
    window.panel().grab();
    EXPECT_FALSE(overview.iconsAsked.empty());
    // Every icon asked for is "Editor", the only application on the desktop.
    EXPECT_EQ(std::ranges::count(overview.iconsAsked, "Editor"), std::ssize(overview.iconsAsked));
}

TEST_F(SpacesWindowTest, OpeningTwiceKeepsOneTimerAndTwoObservers) {
    window.show();
    window.show();
    EXPECT_TRUE(window.shown());
    EXPECT_TRUE(window.refreshing());
    // Each show adds an observer, but only one timer runs.
    EXPECT_EQ(window.observers(), 2u);
    EXPECT_EQ(refreshes, 2) << "each open refreshes";

    refreshes = 0;
    managed.advance(2s);
    EXPECT_EQ(refreshes, 1) << "one timer, not two";
}

TEST_F(SpacesWindowTest, RefreshesEveryTwoSecondsWithPreviewsEveryTenth) {
    window.show();
    const int atOpen = previewRequests();
    for (int tick = 1; tick <= 4; ++tick)
        managed.advance(2s);
    // Five refreshes: one at opening and one for each of the four ticks.
    EXPECT_EQ(refreshes, 5);
    EXPECT_EQ(previewRequests(), atOpen) << "no previews on the first four ticks";
    managed.advance(2s);
    // Previews come on the fifth tick, ten seconds after opening.
    EXPECT_EQ(previewRequests(), atOpen + 1) << "the fifth takes them";
}

TEST_F(SpacesWindowTest, ASpaceChangeOrAnotherApplicationRefreshesWithPreviewsAndLeavesItOpen) {
    window.show();
    int requests = previewRequests();
    managed.desktop.switchSpace(main, managed.desktop.spaceOrder(main).back());
    managed.settle();
    // A space switch refreshes with one preview request.
    EXPECT_EQ(previewRequests(), ++requests);

    managed.desktop.activate(editorPid);
    managed.settle();
    EXPECT_EQ(previewRequests(), ++requests);
    EXPECT_TRUE(window.shown()) << "unlike the mini map";
}

TEST_F(SpacesWindowTest, AClickOnACardSwitchesAndLeavesItOpenAClickOutsideClosesIt) {
    window.show();
    SpacesMapView* map = window.view().map();
    const MapCard& other = map->layout().cards[1];
    QTest::mouseClick(map, Qt::LeftButton, {},
                      QPoint(static_cast<int>(other.picture.midX()), static_cast<int>(other.picture.maxY() - 4)));
    managed.advance(1s);
    EXPECT_EQ(managed.desktop.currentSpace(main), managed.desktop.spaceOrder(main).back());
    EXPECT_TRUE(window.shown());

    QWidget elsewhere;
    elsewhere.resize(100, 100);
    elsewhere.show();
    // A press in the panel's own window, at (4, 4).
    QTest::mouseClick(window.panel().windowHandle(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(window.shown()) << "a press inside";
    QTest::mouseClick(elsewhere.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(window.shown());
    EXPECT_FALSE(window.refreshing());
    // Closing removes the observers of both opens.
    EXPECT_EQ(window.observers(), 0u);
    refreshes = 0;
    managed.advance(10s);
    EXPECT_EQ(refreshes, 0) << "the timer stopped";

    window.show();
    // After reopening, Esc on the panel closes it and stops the timer again.
    QTest::keyClick(&window.panel(), Qt::Key_Escape);
    EXPECT_FALSE(window.shown()) << "Esc closes it too";
    EXPECT_FALSE(window.refreshing());
}

TEST_F(SpacesWindowTest, PausedItIsDrawnAtHalfStrength) {
    window.show();
    WindowManager::Status status = managed.manager().status();
    status.paused = true;
    model.setStatus(status);
    // The overview's opacity follows the status: 0.5 while paused, 1 otherwise.
    EXPECT_DOUBLE_EQ(window.view().opacity(), 0.5);
    status.paused = false;
    model.setStatus(status);
    EXPECT_DOUBLE_EQ(window.view().opacity(), 1);
}

} // namespace
} // namespace quillmere
