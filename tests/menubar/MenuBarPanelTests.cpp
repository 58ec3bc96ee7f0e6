/*
 * Tests the menu bar's panel window and the watch that closes it on outside presses. MenuBarPanel
 * turns cancel keys, a close request and minimizing into one call each of its onCancel callback,
 * and stays visible and unminimized itself. reveal() makes it fade in to full opacity.
 * OutsideClicks is started with the windows that count as inside, a callback giving the status
 * item's area and a callback to close. Presses elsewhere call the close callback. stop() and
 * destruction end the watch, a second start() keeps a single watch, and the application going
 * inactive also closes.
 */
#include "menubar/MenuBarPanel.h"
#include "menubar/OutsideClicks.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(MenuBarPanel, CancelKeysCallOnCancelOnceAndTheWindowStays) {
    MenuBarPanel panel;
    int cancels = 0;
    panel.onCancel = [&] { ++cancels; };
    panel.resize(200, 100);
    panel.reveal();
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys{
        {Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_W, Qt::ControlModifier}, {Qt::Key_M, Qt::ControlModifier}};
    for (const auto& [key, modifiers] : keys) {
        const int before = cancels;
        QTest::keyClick(&panel, key, modifiers);
        // Each chord is measured against the count just before it, so a chord that calls onCancel
        // twice or not at all fails, and the message names it.
        EXPECT_EQ(cancels - before, 1) << QKeySequence(key | modifiers).toString().toStdString();
    }
    QTest::keyClick(&panel, Qt::Key_Q, Qt::ControlModifier);
    // Three chords so far, so a count of 3 shows that Ctrl+Q added nothing.
    EXPECT_EQ(cancels, 3) << "other keys are not cancel keys";
    panel.close();
    // A close request is reported as the fourth cancel, yet the panel is still visible afterwards.
    EXPECT_EQ(cancels, 4);
    EXPECT_TRUE(panel.isVisible()) << "the panel never closes itself";
    panel.showMinimized();
    // Minimizing is turned into the fifth cancel in the same way, and the panel is left
    // unminimized.
    EXPECT_EQ(cancels, 5);
    EXPECT_FALSE(panel.isMinimized());
}

TEST(MenuBarPanel, FadesInFromTransparent) {
    MenuBarPanel panel;
    panel.resize(200, 100);
    panel.reveal();
    // Right after reveal() the opacity is still below 1. qWaitFor then polls for up to 1000 ms,
    // and the fade must end at exactly 1.0, not near it.
    EXPECT_LT(panel.windowOpacity(), 1.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.windowOpacity() == 1.0; }, 1000));
}

// A panel, another window of the application, and a watch on the panel that counts its closes.
struct OutsideClicksTest : testing::Test {
    // Both windows are shown so that they have the window handles press() sends to.
    OutsideClicksTest() {
        panel.resize(200, 100);
        other.resize(200, 100);
        panel.show();
        other.show();
    }
    void start() {
        // The area callback reads itemArea when the watch asks for it. A default QRect is empty,
        // so without a test setting it no press falls in the item's area.
        clicks.start({&panel}, [this] { return itemArea; }, [this] { ++closes; });
    }
    // A press and release, and whatever they left for the event loop's next turn.
    static void press(QWidget& widget, Qt::MouseButton button, QPoint at = {10, 10}) {
        QTest::mousePress(widget.windowHandle(), button, {}, at);
        QTest::mouseRelease(widget.windowHandle(), button, {}, at);
        // Without this, a close that the watch leaves for a later turn would not be counted yet
        // when the test checks.
        QCoreApplication::sendPostedEvents();
    }

    QWidget panel;
    QWidget other;
    QRect itemArea;
    OutsideClicks clicks;
    int closes = 0;
};

TEST_F(OutsideClicksTest, PressesOutsideTheInsideWindowsClose) {
    start();
    press(panel, Qt::LeftButton);
    EXPECT_EQ(closes, 0) << "inside";
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        press(other, button);
    // One close for each of the three buttons: no button is treated as inside.
    EXPECT_EQ(closes, 3);
    QTest::mouseRelease(other.windowHandle(), Qt::LeftButton, {}, {10, 10});
    QTest::keyClick(other.windowHandle(), Qt::Key_A);
    EXPECT_EQ(closes, 3) << "releases and keys never close";
}

TEST_F(OutsideClicksTest, TheItemsAreaCountsAsInside) {
    // The item area is 40×40 at the other window's top-left corner in global coordinates. The
    // press at (10, 10) falls inside it, and the one at (100, 60) does not.
    itemArea = QRect(other.mapToGlobal(QPoint(0, 0)), QSize(40, 40));
    start();
    press(other, Qt::LeftButton, {10, 10});
    EXPECT_EQ(closes, 0);
    press(other, Qt::LeftButton, {100, 60});
    EXPECT_EQ(closes, 1);
}

TEST_F(OutsideClicksTest, StartingTwiceWatchesOnceAndStopOrDestructionEndsTheWatch) {
    start();
    start();
    press(other, Qt::LeftButton);
    // The second start() adds no second watch: one outside press gives one close, not two.
    EXPECT_EQ(closes, 1);
    clicks.stop();
    // A second stop() on a watch that has already stopped is harmless.
    clicks.stop();
    press(other, Qt::LeftButton);
    EXPECT_EQ(closes, 1);

    int gone = 0;
    {
        OutsideClicks dropped;
        // The watch goes out of scope without stop(); its destruction alone must end it.
        dropped.start({&panel}, [] { return QRect(); }, [&] { ++gone; });
    }
    press(other, Qt::LeftButton);
    EXPECT_EQ(gone, 0) << "a destroyed watch calls nothing";
}

// What the status item's click does when the panel is open: it closes the panel itself, so the watch ends
// while the press is being handled, wherever the item was thought to be.
class EndWatchOnPress : public QObject {
  public:
    explicit EndWatchOnPress(OutsideClicks& clicks) : clicks_(clicks) {}
    // Returns false so that the press still reaches the window and the watch; only the stop
    // happens during its delivery.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress)
            clicks_.stop();
        return false;
    }

  private:
    OutsideClicks& clicks_;
};

TEST_F(OutsideClicksTest, APressWhoseHandlingEndsTheWatchClosesNothingMore) {
    start();
    EndWatchOnPress item(clicks);
    other.installEventFilter(&item);
    press(other, Qt::LeftButton);
    // The press is outside, but the watch that saw it was stopped while the press was handled.
    EXPECT_EQ(closes, 0) << "the press is outside, yet its own handling has closed the panel already";

    other.removeEventFilter(&item);
    start();
    // Sent rather than simulated, which would run the event loop before the watch is renewed.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // sendEvent delivers at once, so the press is handled by the first watch. Anything that
        // watch posts waits until sendPostedEvents below, which runs after the watch has been
        // renewed.
        QMouseEvent event(type, QPointF(10, 10), other.mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(other.windowHandle(), &event);
    }
    start();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(closes, 0) << "a press of an earlier watch closes nothing of the next one";
}

TEST_F(OutsideClicksTest, TheApplicationGoingInactiveCloses) {
    start();
    // What a click into another program does to the application.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(closes, 1);
}

} // namespace
} // namespace quillmere
