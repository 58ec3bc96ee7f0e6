#pragma once

#include "platform/HotKeys.h"
#include "platform/x11/X11Connection.h"

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>
#include <xcb/xcb_keysyms.h>

namespace quillmere {

// Global hot keys as passive key grabs on the root window. A chord is grabbed once for every combination
// of Caps Lock and Num Lock, so it fires whatever the locks; its key is the PC key at the place of the Mac
// key it names (the one table of platform/linux/XKeyCodes), whatever the layout, as chords are recorded.
//
// A chord another client has grabbed, or this one has registered, answers hotKeyExistsStatus with nothing
// left grabbed. A held key's auto-repeat fires nothing more: the server is asked (XKB) to repeat presses
// without the releases in between. When the keyboard's mapping changes, Num Lock is looked for again and
// the chords are grabbed with it where it now is. The grabs are released with the object.
class X11HotKeys final : public HotKeyRegistrar {
  public:
    // Carbon's paramErr: the chord names a key that a PC keyboard lacks.
    static constexpr HotKeyStatus noSuchKeyStatus = -50;
    // Carbon's eventInternalErr: the server refused the grab for another reason, or is gone.
    static constexpr HotKeyStatus refusedStatus = -9868;

    explicit X11HotKeys(X11Connection& connection);
    ~X11HotKeys() override;
    X11HotKeys(const X11HotKeys&) = delete;
    X11HotKeys& operator=(const X11HotKeys&) = delete;

    HotKeyHandlerToken installHotKeyHandler(PressedHandler handler) override;
    void removeHotKeyHandler(HotKeyHandlerToken token) override;
    Result<HotKeyRef, HotKeyStatus> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                   HotKeyId id) override;
    void unregisterHotKey(HotKeyRef ref) override;

  private:
    // What the server tells grabs apart by.
    struct Chord {
        xcb_keycode_t key = 0;
        std::uint16_t modifiers = 0;
        friend auto operator<=>(const Chord&, const Chord&) = default;
    };
    struct Registered {
        Chord chord;
        HotKeyId id;
    };
    struct KeySymbolsFree {
        void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
    };

    void useXkb();
    // Grabs the key with each of the modifier combinations; the status when one is refused, with those it
    // took released again.
    std::optional<HotKeyStatus> grab(Chord chord, const std::vector<std::uint16_t>& combinations);
    void ungrab(Chord chord, const std::vector<std::uint16_t>& combinations);
    std::uint16_t numLock();
    void keyboardChanged();
    void handle(const xcb_generic_event_t& event);
    void pressed(const xcb_key_press_event_t& press);

    X11Connection& connection_;
    std::unique_ptr<xcb_key_symbols_t, KeySymbolsFree> symbols_;
    X11Connection::ListenerId listener_;
    // The first event number of XKB, whose notifications then stand for the core MappingNotify; none
    // without XKB.
    std::optional<std::uint8_t> xkbEvents_;
    // Caps Lock, and Num Lock where the mapping puts it.
    std::uint16_t locks_ = XCB_MOD_MASK_LOCK;
    std::map<std::uint64_t, Registered> registered_;
    std::map<std::uint64_t, PressedHandler> handlers_;
    // Keys pressed as hot keys and not yet released, whose further presses are auto-repeat.
    std::set<xcb_keycode_t> held_;
    std::uint64_t nextRef_ = 1;
    std::uint64_t nextHandler_ = 1;
};

} // namespace quillmere
