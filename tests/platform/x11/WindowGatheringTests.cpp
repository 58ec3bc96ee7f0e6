/*
 * Tests gatheredFrame, which decides where a window goes when a monitor is removed. It takes the
 * window's frame, the monitors before and after, and the main monitor. It returns a new frame on
 * the main monitor, or nullopt to leave the window where it is. In these cases, only a window
 * lying mostly on a monitor that is gone is carried. It keeps its offset from its old monitor's
 * origin, is pushed back inside the main monitor, and lands at the main monitor's origin when it
 * is too large to fit.
 */
#include "platform/x11/WindowGathering.h"
#include "support/TwoMonitors.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using twoMonitors::left;
using twoMonitors::right;

// before and now are the monitor rectangles before and after the change. gathered is the expected
// new frame, or none when the window stays.
struct GatheringCase {
    const char* what;
    Rect frame;
    std::vector<Rect> before, now;
    std::optional<Rect> gathered;
};

class Gathering : public testing::TestWithParam<GatheringCase> {};

TEST_P(Gathering, CarriesAWindowOfAMonitorThatWentToTheMainOne) {
    const GatheringCase& c = GetParam();
    // In every case the left monitor is the main one, and it stays.
    EXPECT_EQ(gatheredFrame(c.frame, c.before, c.now, left), c.gathered) << c.what;
}

// 650 lies 10 into the right monitor, so the window lands at x 10. The frame at 578, 620 wide,
// overlaps the left monitor by 62 and the right by 558. Its offset of -62 from the right monitor's
// origin would put it off the left edge, so it is pushed to 0. A 900 by 900 frame cannot fit in
// 640 by 800, so it goes to 0, 0. At 560, 100 wide, 80 of the frame is on the left monitor, so it
// stays. A right monitor that is still there, only wider, does not count as gone.
INSTANTIATE_TEST_SUITE_P(Windows, Gathering,
                         testing::Values(GatheringCase{"keeps its place on the main monitor",
                                                       {650, 10, 300, 200},
                                                       {left, right},
                                                       {left},
                                                       Rect{10, 10, 300, 200}},
                                         GatheringCase{"moved partly off by the window manager, kept inside",
                                                       {578, 10, 620, 780},
                                                       {left, right},
                                                       {left},
                                                       Rect{0, 10, 620, 780}},
                                         GatheringCase{"larger than the main monitor, at its origin",
                                                       {700, 100, 900, 900},
                                                       {left, right},
                                                       {left},
                                                       Rect{0, 0, 900, 900}},
                                         GatheringCase{"a window mostly on a monitor that stayed stays",
                                                       {560, 10, 100, 100},
                                                       {left, right},
                                                       {left},
                                                       std::nullopt},
                                         GatheringCase{"a window on a monitor that stayed stays",
                                                       {10, 10, 300, 200},
                                                       {left, right},
                                                       {left},
                                                       std::nullopt},
                                         GatheringCase{"a window that was on no monitor stays",
                                                       {2000, 10, 300, 200},
                                                       {left, right},
                                                       {left},
                                                       std::nullopt},
                                         GatheringCase{"a window on a monitor that grew stays",
                                                       {650, 10, 300, 200},
                                                       {left, right},
                                                       {left, Rect{640, 0, 800, 800}},
                                                       std::nullopt}));

} // namespace
} // namespace quillmere
