#include "platform/x11/GdkPixbufImage.h"
#include "platform/x11/X11ImageSource.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quillmere {
namespace {

// Picture files written with GdkPixbuf into a folder of the test's own.
class X11ImageSourceTests : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps test processes running side by side out of each other's
        // folder; TearDown removes it after each test.
        folder = std::filesystem::temp_directory_path() / ("quillmere-images-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A failed save is only an expectation, so the URL is still returned and the test goes on to
    // its own checks.
    std::string written(const std::string& name, const Image& image, const char* type = "png") {
        const auto path = folder / name;
        const PixbufPointer pixbuf = pixbufOf(image);
        EXPECT_TRUE(gdk_pixbuf_save(pixbuf.get(), path.c_str(), type, nullptr, nullptr));
        return "file://" + path.string();
    }

    // rgba starts empty and grows by four bytes per pixel; 2 by 2 gives 16 bytes.
    static Image plain(int width, int height, std::array<std::uint8_t, 4> colour) {
        Image image{width, height, {}};
        for (int pixel = 0; pixel < width * height; ++pixel)
            image.rgba.insert(image.rgba.end(), colour.begin(), colour.end());
        return image;
    }

    std::filesystem::path folder;
    X11ImageSource images;
    const ThumbnailOptions decoded{.createThumbnailFromImageAlways = true};
};

TEST_F(X11ImageSourceTests, AFileDecodesWholeOrWithinTheLongestSideButNeverLarger) {
    const Image wide = plain(400, 100, {10, 120, 230, 255});
    const std::string url = written("wide.png", wide);
    EXPECT_EQ(images.thumbnail(url, 0, decoded), wide);

    // 400 by 100 within a longest side of 40 scales by 40/400, so 40 by 10; one colour stays one
    // colour, so the pixels compare exactly.
    const auto small = images.thumbnail(url, 0, {.createThumbnailFromImageAlways = true, .maxPixelSize = 40});
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 40);
    EXPECT_EQ(small->height, 10);
    EXPECT_EQ(*small, plain(40, 10, {10, 120, 230, 255}));

    // 4000 is beyond the 400 wide image, which comes back at its own size.
    const auto notLarger = images.thumbnail(url, 0, {.createThumbnailFromImageAlways = true, .maxPixelSize = 4000});
    EXPECT_EQ(notLarger, wide);
}

TEST_F(X11ImageSourceTests, ASecondImageAStoredThumbnailOrAFileThatIsNoPictureGiveNone) {
    const std::string url = written("one.png", plain(8, 8, {1, 2, 3, 255}));
    EXPECT_FALSE(images.thumbnail(url, 1, decoded)) << "a PNG holds one image";
    EXPECT_FALSE(images.thumbnail(url, 0, {})) << "no thumbnail is stored in the file";

    const auto text = folder / "notes.png";
    std::ofstream(text) << "not a picture";
    EXPECT_FALSE(images.thumbnail("file://" + text.string(), 0, decoded));
    EXPECT_FALSE(images.thumbnail("file://" + (folder / "missing.png").string(), 0, decoded));
    EXPECT_FALSE(images.thumbnail(folder.string() + "/one.png", 0, decoded)) << "a path is no URL";
}

} // namespace
} // namespace quillmere
