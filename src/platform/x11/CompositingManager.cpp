/*
 * Looks up the owner of this screen's compositing-manager selection, for example _NET_WM_CM_S0 on
 * screen 0.
 */
#include "platform/x11/CompositingManager.h"

#include <string>

namespace quillmere {

bool compositingManagerRuns(X11Connection& connection) {
    const XAtom selection = connection.intern("_NET_WM_CM_S" + std::to_string(connection.screenNumber()));
    // An atom that could not be interned counts as no manager.
    if (selection == 0)
        return false;
    const auto owner =
        connection.reply(xcb_get_selection_owner_reply, xcb_get_selection_owner(connection.raw(), selection));
    // A failed reply also counts as none.
    return owner && owner.value()->owner != XCB_NONE;
}

} // namespace quillmere
