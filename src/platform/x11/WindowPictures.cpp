/*
 * Makes an RGBA picture of a client window's frame. picture finds the frame, then asks for its
 * attributes and geometry in one round trip. When compositing() holds, it reads the frame's
 * Composite pixmap whole. Otherwise it reads only the part of the frame on the screen, pastes that
 * into a transparent image of full size with readPart, and clears what windowsAbove reports as
 * lying over it. compositing() asks for the Composite version until one answer succeeds, and keeps
 * that success in compositeNegotiated_.
 */
#include "platform/x11/WindowPictures.h"

#include "platform/x11/CompositingManager.h"
#include "platform/x11/CoveredParts.h"
#include "platform/x11/DrawablePixels.h"
#include "platform/x11/TopLevelWindow.h"
#include "platform/x11/WindowsAbove.h"

#include <algorithm>
#include <xcb/composite.h>

namespace quillmere {

namespace {

// The part pasted at its place into a transparent picture of the whole size.
X11Result<Image> readPart(X11Connection& connection, std::uint32_t drawable, xcb_visualid_t visual, int width,
                          int height, const PixelRect& part) {
    // A failed read is returned as it is. So is a read of the whole drawable, which needs no
    // pasting.
    auto pixels = drawablePixels(connection, drawable, visual, part);
    if (!pixels || (part.x == 0 && part.y == 0 && part.width == width && part.height == height))
        return pixels;
    // Zeroed bytes give alpha 0, so every pixel outside the part stays transparent.
    Image whole{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0)};
    for (int row = 0; row < part.height; ++row) {
        // The part's pixels come packed row after row, part.width * 4 bytes per row.
        const auto from = pixels->rgba.begin() + static_cast<std::ptrdiff_t>(row) * part.width * 4;
        // For example, width 100 and a part at (10, 5) put row 0 at byte (5 * 100 + 10) * 4 =
        // 2040.
        const auto to = static_cast<std::ptrdiff_t>((part.y + row) * width + part.x) * 4;
        std::copy(from, from + static_cast<std::ptrdiff_t>(part.width) * 4, whole.rgba.begin() + to);
    }
    return whole;
}

} // namespace

X11Result<Image> WindowPictures::picture(XWindow client) {
    const auto frame = topLevelWindow(connection_, client);
    if (!frame)
        return frame.error();
    xcb_connection_t* raw = connection_.raw();
    // Both requests go out before either reply is awaited, which costs one round trip.
    const auto attributesCookie = xcb_get_window_attributes(raw, frame.value());
    const auto geometryCookie = xcb_get_geometry(raw, frame.value());
    const auto attributes = connection_.reply(xcb_get_window_attributes_reply, attributesCookie);
    const auto geometry = connection_.reply(xcb_get_geometry_reply, geometryCookie);
    if (!attributes)
        return attributes.error();
    if (!geometry)
        return geometry.error();
    // Only a viewable frame has pixels to read.
    if (attributes.value()->map_state != XCB_MAP_STATE_VIEWABLE)
        return X11Error::failed;
    const xcb_visualid_t visual = attributes.value()->visual;
    // An X border, which window managers rarely give their frames, is left out.
    const int width = geometry.value()->width;
    const int height = geometry.value()->height;

    // The named pixmap holds the frame's full contents from its own origin, so no clipping to the
    // screen or clearing of covered parts is needed.
    if (compositing()) {
        const std::uint32_t pixmap = namedPixmap(frame.value());
        auto picture = readPart(connection_, pixmap, visual, width, height, {0, 0, width, height});
        // The pixmap is freed once read, and the flush sends that request along even though no
        // reply follows it.
        xcb_free_pixmap(raw, pixmap);
        connection_.flush();
        return picture;
    }

    // GetImage of a window refuses any part that lies off the screen: only the part on it is read.
    const int left = geometry.value()->x + geometry.value()->border_width;
    const int top = geometry.value()->y + geometry.value()->border_width;
    const int right = std::min<int>(left + width, connection_.screen().width_in_pixels);
    const int bottom = std::min<int>(top + height, connection_.screen().height_in_pixels);
    // The part on the screen, in the frame's own coordinates. For example, left -30, top 20, size
    // 200x100 on a 1920x1080 screen gives right 170 and shown {30, 0, 170, 100}.
    const PixelRect shown{std::max(left, 0) - left, std::max(top, 0) - top, right - std::max(left, 0),
                          bottom - std::max(top, 0)};
    // A frame wholly off the screen leaves a width or height of zero or less.
    if (shown.width <= 0 || shown.height <= 0)
        return X11Error::failed;
    auto pixels = readPart(connection_, frame.value(), visual, width, height, shown);
    if (!pixels)
        return pixels;
    // Where other windows lie over this one, the server gave their pixels, not its own.
    const auto above = windowsAbove(connection_, frame.value());
    if (!above)
        return above.error();
    Image picture = std::move(pixels).value();
    // The frame's rectangle is given in the same coordinates as its place, against the rectangles
    // windowsAbove reports.
    clearParts(picture, coveredParts({left, top, width, height}, above.value()));
    return picture;
}

// The compositing manager's presence is asked again on each call, so it may start or stop between
// pictures.
bool WindowPictures::compositing() {
    if (!compositingManagerRuns(connection_))
        return false;
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection_.raw(), &xcb_composite_id);
    if (!extension || !extension->present)
        return false;
    // A failed version query leaves compositeNegotiated_ false, so the next call asks again.
    if (!compositeNegotiated_) {
        const auto version =
            connection_.reply(xcb_composite_query_version_reply,
                              xcb_composite_query_version(connection_.raw(), XCB_COMPOSITE_MAJOR_VERSION,
                                                          XCB_COMPOSITE_MINOR_VERSION));
        compositeNegotiated_ = static_cast<bool>(version);
    }
    return compositeNegotiated_;
}

// A frame that cannot be named leaves the id unused, and reading it then fails.
std::uint32_t WindowPictures::namedPixmap(XWindow frame) {
    // The id is made on the client side, and naming the pixmap sends no reply to wait for.
    const std::uint32_t pixmap = xcb_generate_id(connection_.raw());
    xcb_composite_name_window_pixmap(connection_.raw(), frame, pixmap);
    return pixmap;
}

} // namespace quillmere
