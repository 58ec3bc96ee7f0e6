#include "platform/x11/PanelWindowGeometry.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(PanelWindowRect, TurnsAFrameCountedFromTheBottomIntoWholePixelsFromTheTop) {
    const struct {
        Rect frame;
        PixelRect expected;
    } cases[] = {
        {{96, 800 - 500, 308, 408}, {96, 92, 308, 408}},
        {{0, 0, 1280, 800}, {0, 0, 1280, 800}},
        // Edges rounded on their own, halves away from zero, so neighbours stay neighbours.
        {{10.5, 99.5, 20.4, 0.6}, {11, 700, 20, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(panelWindowRect(c.frame, 800), c.expected)
            << c.frame.minX() << ", " << c.frame.minY() << " " << c.frame.width() << " x "
            << c.frame.height();
    }
}

TEST(OutlineRectangles, FrameTheEdgesWithoutOverlapInBandsAndFillWhatIsTooSmallForAHole) {
    const struct {
        int width, height, lineWidth;
        std::vector<PixelRect> expected;
    } cases[] = {
        {308, 408, 4, {{0, 0, 308, 4}, {0, 4, 4, 400}, {304, 4, 4, 400}, {0, 404, 308, 4}}},
        {9, 20, 4, {{0, 0, 9, 4}, {0, 4, 4, 12}, {5, 4, 4, 12}, {0, 16, 9, 4}}},
        {8, 20, 4, {{0, 0, 8, 20}}},
        {20, 3, 4, {{0, 0, 20, 3}}},
        {0, 20, 4, {}},
        {20, 20, 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outlineRectangles(c.width, c.height, c.lineWidth), c.expected)
            << c.width << " x " << c.height << " by " << c.lineWidth;
}

} // namespace
} // namespace quillmere
