/*
 * Lookups and derived facts over the simulated world's displays, Spaces, windows and applications.
 * Spaces live either in one shared list or in each display's own list, chosen by form, and every
 * Space query branches on that first. Find functions return null when nothing matches, and the
 * OrThrow forms throw invalid_argument instead. Elements are stored under one-based ids. Geometry
 * helpers keep the cursor on the displays and snap sizes to an application's step.
 */
#include "platform/sim/SimulatedWorld.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>

namespace quillmere::sim {

namespace {

// The last whole point inside a half-open span, or its start when the span is shorter than one point.
double clampInto(double value, double from, double to) {
    // For example, the span 0 to 100 clamps 150 to 99, and the span 0 to 0.5 clamps any value to
    // 0.
    return std::clamp(value, from, std::max(from, to - 1));
}

// Zero when the point lies inside the rectangle or on its edge; otherwise the straight-line
// distance to the nearest edge or corner.
double distance(Point point, const Rect& rect) {
    const double dx = std::max({rect.minX() - point.x, 0.0, point.x - rect.maxX()});
    const double dy = std::max({rect.minY() - point.y, 0.0, point.y - rect.maxY()});
    return std::hypot(dx, dy);
}

// Whole steps, at least one; a tolerance keeps a length that is a whole number of steps from losing one to
// rounding.
double snapped(double length, double step) {
    // A non-positive step leaves the length alone. With step 10, 25 becomes 20, 30 stays 30, and 5
    // becomes 10.
    if (step <= 0)
        return length;
    return std::max(step, std::floor(length / step + 1e-9) * step);
}

} // namespace

SpaceList& World::listOf(Display& display) {
    return form == SpaceListForm::shared ? sharedSpaces : display.spaces;
}

const SpaceList& World::listOf(const Display& display) const {
    return form == SpaceListForm::shared ? sharedSpaces : display.spaces;
}

Display* World::display(DisplayId number) {
    const auto found = std::ranges::find(displays, number, &Display::number);
    return found == displays.end() ? nullptr : &*found;
}

const Display* World::display(DisplayId number) const {
    const auto found = std::ranges::find(displays, number, &Display::number);
    return found == displays.end() ? nullptr : &*found;
}

Display& World::displayOrThrow(DisplayId number) {
    if (Display* found = display(number))
        return *found;
    throw std::invalid_argument("no display " + std::to_string(number));
}

Display* World::displayAt(Point point) {
    const auto found =
        std::ranges::find_if(displays, [point](const Display& d) { return d.bounds.contains(point); });
    return found == displays.end() ? nullptr : &*found;
}

Display* World::displayHolding(SpaceId space) {
    if (form == SpaceListForm::shared)
        return sharedSpaces.find(space) && !displays.empty() ? &displays.front() : nullptr;
    const auto found =
        std::ranges::find_if(displays, [space](const Display& d) { return d.spaces.find(space); });
    return found == displays.end() ? nullptr : &*found;
}

SpaceList* World::listHolding(SpaceId space) {
    if (form == SpaceListForm::shared)
        return sharedSpaces.find(space) ? &sharedSpaces : nullptr;
    Display* holder = displayHolding(space);
    return holder ? &holder->spaces : nullptr;
}

// Per-display lists are joined in display order.
std::vector<SpaceId> World::everyDesktop() const {
    if (form == SpaceListForm::shared)
        return sharedSpaces.desktops();
    std::vector<SpaceId> result;
    for (const Display& display : displays)
        std::ranges::copy(display.spaces.desktops(), std::back_inserter(result));
    return result;
}

Window* World::window(WindowId number) {
    const auto found = windows.find(number);
    return found == windows.end() ? nullptr : &found->second;
}

const Window* World::window(WindowId number) const {
    const auto found = windows.find(number);
    return found == windows.end() ? nullptr : &found->second;
}

Window& World::windowOrThrow(WindowId number) {
    if (Window* found = window(number))
        return *found;
    throw std::invalid_argument("no window " + std::to_string(number));
}

Application* World::app(std::int32_t pid) {
    const auto found = apps.find(pid);
    return found == apps.end() ? nullptr : &found->second;
}

const Application* World::app(std::int32_t pid) const {
    const auto found = apps.find(pid);
    return found == apps.end() ? nullptr : &found->second;
}

Application& World::appOrThrow(std::int32_t pid) {
    if (Application* found = app(pid))
        return *found;
    throw std::invalid_argument("no application " + std::to_string(pid));
}

// Minimized windows and windows of hidden applications are never shown. Otherwise a window on all
// Spaces is shown, and any other window needs one of its Spaces to be current in its list.
bool World::isShown(const Window& window) const {
    if (window.minimized)
        return false;
    if (const Application* owner = app(window.pid); owner && owner->hidden)
        return false;
    if (window.onAllSpaces)
        return true;
    return std::ranges::any_of(window.spaces, [this](SpaceId space) {
        if (form == SpaceListForm::shared)
            return sharedSpaces.current == space;
        return std::ranges::any_of(displays, [space](const Display& d) { return d.spaces.current == space; });
    });
}

// Only a window on exactly one Space can be full screen, and only when that Space is marked
// fullScreen in whichever list holds it.
std::optional<SpaceId> World::fullScreenSpace(const Window& window) const {
    if (window.spaces.size() != 1)
        return std::nullopt;
    const SpaceId id = window.spaces.front();
    const auto holds = [id](const SpaceList& list) {
        const Space* space = list.find(id);
        return space && space->fullScreen;
    };
    if (form == SpaceListForm::shared)
        return holds(sharedSpaces) ? std::optional(id) : std::nullopt;
    return std::ranges::any_of(displays, [&](const Display& d) { return holds(d.spaces); })
               ? std::optional(id)
               : std::nullopt;
}

std::vector<const Display*> World::displaysInScreenOrder() const {
    std::vector<const Display*> result;
    for (const Display& display : displays)
        result.push_back(&display);
    // Displays whose origin is at 0,0 move to the front; the rest keep their order.
    std::ranges::stable_partition(result, [](const Display* d) { return d->bounds.origin == Point{0, 0}; });
    return result;
}

std::vector<WindowId> World::windowsOf(std::int32_t pid) const {
    std::vector<WindowId> result;
    for (WindowId number : stacking)
        if (windows.at(number).pid == pid)
            result.push_back(number);
    return result;
}

Size World::acceptedSize(const Window& window, Size size) const {
    // Each dimension is first snapped down to whole steps of the application's sizeStep, and the
    // result is then passed to the window's accepted.
    const Size step = apps.at(window.pid).writes.sizeStep;
    return window.accepted({snapped(size.width, step.width), snapped(size.height, step.height)});
}

// Alpha is always 1.0 for windows, and a missing application or name gives an empty owner name.
WindowDescription World::description(const Window& window) const {
    const Application* owner = app(window.pid);
    return {window.number,   window.pid,   owner ? owner->info.localizedName.value_or("") : "",
            window.title,    window.layer, window.frame,
            isShown(window), 1.0};
}

// The returned id is the new size of elements, so ids start at 1 and target() subtracts one.
std::uint64_t World::newElement(ElementTarget target) {
    elements.push_back(target);
    return elements.size();
}

// With per-display lists, a window on exactly one Space belongs to the display holding that Space.
// Otherwise, or when no display holds it, the answer is the display under the frame's center,
// which may be null.
const Display* World::displayShowing(const Window& window) {
    if (form == SpaceListForm::perDisplay && !window.onAllSpaces && window.spaces.size() == 1)
        if (const Display* holder = displayHolding(window.spaces.front()))
            return holder;
    return displayAt(window.frame.center());
}

// The system keeps the cursor on the displays; with none there is nowhere to keep it.
Point World::confined(Point point) const {
    // A point on a display comes back unchanged. Otherwise it is clamped into the bounds of the
    // nearest display, where the first display found wins a tie.
    const Display* nearest = nullptr;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (const Display& display : displays) {
        if (display.bounds.contains(point))
            return point;
        if (const double away = distance(point, display.bounds); away < nearestDistance) {
            nearest = &display;
            nearestDistance = away;
        }
    }
    if (!nearest)
        return point;
    const Rect& bounds = nearest->bounds;
    return {clampInto(point.x, bounds.minX(), bounds.maxX()),
            clampInto(point.y, bounds.minY(), bounds.maxY())};
}

} // namespace quillmere::sim
