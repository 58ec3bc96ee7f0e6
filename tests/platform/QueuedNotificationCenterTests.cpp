/*
 * Tests QueuedNotificationCenter over a ManualMainQueue, where advancing by zero runs the work
 * that is due now. post calls observers only on a later turn of the queue. deliverNow calls the
 * observers of that one name at once, in the order they were added, and leaves nothing queued. An
 * observer removed while a delivery is under way is not called later in that same delivery.
 */
#include "platform/ManualMainQueue.h"
#include "platform/QueuedNotificationCenter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillmere {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using enum WorkspaceNotificationName;

class QueuedNotificationCenterTest : public ::testing::Test {
  protected:
    ManualMainQueue queue;
    QueuedNotificationCenter center{queue};
    std::vector<std::string> heard;
};

TEST_F(QueuedNotificationCenterTest, APostIsHeardOnALaterTurnOfTheQueue) {
    center.addObserver(applicationWillTerminate, [&] { heard.push_back("ending"); });
    center.post(applicationWillTerminate);
    // Nothing has been heard until the queue turns.
    EXPECT_THAT(heard, IsEmpty());
    queue.advance(MainQueue::Duration::zero());
    EXPECT_THAT(heard, ElementsAre("ending"));
}

// The last words of a process that ends before the queue turns again.
TEST_F(QueuedNotificationCenterTest, DeliveredNowOnlyItsOwnObserversHearItAtOnce) {
    center.addObserver(applicationWillTerminate, [&] { heard.push_back("first"); });
    center.addObserver(activeSpaceDidChange, [&] { heard.push_back("space"); });
    center.addObserver(applicationWillTerminate, [&] { heard.push_back("second"); });
    center.deliverNow(applicationWillTerminate);
    EXPECT_THAT(heard, ElementsAre("first", "second"));
    queue.advance(MainQueue::Duration::zero());
    // Turning the queue after deliverNow calls no one again, so deliverNow queued nothing.
    EXPECT_THAT(heard, ElementsAre("first", "second"));
}

TEST_F(QueuedNotificationCenterTest, AnObserverRemovedByAnEarlierOneIsNotCalled) {
    // Captured by reference, so the first observer sees the token assigned just below, before the
    // delivery happens.
    ObserverToken later;
    center.addObserver(applicationWillTerminate, [&] {
        heard.push_back("first");
        center.removeObserver(later);
    });
    later = center.addObserver(applicationWillTerminate, [&] { heard.push_back("removed"); });
    center.deliverNow(applicationWillTerminate);
    EXPECT_THAT(heard, ElementsAre("first"));
}

} // namespace
} // namespace quillmere
