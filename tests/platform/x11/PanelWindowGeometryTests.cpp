#include "platform/x11/PanelWindowGeometry.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillmere {
namespace {

TEST(PanelWindowRect, RoundsEachEdgeOfTheFrameToAWholePixel) {
    const struct {
        Rect frame;
        PixelRect expected;
    } cases[] = {
        {{96, 92, 308, 408}, {96, 92, 308, 408}},
        {{1280, -300, 1920, 1080}, {1280, -300, 1920, 1080}},
        // Edges rounded on their own, halves away from zero, so neighbours stay neighbours.
        {{10.5, 699.9, 20.4, 0.6}, {11, 700, 20, 1}},
        {{-10.5, -0.5, 20.4, 1.1}, {-11, -1, 21, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(panelWindowRect(c.frame), c.expected)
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

// Pictures drawn from rows of alpha: '#' at least half opaque (128), '+' just under half (127), '.' clear.
Image pictureOf(std::vector<std::string> rows) {
    Image picture{static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), {}};
    for (const std::string& row : rows)
        for (const char pixel : row)
            picture.rgba.insert(picture.rgba.end(),
                                {10, 20, 30, static_cast<std::uint8_t>(pixel == '#' ? 128 : pixel == '+' ? 127 : 0)});
    return picture;
}

TEST(OpaqueRectangles, RunsOfMostlyOpaquePixelsJoinedIntoBandsOfAlikeRows) {
    const struct {
        const char* what;
        std::vector<std::string> rows;
        std::vector<PixelRect> expected;
    } cases[] = {
        {"whole", {"###", "###"}, {{0, 0, 3, 2}}},
        {"a frame", {"####", "#..#", "#++#", "####"}, {{0, 0, 4, 1}, {0, 1, 1, 2}, {3, 1, 1, 2}, {0, 3, 4, 1}}},
        {"a label in the middle", {"....", ".##.", "...."}, {{1, 1, 2, 1}}},
        {"nothing at least half opaque", {"++", ".."}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(opaqueRectangles(pictureOf(c.rows)), c.expected) << c.what;
    EXPECT_TRUE(opaqueRectangles(Image{}).empty());
    EXPECT_TRUE(opaqueRectangles(Image{2, 2, std::vector<std::uint8_t>(4, 255)}).empty()) << "pixels missing";
}

} // namespace
} // namespace quillmere
