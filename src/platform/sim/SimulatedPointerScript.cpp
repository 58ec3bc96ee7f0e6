/*
 * Plays the pointer script. Presses, drags and releases move the confined pointer, update the held
 * buttons and flags, and pass each event through the taps; the application gets the event only
 * when no tap swallows it. On the application side, a left press in a title bar or near an edge
 * starts a window grab. Later left drags then move or resize that window until the left button is
 * released. The script can also disable the taps by timeout or user input, and open pop-up menus.
 */
#include "platform/sim/SimulatedDesktop.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace quillmere {

namespace {

// Only buttons 0 and 1 exist; any other number throws invalid_argument.
EventType downType(int button) {
    switch (button) {
    case 0:
        return EventType::leftMouseDown;
    case 1:
        return EventType::rightMouseDown;
    default:
        throw std::invalid_argument("the pointer script has no button " + std::to_string(button));
    }
}

} // namespace

void SimulatedDesktop::disableTap(bool byTimeout) {
    const EventType type = byTimeout ? EventType::tapDisabledByTimeout : EventType::tapDisabledByUserInput;
    // Walks a copy of the order, since a callback may drop its own tap.
    for (const std::uint64_t id : std::vector(world_.tapOrder)) {
        const auto found = world_.taps.find(id);
        if (found == world_.taps.end() || found->second.invalidated)
            continue;
        // Every tap that is not invalidated is disabled and told so, even one that was already
        // disabled.
        found->second.enabled = false;
        const EventTapCallback callback = found->second.callback;
        callback(type, Event{.type = type, .location = world_.pointer});
    }
}

bool SimulatedDesktop::tapEnabled() const {
    // True while any tap could still see events.
    return std::ranges::any_of(
        world_.taps, [](const auto& entry) { return entry.second.enabled && !entry.second.invalidated; });
}

void SimulatedDesktop::mouseDown(int button, Point at, EventFlags flags) {
    const EventType type = downType(button);
    world_.pointer = world_.confined(at);
    pressButton(button);
    // The press's flags stay held for the drags and the release that follow.
    world_.heldFlags = flags;
    input(type);
    const Event event{.type = type, .location = world_.pointer, .timestamp = absoluteTime(), .flags = flags};
    // A tap that swallows the press keeps it from the application, and so from starting a grab.
    if (!pointer_.throughTaps(event))
        deliverToApplication(event);
}

void SimulatedDesktop::mouseDrag(Point to) {
    EventType type = EventType::leftMouseDragged;
    // The left button wins when both are held, and a drag with neither throws.
    if ((world_.pressedButtons & 1) == 0) {
        if ((world_.pressedButtons & 2) == 0)
            throw std::invalid_argument("a drag needs a held button");
        type = EventType::rightMouseDragged;
    }
    world_.pointer = world_.confined(to);
    input(type);
    const Event event{
        .type = type, .location = world_.pointer, .timestamp = absoluteTime(), .flags = world_.heldFlags};
    if (!pointer_.throughTaps(event))
        deliverToApplication(event);
}

void SimulatedDesktop::mouseUp(int button) {
    const EventType type = button == 0 ? EventType::leftMouseUp : EventType::rightMouseUp;
    // Called only to reject a button other than 0 or 1 before any state changes.
    downType(button);
    releaseButton(button);
    input(type);
    const Event event{
        .type = type, .location = world_.pointer, .timestamp = absoluteTime(), .flags = world_.heldFlags};
    if (!pointer_.throughTaps(event))
        deliverToApplication(event);
    // The grab ends on a left release even when a tap swallowed that release.
    if (button == 0)
        world_.grab.reset();
}

// Only a left press on a standard window's own layer starts anything: menus and panels keep their clicks.
void SimulatedDesktop::deliverToApplication(const Event& event) {
    // Every delivered event is recorded, whatever its type.
    world_.applicationMouseEvents.push_back({event.type, event.location});
    if (event.type == EventType::leftMouseDragged && world_.grab) {
        dragGrabbed(event.location);
        return;
    }
    if (event.type != EventType::leftMouseDown)
        return;
    // Any new left press drops the previous grab first.
    world_.grab.reset();
    // Walks a copy of the stacking order, and the first shown window under the point decides.
    for (const WindowId number : std::vector(world_.stacking)) {
        const sim::Window& under = world_.windows.at(number);
        if (!world_.isShown(under) || !under.frame.contains(event.location))
            continue;
        // A hit on another layer, such as a menu, ends the walk without focusing or grabbing.
        if (under.layer != 0)
            return;
        focus(number);
        const Rect& frame = under.frame;
        const Point at = event.location;
        sim::WindowGrab grab{.window = number,
                             .start = at,
                             .frame = frame,
                             .west = at.x - frame.minX() <= resizeBand,
                             .east = frame.maxX() - at.x <= resizeBand,
                             .north = at.y - frame.minY() <= resizeBand,
                             .south = frame.maxY() - at.y <= resizeBand};
        // The press always focuses the window, but it grabs the window only within resizeBand of
        // an edge or within titleBarHeight of the frame's minY edge; the grab keeps the frame as
        // it was at the press.
        if (grab.resizes() || at.y < frame.minY() + titleBarHeight)
            world_.grab = grab;
        return;
    }
}

// The application keeps its minimum and maximum size and the edges the user does not hold.
void SimulatedDesktop::dragGrabbed(Point to) {
    sim::Window* grabbed = world_.window(world_.grab->window);
    if (!grabbed)
        return;
    // Offsets are measured from the press against the frame at press time, so each drag sets the
    // frame afresh instead of adding up.
    const double dx = to.x - world_.grab->start.x;
    const double dy = to.y - world_.grab->start.y;
    const Rect& from = world_.grab->frame;
    if (!world_.grab->resizes()) {
        setFrame(*grabbed, from.offsetBy(dx, dy));
        followDisplay(*grabbed);
        return;
    }
    // Example: a west grab of a frame 400 wide at x 100, dragged by dx -50, gives minX 50 and maxX
    // 500, so width 450; if acceptedSize allows that, the new x is 500 - 450 = 50 and the east
    // edge stays fixed.
    const double minX = from.minX() + (world_.grab->west ? dx : 0);
    const double maxX = from.maxX() + (world_.grab->east ? dx : 0);
    const double minY = from.minY() + (world_.grab->north ? dy : 0);
    const double maxY = from.maxY() + (world_.grab->south ? dy : 0);
    // Both sides are kept at least 1 before the window's own limits are applied.
    const Size size = world_.acceptedSize(*grabbed, {std::max(maxX - minX, 1.0), std::max(maxY - minY, 1.0)});
    // A held west or north edge is placed from the opposite edge, so a clamped size moves the held
    // edge and not the far one.
    setFrame(*grabbed,
             {world_.grab->west ? from.maxX() - size.width : from.minX(),
              world_.grab->north ? from.maxY() - size.height : from.minY(), size.width, size.height});
}

WindowId SimulatedDesktop::openPopUpMenu(std::int32_t pid, Rect rect) {
    // Opens a menu window at popUpMenuLevel without a close button and returns its number.
    return openWindow(pid, {.frame = rect, .role = "AXMenu", .subrole = std::nullopt, .layer = popUpMenuLevel,
                            .closeButton = false});
}

} // namespace quillmere
