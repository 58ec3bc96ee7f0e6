/*
 * The property already read costs no request. The X-Resource fallback costs one round trip, and it
 * is tried only after the server is known to have the extension.
 */
#include "platform/x11/ClientProcess.h"

#include <xcb/res.h>

namespace quillmere {

std::optional<std::int32_t> clientProcess(X11Connection& connection, XWindow window,
                                          const X11Property& wmPid) {
    // A pid of zero is not taken; it falls through to the server's answer.
    if (const auto pid = wmPid.cardinal(); pid && *pid > 0)
        return static_cast<std::int32_t>(*pid);
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection.raw(), &xcb_res_id);
    // Without X-Resource on the server there is no other source, so the answer is none.
    if (!extension || !extension->present)
        return std::nullopt;
    xcb_res_client_id_spec_t query{.client = window, .mask = XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    const auto ids = connection.reply(xcb_res_query_client_ids_reply,
                                      xcb_res_query_client_ids(connection.raw(), 1, &query));
    if (!ids)
        return std::nullopt;
    for (auto id = xcb_res_query_client_ids_ids_iterator(ids->get()); id.rem;
         xcb_res_client_id_value_next(&id)) {
        // The length is in bytes; a process id takes four.
        const auto& [answered, bytes] = *id.data;
        // Only an entry of the pid kind with at least four bytes is read, and the first such entry
        // is used.
        if (answered.mask == XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID && bytes >= sizeof(std::uint32_t))
            return static_cast<std::int32_t>(*xcb_res_client_id_value_value(id.data));
    }
    return std::nullopt;
}

} // namespace quillmere
