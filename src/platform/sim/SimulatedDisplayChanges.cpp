/*
 * Handles the Space lists of displays that are plugged in or unplugged, and moves displays in the
 * simulated world. rememberSpaces keeps an unplugged display's list by uuid, without its
 * full-screen Spaces. returningSpaces hands that list back when the display returns, unless the
 * setup asks for new ids; otherwise it builds a list from the setup's ids and fresh ones.
 * moveDisplay shifts a display and moves the windows it shows by the same offset.
 */
#include "platform/sim/SimulatedDesktop.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace quillmere {

sim::SpaceList SimulatedDesktop::returningSpaces(const std::string& uuid, const DisplaySetup& setup) {
    const auto remembered = world_.unpluggedSpaces.find(uuid);
    if (remembered != world_.unpluggedSpaces.end()) {
        sim::SpaceList spaces = std::move(remembered->second);
        world_.unpluggedSpaces.erase(remembered);
        // The remembered list is erased even when new ids are asked for, so its ids no longer
        // count as in use below.
        if (!setup.newSpaceIds)
            return spaces;
    }
    sim::SpaceList spaces;
    for (int i = 0; i < setup.desktops; ++i) {
        // Past the end of the given ids, fresh ids fill out the count: three desktops with ids {4}
        // give 4 followed by two ids from newSpaceId.
        if (static_cast<std::size_t>(i) >= setup.spaceIds.size()) {
            spaces.spaces.push_back({world_.newSpaceId()});
            continue;
        }
        const SpaceId id = setup.spaceIds[i];
        if (world_.listHolding(id) || spaces.find(id) ||
            std::ranges::any_of(world_.unpluggedSpaces,
                                [id](const auto& kept) { return kept.second.find(id); }))
            throw std::invalid_argument("space " + std::to_string(id) + " is in use");
        // Keeps nextSpace above every id taken from the setup: taking 9 while nextSpace is 4 makes
        // it 10.
        world_.nextSpace = std::max(world_.nextSpace, id + 1);
        spaces.spaces.push_back({id});
    }
    spaces.current = spaces.spaces.front().id;
    return spaces;
}

// Full-screen Spaces end with the display: their windows leave full screen as they are gathered.
void SimulatedDesktop::rememberSpaces(const sim::Display& unplugged) {
    // In the shared form no display has a Space list of its own, so nothing is kept.
    if (world_.form == SpaceListForm::shared)
        return;
    sim::SpaceList kept = unplugged.spaces;
    kept.current = kept.homeDesktop();
    std::erase_if(kept.spaces, [](const sim::Space& space) { return space.fullScreen; });
    world_.unpluggedSpaces.insert_or_assign(unplugged.uuid, std::move(kept));
}

void SimulatedDesktop::moveDisplay(DisplayId number, Point origin) {
    sim::Display& moved = world_.displayOrThrow(number);
    if (moved.bounds.origin == Point{0, 0})
        throw std::invalid_argument("the display at the origin stays there");
    // Windows are gathered before the bounds change, while displayShowing still places them on
    // this display.
    std::vector<WindowId> carried;
    for (const auto& [id, window] : world_.windows)
        if (const sim::Display* shownOn = world_.displayShowing(window); shownOn && shownOn->number == number)
            carried.push_back(id);
    const Point from = moved.bounds.origin;
    moved.bounds = {origin, moved.bounds.size};
    // changed() runs once the new bounds are set but before any window moves, so each setFrame
    // sees the display in its new place.
    changed();
    for (WindowId id : carried) {
        sim::Window& window = world_.windows.at(id);
        setFrame(window, window.frame.offsetBy(origin.x - from.x, origin.y - from.y));
    }
    // The pointer is confined again, because the moved display may have left it outside every
    // display.
    world_.pointer = world_.confined(world_.pointer);
    post(WorkspaceNotificationName::screenParametersDidChange);
}

} // namespace quillmere
