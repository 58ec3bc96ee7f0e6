/*
 * Keeps event taps and monitors in the simulated world and runs events through them. Taps are
 * recorded by id in world_.taps and ordered in world_.tapOrder. throughTaps walks that order until
 * a callback swallows the event. pointerMoved hands a mouse-moved event to the monitors that suit
 * whether the own application is in front. Both walk a snapshot and look each entry up again, and
 * tap handles hold a watch on the pointer's lifetime, so they do nothing once it is gone.
 */
#include "platform/sim/SimulatedPointer.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace quillmere {

class SimulatedPointer::SimTap final : public EventTap {
  public:
    SimTap(SimulatedPointer& pointer, std::uint64_t id)
        : world_(pointer.world_), alive_(pointer.lifetime_.watch()), id_(id) {}

    // Removes the tap from both the record map and the order, so throughTaps never meets it again.
    ~SimTap() override {
        if (!alive_.alive())
            return;
        world_.taps.erase(id_);
        std::erase(world_.tapOrder, id_);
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
    // Null when the pointer is gone or the record was erased.
    sim::Tap* record() {
        if (!alive_.alive())
            return nullptr;
        const auto found = world_.taps.find(id_);
        return found == world_.taps.end() ? nullptr : &found->second;
    }

    sim::World& world_;
    LifetimeGuard::Watch alive_;
    std::uint64_t id_;
};

std::unique_ptr<EventTap> SimulatedPointer::createTap(EventTapLocation, EventTapPlacement placement,
                                                      EventTapOptions options, EventMask mask,
                                                      EventTapCallback callback) {
    // The script can refuse taps, and the caller then gets no handle.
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
    // A head-inserted tap sees events before every existing tap; any other tap sees them after.
    if (placement == EventTapPlacement::headInsert)
        world_.tapOrder.insert(world_.tapOrder.begin(), id);
    else
        world_.tapOrder.push_back(id);
    return std::make_unique<SimTap>(*this, id);
}

// A callback may drop its own tap, so each is called on a copy and looked up afresh.
bool SimulatedPointer::throughTaps(const Event& event) {
    for (const std::uint64_t id : std::vector(world_.tapOrder)) {
        const auto found = world_.taps.find(id);
        if (found == world_.taps.end() || !found->second.enabled || found->second.invalidated ||
            (found->second.mask & eventMaskBit(event.type)) == 0)
            continue;
        // The callback is copied before the call because erasing its record would destroy the
        // stored function while it runs.
        const EventTapCallback callback = found->second.callback;
        // The first tap that answers true stops the walk, and later taps never see the event.
        if (callback(event.type, event))
            return true;
    }
    return false;
}

EventMonitorToken SimulatedPointer::addGlobalMonitor(EventMask mask,
                                                     std::function<void(const Event&)> handler) {
    // Global and local monitors share one token counter, so removeMonitor needs only the token.
    const EventMonitorToken token = world_.nextMonitor++;
    world_.monitors.emplace(token, sim::Monitor{.global = true, .mask = mask, .handler = std::move(handler)});
    return token;
}

EventMonitorToken SimulatedPointer::addLocalMonitor(EventMask mask,
                                                    std::function<Event(const Event&)> handler) {
    const EventMonitorToken token = world_.nextMonitor++;
    // The event a local handler returns is discarded here.
    world_.monitors.emplace(token, sim::Monitor{.global = false,
                                                .mask = mask,
                                                .handler = [handler = std::move(handler)](
                                                               const Event& event) { handler(event); }});
    return token;
}

void SimulatedPointer::removeMonitor(EventMonitorToken token) {
    world_.monitors.erase(token);
}

// Monitors are looked up afresh for each call, as a handler may remove any of them.
void SimulatedPointer::pointerMoved() {
    const bool ownInFront = world_.ownApplication && world_.front == world_.ownApplication;
    const Event event{.type = EventType::mouseMoved, .location = world_.pointer, .timestamp = absoluteTime()};
    std::vector<EventMonitorToken> tokens;
    for (const auto& [token, monitor] : world_.monitors)
        if (monitor.global != ownInFront && (monitor.mask & eventMaskBit(EventType::mouseMoved)) != 0)
            tokens.push_back(token);
    for (const EventMonitorToken token : tokens)
        if (const auto found = world_.monitors.find(token); found != world_.monitors.end()) {
            // Copied before the call, since the handler may remove its own monitor.
            const auto handler = found->second.handler;
            handler(event);
        }
}

} // namespace quillmere
