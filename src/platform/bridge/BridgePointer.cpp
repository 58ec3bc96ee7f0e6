/*
 * Mirrors the pointer of a bridged session from the bridge's reports. The constructor subscribes
 * to the bridge, so each mirror change passes through heard, which records when the user last gave
 * input and hands drag changes to drag. drag turns them into left-button events for the global
 * monitors. Reads of position and drag state come from the bridge's mirror, and input times are
 * kept on the bridge queue's clock.
 */
#include "platform/bridge/BridgePointer.h"

#include "platform/Log.h"

#include <chrono>

namespace quillmere {

BridgePointer::BridgePointer(Bridge& bridge) : bridge_(bridge) {
    // The listener captures this, so the destructor must stop listening before the object goes, or
    // the bridge would call into freed memory.
    listener_ = bridge_.listen([this](const MirrorChange& change) { heard(change); });
}

BridgePointer::~BridgePointer() {
    bridge_.stopListening(listener_);
}

std::optional<Event> BridgePointer::create() {
    return Event{.location = bridge_.mirror().pointer(), .timestamp = absoluteTime()};
}

// What the compositor does not offer is no fault to act on: it is told among the steps.
void BridgePointer::tellOnce(bool& told, const char* what) {
    // std::exchange sets the flag and returns its old value, so only the first call for each flag
    // logs.
    if (!std::exchange(told, true))
        log(LogLevel::default_, "%{public}s is not available on %{public}s's Wayland session",
            std::string(what), bridge_.host().compositor());
}

void BridgePointer::post(EventTapLocation, const Event&) {
    tellOnce(toldPosts_, "posting synthetic pointer and key events");
}

void BridgePointer::warpMouseCursorPosition(Point point) {
    if (!bridge_.host().movesPointer()) {
        tellOnce(toldWarps_, "moving the pointer");
        return;
    }
    // The mirror is set to the expected position right after the request, so a read made before
    // the bridge's pointer event returns already sees the target.
    bridge_.send(BridgeMessages::Request::movePointer(point));
    bridge_.mirror().expectPointer(point);
}

std::uint64_t BridgePointer::absoluteTime() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

double BridgePointer::secondsSinceLastEventType(EventSourceStateID, EventType type) {
    // Both the query here and inputCame use the queue's clock, so the difference is measured on a
    // single time base.
    return input_.secondsSince(type, bridge_.queue().now());
}

void BridgePointer::inputCame(EventType type) {
    input_.came(type, bridge_.queue().now());
}

std::uint32_t BridgePointer::pressedMouseButtons() {
    // Only the left button is ever reported, as bit 0, and only while the mirror says a drag is
    // under way.
    return bridge_.mirror().dragged() ? 1u : 0u;
}

EventMonitorToken BridgePointer::addGlobalMonitor(EventMask mask, std::function<void(const Event&)> handler) {
    monitors_.emplace(nextToken_, Monitor{mask, std::move(handler)});
    // Post-increment: the caller gets the token just stored, and the next monitor gets one more.
    // Tokens start at 1.
    return nextToken_++;
}

// The application's own events reach it through Qt.
EventMonitorToken BridgePointer::addLocalMonitor(EventMask, std::function<Event(const Event&)>) {
    // A token is used up even though nothing is stored, so tokens stay unique. Removing this one
    // erases nothing.
    return nextToken_++;
}

void BridgePointer::removeMonitor(EventMonitorToken token) {
    monitors_.erase(token);
}

void BridgePointer::heard(const MirrorChange& change) {
    using Kind = MirrorChange::Kind;
    if (change.kind == Kind::userIdle)
        input_.cameOfSomeKind(bridge_.queue().now() - change.idle);
    else if (change.kind == Kind::shortcutPressed)
        inputCame(EventType::keyDown);
    else if (change.kind == Kind::dragStarted)
        inputCame(EventType::leftMouseDown);
    // Runs for every change. drag itself returns for kinds other than the three drag phases.
    drag(change);
}

// A monitor may remove itself or another while it is told.
void BridgePointer::drag(const MirrorChange& change) {
    using Kind = MirrorChange::Kind;
    EventType type = EventType::null;
    if (change.kind == Kind::dragStarted)
        type = EventType::leftMouseDown;
    else if (change.kind == Kind::dragMoved)
        type = EventType::leftMouseDragged;
    else if (change.kind == Kind::dragFinished)
        type = EventType::leftMouseUp;
    else
        return;
    Event event{.type = type, .location = bridge_.mirror().pointer(), .timestamp = absoluteTime()};
    event.setIntegerValueField(Event::mouseEventWindowUnderMousePointer, change.window);
    // Tokens are gathered first, and each is looked up again before its call, so a monitor removed
    // by an earlier handler is skipped.
    std::vector<EventMonitorToken> tokens;
    for (const auto& [token, monitor] : monitors_)
        if (monitor.mask & eventMaskBit(type))
            tokens.push_back(token);
    for (EventMonitorToken token : tokens)
        if (const auto monitor = monitors_.find(token); monitor != monitors_.end()) {
            // The handler is copied before the call, so it stays alive even if it erases its own
            // entry in monitors_.
            const auto handler = monitor->second.handler;
            handler(event);
        }
}

} // namespace quillmere
