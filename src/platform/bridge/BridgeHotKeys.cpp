#include "platform/bridge/BridgeHotKeys.h"

#include "platform/Log.h"
#include "platform/bridge/ShortcutKeys.h"

#include <algorithm>

namespace quillmere {

BridgeHotKeys::BridgeHotKeys(Bridge& bridge) : bridge_(bridge) {
    listener_ = bridge_.listen([this](const MirrorChange& change) {
        if (change.kind == MirrorChange::Kind::shortcutPressed)
            pressed(change.name);
    });
    bridge_.setShortcuts([this] { return held(); });
}

BridgeHotKeys::~BridgeHotKeys() {
    bridge_.setShortcuts(nullptr);
    bridge_.stopListening(listener_);
}

HotKeyHandlerToken BridgeHotKeys::installHotKeyHandler(PressedHandler handler) {
    handlers_.emplace(nextHandler_, std::move(handler));
    return {nextHandler_++};
}

void BridgeHotKeys::removeHotKeyHandler(HotKeyHandlerToken token) {
    handlers_.erase(token.value);
}

Result<HotKeyRef, HotKeyStatus> BridgeHotKeys::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                              HotKeyId id) {
    const auto shortcut = shortcutOf(keyCode, modifiers);
    if (!shortcut)
        return unknownKeyStatus;
    if (std::ranges::any_of(registered_,
                            [&](const auto& entry) { return entry.second.shortcut == *shortcut; }))
        return hotKeyExistsStatus;
    const std::uint64_t ref = nextRef_++;
    registered_.emplace(ref, Registered{*shortcut, id});
    // A bridge that answers later registers it with the others when it says Hello.
    if (!bridge_.answering())
        return HotKeyRef{ref};
    bridge_.ask(
        [&](std::int64_t request) { return BridgeMessages::Request::registerShortcut(request, *shortcut); },
        lifetime_.guarded([this, ref, keys = shortcut->keys](const BridgeMessages::RequestResult& result) {
            if (!result.ok)
                refused(ref, keys, result.error);
        }));
    return HotKeyRef{ref};
}

void BridgeHotKeys::refused(std::uint64_t ref, const std::string& keys, const std::string& error) {
    const std::string compositor = bridge_.host().compositor();
    log(LogLevel::error, "%{public}s did not take the shortcut %{public}s: %{public}s", compositor, keys, error);
    // One unregistered since is no longer the caller's concern.
    if (refused_ && registered_.contains(ref))
        refused_(HotKeyRef{ref}, compositor + " did not take these keys: " + error);
}

void BridgeHotKeys::unregisterHotKey(HotKeyRef ref) {
    registered_.erase(ref.value);
}

std::vector<BridgeMessages::Shortcut> BridgeHotKeys::held() const {
    std::vector<BridgeMessages::Shortcut> shortcuts;
    for (const auto& [ref, registered] : registered_)
        shortcuts.push_back(registered.shortcut);
    return shortcuts;
}

// A handler may remove handlers, or unregister the hot key, while it runs.
void BridgeHotKeys::pressed(const std::string& name) {
    std::vector<HotKeyId> ids;
    for (const auto& [ref, registered] : registered_)
        if (registered.shortcut.name == name)
            ids.push_back(registered.id);
    const auto alive = lifetime_.watch();
    for (const HotKeyId id : ids) {
        std::vector<std::uint64_t> tokens;
        for (const auto& [token, handler] : handlers_)
            tokens.push_back(token);
        for (std::uint64_t token : tokens) {
            if (!alive.alive())
                return;
            if (const auto handler = handlers_.find(token); handler != handlers_.end()) {
                const PressedHandler copy = handler->second;
                copy(id);
            }
        }
    }
}

} // namespace quillmere
