/*
 * Produces a file URI for a PNG of the part of the root background that a monitor covers. The
 * background pixmap is found through root properties and its size through a geometry reply, and
 * the monitor's rectangle is clipped to that size. The pixels are then read, encoded with
 * gdk-pixbuf and written with writeAtomically. The file name holds the pixmap id and rectangle, so
 * a later call with the same pixmap and rectangle reuses the file.
 */
#include "platform/x11/X11DesktopPictures.h"

#include "platform/AtomicWrite.h"
#include "platform/Log.h"
#include "platform/x11/DrawablePixels.h"
#include "platform/x11/GdkPixbufImage.h"

#include <algorithm>
#include <cstdio>
#include <glib.h>

namespace quillmere {

namespace {

std::optional<std::string> pngBytes(const Image& image) {
    const PixbufPointer pixbuf = pixbufOf(image);
    gchar* buffer = nullptr;
    gsize size = 0;
    if (!gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &size, "png", nullptr, nullptr))
        return std::nullopt;
    // Copied into a std::string so the glib buffer can be freed at once.
    std::string bytes(buffer, size);
    g_free(buffer);
    return bytes;
}

std::optional<std::string> fileURL(const std::filesystem::path& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (!uri)
        return std::nullopt;
    std::string url(uri);
    g_free(uri);
    return url;
}

} // namespace

X11DesktopPictures::X11DesktopPictures(X11Connection& connection, Displays& displays,
                                       std::optional<std::filesystem::path> folder)
    : connection_(connection), displays_(displays), folder_(std::move(folder)) {}

std::optional<std::string> X11DesktopPictures::desktopImageURL(const Screen& screen) {
    if (!screen.number || !folder_)
        return std::nullopt;
    const Rect bounds = displays_.bounds(*screen.number);
    const auto pixmap = rootPixmap();
    if (bounds.isNull() || !pixmap)
        return std::nullopt;
    const auto size = connection_.reply(xcb_get_geometry_reply, xcb_get_geometry(connection_.raw(), *pixmap));
    if (!size)
        return std::nullopt;
    // The monitor's part of the pixmap, which may be smaller than the root.
    const int left = static_cast<int>(bounds.minX());
    const int top = static_cast<int>(bounds.minY());
    // Width and height are clipped to the pixmap: a monitor at x 1920 and 1920 wide, over a pixmap
    // 3000 wide, gets 3000 - 1920 = 1080 columns.
    const PixelRect part{left, top, std::min<int>(static_cast<int>(bounds.width()), size.value()->width - left),
                         std::min<int>(static_cast<int>(bounds.height()), size.value()->height - top)};
    char name[96];
    std::snprintf(name, sizeof name, "desktop-%x-%d-%d-%dx%d.png", *pixmap, part.x, part.y, part.width, part.height);
    const std::filesystem::path file = *folder_ / name;
    std::error_code missing;
    // An error while checking the file counts as absent, so the picture is made again.
    if (std::filesystem::exists(file, missing))
        return fileURL(file);
    const auto pixels = drawablePixels(connection_, *pixmap, connection_.screen().root_visual, part);
    if (!pixels)
        return std::nullopt;
    const auto bytes = pngBytes(pixels.value());
    if (!bytes)
        return std::nullopt;
    // The folder is created before the write, and the first failure of either step is the one
    // logged.
    auto failed = createPrivateFolder(*folder_);
    if (!failed)
        failed = writeAtomically(file, *bytes, FileAccess::owner);
    if (failed) {
        log(LogLevel::error, "the desktop picture cannot be kept: %{public}s", failed->description.c_str());
        return std::nullopt;
    }
    return fileURL(file);
}

std::optional<std::uint32_t> X11DesktopPictures::rootPixmap() {
    // Tried in this order, each read as one 32-bit item; the first holding a pixmap other than
    // none wins.
    for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"}) {
        const auto read = connection_.property(connection_.root(), connection_.intern(name), 1);
        if (read && read->cardinal() && *read->cardinal() != XCB_PIXMAP_NONE)
            return read->cardinal();
    }
    return std::nullopt;
}

} // namespace quillmere
