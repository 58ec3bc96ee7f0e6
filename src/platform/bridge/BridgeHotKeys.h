#pragma once

#include "platform/HotKeys.h"
#include "platform/LifetimeGuard.h"
#include "platform/bridge/Bridge.h"

#include <map>
#include <optional>

namespace quillmere {

// Hot keys as the compositor's global shortcuts, registered by the bridge (KWin's, which the user sees in
// System Settings › Shortcuts; GNOME Shell's accelerators). Registering answers at once; the compositor's
// answer follows, and a refusal is logged and told to the refused handler. A bridge that starts again
// registers every hot key held. KWin
// gives a script no way to take a shortcut back: one unregistered stays with KWin and its presses are
// ignored here. A chord registered twice by this
// application answers hotKeyExistsStatus, as on the Mac.
//
// Where the compositor looks shortcuts up by the key with Shift applied through the user's keyboard layout
// (KWin), each chord is registered in those keys for the layout in use, and a chord that no key of the
// layout makes is refused, saying why; a switch of layout is told to the keys-changed handler, whose
// registering again takes the new layout's keys.
class BridgeHotKeys final : public HotKeyRegistrar {
  public:
    BridgeHotKeys(Bridge& bridge, Bridge::Host& host);
    ~BridgeHotKeys() override;
    BridgeHotKeys(const BridgeHotKeys&) = delete;
    BridgeHotKeys& operator=(const BridgeHotKeys&) = delete;

    HotKeyHandlerToken installHotKeyHandler(PressedHandler handler) override;
    void removeHotKeyHandler(HotKeyHandlerToken token) override;
    Result<HotKeyRef, HotKeyStatus> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                   HotKeyId id) override;
    void unregisterHotKey(HotKeyRef ref) override;
    void setRefusedHandler(RefusedHandler handler) override { refused_ = std::move(handler); }
    void setKeysChangedHandler(std::function<void()> handler) override { keysChanged_ = std::move(handler); }

    // A status that says the key cannot be a shortcut: it is none the chords can name.
    static constexpr HotKeyStatus unknownKeyStatus = -50;

  private:
    struct Registered {
        // None for a chord the layout in use does not make.
        std::optional<BridgeMessages::Shortcut> shortcut;
        HotKeyId id;
    };

    // The shortcut of the chord on this compositor, or why it has none; none for a key no chord names.
    std::optional<Result<BridgeMessages::Shortcut, std::string>> shortcutOf(std::uint32_t keyCode,
                                                                            std::uint32_t modifiers) const;
    void layoutIs(const KeyboardLayoutKeys::Name& name);
    std::vector<BridgeMessages::Shortcut> held() const;
    void pressed(const std::string& name);
    void refused(std::uint64_t ref, const std::string& keys, const std::string& error);

    Bridge& bridge_;
    Bridge::Host& host_;
    Bridge::ListenerId listener_;
    // The layout in use, where the compositor matches by what the keys type.
    std::optional<KeyboardLayoutKeys> layout_;
    std::map<std::uint64_t, Registered> registered_;
    std::uint64_t nextRef_ = 1;
    std::map<std::uint64_t, PressedHandler> handlers_;
    std::uint64_t nextHandler_ = 1;
    RefusedHandler refused_;
    std::function<void()> keysChanged_;
    LifetimeGuard lifetime_;
};

} // namespace quillmere
