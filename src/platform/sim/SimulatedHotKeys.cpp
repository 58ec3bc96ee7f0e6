/*
 * Keeps this application's simulated hot keys in the shared world. Handlers and registrations each
 * take numbers from their own counter. Registration fails with a configured failure first, or with
 * the exists status when the chord is taken. A press of an owned chord reaches the handlers later,
 * through the main queue, and only those still installed then.
 */
#include "platform/sim/SimulatedHotKeys.h"

#include <vector>

namespace quillmere {

HotKeyHandlerToken SimulatedHotKeys::installHotKeyHandler(PressedHandler handler) {
    // Numbers only grow, so a removed handler's token never matches a newer handler.
    const std::uint64_t token = world_.hotKeys.nextHandler++;
    world_.hotKeys.handlers.emplace(token, std::move(handler));
    return {token};
}

void SimulatedHotKeys::removeHotKeyHandler(HotKeyHandlerToken token) {
    world_.hotKeys.handlers.erase(token.value);
}

Result<HotKeyRef, HotKeyStatus> SimulatedHotKeys::registerHotKey(std::uint32_t keyCode,
                                                                 std::uint32_t modifiers, HotKeyId id) {
    if (world_.hotKeys.failure)
        return *world_.hotKeys.failure;
    const sim::HotKeyChord chord{keyCode, modifiers};
    // A chord registered here or held by another application gives the same status.
    if (world_.hotKeys.own(chord) || world_.hotKeys.heldElsewhere.contains(chord))
        return hotKeyExistsStatus;
    const std::uint64_t ref = world_.hotKeys.nextRef++;
    world_.hotKeys.registered.emplace(ref, sim::RegisteredHotKey{chord, id});
    return HotKeyRef{ref};
}

void SimulatedHotKeys::unregisterHotKey(HotKeyRef ref) {
    world_.hotKeys.registered.erase(ref.value);
}

void SimulatedHotKeys::press(sim::HotKeyChord chord) {
    const sim::RegisteredHotKey* registered = world_.hotKeys.own(chord);
    if (!registered)
        return;
    // Deferred with zero delay, so handlers run after press returns; the guard drops the call if
    // the hot keys are gone.
    queue_.after(MainQueue::Duration::zero(), lifetime_.guarded([this, id = registered->id] {
        std::vector<std::uint64_t> tokens;
        for (const auto& [token, handler] : world_.hotKeys.handlers)
            tokens.push_back(token);
        // Looked up one by one, because a handler may remove another or itself.
        for (const std::uint64_t token : tokens)
            if (const auto found = world_.hotKeys.handlers.find(token);
                found != world_.hotKeys.handlers.end()) {
                // Copied before the call, so it stays alive even when it erases its own entry.
                const auto handler = found->second;
                handler(id);
            }
    }));
}

} // namespace quillmere
