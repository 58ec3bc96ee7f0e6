#pragma once

#include "platform/HotKeys.h"
#include "platform/LifetimeGuard.h"
#include "platform/MainQueue.h"
#include "platform/sim/SimulatedWorld.h"

#include <cstdint>

namespace quillmere {

// The simulated desktop's global hot keys: this application's registrations and handlers, beside the
// chords that other applications hold.
class SimulatedHotKeys final : public HotKeyRegistrar {
  public:
    SimulatedHotKeys(sim::World& world, MainQueue& queue) : world_(world), queue_(queue) {}
    SimulatedHotKeys(const SimulatedHotKeys&) = delete;
    SimulatedHotKeys& operator=(const SimulatedHotKeys&) = delete;

    HotKeyHandlerToken installHotKeyHandler(PressedHandler handler) override;
    void removeHotKeyHandler(HotKeyHandlerToken token) override;
    Result<HotKeyRef, HotKeyStatus> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                   HotKeyId id) override;
    void unregisterHotKey(HotKeyRef ref) override;

    // The user pressed the chord: when this application registered it, its handlers hear of it through the
    // main queue.
    void press(sim::HotKeyChord chord);

  private:
    sim::World& world_;
    MainQueue& queue_;
    // Lets queued presses find out that the hot keys are gone.
    LifetimeGuard lifetime_;
};

} // namespace quillmere
