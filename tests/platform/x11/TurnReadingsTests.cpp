/*
 * Tests two caches of one value per window, read from the server in batches. TurnReadings keeps
 * what it read only until the main queue's turn ends or the event counter it is given moves.
 * KeptReadings keeps its values until they are forgotten. On the first ask, both fetch the managed
 * list once and read all of its windows in one batch. A window missing from the batch, or
 * forgotten since, is read alone. The Server records every batch and every fetch of the list, so
 * the tests can count them.
 */
#include "platform/ManualMainQueue.h"
#include "platform/x11/TurnReadings.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

// Values that are each window's number times ten, counting the reads asked for and the windows in each.
struct Server {
    // Each batch asked for, in order, so the tests can count reads and see which windows each one
    // held.
    std::vector<std::vector<XWindow>> reads;
    std::vector<XWindow> managed{1, 2, 3};
    int listsRead = 0;

    // Window 9's read fails and gives nullopt in its place, so values stay one per window in the
    // order asked.
    TurnReadings<int>::Read reader() {
        return [this](std::span<const XWindow> windows) {
            reads.emplace_back(windows.begin(), windows.end());
            std::vector<std::optional<int>> values;
            for (XWindow window : windows)
                values.push_back(window == 9 ? std::nullopt : std::optional(int(window) * 10));
            return values;
        };
    }
    // The list is copied out on each call, so changing managed between turns shows up on the next
    // fetch.
    std::function<std::vector<XWindow>()> list() {
        return [this] {
            ++listsRead;
            return managed;
        };
    }
};

TEST(TurnReadings, TheFirstAskOfATurnReadsEveryManagedWindowOnceAndTheTurnsEndForgetsThem) {
    ManualMainQueue queue;
    Server server;
    // The event counter never moves, so only the end of the queue's turn can drop what was read.
    TurnReadings<int> readings(queue, [] { return std::uint64_t{0}; }, server.reader());

    EXPECT_EQ(readings.value(2, server.list()), 20);
    EXPECT_EQ(readings.value(3, server.list()), 30);
    EXPECT_EQ(readings.value(1, server.list()), 10);
    EXPECT_EQ(server.reads, (std::vector<std::vector<XWindow>>{{1, 2, 3}})) << "one read for the turn";
    EXPECT_EQ(server.listsRead, 1) << "the managed windows are asked for once";

    // Window 4 was not in the turn's batch, so it is read alone as the second read. Window 9 makes
    // the third.
    EXPECT_EQ(readings.value(4, server.list()), 40) << "a window managed since is read alone";
    EXPECT_EQ(readings.value(9, server.list()), std::nullopt) << "a failed read";
    EXPECT_EQ(server.reads.size(), 3u);

    // Advancing the queue ends the turn, so the next ask fetches the list and reads the batch
    // again.
    queue.advance(MainQueue::Duration::zero());
    server.managed = {1, 2};
    EXPECT_EQ(readings.value(1, server.list()), 10);
    EXPECT_EQ(server.reads.back(), (std::vector<XWindow>{1, 2})) << "the next turn reads again";
}

TEST(TurnReadings, AnEventDispatchedInTheTurnEndsWhatWasRead) {
    ManualMainQueue queue;
    Server server;
    std::uint64_t events = 0;
    // The counter is captured by reference, so raising events in the middle of a turn is seen on
    // the next ask.
    TurnReadings<int> readings(queue, [&] { return events; }, server.reader());

    EXPECT_EQ(readings.value(1, server.list()), 10);
    ++events;
    server.managed = {1};
    // The event drops the batch, so this ask reads the new list {1}. Window 2 is not in that list,
    // so it is then read alone, which makes three reads.
    EXPECT_EQ(readings.value(2, server.list()), 20);
    EXPECT_EQ(server.reads, (std::vector<std::vector<XWindow>>{{1, 2, 3}, {1}, {2}}))
        << "read again after the event, the window no longer managed alone";
    EXPECT_EQ(readings.value(1, server.list()), 10);
    EXPECT_EQ(server.reads.size(), 3u) << "until the next event, what was read stands";
}

TEST(TurnReadings, ARenewedValueIsKeptAndAForgottenOneReadAgainAlone) {
    ManualMainQueue queue;
    Server server;
    TurnReadings<int> readings(queue, [] { return std::uint64_t{0}; }, server.reader());

    // A renew before the turn's first batch is not kept, so the ask below still reads the batch
    // and gets 10.
    readings.renew(1, 7);
    EXPECT_EQ(readings.value(1, server.list()), 10) << "nothing is kept before the turn's first read";
    // After the batch, renew replaces window 1's value with 7 without a read.
    readings.renew(1, 7);
    EXPECT_EQ(readings.value(1, server.list()), 7);
    // Only window 2 is dropped; windows 1 and 3 keep their batch values.
    readings.forget(2);
    EXPECT_EQ(readings.value(2, server.list()), 20);
    EXPECT_EQ(server.reads, (std::vector<std::vector<XWindow>>{{1, 2, 3}, {2}}));
}

TEST(KeptReadings, WhatWasReadStandsAcrossTurnsUntilForgotten) {
    Server server;
    // There is no queue and no event counter here, so values stand until forget or forgetAll.
    KeptReadings<int> readings(server.reader());

    EXPECT_EQ(readings.value(2, server.list()), 20);
    EXPECT_EQ(readings.value(1, server.list()), 10);
    EXPECT_EQ(server.reads, (std::vector<std::vector<XWindow>>{{1, 2, 3}})) << "one read for all";

    readings.forget(2);
    EXPECT_EQ(readings.value(2, server.list()), 20);
    EXPECT_EQ(readings.value(3, server.list()), 30);
    EXPECT_EQ(server.reads.back(), (std::vector<XWindow>{2})) << "a forgotten value is read again alone";
    EXPECT_EQ(server.reads.size(), 2u);

    server.managed = {3, 4};
    // forgetAll clears everything, so the next ask fetches the list again. That is the second
    // fetch counted below.
    readings.forgetAll();
    EXPECT_EQ(readings.value(4, server.list()), 40);
    EXPECT_EQ(server.reads.back(), (std::vector<XWindow>{3, 4}))
        << "after the list changed, all are read again";
    EXPECT_EQ(server.listsRead, 2);
}

} // namespace
} // namespace quillmere
