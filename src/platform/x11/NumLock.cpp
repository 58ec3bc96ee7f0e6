#include "platform/x11/NumLock.h"

#include "platform/x11/GrabModifiers.h"

#include <X11/keysym.h>

namespace quillmere {

std::uint16_t numLockModifier(X11Connection& connection, xcb_key_symbols_t* symbols) {
    const X11Reply<xcb_keycode_t> keys(xcb_key_symbols_get_keycode(symbols, XK_Num_Lock));
    const auto mapping =
        connection.reply(xcb_get_modifier_mapping_reply, xcb_get_modifier_mapping(connection.raw()));
    if (!keys || !mapping)
        return 0;
    std::size_t count = 0;
    while (keys.get()[count] != XCB_NO_SYMBOL)
        ++count;
    const xcb_get_modifier_mapping_reply_t* read = mapping.value().get();
    return modifierOfKeys({xcb_get_modifier_mapping_keycodes(read),
                           static_cast<std::size_t>(xcb_get_modifier_mapping_keycodes_length(read))},
                          read->keycodes_per_modifier, {keys.get(), count});
}

} // namespace quillmere
