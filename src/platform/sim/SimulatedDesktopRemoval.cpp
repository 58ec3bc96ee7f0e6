/*
 * Removes a desktop Space from the display list holding it and rejects unknown ids, full-screen
 * Spaces and a display's last desktop. The removed Space's windows move to a neighbouring desktop.
 * If the removed Space was shown, that neighbour becomes current and spaceChanged runs after the
 * removal.
 */
#include "platform/sim/SimulatedDesktop.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace quillmere {

void SimulatedDesktop::removeDesktop(SpaceId space) {
    sim::SpaceList* list = world_.listHolding(space);
    if (!list || list->find(space)->fullScreen)
        throw std::invalid_argument("no desktop " + std::to_string(space));
    const std::vector<SpaceId> desktops = list->desktops();
    if (desktops.size() < 2)
        throw std::invalid_argument("desktop " + std::to_string(space) + " is its display's last");
    const auto at = std::ranges::find(desktops, space);
    // The neighbour is the previous desktop, or the next one when the first is removed: with
    // desktops 5, 7 and 9, removing 5 gives 7 and removing 9 gives 7.
    const SpaceId receiving = at == desktops.begin() ? *std::next(at) : *std::prev(at);

    for (auto& [number, window] : world_.windows) {
        if (std::erase(window.spaces, space) == 0)
            continue;
        if (std::ranges::find(window.spaces, receiving) == window.spaces.end())
            window.spaces.push_back(receiving);
    }
    const bool shown = list->current == space;
    if (shown)
        list->current = receiving;
    list->remove(space);
    if (shown)
        spaceChanged();
}

} // namespace quillmere
