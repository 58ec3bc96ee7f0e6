#pragma once

#include "core/BSPTree.h"
#include "core/LayoutSnapshot.h"
#include "core/Profile.h"
#include "core/WindowRef.h"
#include "wm/WindowManager.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace quillmere {

// The application a loaded arrangement names for the windows that are not open.
inline const std::string absentAppId = "com.example.Absent";

// Lays Desktop `desktop` of the main display out as the tree says, the way a user does: by loading a profile
// that holds that arrangement. The windows on screen are named as a capture names them now; any other id in
// the tree names a window of an application that is not running, whose tile stays empty.
inline void loadArrangement(WindowManager& manager, std::int64_t desktop, const Node& root) {
    std::map<WindowId, WindowRef> refs;
    for (const auto& [ref, window] : WindowManager::liveRefs(manager.allWindows()))
        refs.emplace(window, ref);
    const std::function<LayoutSnapshot(const Node&)> snapshotOf = [&](const Node& node) {
        if (!node.isTile())
            return LayoutSnapshot::split(node.axis(), node.ratio(), snapshotOf(node.first()),
                                         snapshotOf(node.second()));
        std::vector<WindowRef> tile;
        for (WindowId id : node.ids()) {
            const auto found = refs.find(id);
            tile.push_back(found != refs.end() ? found->second : WindowRef{absentAppId, id});
        }
        return LayoutSnapshot::tile(std::move(tile));
    };
    manager.load({.name = "Arranged", .spaces = {{.space = desktop, .tree = snapshotOf(root)}}});
}

} // namespace quillmere
