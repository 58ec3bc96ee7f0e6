/*
 * Tests how the strut property's values become strips reserved along the screen's edges, and how
 * each monitor's visible area is found. reservations reads the raw property values against the
 * screen size. outsideReservations takes one monitor and the whole list of strips, and cuts off
 * only the strips that reach into that monitor. A monitor stays whole when a strip would cover all
 * of it.
 */
#include "platform/x11/Struts.h"
#include "support/TwoMonitors.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using Edge = Reservation::Edge;
// The expected rectangles below show the two monitors side by side in this screen, each 640 wide
// and 800 high, the right one starting at x 640.
const Size screen{1280, 800};
using twoMonitors::left;
using twoMonitors::right;

TEST(Struts, EachWidthIsAStripAlongItsEdgeWhereThePartialValuesSayOrAlongTheWholeEdge) {
    // The values are the left, right, top and bottom widths, then an inclusive start and end for
    // each edge. Left width 10 from y 100 to 199 gives Rect(0, 100, 10, 100). Right width 20
    // starts at 1280 - 20 = 1260. Bottom width 40 starts at 800 - 40 = 760 and runs from x 640 to
    // 1279, 640 wide.
    const std::vector<std::uint32_t> partial = {10, 20, 30, 40, 100, 199, 300, 399, 0, 639, 640, 1279};
    EXPECT_EQ(reservations(partial, screen),
              (std::vector<Reservation>{{Edge::left, Rect(0, 100, 10, 100)},
                                        {Edge::right, Rect(1260, 300, 20, 100)},
                                        {Edge::top, Rect(0, 0, 640, 30)},
                                        {Edge::bottom, Rect(640, 760, 640, 40)}}));
    // Four values carry no start and end pairs, so the top strip spans the whole 1280 width.
    const std::vector<std::uint32_t> whole = {0, 0, 24, 0};
    EXPECT_EQ(reservations(whole, screen), (std::vector<Reservation>{{Edge::top, Rect(0, 0, 1280, 24)}}));
    // An empty list, a list too short for four widths, and all-zero widths each yield no strips.
    for (const std::vector<std::uint32_t>& malformed :
         {std::vector<std::uint32_t>{}, {1, 2, 3}, {0, 0, 0, 0}})
        EXPECT_TRUE(reservations(malformed, screen).empty());
}

// One case: the strips reserved, and the visible rectangle expected on each monitor.
struct StrutsCase {
    const char* what;
    std::vector<Reservation> reserved;
    Rect leftVisible, rightVisible;
};

class Monitors : public testing::TestWithParam<StrutsCase> {};

TEST_P(Monitors, KeepOutOfTheStripsThatReachIntoThem) {
    const StrutsCase& c = GetParam();
    // Each monitor is checked against the whole list, so a strip on the other monitor must leave
    // it untouched.
    EXPECT_EQ(outsideReservations(left, c.reserved), c.leftVisible) << c.what;
    EXPECT_EQ(outsideReservations(right, c.reserved), c.rightVisible) << c.what;
}

// A top panel 30 high moves a monitor's top to 30 and cuts its height to 770. The dock at x 1230
// leaves the right monitor 1230 - 640 = 590 wide. The bottom panel and the left dock together give
// Rect(48, 0, 592, 760).
INSTANTIATE_TEST_SUITE_P(Struts, Monitors,
                         testing::Values(StrutsCase{"nothing reserved", {}, left, right},
                                         StrutsCase{"a top panel on the left monitor",
                                                    {{Edge::top, Rect(0, 0, 640, 30)}},
                                                    Rect(0, 30, 640, 770),
                                                    right},
                                         StrutsCase{"a panel across both",
                                                    {{Edge::top, Rect(0, 0, 1280, 30)}},
                                                    Rect(0, 30, 640, 770),
                                                    Rect(640, 30, 640, 770)},
                                         StrutsCase{"a dock on the right edge of the screen",
                                                    {{Edge::right, Rect(1230, 0, 50, 800)}},
                                                    left,
                                                    Rect(640, 0, 590, 800)},
                                         StrutsCase{"a bottom panel and a left dock",
                                                    {{Edge::bottom, Rect(0, 760, 640, 40)},
                                                     {Edge::left, Rect(0, 0, 48, 800)}},
                                                    Rect(48, 0, 592, 760),
                                                    right},
                                         StrutsCase{"a strip covering a whole monitor leaves it whole",
                                                    {{Edge::top, Rect(640, 0, 640, 800)}},
                                                    left,
                                                    right}));

} // namespace
} // namespace quillmere
