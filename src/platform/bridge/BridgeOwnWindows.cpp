/*
 * Brings this process's own windows to the front or keeps them above others by sending bridge
 * requests that name the compositor's window, found by this process id and the window title.
 * Requests are also remembered by title: awaited_ keeps a deadline and an optional frame, and
 * keptAbove_ keeps the titles to hold above. The listener set up in the constructor routes every
 * mirror change to appeared, and sessionBegan replays what was remembered while no session ran.
 * The destructor must stop listening, since the listener captures this object.
 */
#include "platform/bridge/BridgeOwnWindows.h"

namespace quillmere {

BridgeOwnWindows::BridgeOwnWindows(Bridge& bridge, std::int32_t ownPid) : bridge_(bridge), ownPid_(ownPid) {
    listener_ = bridge_.listen([this](const MirrorChange& change) { appeared(change); });
}

BridgeOwnWindows::~BridgeOwnWindows() {
    bridge_.stopListening(listener_);
}

void BridgeOwnWindows::bringForward(const std::string& title, std::optional<Rect> frame) {
    if (!bridge_.inSession()) {
        // No deadline yet: the five seconds start counting only once sessionBegan sees the bridge
        // answer.
        awaited_[title] = {std::nullopt, frame};
        return;
    }
    // The entry stays even when a window is found now, so a newer window of that title reported
    // within the deadline also comes forward.
    awaited_[title] = {bridge_.queue().now() + awaited, frame};
    if (const auto window = latest(title))
        bringWindowForward(*window, frame);
}

void BridgeOwnWindows::keepAbove(const std::string& title, bool above) {
    if (above)
        keptAbove_.insert(title);
    else
        keptAbove_.erase(title);
    // The title is recorded first, so sessionBegan applies it later when no session runs now.
    if (!bridge_.inSession())
        return;
    if (const auto window = latest(title))
        bridge_.send(BridgeMessages::Request::setKeepAbove(*window, above));
}

std::optional<std::string> BridgeOwnWindows::latest(const std::string& title) const {
    const auto stacking = bridge_.mirror().stacking();
    // Scanning from the top of the stacking order means the first match is the newest window
    // shown.
    for (auto window = stacking.rbegin(); window != stacking.rend(); ++window)
        if ((*window)->reported.pid == ownPid_ && (*window)->reported.caption == title)
            return (*window)->reported.id;
    return std::nullopt;
}

void BridgeOwnWindows::bringWindowForward(const std::string& window, const std::optional<Rect>& frame) {
    if (frame) {
        bridge_.send(BridgeMessages::Request::setFrame(window, *frame));
        bridge_.send(BridgeMessages::Request::setKeepAbove(window, true));
    }
    bridge_.send(BridgeMessages::Request::bringForward(window));
}

// A window comes with its title, or gets it just after.
void BridgeOwnWindows::appeared(const MirrorChange& change) {
    if (change.kind == MirrorChange::Kind::sessionBegan) {
        sessionBegan();
        return;
    }
    const BridgeMirror::Window* window = bridge_.mirror().shownOrRetitled(change, ownPid_);
    if (!window)
        return;
    if (keptAbove_.contains(window->reported.caption))
        bridge_.send(BridgeMessages::Request::setKeepAbove(window->reported.id, true));
    const auto wanted = awaited_.find(window->reported.caption);
    if (wanted == awaited_.end())
        return;
    // A missing deadline compares as Instant::max, so it never expires; an entry past its deadline
    // is still erased, just not acted on.
    if (bridge_.queue().now() <= wanted->second.until.value_or(MainQueue::Instant::max()))
        bringWindowForward(window->reported.id, wanted->second.frame);
    awaited_.erase(wanted);
}

// The windows the snapshot holds were shown while no bridge answered; the others are awaited from now.
void BridgeOwnWindows::sessionBegan() {
    for (const std::string& title : keptAbove_)
        if (const auto window = latest(title))
            bridge_.send(BridgeMessages::Request::setKeepAbove(*window, true));
    const MainQueue::Instant now = bridge_.queue().now();
    for (auto wanted = awaited_.begin(); wanted != awaited_.end();) {
        const auto window = latest(wanted->first);
        // Expired entries are dropped, found ones are acted on and dropped, and the rest keep any
        // deadline they had or get now plus five seconds.
        if (wanted->second.until && now > *wanted->second.until) {
            wanted = awaited_.erase(wanted);
        } else if (window) {
            bringWindowForward(*window, wanted->second.frame);
            wanted = awaited_.erase(wanted);
        } else {
            wanted->second.until = wanted->second.until.value_or(now + awaited);
            ++wanted;
        }
    }
}

} // namespace quillmere
