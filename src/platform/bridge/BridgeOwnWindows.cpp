#include "platform/bridge/BridgeOwnWindows.h"

namespace quillmere {

BridgeOwnWindows::BridgeOwnWindows(Bridge& bridge, std::int32_t ownPid) : bridge_(bridge), ownPid_(ownPid) {
    listener_ = bridge_.listen([this](const MirrorChange& change) { appeared(change); });
}

BridgeOwnWindows::~BridgeOwnWindows() {
    bridge_.stopListening(listener_);
}

void BridgeOwnWindows::bringForward(const std::string& title, std::optional<Rect> frame) {
    awaited_[title] = {bridge_.queue().now() + awaited, frame};
    // The topmost of its name, which is the latest shown.
    const auto stacking = bridge_.mirror().stacking();
    for (auto window = stacking.rbegin(); window != stacking.rend(); ++window)
        if ((*window)->reported.pid == ownPid_ && (*window)->reported.caption == title) {
            bringWindowForward((*window)->reported.id, frame);
            return;
        }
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
    const BridgeMirror::Window* window = bridge_.mirror().shownOrRetitled(change, ownPid_);
    if (!window)
        return;
    const auto wanted = awaited_.find(window->reported.caption);
    if (wanted == awaited_.end())
        return;
    if (bridge_.queue().now() <= wanted->second.until)
        bringWindowForward(window->reported.id, wanted->second.frame);
    awaited_.erase(wanted);
}

} // namespace quillmere
