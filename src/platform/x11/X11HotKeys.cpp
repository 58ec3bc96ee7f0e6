#include "platform/x11/X11HotKeys.h"

#include "platform/Log.h"
#include "platform/linux/XKeyCodes.h"
#include "platform/x11/GrabModifiers.h"
#include "platform/x11/NumLock.h"

#include <algorithm>
#include <iterator>
// The XKB header of xcb names a field after a keyword of C++; included last, so nothing else sees the name.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace quillmere {

namespace {

// The core protocol's error for a grab that another client holds.
constexpr std::uint8_t badAccess = 10;

std::vector<std::uint16_t> without(const std::vector<std::uint16_t>& all,
                                   const std::vector<std::uint16_t>& some) {
    std::vector<std::uint16_t> rest;
    std::ranges::set_difference(all, some, std::back_inserter(rest));
    return rest;
}

} // namespace

X11HotKeys::X11HotKeys(X11Connection& connection)
    : connection_(connection), symbols_(xcb_key_symbols_alloc(connection.raw())) {
    listener_ = connection_.listen([this](const xcb_generic_event_t& event) { handle(event); });
    useXkb();
    locks_ = XCB_MOD_MASK_LOCK | numLock();
}

X11HotKeys::~X11HotKeys() {
    connection_.stopListening(listener_);
    for (const auto& [ref, hotKey] : registered_)
        ungrab(hotKey.chord, withEveryLock(hotKey.chord.modifiers, locks_));
}

// Without XKB a held key repeats as releases and presses in pairs, and each pair would fire again.
void X11HotKeys::useXkb() {
    xcb_connection_t* raw = connection_.raw();
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(raw, &xcb_xkb_id);
    if (!xkb || !xkb->present)
        return;
    const auto used =
        connection_.reply(xcb_xkb_use_extension_reply,
                          xcb_xkb_use_extension(raw, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION));
    if (!used || !(*used)->supported)
        return;
    xkbEvents_ = xkb->first_event;
    constexpr std::uint32_t detectableRepeat = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    (void)connection_.reply(
        xcb_xkb_per_client_flags_reply,
        xcb_xkb_per_client_flags(raw, XCB_XKB_ID_USE_CORE_KBD, detectableRepeat, detectableRepeat, 0, 0, 0));
    // A client of XKB is no longer sent the core MappingNotify for a new keyboard map, only these.
    constexpr std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    constexpr std::uint16_t parts = XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP;
    xcb_xkb_select_events(raw, XCB_XKB_ID_USE_CORE_KBD, events, 0, events, parts, parts, nullptr);
    connection_.flush();
}

HotKeyHandlerToken X11HotKeys::installHotKeyHandler(PressedHandler handler) {
    const std::uint64_t token = nextHandler_++;
    handlers_.emplace(token, std::move(handler));
    return {token};
}

void X11HotKeys::removeHotKeyHandler(HotKeyHandlerToken token) {
    handlers_.erase(token.value);
}

Result<HotKeyRef, HotKeyStatus> X11HotKeys::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                           HotKeyId id) {
    const auto key = keyCode <= 0xFFFF ? xKeyCode(static_cast<std::uint16_t>(keyCode)) : std::nullopt;
    const xcb_setup_t* setup = xcb_get_setup(connection_.raw());
    if (!key || *key < setup->min_keycode || *key > setup->max_keycode)
        return noSuchKeyStatus;
    const Chord chord{static_cast<xcb_keycode_t>(*key), xModifiers(modifiers)};
    if (std::ranges::any_of(registered_, [&](const auto& entry) { return entry.second.chord == chord; }))
        return hotKeyExistsStatus;
    if (const auto refused = grab(chord, withEveryLock(chord.modifiers, locks_)))
        return *refused;
    const std::uint64_t ref = nextRef_++;
    registered_.emplace(ref, Registered{chord, id});
    return HotKeyRef{ref};
}

void X11HotKeys::unregisterHotKey(HotKeyRef ref) {
    const auto found = registered_.find(ref.value);
    if (found == registered_.end())
        return;
    ungrab(found->second.chord, withEveryLock(found->second.chord.modifiers, locks_));
    registered_.erase(found);
}

// All grabs are sent before the first answer is awaited: one round trip for the chord.
std::optional<HotKeyStatus> X11HotKeys::grab(Chord chord, const std::vector<std::uint16_t>& combinations) {
    xcb_connection_t* raw = connection_.raw();
    std::vector<xcb_void_cookie_t> cookies;
    for (const std::uint16_t modifiers : combinations)
        cookies.push_back(xcb_grab_key_checked(raw, 0, connection_.root(), modifiers, chord.key,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::optional<HotKeyStatus> refused;
    std::vector<std::uint16_t> taken;
    for (std::size_t index = 0; index < cookies.size(); ++index) {
        const X11Reply<xcb_generic_error_t> error(xcb_request_check(raw, cookies[index]));
        if (!error && connection_.connected())
            taken.push_back(combinations[index]);
        else if (error && error->error_code == badAccess)
            refused = hotKeyExistsStatus;
        else if (!refused)
            refused = refusedStatus;
    }
    // Hands on what came along with the answers.
    connection_.flush();
    if (refused)
        ungrab(chord, taken);
    return refused;
}

void X11HotKeys::ungrab(Chord chord, const std::vector<std::uint16_t>& combinations) {
    for (const std::uint16_t modifiers : combinations)
        xcb_ungrab_key(connection_.raw(), chord.key, connection_.root(), modifiers);
    connection_.flush();
}

std::uint16_t X11HotKeys::numLock() {
    return numLockModifier(connection_, symbols_.get());
}

// Key codes name places on the keyboard, which a new map leaves where they are; only Num Lock may have moved.
// The new combinations are grabbed before the old ones are let go, so no press falls in between.
void X11HotKeys::keyboardChanged() {
    symbols_.reset(xcb_key_symbols_alloc(connection_.raw()));
    const std::uint16_t before = locks_;
    locks_ = XCB_MOD_MASK_LOCK | numLock();
    if (locks_ == before)
        return;
    for (const auto& [ref, hotKey] : registered_) {
        const auto old = withEveryLock(hotKey.chord.modifiers, before);
        const auto now = withEveryLock(hotKey.chord.modifiers, locks_);
        if (grab(hotKey.chord, without(now, old)))
            log(LogLevel::error, "hot key %u: another application holds it with Num Lock on", hotKey.id.id);
        ungrab(hotKey.chord, without(old, now));
    }
}

void X11HotKeys::handle(const xcb_generic_event_t& event) {
    // Events another client sent (with the high bit set) are not the keyboard's.
    switch (event.response_type) {
    case XCB_KEY_PRESS:
        pressed(reinterpret_cast<const xcb_key_press_event_t&>(event));
        return;
    case XCB_KEY_RELEASE:
        held_.erase(reinterpret_cast<const xcb_key_release_event_t&>(event).detail);
        return;
    case XCB_MAPPING_NOTIFY:
        if (!xkbEvents_ &&
            reinterpret_cast<const xcb_mapping_notify_event_t&>(event).request != XCB_MAPPING_POINTER)
            keyboardChanged();
        return;
    default:
        break;
    }
    if (!xkbEvents_ || event.response_type != *xkbEvents_)
        return;
    // Every XKB event names its kind in the same place.
    const std::uint8_t kind = reinterpret_cast<const xcb_xkb_map_notify_event_t&>(event).xkbType;
    if (kind == XCB_XKB_NEW_KEYBOARD_NOTIFY || kind == XCB_XKB_MAP_NOTIFY)
        keyboardChanged();
}

void X11HotKeys::pressed(const xcb_key_press_event_t& press) {
    if (press.event != connection_.root() || !held_.insert(press.detail).second)
        return;
    const Chord chord{press.detail, chordModifiers(press.state, locks_)};
    const auto found =
        std::ranges::find_if(registered_, [&](const auto& entry) { return entry.second.chord == chord; });
    if (found == registered_.end())
        return;
    const HotKeyId id = found->second.id;
    std::vector<std::uint64_t> tokens;
    for (const auto& [token, handler] : handlers_)
        tokens.push_back(token);
    // Looked up one by one, because a handler may remove another or itself.
    for (const std::uint64_t token : tokens)
        if (const auto handler = handlers_.find(token); handler != handlers_.end()) {
            const PressedHandler call = handler->second;
            call(id);
        }
}

} // namespace quillmere
