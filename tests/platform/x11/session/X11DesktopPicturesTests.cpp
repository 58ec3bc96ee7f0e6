#include "X11Session.h"
#include "platform/x11/X11DesktopPictures.h"
#include "platform/x11/X11Displays.h"
#include "platform/x11/X11ImageSource.h"

#include <filesystem>

namespace quillmere {
namespace {

// A background set as desktop tools set it: a pixmap of the root's size, published on the root.
class X11DesktopPicturesTests : public X11Session {
  protected:
    void SetUp() override {
        X11Session::SetUp();
        // The process id keeps folders of test processes apart; TearDown removes the folder.
        folder = std::filesystem::temp_directory_path() / ("quillmere-desktop-" + std::to_string(::getpid()));
        // Displays come first, since the pictures take them by reference.
        displays = std::make_unique<X11Displays>(*connection);
        pictures = std::make_unique<X11DesktopPictures>(*connection, *displays, folder);
    }
    void TearDown() override {
        // The property is deleted before its pixmaps are freed, and the sync lets the server
        // handle it all before the folder goes.
        xcb_delete_property(connection->raw(), connection->root(), connection->intern("_XROOTPMAP_ID"));
        for (std::uint32_t pixmap : pixmaps)
            xcb_free_pixmap(connection->raw(), pixmap);
        connection->sync();
        std::filesystem::remove_all(folder);
    }

    // Left half and right half in two colours, given as TrueColor pixels 0xRRGGBB.
    std::uint32_t publishBackground(std::uint32_t left, std::uint32_t right) {
        const xcb_screen_t& screen = connection->screen();
        const std::uint32_t pixmap = xcb_generate_id(connection->raw());
        // The pixmap has the root's depth and the whole screen's size.
        xcb_create_pixmap(connection->raw(), screen.root_depth, pixmap, connection->root(), screen.width_in_pixels,
                          screen.height_in_pixels);
        const std::uint32_t gc = xcb_generate_id(connection->raw());
        xcb_create_gc(connection->raw(), gc, pixmap, 0, nullptr);
        // Left fills from 0 and right from half, each half wide; for 1280 wide that is 0 to 639
        // and 640 to 1279. An odd width leaves the last column unpainted.
        const auto half = static_cast<std::uint16_t>(screen.width_in_pixels / 2);
        for (const auto& [colour, x] : {std::pair{left, 0}, std::pair{right, int(half)}}) {
            xcb_change_gc(connection->raw(), gc, XCB_GC_FOREGROUND, &colour);
            const xcb_rectangle_t area{static_cast<std::int16_t>(x), 0, half, screen.height_in_pixels};
            xcb_poly_fill_rectangle(connection->raw(), pixmap, gc, 1, &area);
        }
        xcb_free_gc(connection->raw(), gc);
        // Replacing _XROOTPMAP_ID with the new pixmap's id publishes it.
        xcb_change_property(connection->raw(), XCB_PROP_MODE_REPLACE, connection->root(),
                            connection->intern("_XROOTPMAP_ID"), XCB_ATOM_PIXMAP, 32, 1, &pixmap);
        // The sync makes sure the server has the property before the test reads it.
        connection->sync();
        pixmaps.push_back(pixmap);
        return pixmap;
    }

    static std::array<std::uint8_t, 4> pixel(const Image& image, int x, int y) {
        // Four bytes per pixel, row by row: x 10, y 10 in a 1280 wide image starts at (12800 + 10)
        // * 4 = 51240.
        const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
        return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
    }

    std::filesystem::path folder;
    std::unique_ptr<X11Displays> displays;
    std::unique_ptr<X11DesktopPictures> pictures;
    std::vector<std::uint32_t> pixmaps;
};

TEST_F(X11DesktopPicturesTests, NoPublishedBackgroundIsNoPicture) {
    const auto screens = displays->screens();
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(pictures->desktopImageURL(screens.front()), std::nullopt);
    // A default Screen carries no display number.
    EXPECT_EQ(pictures->desktopImageURL(Screen{}), std::nullopt) << "a screen that names no display";
}

TEST_F(X11DesktopPicturesTests, ThePublishedPixmapIsAFileOfTheScreensPictureUntilAnotherIsPublished) {
    const auto screens = displays->screens();
    ASSERT_FALSE(screens.empty());
    publishBackground(0x2060a0, 0xe0c040);
    const auto url = pictures->desktopImageURL(screens.front());
    ASSERT_TRUE(url);
    // rfind from position 0 finds the prefix only at the start, so 0 means the URL names a file in
    // the folder.
    EXPECT_EQ(url->rfind("file://" + folder.string(), 0), 0u) << *url;
    EXPECT_EQ(pictures->desktopImageURL(screens.front()), url) << "read once, then the same file";

    X11ImageSource images;
    const auto picture = images.thumbnail(*url, 0, {.createThumbnailFromImageAlways = true});
    ASSERT_TRUE(picture);
    // The screen's display number gives the bounds the picture must match.
    const Rect bounds = displays->bounds(*screens.front().number);
    EXPECT_EQ(picture->width, static_cast<int>(bounds.width()));
    EXPECT_EQ(picture->height, static_cast<int>(bounds.height()));
    // Ten pixels in from each corner lies well inside each half, away from the seam.
    EXPECT_EQ(pixel(*picture, 10, 10), (std::array<std::uint8_t, 4>{0x20, 0x60, 0xa0, 255}));
    EXPECT_EQ(pixel(*picture, picture->width - 10, picture->height - 10),
              (std::array<std::uint8_t, 4>{0xe0, 0xc0, 0x40, 255}));

    publishBackground(0x000000, 0xffffff);
    const auto replaced = pictures->desktopImageURL(screens.front());
    ASSERT_TRUE(replaced);
    // A newly published pixmap gives another file, not the one read before.
    EXPECT_NE(replaced, url);
}

} // namespace
} // namespace quillmere
