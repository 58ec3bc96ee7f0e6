/*
 * Tests the map from client windows to the frames that hold them. learned records or replaces a
 * client's frames. clientsUnder inverts the map, so an event on a frame can be traced to each
 * client inside it. forget removes a client and returns only those of its frames that no other
 * client still sits in, so the caller can let them go.
 */
#include "platform/x11/WindowAncestry.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using Windows = std::vector<XWindow>;

// Client 1 in frame 10 in frame 20; client 2 in frame 20 too, as a window manager that tabs windows would.
WindowAncestry tabbed() {
    WindowAncestry ancestry;
    // Frame 10 is listed before frame 20, and both hold client 1.
    ancestry.learned(1, {10, 20});
    ancestry.learned(2, {20});
    return ancestry;
}

TEST(WindowAncestryTests, AnEventOnAFrameNamesEveryClientInsideIt) {
    const WindowAncestry ancestry = tabbed();
    EXPECT_EQ(ancestry.clientsUnder(10), Windows{1});
    EXPECT_EQ(ancestry.clientsUnder(20), (Windows{1, 2}));
    EXPECT_EQ(ancestry.clientsUnder(1), Windows{}) << "a client is no frame of its own";
    EXPECT_EQ(ancestry.of(1), (Windows{10, 20}));
}

TEST(WindowAncestryTests, AFrameIsLetGoOnlyWhenNoClientIsLeftInIt) {
    WindowAncestry ancestry = tabbed();
    // Frame 20 still holds client 2, so forgetting client 1 lets go of frame 10 alone.
    EXPECT_EQ(ancestry.forget(1), Windows{10});
    EXPECT_FALSE(ancestry.knows(1));
    EXPECT_EQ(ancestry.clientsUnder(20), Windows{2});
    EXPECT_EQ(ancestry.forget(2), Windows{20});
    EXPECT_EQ(ancestry.forget(2), Windows{}) << "forgotten once";
}

TEST(WindowAncestryTests, AClientReparentedLeavesItsOldFramesBehind) {
    WindowAncestry ancestry = tabbed();
    // Learning a client again replaces its frames rather than adding to them, so frames 10 and 20
    // no longer list client 1.
    ancestry.learned(1, {30});
    EXPECT_EQ(ancestry.clientsUnder(10), Windows{});
    EXPECT_EQ(ancestry.clientsUnder(20), Windows{2});
    EXPECT_EQ(ancestry.clientsUnder(30), Windows{1});
    ancestry.learned(2, {});
    EXPECT_TRUE(ancestry.knows(2)) << "a client the root holds itself is known, with no frames";
    EXPECT_EQ(ancestry.clientsUnder(20), Windows{});
}

} // namespace
} // namespace quillmere
