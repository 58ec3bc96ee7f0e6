/*
 * Tests the conversion between X ZPixmap data and the program's Image of red, green, blue and
 * alpha bytes. imageFromZPixmap reads each pixel by its bits per pixel, byte order and colour
 * masks, and scales each component to 0 to 255. It skips the padding at the end of each row and
 * makes every pixel opaque. It gives nothing for a layout or data it cannot read. zpixmapFromImage
 * writes the other way and premultiplies only when it is given an alpha mask. It gives an empty
 * buffer when the picture does not fit the layout.
 */
#include "platform/x11/ZPixmapPixels.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Two pixels in a row that is padded to eight bytes more than they need, as servers pad scanlines.
struct PixelsCase {
    // Names the case in failure messages.
    const char* what;
    int bitsPerPixel;
    bool mostSignificantByteFirst;
    std::uint32_t red, green, blue;
    // One row's pixels without padding; the test adds the padding and a second row.
    Bytes pixels;
    Bytes expected;
};

// In the first case, least significant byte first, the bytes 33 22 11 00 make the pixel
// 0x00112233. Mask 0xff0000 gives red 0x11, 0x00ff00 gives green 0x22, and 0x0000ff gives blue
// 0x33. In the depth 16 case, the second pixel 0x8410 has red 16 of 31, green 32 of 63 and blue 16
// of 31, which scale to 132, 130 and 132.
const PixelsCase cases[] = {
    {"depth 24 in 32 bits, least significant byte first",
     32,
     false,
     0xff0000,
     0x00ff00,
     0x0000ff,
     {0x33, 0x22, 0x11, 0x00, 0xff, 0x80, 0x01, 0x00},
     {0x11, 0x22, 0x33, 255, 0x01, 0x80, 0xff, 255}},
    {"depth 24 in 32 bits, most significant byte first",
     32,
     true,
     0xff0000,
     0x00ff00,
     0x0000ff,
     {0x00, 0x11, 0x22, 0x33, 0x00, 0x01, 0x80, 0xff},
     {0x11, 0x22, 0x33, 255, 0x01, 0x80, 0xff, 255}},
    {"depth 32 with alpha, which is dropped",
     32,
     false,
     0xff0000,
     0x00ff00,
     0x0000ff,
     {0x30, 0x20, 0x10, 0x40, 0x00, 0x00, 0x00, 0x00},
     {0x10, 0x20, 0x30, 255, 0, 0, 0, 255}},
    {"blue in the high bits",
     32,
     false,
     0x0000ff,
     0x00ff00,
     0xff0000,
     {0x33, 0x22, 0x11, 0x00, 0x00, 0x00, 0xff, 0x00},
     {0x33, 0x22, 0x11, 255, 0, 0, 0xff, 255}},
    {"depth 24 packed in 24 bits",
     24,
     false,
     0xff0000,
     0x00ff00,
     0x0000ff,
     {0x33, 0x22, 0x11, 0x03, 0x02, 0x01},
     {0x11, 0x22, 0x33, 255, 0x01, 0x02, 0x03, 255}},
    {"depth 24 packed in 24 bits, most significant byte first",
     24,
     true,
     0xff0000,
     0x00ff00,
     0x0000ff,
     {0x11, 0x22, 0x33, 0x01, 0x02, 0x03},
     {0x11, 0x22, 0x33, 255, 0x01, 0x02, 0x03, 255}},
    {"depth 16, five red, six green, five blue bits",
     16,
     false,
     0xf800,
     0x07e0,
     0x001f,
     {0x00, 0xf8, 0x10, 0x84},
     {255, 0, 0, 255, 132, 130, 132, 255}},
    {"depth 16, most significant byte first",
     16,
     true,
     0xf800,
     0x07e0,
     0x001f,
     {0x07, 0xe0, 0x00, 0x1f},
     {0, 255, 0, 255, 0, 0, 255, 255}},
    {"depth 15, five bits each",
     16,
     false,
     0x7c00,
     0x03e0,
     0x001f,
     {0xff, 0x7f, 0x1f, 0x00},
     {255, 255, 255, 255, 0, 0, 255, 255}},
};

class ZPixmapPixelsTests : public ::testing::TestWithParam<PixelsCase> {};

TEST_P(ZPixmapPixelsTests, EveryRowBecomesRedGreenBlueAndOpaqueAlphaWithItsPaddingLeftOut) {
    const PixelsCase& c = GetParam();
    // The stride is eight bytes wider than the pixels. The padding is filled with 0xee, so padding
    // wrongly read as a pixel would show in the result.
    const int stride = static_cast<int>(c.pixels.size()) + 8;
    Bytes data;
    for (std::uint8_t row = 0; row < 2; ++row) {
        data.insert(data.end(), c.pixels.begin(), c.pixels.end());
        data.insert(data.end(), 8, 0xee);
    }
    const auto image = imageFromZPixmap(data, {.width = 2,
                                               .height = 2,
                                               .stride = stride,
                                               .bitsPerPixel = c.bitsPerPixel,
                                               .mostSignificantByteFirst = c.mostSignificantByteFirst,
                                               .redMask = c.red,
                                               .greenMask = c.green,
                                               .blueMask = c.blue});
    // A readable layout must give a picture before its pixels can be compared.
    ASSERT_TRUE(image) << c.what;
    Bytes expected = c.expected;
    // Both rows hold the same pixels, so the expected row is repeated.
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(*image, (Image{2, 2, expected})) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Layouts, ZPixmapPixelsTests, ::testing::ValuesIn(cases));

TEST(ZPixmapPixels, PixelsItCannotReadGiveNoPicture) {
    const ZPixmapLayout trueColour{.width = 2, .height = 1, .stride = 8, .bitsPerPixel = 32,
                                   .redMask = 0xff0000, .greenMask = 0x00ff00, .blueMask = 0x0000ff};
    const Bytes data(8, 0);
    // All-zero data in this layout gives a picture, so each refusal below comes from the one field
    // that was changed.
    EXPECT_TRUE(imageFromZPixmap(data, trueColour));

    ZPixmapLayout indexed = trueColour;
    indexed.bitsPerPixel = 8;
    // With 8 bits per pixel, the bits index a colour map instead of holding colours.
    EXPECT_FALSE(imageFromZPixmap(data, indexed)) << "a colour map's indices hold no colours";
    ZPixmapLayout noMasks = trueColour;
    noMasks.redMask = noMasks.greenMask = noMasks.blueMask = 0;
    // With no masks, no component can be found.
    EXPECT_FALSE(imageFromZPixmap(data, noMasks));
    ZPixmapLayout scattered = trueColour;
    // A mask whose set bits are not contiguous is refused.
    scattered.greenMask = 0x00f00f;
    EXPECT_FALSE(imageFromZPixmap(data, scattered));
    // Seven bytes is one short of the single 8-byte row.
    EXPECT_FALSE(imageFromZPixmap(Bytes(7, 0), trueColour)) << "a short reply";
    ZPixmapLayout narrowRows = trueColour;
    // A 4-byte row cannot hold two 32-bit pixels.
    narrowRows.stride = 4;
    EXPECT_FALSE(imageFromZPixmap(data, narrowRows));
}

// One pixel (red, green, blue, alpha) written in a row padded to eight bytes.
TEST(ZPixmapPixels, APictureIsWrittenInTheLayoutPremultipliedOnlyWhereThereIsAlpha) {
    // pixel is the red, green, blue and alpha input; expected is the bytes written for it before
    // the row's padding.
    const struct {
        const char* what;
        int bitsPerPixel;
        bool mostSignificantByteFirst;
        std::uint32_t red, green, blue, alpha;
        Bytes pixel;
        Bytes expected;
    } cases[] = {
        {"depth 24 in 32 bits: the colour as it is, opaque", 32, false, 0xff0000, 0x00ff00, 0x0000ff, 0,
         {200, 100, 50, 128}, {50, 100, 200, 0}},
        {"depth 32 with alpha: premultiplied", 32, false, 0xff0000, 0x00ff00, 0x0000ff, 0xff000000,
         {200, 100, 50, 128}, {25, 50, 100, 128}},
        {"most significant byte first", 32, true, 0xff0000, 0x00ff00, 0x0000ff, 0xff000000,
         {0x11, 0x22, 0x33, 255}, {255, 0x11, 0x22, 0x33}},
        {"packed in 24 bits", 24, false, 0xff0000, 0x00ff00, 0x0000ff, 0, {0x11, 0x22, 0x33, 255}, {0x33, 0x22, 0x11}},
        {"depth 16", 16, false, 0xf800, 0x07e0, 0x001f, 0, {132, 130, 132, 255}, {0x10, 0x84}},
    };
    for (const auto& c : cases) {
        // The picture is one pixel wide and two rows high, so each pixel fills its own 8-byte row.
        const ZPixmapLayout layout{.width = 1, .height = 2, .stride = 8, .bitsPerPixel = c.bitsPerPixel,
                                   .mostSignificantByteFirst = c.mostSignificantByteFirst,
                                   .redMask = c.red, .greenMask = c.green, .blueMask = c.blue};
        Bytes pixels = c.pixel;
        pixels.insert(pixels.end(), c.pixel.begin(), c.pixel.end());
        Bytes expected = c.expected;
        // Each expected row is padded with zeros to the stride of 8, and then a second row
        // follows.
        expected.resize(8, 0);
        expected.insert(expected.end(), expected.begin(), expected.end());
        EXPECT_EQ(zpixmapFromImage(Image{1, 2, pixels}, layout, c.alpha), expected) << c.what;
    }
    const ZPixmapLayout layout{.width = 2, .height = 1, .stride = 8, .bitsPerPixel = 32,
                               .redMask = 0xff0000, .greenMask = 0x00ff00, .blueMask = 0x0000ff};
    // A 1 by 1 picture does not fit a 2 by 1 layout, so nothing is written.
    EXPECT_TRUE(zpixmapFromImage(Image{1, 1, Bytes(4, 0)}, layout, 0).empty()) << "a picture of another size";
    ZPixmapLayout indexed = layout;
    indexed.bitsPerPixel = 8;
    // With 8 bits per pixel there are no colour masks to write into, so the buffer is empty.
    EXPECT_TRUE(zpixmapFromImage(Image{2, 1, Bytes(8, 0)}, indexed, 0).empty()) << "no colours to write";
}

} // namespace
} // namespace quillmere
