#include "platform/x11/PartWayFrames.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

constexpr XWindow mover = 1;

struct FrameRead {
    Rect frame;
    std::optional<Rect> frameWindow;
    bool partWay;
};

struct PartWayCase {
    const char* story;
    std::vector<FrameRead> readings;
};

// Openbox moving a client from the west column to the middle one, narrower: it moves and resizes the
// window the client is framed in first, and the client a moment later.
const Rect westColumn(10, 10, 418, 780), middleColumn(434, 10, 415, 780);

class PartWayFramesTests : public testing::TestWithParam<PartWayCase> {};

TEST_P(PartWayFramesTests, AFrameThatSticksOutOfItsFrameWindowIsPartWayOnlyOnceItFitted) {
    PartWayFrames frames;
    for (std::size_t index = 0; index < GetParam().readings.size(); ++index) {
        const FrameRead& reading = GetParam().readings[index];
        EXPECT_EQ(frames.partWay(mover, reading.frame, reading.frameWindow), reading.partWay)
            << GetParam().story << ", reading " << index;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Readings, PartWayFramesTests,
    testing::Values(PartWayCase{"moved and shrunk, read between the frame window and the client",
                                {{westColumn, westColumn, false},
                                 {Rect(434, 10, 418, 780), middleColumn, true},
                                 {middleColumn, middleColumn, false}}},
                    PartWayCase{"moved and grown: the client fits its frame window all along",
                                {{middleColumn, middleColumn, false},
                                 {Rect(10, 10, 415, 780), westColumn, false},
                                 {westColumn, westColumn, false}}},
                    PartWayCase{"a window manager whose frame window holds an invisible border",
                                {{westColumn, Rect(0, 0, 438, 800), false},
                                 {middleColumn, Rect(424, 0, 435, 800), false}}},
                    PartWayCase{"a window manager whose extents stick out of its frame windows",
                                {{westColumn, Rect(11, 11, 416, 778), false},
                                 {middleColumn, Rect(435, 11, 413, 778), false}}},
                    PartWayCase{"read part way before it ever fitted",
                                {{Rect(434, 10, 418, 780), middleColumn, false}}},
                    PartWayCase{"a client that is its own frame",
                                {{westColumn, westColumn, false}, {middleColumn, std::nullopt, false}}}));

TEST(PartWayFramesTests, AClientWhoseExtentsChangedIsLearnedAnew) {
    PartWayFrames frames;
    EXPECT_FALSE(frames.partWay(mover, westColumn, westColumn));
    frames.forget(mover);
    EXPECT_FALSE(frames.partWay(mover, Rect(10, 10, 420, 790), westColumn))
        << "extents larger than its frame window, from the first reading on";
}

} // namespace
} // namespace quillmere
