#include "platform/sim/SimulatedDesktop.h"
#include "platform/sim/SimulatedPointer.h"

namespace quillmere {

void SimulatedPointer::warpMouseCursorPosition(Point point) {
    world_.pointer = world_.confined(point);
}

void SimulatedDesktop::movePointer(Point point) {
    world_.pointer = world_.confined(point);
    pointer_.pointerMoved();
}

// Posted pointer events move the pointer; a button released over the split-screen picker chooses there.
bool SimulatedDesktop::readMouse(const Event& event) {
    switch (event.type) {
    case EventType::mouseMoved:
    case EventType::leftMouseDown:
    case EventType::leftMouseUp:
        break;
    default:
        return false;
    }
    world_.mouseEvents.push_back({event.type, event.location});
    world_.pointer = world_.confined(event.location);
    if (event.type == EventType::leftMouseUp && world_.picker)
        endTilePicker(world_.pointer);
    return true;
}

} // namespace quillmere
