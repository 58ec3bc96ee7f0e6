#include "platform/x11/WindowGathering.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

const Rect left{0, 0, 640, 800}, right{640, 0, 640, 800};

struct Case {
    const char* what;
    Rect frame;
    std::vector<Rect> before, now;
    std::optional<Rect> gathered;
};

class Gathering : public testing::TestWithParam<Case> {};

TEST_P(Gathering, CarriesAWindowOfAMonitorThatWentToTheMainOne) {
    const Case& c = GetParam();
    EXPECT_EQ(gatheredFrame(c.frame, c.before, c.now, left), c.gathered) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Windows, Gathering,
                         testing::Values(Case{"keeps its place on the main monitor",
                                              {650, 10, 300, 200},
                                              {left, right},
                                              {left},
                                              Rect{10, 10, 300, 200}},
                                         Case{"moved partly off by the window manager, kept inside",
                                              {578, 10, 620, 780},
                                              {left, right},
                                              {left},
                                              Rect{0, 10, 620, 780}},
                                         Case{"larger than the main monitor, at its origin",
                                              {700, 100, 900, 900},
                                              {left, right},
                                              {left},
                                              Rect{0, 0, 900, 900}},
                                         Case{"a window mostly on a monitor that stayed stays",
                                              {560, 10, 100, 100},
                                              {left, right},
                                              {left},
                                              std::nullopt},
                                         Case{"a window on a monitor that stayed stays",
                                              {10, 10, 300, 200},
                                              {left, right},
                                              {left},
                                              std::nullopt},
                                         Case{"a window that was on no monitor stays",
                                              {2000, 10, 300, 200},
                                              {left, right},
                                              {left},
                                              std::nullopt},
                                         Case{"a window on a monitor that grew stays",
                                              {650, 10, 300, 200},
                                              {left, right},
                                              {left, Rect{640, 0, 800, 800}},
                                              std::nullopt}));

} // namespace
} // namespace quillmere
