#pragma once

#include "platform/HotKeys.h"
#include "platform/LifetimeGuard.h"
#include "platform/bridge/Bridge.h"

#include <map>

namespace quillmere {

// Hot keys as the compositor's global shortcuts, registered by the bridge (KWin's, which the user sees in
// System Settings › Shortcuts; GNOME Shell's accelerators). Registering answers at once; the compositor's
// answer follows, and a refusal is logged and told to the refused handler. A bridge that starts again
// registers every hot key held. KWin
// gives a script no way to take a shortcut back: one unregistered stays with KWin and its presses are
// ignored here. A chord registered twice by this
// application answers hotKeyExistsStatus, as on the Mac.
class BridgeHotKeys final : public HotKeyRegistrar {
  public:
    explicit BridgeHotKeys(Bridge& bridge);
    ~BridgeHotKeys() override;
    BridgeHotKeys(const BridgeHotKeys&) = delete;
    BridgeHotKeys& operator=(const BridgeHotKeys&) = delete;

    HotKeyHandlerToken installHotKeyHandler(PressedHandler handler) override;
    void removeHotKeyHandler(HotKeyHandlerToken token) override;
    Result<HotKeyRef, HotKeyStatus> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                   HotKeyId id) override;
    void unregisterHotKey(HotKeyRef ref) override;
    void setRefusedHandler(RefusedHandler handler) override { refused_ = std::move(handler); }

    // A status that says the key cannot be a shortcut: it is none the chords can name.
    static constexpr HotKeyStatus unknownKeyStatus = -50;

  private:
    struct Registered {
        BridgeMessages::Shortcut shortcut;
        HotKeyId id;
    };

    std::vector<BridgeMessages::Shortcut> held() const;
    void pressed(const std::string& name);
    void refused(std::uint64_t ref, const std::string& keys, const std::string& error);

    Bridge& bridge_;
    Bridge::ListenerId listener_;
    std::map<std::uint64_t, Registered> registered_;
    std::uint64_t nextRef_ = 1;
    std::map<std::uint64_t, PressedHandler> handlers_;
    std::uint64_t nextHandler_ = 1;
    RefusedHandler refused_;
    LifetimeGuard lifetime_;
};

} // namespace quillmere
