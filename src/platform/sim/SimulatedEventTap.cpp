/*
 * Simulates event taps. createTap records each tap in the world by id and in tapOrder, and returns
 * a SimTap handle whose destruction erases both entries. throughTaps offers an event to the taps
 * in order until one swallows it. disableTap switches every live tap off and tells its callback
 * why. Each handle watches the desktop's lifetime, so it can outlive the desktop.
 */
#include "platform/sim/SimulatedDesktop.h"

#include <algorithm>

namespace quillmere {

// A handle to one tap record, looked up by id. Once the desktop is gone or the record has been
// erased, enable and invalidate do nothing.
class SimulatedDesktop::SimTap final : public EventTap {
  public:
    SimTap(SimulatedDesktop& desktop, std::uint64_t id)
        : desktop_(desktop), alive_(desktop.lifetime_.watch()), id_(id) {}

    ~SimTap() override {
        // Once the desktop is destroyed, its world goes with it, so there is nothing to erase.
        if (!alive_.alive())
            return;
        desktop_.world_.taps.erase(id_);
        std::erase(desktop_.world_.tapOrder, id_);
    }

    void enable(bool enabled) override {
        if (sim::Tap* tap = record())
            tap->enabled = enabled;
    }

    void invalidate() override {
        if (sim::Tap* tap = record())
            tap->invalidated = true;
    }

  private:
    sim::Tap* record() {
        if (!alive_.alive())
            return nullptr;
        const auto found = desktop_.world_.taps.find(id_);
        return found == desktop_.world_.taps.end() ? nullptr : &found->second;
    }

    SimulatedDesktop& desktop_;
    LifetimeGuard::Watch alive_;
    std::uint64_t id_;
};

std::unique_ptr<EventTap> SimulatedDesktop::createTap(EventTapLocation, EventTapPlacement placement,
                                                      EventTapOptions options, EventMask mask,
                                                      EventTapCallback callback) {
    // Under tapsRefused every creation fails with nullptr.
    if (world_.tapsRefused)
        return nullptr;
    const std::uint64_t id = world_.nextTap++;
    // A listening tap cannot swallow, whatever its callback answers.
    if (options == EventTapOptions::listenOnly)
        callback = [listener = std::move(callback)](EventType type, const Event& event) {
            listener(type, event);
            return false;
        };
    world_.taps.emplace(id, sim::Tap{.mask = mask, .callback = std::move(callback)});
    // headInsert puts the tap first, so it sees events before taps created earlier.
    if (placement == EventTapPlacement::headInsert)
        world_.tapOrder.insert(world_.tapOrder.begin(), id);
    else
        world_.tapOrder.push_back(id);
    return std::make_unique<SimTap>(*this, id);
}

// A callback may drop its own tap, so each is called on a copy and looked up afresh.
bool SimulatedDesktop::throughTaps(const Event& event) {
    for (const std::uint64_t id : std::vector(world_.tapOrder)) {
        const auto found = world_.taps.find(id);
        // Skips taps erased by an earlier callback, taps that are switched off or invalidated, and
        // taps whose mask lacks the event type's bit.
        if (found == world_.taps.end() || !found->second.enabled || found->second.invalidated ||
            (found->second.mask & eventMaskBit(event.type)) == 0)
            continue;
        const EventTapCallback callback = found->second.callback;
        // true means the event was swallowed: later taps do not see it, and the caller gets true.
        if (callback(event.type, event))
            return true;
    }
    return false;
}

void SimulatedDesktop::disableTap(bool byTimeout) {
    const EventType type = byTimeout ? EventType::tapDisabledByTimeout : EventType::tapDisabledByUserInput;
    for (const std::uint64_t id : std::vector(world_.tapOrder)) {
        const auto found = world_.taps.find(id);
        // Invalidated taps are passed over. Every other tap is switched off before its callback is
        // told, through an event at the pointer.
        if (found == world_.taps.end() || found->second.invalidated)
            continue;
        found->second.enabled = false;
        const EventTapCallback callback = found->second.callback;
        callback(type, Event{.type = type, .location = world_.pointer});
    }
}

// True while at least one tap is enabled and not invalidated.
bool SimulatedDesktop::tapEnabled() const {
    return std::ranges::any_of(
        world_.taps, [](const auto& entry) { return entry.second.enabled && !entry.second.invalidated; });
}

} // namespace quillmere
