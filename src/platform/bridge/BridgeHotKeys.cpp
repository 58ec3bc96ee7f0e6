/*
 * Registers the application's hot keys as compositor shortcuts through the bridge and passes their
 * presses on to the installed handlers. The constructor hooks into the bridge and the host: it
 * listens for shortcutPressed changes, gives the bridge a callback that lists the held shortcuts,
 * and watches the keyboard layout. The destructor clears the shortcut callback and stops
 * listening. registerHotKey turns a key code and modifiers into a shortcut, records it under a
 * fresh reference and asks the bridge to take it when the bridge is answering. Refusals arrive
 * later through the refused handler, and every deferred callback is wrapped by lifetime_ so it
 * does nothing once this object is gone.
 */
#include "platform/bridge/BridgeHotKeys.h"

#include "platform/Log.h"
#include "platform/bridge/ShortcutKeys.h"

#include <algorithm>

namespace quillmere {

BridgeHotKeys::BridgeHotKeys(Bridge& bridge, Bridge::Host& host) : bridge_(bridge), host_(host) {
    // Only shortcut presses matter here; every other mirror change is ignored.
    listener_ = bridge_.listen([this](const MirrorChange& change) {
        if (change.kind == MirrorChange::Kind::shortcutPressed)
            pressed(change.name);
    });
    // The bridge pulls the list through held() whenever it needs it, so entries added or erased
    // later are picked up without telling it.
    bridge_.setShortcuts([this] { return held(); });
    // The first layout reported is taken quietly; only later switches reach the keys-changed
    // handler (see layoutIs).
    host_.watchKeyboardLayout([this](const KeyboardLayoutKeys::Name& name) { layoutIs(name); });
}

BridgeHotKeys::~BridgeHotKeys() {
    bridge_.setShortcuts(nullptr);
    bridge_.stopListening(listener_);
}

HotKeyHandlerToken BridgeHotKeys::installHotKeyHandler(PressedHandler handler) {
    // Tokens start at 1 and only grow, so a removed token is never handed out again by this
    // object.
    handlers_.emplace(nextHandler_, std::move(handler));
    return {nextHandler_++};
}

void BridgeHotKeys::removeHotKeyHandler(HotKeyHandlerToken token) {
    // Erasing a token that is not installed does nothing.
    handlers_.erase(token.value);
}

std::optional<Result<BridgeMessages::Shortcut, std::string>>
BridgeHotKeys::shortcutOf(std::uint32_t keyCode, std::uint32_t modifiers) const {
    // With a layout, its answer is returned as it is, an error included; without one, the
    // layout-free mapping is used, and its absence means no chord names the key.
    if (layout_)
        return shortcutWithShiftApplied(keyCode, modifiers, *layout_);
    if (auto shortcut = quillmere::shortcutOf(keyCode, modifiers))
        return std::move(*shortcut);
    return std::nullopt;
}

Result<HotKeyRef, HotKeyStatus> BridgeHotKeys::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                              HotKeyId id) {
    // Three outcomes follow: no shortcut gives unknownKeyStatus, an error registers a placeholder
    // and reports the refusal, and a value is checked for duplicates and registered.
    const auto shortcut = shortcutOf(keyCode, modifiers);
    if (!shortcut)
        return unknownKeyStatus;
    // Taken before the duplicate check, so a duplicate uses up a number without registering
    // anything.
    const std::uint64_t ref = nextRef_++;
    if (!*shortcut) {
        log(LogLevel::error, "the hot key %{public}s is not registered: %{public}s",
            quillmere::shortcutOf(keyCode, modifiers)->keys, shortcut->error());
        // Kept without a shortcut, so held() leaves it out and no press matches it, yet the
        // reference stays valid for unregisterHotKey.
        registered_.emplace(ref, Registered{std::nullopt, id});
        // Told once the caller holds the reference.
        bridge_.queue().after(MainQueue::Duration::zero(),
                              lifetime_.guarded([this, ref, why = shortcut->error()] {
                                  // Both are checked when the task runs: the handler may be set
                                  // after registering, and the caller may already have
                                  // unregistered.
                                  if (refused_ && registered_.contains(ref))
                                      refused_(HotKeyRef{ref}, why);
                              }));
        return HotKeyRef{ref};
    }
    const BridgeMessages::Shortcut& keys = **shortcut;
    // Shortcut equality compares name, title, keys and keyCode; placeholder entries hold none and
    // never match.
    if (std::ranges::any_of(registered_, [&](const auto& entry) { return entry.second.shortcut == keys; }))
        return hotKeyExistsStatus;
    registered_.emplace(ref, Registered{keys, id});
    // A bridge that answers later registers it with the others when it says Hello.
    if (!bridge_.answering())
        return HotKeyRef{ref};
    bridge_.ask(
        [&](std::int64_t request) { return BridgeMessages::Request::registerShortcut(request, keys); },
        lifetime_.guarded([this, ref, keys](const BridgeMessages::RequestResult& result) {
            if (!result.ok) {
                refused(ref, keys.keys, result.error);
                return;
            }
            // A nullopt reason means the host found nothing wrong.
            host_.checkShortcut(keys, lifetime_.guarded([this, ref, keys](std::optional<std::string> why) {
                if (why)
                    refused(ref, keys.keys, *why);
            }));
        }));
    return HotKeyRef{ref};
}

// Where the layout cannot be read, the keys are told for xkbcommon's default one, as the compositor falls
// back to it.
void BridgeHotKeys::layoutIs(const KeyboardLayoutKeys::Name& name) {
    auto layout = KeyboardLayoutKeys::load(name);
    if (!layout) {
        log(LogLevel::error,
            "the keyboard layout %{public}s is not known here: hot keys are registered for the "
            "default one",
            name.layout);
        // Loading with an empty name asks for the default layout.
        layout = KeyboardLayoutKeys::load({});
    }
    // If even the default cannot be loaded, the layout in use stays; an unchanged layout name
    // changes nothing.
    if (!layout || (layout_ && layout_->name() == layout->name()))
        return;
    // The first layout set is not a switch: nothing was registered for another layout before it,
    // so no one is told.
    const bool switched = layout_.has_value();
    layout_ = std::move(layout);
    if (!switched)
        return;
    log(LogLevel::default_, "the keyboard layout is now %{public}s: hot keys registered again for it",
        layout_->described());
    if (keysChanged_)
        keysChanged_();
}

void BridgeHotKeys::refused(std::uint64_t ref, const std::string& keys, const std::string& error) {
    // The message reads "<compositor> did not take these keys: <error>", with the compositor's
    // name as the host reports it.
    const std::string compositor = bridge_.host().compositor();
    log(LogLevel::error, "%{public}s did not take the shortcut %{public}s: %{public}s", compositor, keys,
        error);
    // One unregistered since is no longer the caller's concern.
    if (refused_ && registered_.contains(ref))
        refused_(HotKeyRef{ref}, compositor + " did not take these keys: " + error);
}

void BridgeHotKeys::unregisterHotKey(HotKeyRef ref) {
    registered_.erase(ref.value);
}

std::vector<BridgeMessages::Shortcut> BridgeHotKeys::held() const {
    std::vector<BridgeMessages::Shortcut> shortcuts;
    // std::map iterates in reference order, so the list follows registration order.
    for (const auto& [ref, registered] : registered_)
        if (registered.shortcut)
            shortcuts.push_back(*registered.shortcut);
    return shortcuts;
}

// A handler may remove handlers, or unregister the hot key, while it runs.
void BridgeHotKeys::pressed(const std::string& name) {
    // Ids are gathered first so that a handler unregistering hot keys does not disturb this loop
    // over registered_.
    std::vector<HotKeyId> ids;
    for (const auto& [ref, registered] : registered_)
        if (registered.shortcut && registered.shortcut->name == name)
            ids.push_back(registered.id);
    // A handler may destroy this object; once it has, nothing more is read from it.
    const auto alive = lifetime_.watch();
    for (const HotKeyId id : ids) {
        std::vector<std::uint64_t> tokens;
        // Tokens are copied for each id: a handler removed meanwhile is skipped by the find, and
        // one installed meanwhile is first called for the next id.
        for (const auto& [token, handler] : handlers_)
            tokens.push_back(token);
        for (std::uint64_t token : tokens) {
            if (!alive.alive())
                return;
            if (const auto handler = handlers_.find(token); handler != handlers_.end()) {
                // A copy, so a handler that removes itself keeps running on a live function
                // object.
                const PressedHandler copy = handler->second;
                copy(id);
            }
        }
    }
}

} // namespace quillmere
