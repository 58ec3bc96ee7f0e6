/*
 * Answers window-server questions for the simulated desktop by reading the shared world: each
 * display's Space list, the Spaces of windows, the front process and hot keys, while recording
 * front-process and key-window requests for scripts to check. A call carrying a connection other
 * than this class's own gets nullopt. State changes go through the desktop, and a bridged move is
 * only scheduled on the main queue, so it takes effect after the call returns.
 */
#include "platform/sim/SimulatedSpaces.h"

#include "platform/sim/SimulatedDesktop.h"

#include <algorithm>

namespace quillmere {

SpaceLists::Space SimulatedSpaces::listed(const sim::Space& space) const {
    // A plain Desktop is listed by id alone.
    if (!space.fullScreen)
        return {space.id};
    std::vector<FullScreenTiles::Tile> tiles;
    // at() expects every tile to be an open window.
    for (WindowId number : space.tiles)
        tiles.push_back({number, world_.windows.at(number).frame});
    // A full-screen Space without tiles is listed without a tile layout.
    if (tiles.empty())
        return {space.id, SpaceLists::Space::Kind::fullScreen};
    return {space.id, SpaceLists::Space::Kind::fullScreen, FullScreenTiles(std::move(tiles), space.area)};
}

SpaceLists::Display SimulatedSpaces::listed(const std::string& identifier, const sim::SpaceList& list) const {
    SpaceLists::Display display{.identifier = identifier};
    for (const sim::Space& space : list.spaces)
        display.spaces.push_back(listed(space));
    // The current Space is reported only when the list still holds it.
    if (list.find(list.current))
        display.current = list.current;
    return display;
}

std::optional<SpaceLists> SimulatedSpaces::managedDisplaySpaces(ConnectionId asking) {
    if (asking != connection)
        return std::nullopt;
    // A script-set override replaces the computed lists.
    if (world_.spaceListOverride)
        return world_.spaceListOverride;
    SpaceLists lists;
    if (world_.form == sim::SpaceListForm::shared) {
        // The shared form lists one entry named "Main", and none when no display exists.
        if (!world_.displays.empty())
            lists.displays.push_back(listed("Main", world_.sharedSpaces));
    } else {
        for (const sim::Display& display : world_.displays)
            lists.displays.push_back(listed(display.uuid, display.spaces));
    }
    return lists;
}

std::optional<std::string> SimulatedSpaces::activeMenuBarDisplayIdentifier(ConnectionId asking) {
    if (asking != connection || !world_.activeDisplay)
        return std::nullopt;
    if (world_.form == sim::SpaceListForm::shared)
        return "Main";
    return world_.display(*world_.activeDisplay)->uuid;
}

std::optional<std::vector<SpaceId>> SimulatedSpaces::spacesForWindows(ConnectionId asking, int,
                                                                      const std::vector<WindowId>& windows) {
    if (asking != connection)
        return std::nullopt;
    std::vector<SpaceId> found;
    // Merges all windows' Spaces in first-seen order without repeats; unknown windows add nothing
    // and the mask is not used.
    for (WindowId number : windows)
        for (SpaceId space : desktop_.spaces(number))
            if (std::ranges::find(found, space) == found.end())
                found.push_back(space);
    return found;
}

// The lookup runs once per process: a system found without the move keeps failing every move.
bool SimulatedSpaces::bridgedMoveIsAvailable() {
    // Only the first call reads availability and counts a lookup; later calls return that answer
    // even if the world's flag changes.
    if (!world_.bridgedMoveFound) {
        ++world_.bridgedMoveLookups;
        world_.bridgedMoveFound = world_.bridgedMoveAvailable;
    }
    return *world_.bridgedMoveFound;
}

bool SimulatedSpaces::moveWindowsToManagedSpace(const std::vector<WindowId>& windows, SpaceId space) {
    if (!bridgedMoveIsAvailable())
        return false;
    // Returns true before the move happens; the guard drops the move if this object is destroyed
    // first.
    queue_.after(MainQueue::Duration::zero(), lifetime_.guarded([this, windows, space] {
        for (WindowId number : windows)
            desktop_.moveToSpace(number, space);
    }));
    return true;
}

Result<std::int32_t, StatusCode> SimulatedSpaces::frontProcess() {
    if (!world_.front || world_.frontProcessFails)
        return StatusCode::processNotFound;
    return *world_.front;
}

// A process that does not run has no serial number on a Mac, so no call for it reaches the window server.
StatusCode SimulatedSpaces::setFrontProcess(std::int32_t pid, WindowId number, FrontProcessOptions options) {
    // An unknown pid is rejected before the request is recorded.
    if (!world_.app(pid))
        return StatusCode::processNotFound;
    // Recorded even when the forced failure below rejects it.
    world_.frontProcessRequests.push_back({pid, number, options});
    if (world_.frontProcessFails)
        return StatusCode::failure;
    desktop_.setFront(pid);
    desktop_.changed();
    const sim::Window* named = world_.window(number);
    // Raised only with bringForward and only when the window belongs to the same process.
    if (options == FrontProcessOptions::bringForward && named && named->pid == pid)
        desktop_.raise(number);
    return StatusCode::noError;
}

StatusCode SimulatedSpaces::changeKeyWindow(std::int32_t pid, WindowId window, KeyWindowChange change) {
    if (!world_.app(pid))
        return StatusCode::processNotFound;
    world_.keyWindowRequests.push_back({pid, window, change});
    desktop_.takeKeyWindowChange(pid, window, change);
    return StatusCode::noError;
}

Result<SymbolicHotKey, StatusCode> SimulatedSpaces::symbolicHotKey(int hotKey) {
    const auto found = world_.symbolicHotKeys.find(hotKey);
    // A hot key not set up in the world reads as a failure.
    if (found == world_.symbolicHotKeys.end())
        return StatusCode::failure;
    return found->second;
}

} // namespace quillmere
