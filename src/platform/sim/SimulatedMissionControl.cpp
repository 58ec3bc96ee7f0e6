/*
 * Moves a window to another Desktop as Mission Control would, refusing full-screen Spaces and any
 * window not on exactly one ordinary Desktop.
 */
#include "platform/sim/SimulatedDesktop.h"

#include <stdexcept>

namespace quillmere {

void SimulatedDesktop::moveWindowToSpace(WindowId number, SpaceId space) {
    sim::Window& moved = world_.windowOrThrow(number);
    sim::SpaceList* list = world_.listHolding(space);
    if (!list || list->find(space)->fullScreen)
        throw std::invalid_argument("no Desktop " + std::to_string(space));
    if (moved.onAllSpaces || moved.spaces.size() != 1 || world_.fullScreenSpace(moved))
        throw std::invalid_argument("window " + std::to_string(number) + " is not on one Desktop");
    const sim::Display* from = world_.displayHolding(moved.spaces.front());
    const sim::Display* to = world_.displayHolding(space);
    moved.spaces = {space};
    changed();
    // With a Space list per display, a move across displays shifts the frame by the difference of
    // their origins, e.g. from 0,0 to 1440,0 adds 1440 to x.
    if (world_.form == SpaceListForm::perDisplay && from && to && from != to)
        moved.frame = moved.frame.offsetBy(to->bounds.minX() - from->bounds.minX(),
                                           to->bounds.minY() - from->bounds.minY());
}

} // namespace quillmere
