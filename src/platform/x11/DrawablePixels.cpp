#include "platform/x11/DrawablePixels.h"

#include "platform/x11/Visuals.h"
#include "platform/x11/ZPixmapPixels.h"

namespace quillmere {

X11Result<Image> drawablePixels(X11Connection& connection, std::uint32_t drawable, xcb_visualid_t visual,
                                const PixelRect& part) {
    const xcb_visualtype_t* colours = visualType(connection.screen(), visual);
    if (!colours || part.width <= 0 || part.height <= 0)
        return X11Error::failed;
    const auto reply = connection.reply(
        xcb_get_image_reply, xcb_get_image(connection.raw(), XCB_IMAGE_FORMAT_Z_PIXMAP, drawable,
                                           static_cast<std::int16_t>(part.x), static_cast<std::int16_t>(part.y),
                                           static_cast<std::uint16_t>(part.width),
                                           static_cast<std::uint16_t>(part.height), ~0u));
    if (!reply)
        return reply.error();
    const xcb_get_image_reply_t& image = *reply.value();
    const std::span<const std::uint8_t> data(xcb_get_image_data(&image),
                                             static_cast<std::size_t>(xcb_get_image_data_length(&image)));
    const auto format = pixmapFormat(connection.raw(), image.depth);
    if (!format)
        return X11Error::failed;
    auto pixels = imageFromZPixmap(
        data, {.width = part.width,
               .height = part.height,
               // The server pads every row alike.
               .stride = static_cast<int>(data.size() / static_cast<std::size_t>(part.height)),
               .bitsPerPixel = format->bitsPerPixel,
               .mostSignificantByteFirst =
                   xcb_get_setup(connection.raw())->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST,
               .redMask = colours->red_mask,
               .greenMask = colours->green_mask,
               .blueMask = colours->blue_mask});
    if (!pixels)
        return X11Error::failed;
    return std::move(*pixels);
}

} // namespace quillmere
