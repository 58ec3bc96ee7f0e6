#pragma once

#include "core/FullScreenTiles.h"
#include "core/WindowId.h"

#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// The Spaces of every display as the window server lists them, all in one reading.
struct SpaceLists {
    struct Space {
        enum class Kind { desktop, fullScreen };
        SpaceId id = 0;
        Kind kind = Kind::desktop;
        // The split view of a full-screen Space; none for a Desktop and for a full-screen Space without one.
        std::optional<FullScreenTiles> tiles;
        friend bool operator==(const Space&, const Space&) = default;
    };

    // One display's Spaces in their order; the identifier "Main" names one list that every display shares.
    struct Display {
        std::string identifier;
        std::vector<Space> spaces;
        // None when the window server names no current Space.
        std::optional<SpaceId> current;
        friend bool operator==(const Display&, const Display&) = default;
    };

    std::vector<Display> displays;
    friend bool operator==(const SpaceLists&, const SpaceLists&) = default;
};

} // namespace quillmere
