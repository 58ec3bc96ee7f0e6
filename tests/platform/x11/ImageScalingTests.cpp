#include "platform/x11/ImageScaling.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

Image filled(int width, int height, const std::function<std::array<std::uint8_t, 4>(int, int)>& colour) {
    Image image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto pixel = colour(x, y);
            image.rgba.insert(image.rgba.end(), pixel.begin(), pixel.end());
        }
    return image;
}

TEST(ImageScaling, AThirdOfTheSizeAveragesEachBlockSoThinStrokesStayVisible) {
    // One black column in every three, as the strokes of text in a terminal are.
    const Image stripes = filled(9, 6, [](int x, int) {
        return x % 3 == 0 ? std::array<std::uint8_t, 4>{0, 0, 0, 255} : std::array<std::uint8_t, 4>{255, 255, 255, 255};
    });
    const auto small = scaledImage(stripes, 3, 2);
    ASSERT_TRUE(small);
    ASSERT_EQ(small->width, 3);
    ASSERT_EQ(small->height, 2);
    ASSERT_EQ(small->rgba.size(), 3u * 2u * 4u);
    for (std::size_t pixel = 0; pixel < 6; ++pixel) {
        EXPECT_NEAR(small->rgba[pixel * 4], 170, 20) << "pixel " << pixel << " is grey, neither dropped nor kept";
        EXPECT_EQ(small->rgba[pixel * 4 + 3], 255);
    }
}

TEST(ImageScaling, ColoursAndSizesComeThroughUnchanged) {
    const Image red = filled(4, 4, [](int, int) { return std::array<std::uint8_t, 4>{200, 10, 20, 255}; });
    EXPECT_EQ(scaledImage(red, 2, 2), filled(2, 2, [](int, int) { return std::array<std::uint8_t, 4>{200, 10, 20, 255}; }));
    EXPECT_EQ(scaledImage(red, 4, 4), red);
    const auto larger = scaledImage(red, 8, 6);
    ASSERT_TRUE(larger);
    EXPECT_EQ(larger->width, 8);
    EXPECT_EQ(larger->height, 6);
}

TEST(ImageScaling, NoPictureForAnEmptySizeOrPicture) {
    const Image one = filled(1, 1, [](int, int) { return std::array<std::uint8_t, 4>{1, 2, 3, 255}; });
    EXPECT_FALSE(scaledImage(one, 0, 1));
    EXPECT_FALSE(scaledImage(one, 1, -1));
    EXPECT_FALSE(scaledImage(Image{}, 1, 1));
}

} // namespace
} // namespace quillmere
