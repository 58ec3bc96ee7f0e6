#pragma once

// The windows a person sees on the X server the test runs on, found by title and placed on the screen, read
// straight from the server. Debian 12's xdotool ends its search with an X error, and lists nothing, when any
// window is destroyed while it reads the tree; here such a window is simply not one of those found.

#include <QRect>
#include <QRegularExpression>
#include <QStringList>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace quillmere {

namespace shownWindowsDetail {

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

template <class Value> using Owned = std::unique_ptr<Value, decltype(&std::free)>;
template <class Value> Owned<Value> owned(Value* value) {
    return Owned<Value>(value, &std::free);
}

inline Connection connect() {
    Connection connection(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connection.get()))
        return nullptr;
    return connection;
}

inline xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

inline std::optional<QString> textProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                                           xcb_atom_t type) {
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, 4096), nullptr));
    if (!reply || reply->format != 8 || reply->type == XCB_ATOM_NONE)
        return std::nullopt;
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

} // namespace shownWindowsDetail

// The viewable windows whose title (_NET_WM_NAME, else WM_NAME) matches the pattern, ignoring case, by id in
// decimal, from the bottom of the tree to its top, as `xdotool search --onlyvisible --name` lists them.
inline QStringList windowsNamed(const QString& pattern) {
    using namespace shownWindowsDetail;
    QStringList found;
    const Connection connection = connect();
    if (!connection)
        return found;
    xcb_connection_t* raw = connection.get();
    const QRegularExpression title(pattern, QRegularExpression::CaseInsensitiveOption);
    const xcb_atom_t netWmName = atom(raw, "_NET_WM_NAME"), utf8 = atom(raw, "UTF8_STRING");
    const std::function<void(xcb_window_t)> visit = [&](xcb_window_t window) {
        const auto tree = owned(xcb_query_tree_reply(raw, xcb_query_tree(raw, window), nullptr));
        if (!tree)
            return;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            const xcb_window_t child = children[i];
            const auto attributes =
                owned(xcb_get_window_attributes_reply(raw, xcb_get_window_attributes(raw, child), nullptr));
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
                auto name = textProperty(raw, child, netWmName, utf8);
                if (!name)
                    name = textProperty(raw, child, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY);
                if (name && title.match(*name).hasMatch())
                    found.push_back(QString::number(child));
            }
            visit(child);
        }
    };
    visit(xcb_setup_roots_iterator(xcb_get_setup(raw)).data->root);
    return found;
}

// The place of a window's own area on the screen, without the window manager's frame; none once it is gone.
inline std::optional<QRect> areaOf(const QString& window) {
    using namespace shownWindowsDetail;
    const Connection connection = connect();
    if (!connection)
        return std::nullopt;
    xcb_connection_t* raw = connection.get();
    const xcb_window_t id = window.toUInt();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(raw)).data->root;
    const auto geometry = owned(xcb_get_geometry_reply(raw, xcb_get_geometry(raw, id), nullptr));
    const auto origin =
        owned(xcb_translate_coordinates_reply(raw, xcb_translate_coordinates(raw, id, root, 0, 0), nullptr));
    if (!geometry || !origin)
        return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

// The area of the first viewable window whose title matches; none when no window is shown so.
inline std::optional<QRect> shownWindow(const QString& pattern) {
    const QStringList found = windowsNamed(pattern);
    return found.isEmpty() ? std::nullopt : areaOf(found.first());
}

} // namespace quillmere
