#include "platform/x11/TopLevelWindow.h"

namespace quillmere {

X11Result<XWindow> topLevelWindow(X11Connection& connection, XWindow window) {
    while (true) {
        const auto tree = connection.reply(xcb_query_tree_reply, xcb_query_tree(connection.raw(), window));
        if (!tree)
            return tree.error();
        if (tree.value()->parent == tree.value()->root || tree.value()->parent == XCB_WINDOW_NONE)
            return window;
        window = tree.value()->parent;
    }
}

} // namespace quillmere
