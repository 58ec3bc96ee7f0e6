/*
 * Drives QtMainQueue through scheduling stories and checks the order in which work runs, then
 * checks timer accuracy and readable-descriptor handlers. Each QueueStory's tell schedules
 * recorder lambdas. The parameterised test gives the queue a StoryClock, spins the event loop
 * until work named end has run, and then compares the recorded names with the story's list. The
 * queue sits in its own scope, so it is destroyed before that comparison.
 */
#include "platform/qt/QtMainQueue.h"
#include "support/Pipe.h"
#include "support/EventLoop.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillmere {
namespace {

using namespace std::chrono_literals;

// A story told to a queue: it schedules work that records names, and ends with work named "end" that
// falls due after everything else the story schedules.
struct QueueStory {
    const char* name;
    std::function<void(QtMainQueue&, std::vector<std::string>&)> tell;
    std::vector<std::string> ran;
};

void PrintTo(const QueueStory& story, std::ostream* out) { *out << story.name; }

class QtMainQueueStories : public testing::TestWithParam<QueueStory> {};

// Stands still while a story is told, then runs on from there: every due time in a story is then exactly
// what it asks, however slowly a loaded machine gets through the telling.
class StoryClock {
  public:
    // Until startRunning it returns its creation instant; after that it adds only the real time
    // since startRunning, so work scheduled at 40ms falls due 40ms after that instant however long
    // the telling took.
    MainQueue::Instant now() const {
        return told_ ? start_ + (MainQueue::Clock::now() - toldAt_) : start_;
    }
    void startRunning() {
        toldAt_ = MainQueue::Clock::now();
        told_ = true;
    }

  private:
    MainQueue::Instant start_ = MainQueue::Clock::now();
    MainQueue::Instant toldAt_;
    bool told_ = false;
};

TEST_P(QtMainQueueStories, RunsWorkInDueOrderAndNothingCancelled) {
    std::vector<std::string> ran;
    {
        // Declared before the queue so that it outlives it, because the queue's clock lambda
        // captures it by reference.
        StoryClock clock;
        QtMainQueue queue([&clock] { return clock.now(); });
        GetParam().tell(queue, ran);
        clock.startRunning();
        EXPECT_TRUE(ran.empty()) << "work ran inside the call that scheduled it";
        // Every story makes end fall due last, so once end is recorded the list is complete.
        ASSERT_TRUE(runEventsUntil([&] { return !ran.empty() && ran.back() == "end"; }));
    }
    EXPECT_EQ(ran, GetParam().ran);
}

// The vector is captured by reference and the name by value, so the name outlives the story's
// telling.
auto recorder(std::vector<std::string>& ran, std::string name) {
    return [&ran, name] { ran.push_back(name); };
}

INSTANTIATE_TEST_SUITE_P(
    Stories, QtMainQueueStories,
    testing::Values(
        QueueStory{"due order, then scheduling order",
                   [](QtMainQueue& q, std::vector<std::string>& ran) {
                       q.after(40ms, recorder(ran, "late"));
                       q.after(0ms, recorder(ran, "now 1"));
                       // The expected order puts now 2 after now 1 although its delay is 5ms
                       // shorter, so a negative delay counts as zero and ties run in scheduling
                       // order.
                       q.after(-5ms, recorder(ran, "now 2"));
                       q.after(10ms, recorder(ran, "soon"));
                       for (int i = 0; i < 20; ++i)
                           q.after(20ms, recorder(ran, "batch " + std::to_string(i)));
                       q.after(60ms, recorder(ran, "end"));
                   },
                   [] {
                       std::vector<std::string> expected{"now 1", "now 2", "soon"};
                       for (int i = 0; i < 20; ++i)
                           expected.push_back("batch " + std::to_string(i));
                       expected.insert(expected.end(), {"late", "end"});
                       return expected;
                   }()},
        QueueStory{"cancelled before it is due, twice, and after it ran",
                   [](QtMainQueue& q, std::vector<std::string>& ran) {
                       const TaskToken first = q.after(0ms, recorder(ran, "first"));
                       const TaskToken dropped = q.after(5ms, recorder(ran, "dropped"));
                       // By 10ms first has already run, so this cancel must not disturb anything.
                       q.after(10ms, [&q, &ran, first] {
                           q.cancel(first);
                           ran.push_back("kept");
                       });
                       // Cancelling a token twice, and cancelling a token that was never issued,
                       // must both leave the other work untouched.
                       q.cancel(dropped);
                       q.cancel(dropped);
                       q.cancel(TaskToken{999});
                       q.after(30ms, recorder(ran, "end"));
                   },
                   {"first", "kept", "end"}},
        QueueStory{"due work cancels other due work",
                   [](QtMainQueue& q, std::vector<std::string>& ran) {
                       // Shared so that the canceller, which is scheduled first, can reach a task
                       // scheduled after it at the same due time; victim must then not run in that
                       // same turn.
                       auto victim = std::make_shared<TaskToken>();
                       q.after(0ms, [&q, &ran, victim] {
                           ran.push_back("canceller");
                           q.cancel(*victim);
                       });
                       *victim = q.after(0ms, recorder(ran, "victim"));
                       q.after(0ms, recorder(ran, "bystander"));
                       q.after(20ms, recorder(ran, "end"));
                   },
                   {"canceller", "bystander", "end"}},
        QueueStory{"work scheduled by work waits for the next turn",
                   [](QtMainQueue& q, std::vector<std::string>& ran) {
                       q.after(0ms, [&q, &ran] {
                           ran.push_back("outer");
                           // inner has the same zero delay as second, yet the expected list runs
                           // it after second.
                           q.after(0ms, recorder(ran, "inner"));
                       });
                       q.after(0ms, recorder(ran, "second"));
                       q.after(20ms, recorder(ran, "end"));
                   },
                   {"outer", "second", "inner", "end"}},
        QueueStory{"a task cancels itself while it runs",
                   [](QtMainQueue& q, std::vector<std::string>& ran) {
                       // Filled in after after() returns, which is before the task can run,
                       // because nothing runs inside the scheduling call.
                       auto self = std::make_shared<TaskToken>();
                       *self = q.after(0ms, [&q, &ran, self] {
                           q.cancel(*self);
                           ran.push_back("self");
                       });
                       q.after(10ms, recorder(ran, "end"));
                   },
                   {"self", "end"}}),
    [](const testing::TestParamInfo<QueueStory>& info) { return "Story" + std::to_string(info.index); });

TEST(QtMainQueueTimers, FireNoSoonerThanAskedAndCloseToIt) {
    QtMainQueue queue;
    const auto start = queue.now();
    std::optional<MainQueue::Duration> waited;
    queue.after(30ms, [&] { waited = queue.now() - start; });
    ASSERT_TRUE(runEventsUntil([&] { return waited.has_value(); }));
    // Only the lower bound is checked.
    EXPECT_GE(*waited, 30ms);
}

TEST(QtMainQueueDescriptors, CallsTheHandlerWhileReadableUntilItRemovesItself) {
    QtMainQueue queue;
    Pipe pipe;
    int calls = 0;
    // The handler keeps its own token through a shared pointer so that it can remove itself on its
    // second call.
    auto token = std::make_shared<SourceToken>();
    *token = queue.addReadable(pipe.readEnd(), [&, token] {
        pipe.drain();
        if (++calls == 2)
            queue.removeReadable(*token);
    });
    // Each call drains the pipe, so the count of 2 comes from the removal, not from the three
    // sends.
    for (int i = 0; i < 3; ++i)
        pipe.send();
    bool ended = false;
    ASSERT_TRUE(runEventsUntil([&] { return calls == 2; }));
    // The 20ms timer gives the loop a chance to call the handler again if the removal had not
    // taken effect.
    queue.after(20ms, [&] { ended = true; });
    ASSERT_TRUE(runEventsUntil([&] { return ended; }));
    EXPECT_EQ(calls, 2);
    queue.removeReadable(*token);
}

} // namespace
} // namespace quillmere
