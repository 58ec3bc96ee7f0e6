#include "platform/qt/WaylandConnectionLoss.h"

#include <QDebug>
#include <QThread>
#include <atomic>
#include <chrono>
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
    // As Qt's Wayland platform says it, ending the process right after.
    static void connectionBroke() {
        qWarning("The Wayland connection broke. Did the Wayland compositor die?");
        std::_Exit(255);
    }
    // The same, on Qt's own event thread.
    static QThread* brokeOnQtsThread() {
        QThread* events = QThread::create(connectionBroke);
        events->start();
        return events;
    }
};

// The process ends with status 1 after its last words, where Qt would go on to end it with 255.
TEST_F(WaylandConnectionLossDeath, LeavesWithStatusOneAfterTheLastWords) {
    EXPECT_EXIT(
        {
            leaveSaying();
            connectionBroke();
        },
        testing::ExitedWithCode(1), "last words said");
}

// Said on Qt's own event thread, the words are still said on the main thread, and that thread does not
// return to Qt.
TEST_F(WaylandConnectionLossDeath, LeavesFromTheMainThreadWhenQtsThreadSaysIt) {
    EXPECT_EXIT(
        {
            leaveSaying();
            brokeOnQtsThread();
            QCoreApplication::exec();
            std::_Exit(254);
        },
        testing::ExitedWithCode(1), "last words said");
}

// Qt's thread says it first, and a step of the leaving meets the broken connection again on the main thread,
// as hiding a panel would: the process ends there with status 1, the session saved before that step, rather
// than waiting for the leaving it is part of until Qt's thread gives up.
TEST_F(WaylandConnectionLossDeath, EndsAtOnceWhenTheLeavingMeetsTheLossAgain) {
    EXPECT_EXIT(
        {
            leaveWhenWaylandConnectionBreaks(
                [] {
                    std::fputs("session saved\n", stderr);
                    connectionBroke();
                },
                std::chrono::minutes(1));
            brokeOnQtsThread();
            QCoreApplication::exec();
            std::_Exit(254);
        },
        testing::ExitedWithCode(1), "session saved\n[^\n]*The Wayland connection broke[^\n]*\n$");
}

// The main loop ended in order, and Qt's thread says it while the main thread waits for that thread, as Qt
// takes its Wayland platform down: the process ends with the loop's status, without the last words, which
// the end in order has said. So it does whether the loop ended before the loss or after.
class WaylandConnectionLossAtTheEnd : public WaylandConnectionLossDeath,
                                      public testing::WithParamInterface<bool> {};

TEST_P(WaylandConnectionLossAtTheEnd, EndsWithTheMainLoopsStatus) {
    const bool endedFirst = GetParam();
    EXPECT_EXIT(
        {
            static std::atomic<bool> said = false;
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) { said = true; });
            leaveWhenWaylandConnectionBreaks([] { std::_Exit(7); }, std::chrono::minutes(1));
            if (endedFirst)
                mainLoopEnded(0);
            QThread* events = brokeOnQtsThread();
            if (!endedFirst) {
                while (!said)
                    QThread::yieldCurrentThread();
                mainLoopEnded(0);
            }
            events->wait();
            std::_Exit(254);
        },
        testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(EndedBeforeOrAfterTheLoss, WaylandConnectionLossAtTheEnd, testing::Bool());

// A main thread held up elsewhere never runs the leaving: Qt's thread ends the process with status 1 once
// it has waited as long as it was told to.
TEST_F(WaylandConnectionLossDeath, EndsWithStatusOneWhenTheMainThreadDoesNotLeave) {
    EXPECT_EXIT(
        {
            leaveWhenWaylandConnectionBreaks([] { std::_Exit(7); }, std::chrono::milliseconds(100));
            QThread* events = brokeOnQtsThread();
            events->wait();
            std::_Exit(254);
        },
        testing::ExitedWithCode(1), "the main thread did not leave");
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
