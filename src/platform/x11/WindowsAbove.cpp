/*
 * Lists the rectangles, in root coordinates, that windows stacked above a child of the root cover.
 * The root's children come bottom to top, so every child after the given one is above it. Requests
 * go out in two batches. First come attributes, geometry and, when the Shape extension is present,
 * shape extents for every such window. Then come the bounding rectangles for those windows that
 * are shaped. Asked and Shaped hold each batch's pending cookies until the replies are read.
 */
#include "platform/x11/WindowsAbove.h"

#include <algorithm>
#include <optional>
#include <xcb/shape.h>

namespace quillmere {

namespace {

// One window's first-batch requests; extents is empty when the server lacks Shape.
struct Asked {
    XWindow window = 0;
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_geometry_cookie_t geometry;
    std::optional<xcb_shape_query_extents_cookie_t> extents;
};

// A shaped window's origin inside its border on the root, and its pending rectangles request.
struct Shaped {
    int left = 0;
    int top = 0;
    xcb_shape_get_rectangles_cookie_t rectangles;
};

} // namespace

X11Result<std::vector<PixelRect>> windowsAbove(X11Connection& connection, XWindow child) {
    xcb_connection_t* raw = connection.raw();
    const auto tree = connection.reply(xcb_query_tree_reply, xcb_query_tree(raw, connection.root()));
    if (!tree)
        return tree.error();
    const std::span<const xcb_window_t> children(
        xcb_query_tree_children(tree.value().get()),
        static_cast<std::size_t>(xcb_query_tree_children_length(tree.value().get())));
    // A child missing from the root's list has vanished.
    const auto at = std::ranges::find(children, child);
    if (at == children.end())
        return X11Error::gone;

    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(raw, &xcb_shape_id);
    const bool shapes = shape && shape->present;
    // Each step is asked of all the windows at once, so that it costs one round trip.
    std::vector<Asked> asked;
    // Only windows after the child in the list are stacked above it.
    for (auto above = at + 1; above != children.end(); ++above)
        asked.push_back({*above, xcb_get_window_attributes(raw, *above), xcb_get_geometry(raw, *above),
                         shapes ? std::optional(xcb_shape_query_extents(raw, *above)) : std::nullopt});

    std::vector<PixelRect> covering;
    std::vector<Shaped> shaped;
    for (const Asked& window : asked) {
        const auto attributes = connection.reply(xcb_get_window_attributes_reply, window.attributes);
        const auto geometry = connection.reply(xcb_get_geometry_reply, window.geometry);
        const auto extents =
            window.extents ? std::optional(connection.reply(xcb_shape_query_extents_reply, *window.extents))
                           : std::nullopt;
        // A failed reply means the window vanished, so it covers nothing. Unmapped and input-only
        // windows draw nothing either.
        if (!attributes || !geometry || (extents && !*extents) ||
            attributes.value()->map_state != XCB_MAP_STATE_VIEWABLE ||
            attributes.value()->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue;
        const xcb_get_geometry_reply_t& place = *geometry.value();
        // Shaped windows wait for the second batch, since their outline, not their rectangle,
        // covers.
        if (extents && extents->value()->bounding_shaped) {
            // A shape is counted from the window's origin, inside its border.
            shaped.push_back({place.x + place.border_width, place.y + place.border_width,
                              xcb_shape_get_rectangles(raw, window.window, XCB_SHAPE_SK_BOUNDING)});
            continue;
        }
        // The border lies on both sides: width 300 with border 2 covers 304 pixels across, from
        // the border's outer corner.
        covering.push_back(
            {place.x, place.y, place.width + 2 * place.border_width, place.height + 2 * place.border_width});
    }
    // Second round trip: every rectangles request was sent in the loop above before this first
    // reply is awaited.
    for (const Shaped& outline : shaped) {
        const auto rectangles = connection.reply(xcb_shape_get_rectangles_reply, outline.rectangles);
        // A window whose shape cannot be read any more covers nothing.
        if (!rectangles)
            continue;
        const std::span<const xcb_rectangle_t> parts(
            xcb_shape_get_rectangles_rectangles(rectangles.value().get()),
            static_cast<std::size_t>(xcb_shape_get_rectangles_rectangles_length(rectangles.value().get())));
        // Shape rectangles count from the origin inside the border. For example, left 100 and
        // part.x 5 cover from x 105.
        for (const xcb_rectangle_t& part : parts)
            covering.push_back({outline.left + part.x, outline.top + part.y, part.width, part.height});
    }
    return covering;
}

} // namespace quillmere
