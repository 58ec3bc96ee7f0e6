#pragma once

#include "core/Result.h"

#include <cstdint>
#include <functional>
#include <string>

namespace quillmere {

// The name a hot key is registered under and reported back with when pressed.
struct HotKeyId {
    std::uint32_t signature = 0;
    std::uint32_t id = 0;
    friend bool operator==(const HotKeyId&, const HotKeyId&) = default;
};

// One hot key registered by this application; never reused.
struct HotKeyRef {
    std::uint64_t value = 0;
    friend bool operator==(const HotKeyRef&, const HotKeyRef&) = default;
};

// Identifies an installed press handler; never reused either.
struct HotKeyHandlerToken {
    std::uint64_t value = 0;
    friend bool operator==(const HotKeyHandlerToken&, const HotKeyHandlerToken&) = default;
};

// A status of the event manager; 0 is success.
using HotKeyStatus = std::int32_t;

// System-wide keys: a key code with a modifier mask that reaches this application whichever application
// is in front.
class HotKeyRegistrar {
  public:
    // The answer when the chord is registered already, by another application or by this one.
    static constexpr HotKeyStatus hotKeyExistsStatus = -9878;

    using PressedHandler = std::function<void(HotKeyId)>;
    // Told of a hot key that the system refused after registerHotKey answered with it, and why, in the
    // system's words.
    using RefusedHandler = std::function<void(HotKeyRef, const std::string& why)>;

    virtual ~HotKeyRegistrar() = default;

    // Calls handler, on the main queue, with the id of every hot key of this application that is pressed,
    // until removed.
    virtual HotKeyHandlerToken installHotKeyHandler(PressedHandler handler) = 0;
    // Unknown and removed tokens are ignored.
    virtual void removeHotKeyHandler(HotKeyHandlerToken token) = 0;

    // `modifiers` is a Carbon modifier mask. The error is the status of the failure, 0 when the system
    // answered success without a hot key.
    virtual Result<HotKeyRef, HotKeyStatus> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                           HotKeyId id) = 0;
    // Unknown and unregistered references are ignored.
    virtual void unregisterHotKey(HotKeyRef ref) = 0;

    // Replaces the handler of refusals that come after registering, called on the main queue; none removes
    // it. A registrar whose first answer is final (the Mac's, X11's grabs) never calls it.
    virtual void setRefusedHandler(RefusedHandler handler) { (void)handler; }

    // Replaces the handler told, on the main queue, that the keys the hot keys stand for changed: the user
    // switched keyboard layouts where the system looks hot keys up by what the keys type. Registering them
    // all again takes the new keys, and tells anew which are refused. None removes it; a registrar whose
    // keys never change never calls it.
    virtual void setKeysChangedHandler(std::function<void()> handler) { (void)handler; }
};

} // namespace quillmere
