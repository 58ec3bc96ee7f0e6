#include "platform/qt/WaylandConnectionLoss.h"

#include <QDebug>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(WaylandConnectionLoss, KnowsQtsWordsForABrokenConnectionOnly) {
    const struct {
        const char* message;
        bool broke;
    } cases[] = {
        {"The Wayland connection broke. Did the Wayland compositor die?", true},
        {"The Wayland connection experienced a fatal error: Protocol error", true},
        {"Wayland does not support QWindow::requestActivate()", false},
        {"the Wayland connection broke", false},
        {"", false},
    };
    for (const auto& [message, broke] : cases)
        EXPECT_EQ(saysWaylandConnectionBroke(message), broke) << message;
}

class WaylandConnectionLossDeath : public testing::Test {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    static void leaveSaying() {
        leaveWhenWaylandConnectionBreaks([] { std::fputs("last words said\n", stderr); });
    }
};

// The process ends with status 1 after its last words, where Qt would go on to end it with 255.
TEST_F(WaylandConnectionLossDeath, LeavesWithStatusOneAfterTheLastWords) {
    EXPECT_EXIT(
        {
            leaveSaying();
            qWarning("The Wayland connection broke. Did the Wayland compositor die?");
            std::_Exit(255);
        },
        testing::ExitedWithCode(1), "last words said");
}

// Said on Qt's own event thread, the words are still said on the main thread, and that thread does not
// return to Qt.
TEST_F(WaylandConnectionLossDeath, LeavesFromTheMainThreadWhenQtsThreadSaysIt) {
    EXPECT_EXIT(
        {
            leaveSaying();
            QThread* events = QThread::create([] {
                qWarning("The Wayland connection broke. Did the Wayland compositor die?");
                std::_Exit(255);
            });
            events->start();
            QCoreApplication::exec();
            std::_Exit(254);
        },
        testing::ExitedWithCode(1), "last words said");
}

TEST_F(WaylandConnectionLossDeath, OtherWarningsPassThrough) {
    EXPECT_EXIT(
        {
            leaveSaying();
            qWarning("Wayland does not support QWindow::requestActivate()");
            std::_Exit(3);
        },
        testing::ExitedWithCode(3), "requestActivate");
}

} // namespace
} // namespace quillmere
