/*
 * Compiles a named layout into an xkbcommon keymap once and answers what its keys type by building
 * a fresh xkb state for each question, so no modifier or lock state carries from one call to the
 * next. The keymap is held through a shared pointer, so copies of the object share one keymap,
 * freed with the last copy. The context is needed only while compiling and is released when load
 * returns.
 */
#include "platform/bridge/KeyboardLayoutKeys.h"

#include <xkbcommon/xkbcommon.h>

namespace quillmere {

void KeyboardLayoutKeys::ContextFree::operator()(xkb_context* context) const {
    xkb_context_unref(context);
}

void KeyboardLayoutKeys::KeymapFree::operator()(xkb_keymap* keymap) const {
    xkb_keymap_unref(keymap);
}

std::optional<KeyboardLayoutKeys> KeyboardLayoutKeys::load(const Name& name) {
    // The unique_ptr releases the context on every return from load, whether or not compiling
    // succeeded.
    const std::unique_ptr<xkb_context, ContextFree> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context)
        return std::nullopt;
    // Null fields take xkbcommon's defaults, as a compositor's own keymap does.
    const xkb_rule_names names{.rules = nullptr,
                               .model = nullptr,
                               .layout = name.layout.empty() ? nullptr : name.layout.c_str(),
                               .variant = name.variant.empty() ? nullptr : name.variant.c_str(),
                               .options = nullptr};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap)
        return std::nullopt;
    // The shared_ptr takes ownership with KeymapFree as its deleter, so the keymap is unreferenced
    // exactly once, when the last copy goes.
    return KeyboardLayoutKeys(name, std::shared_ptr<xkb_keymap>(keymap, KeymapFree{}));
}

std::optional<KeyboardLayoutKeys::Typed> KeyboardLayoutKeys::typed(std::uint32_t xKeyCode, bool shift) const {
    // A new state starts with no modifiers or locks set, so Caps Lock or an earlier query never
    // changes the answer.
    const std::unique_ptr<xkb_state, void (*)(xkb_state*)> state(xkb_state_new(keymap_.get()),
                                                                 xkb_state_unref);
    if (!state)
        return std::nullopt;
    const xkb_mod_index_t shiftIndex = xkb_keymap_mod_get_index(keymap_.get(), XKB_MOD_NAME_SHIFT);
    // Shift goes in as a depressed modifier at bit shiftIndex of the mask; with Shift at index 0,
    // for instance, the mask is 0x1.
    if (shift)
        xkb_state_update_mask(state.get(), xkb_mod_mask_t{1} << shiftIndex, 0, 0, 0, 0, 0);
    const xkb_keysym_t keysym = xkb_state_key_get_one_sym(state.get(), xKeyCode);
    if (keysym == XKB_KEY_NoSymbol)
        return std::nullopt;
    // Consumption is asked only when Shift was held, so an unshifted query always reports false.
    return Typed{keysym, shift && xkb_state_mod_index_is_consumed2(state.get(), xKeyCode, shiftIndex,
                                                                   XKB_CONSUMED_MODE_GTK) == 1};
}

std::string KeyboardLayoutKeys::described() const {
    // An empty layout reads as "the default", which still takes a variant: "the default
    // (nodeadkeys)".
    const std::string layout = name_.layout.empty() ? "the default" : name_.layout;
    return name_.variant.empty() ? layout : layout + " (" + name_.variant + ")";
}

} // namespace quillmere
