#include "platform/x11/Visuals.h"

namespace quillmere {

const xcb_visualtype_t* visualType(const xcb_screen_t& screen, xcb_visualid_t visual) {
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem; xcb_depth_next(&depths))
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == visual)
                return visuals.data;
    return nullptr;
}

std::optional<PixmapFormat> pixmapFormat(xcb_connection_t* connection, std::uint8_t depth) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats))
        if (formats.data->depth == depth)
            return PixmapFormat{formats.data->bits_per_pixel, formats.data->scanline_pad};
    return std::nullopt;
}

std::optional<AlphaVisual> alphaVisual(const xcb_screen_t& screen) {
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem; xcb_depth_next(&depths)) {
        if (depths.data->depth != 32)
            continue;
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
            const xcb_visualtype_t& visual = *visuals.data;
            const std::uint32_t colours = visual.red_mask | visual.green_mask | visual.blue_mask;
            if (visual._class == XCB_VISUAL_CLASS_TRUE_COLOR && colours != 0xFFFFFFFFu)
                return AlphaVisual{visual.visual_id, &visual, ~colours};
        }
    }
    return std::nullopt;
}

} // namespace quillmere
