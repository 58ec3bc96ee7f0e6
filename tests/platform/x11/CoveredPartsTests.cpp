#include "platform/x11/CoveredParts.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(CoveredParts, EachWindowAboveClippedToTheWindowInItsOwnPixels) {
    const PixelRect window{100, 50, 400, 300};
    const struct {
        const char* name;
        std::vector<PixelRect> above;
        std::vector<PixelRect> expected;
    } cases[] = {
        {"nothing above", {}, {}},
        {"beside it", {{600, 50, 200, 300}, {100, 400, 400, 10}}, {}},
        // Edges are half-open: a neighbour that touches covers nothing.
        {"touching its edges", {{500, 50, 10, 300}, {100, 0, 400, 50}, {0, 0, 100, 50}}, {}},
        {"an empty window over it", {{200, 100, 0, 40}, {200, 100, 40, 0}}, {}},
        {"its right half", {{300, 0, 400, 500}}, {{200, 0, 200, 300}}},
        {"its top left corner", {{0, 0, 150, 80}}, {{0, 0, 50, 30}}},
        {"inside it", {{150, 100, 20, 10}}, {{50, 50, 20, 10}}},
        {"all of it and more", {{0, 0, 1920, 1200}}, {{0, 0, 400, 300}}},
        {"exactly over it", {{100, 50, 400, 300}}, {{0, 0, 400, 300}}},
        {"several, overlapping, in their order",
         {{450, 300, 100, 100}, {900, 900, 10, 10}, {50, 40, 60, 20}, {400, 250, 200, 200}},
         {{350, 250, 50, 50}, {0, 0, 10, 10}, {300, 200, 100, 100}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(coveredParts(window, c.above), c.expected) << c.name;
}

TEST(CoveredParts, AWindowPartlyOffTheScreenIsCoveredWhereItIs) {
    const std::vector<PixelRect> above{{0, 0, 100, 100}};
    EXPECT_EQ(coveredParts({-50, -20, 200, 100}, above), (std::vector<PixelRect>{{50, 20, 100, 80}}));
}

Image opaque(int width, int height) {
    Image image{width, height, {}};
    for (int pixel = 0; pixel < width * height; ++pixel)
        image.rgba.insert(image.rgba.end(), {10, 20, static_cast<std::uint8_t>(pixel), 255});
    return image;
}

// Which pixels of the picture are see-through, a row a line.
std::vector<std::string> transparency(const Image& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height; ++y) {
        std::string row;
        for (int x = 0; x < image.width; ++x)
            row += image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] == 0 ? '.' : '#';
        rows.push_back(row);
    }
    return rows;
}

TEST(ClearParts, MakesJustThePartsTransparentAndLeavesTheRestAsItWas) {
    const struct {
        const char* name;
        std::vector<PixelRect> parts;
        std::vector<std::string> expected;
    } cases[] = {
        {"none", {}, {"#####", "#####", "#####"}},
        {"one inside", {{1, 1, 2, 1}}, {"#####", "#..##", "#####"}},
        {"overlapping", {{0, 0, 2, 2}, {1, 1, 2, 2}}, {"..###", "...##", "#..##"}},
        {"the whole", {{0, 0, 5, 3}}, {".....", ".....", "....."}},
        {"reaching past its edges", {{-2, 2, 4, 9}, {4, -1, 3, 2}}, {"####.", "#####", "..###"}},
        {"empty or outside", {{1, 1, 0, 2}, {5, 0, 2, 2}, {0, -3, 5, 3}}, {"#####", "#####", "#####"}},
    };
    for (const auto& c : cases) {
        Image image = opaque(5, 3);
        clearParts(image, c.parts);
        EXPECT_EQ(transparency(image), c.expected) << c.name;
    }
}

TEST(ClearParts, ClearedPixelsAreTransparentBlackAndOthersKeepTheirColours) {
    Image image = opaque(4, 2);
    Image expected = image;
    std::fill(expected.rgba.begin() + 2 * 4, expected.rgba.begin() + 4 * 4, std::uint8_t{0});
    const std::vector<PixelRect> parts{{2, 0, 2, 1}};
    clearParts(image, parts);
    EXPECT_EQ(image, expected);
}

} // namespace
} // namespace quillmere
