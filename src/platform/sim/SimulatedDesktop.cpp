/*
 * Keeps the Space lists and window size limits of the simulated world, and the desktop's shared
 * changes to it. Each change edits the world's records first and then posts the accessibility
 * notifications for what actually changed, through the windows family. Full screen is modelled as
 * an extra Space inserted after the window's Desktop; it remembers each window's old frame and
 * Space so they can be restored. Forgetting a window also removes its full-screen Space and passes
 * its application's focus on.
 */
#include "platform/sim/SimulatedDesktop.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quillmere {

namespace sim {

// Both overloads return null when no Space in this list has the id.
Space* SpaceList::find(SpaceId id) {
    const auto found = std::ranges::find(spaces, id, &Space::id);
    return found == spaces.end() ? nullptr : &*found;
}

const Space* SpaceList::find(SpaceId id) const {
    const auto found = std::ranges::find(spaces, id, &Space::id);
    return found == spaces.end() ? nullptr : &*found;
}

// Full-screen Spaces are left out; the order is the list's own.
std::vector<SpaceId> SpaceList::desktops() const {
    std::vector<SpaceId> result;
    for (const Space& space : spaces)
        if (!space.fullScreen)
            result.push_back(space.id);
    return result;
}

// Returns the nearest Desktop at or before the current Space; if none lies before it, the first
// Desktop in the list; if there are no Desktops, 0. With [D1, F2, D3, F4] and F4 current it
// returns D3. With [F1, D2] and F1 current it returns D2.
SpaceId SpaceList::homeDesktop() const {
    const auto at = std::ranges::find(spaces, current, &Space::id);
    // From the current Space itself backwards.
    const auto from = at == spaces.end() ? spaces.rbegin() : std::make_reverse_iterator(std::next(at));
    const auto before = std::find_if(from, spaces.rend(),
                                     [](const Space& space) { return !space.fullScreen; });
    if (before != spaces.rend())
        return before->id;
    const auto any = std::ranges::find(spaces, false, &Space::fullScreen);
    return any == spaces.end() ? 0 : any->id;
}

void SpaceList::remove(SpaceId id) {
    // The current Space is moved before the erase, while the removed Space's position can still be
    // searched back from.
    if (current == id)
        current = homeDesktop();
    std::erase_if(spaces, [id](const Space& space) { return space.id == id; });
}

// The size is raised to the minimum and then cut to the maximum, but the maximum never goes below
// the minimum. With minimum 400x300, maximum 300x500 and size 800x200, the result is 400x300.
Size Window::accepted(Size size) const {
    double width = std::max(size.width, minimumSize.width);
    double height = std::max(size.height, minimumSize.height);
    if (maximumSize) {
        width = std::min(width, std::max(maximumSize->width, minimumSize.width));
        height = std::min(height, std::max(maximumSize->height, minimumSize.height));
    }
    return {width, height};
}

} // namespace sim

// The families take world_ by reference, and world_ is declared before them, so it is built first.
SimulatedDesktop::SimulatedDesktop(MainQueue& queue, SpaceListForm form)
    : queue_(queue), world_(form, queue.now()), windows_(*this, world_, queue) {}

SimulatedDesktop::~SimulatedDesktop() = default;

// A family that serves several interfaces fills each of them.
Desktop SimulatedDesktop::bundle() {
    return Desktop{
        .accessibility = windows_,
        .accessibilityDisplay = preferences_,
        .windowServer = spaces_,
        .windowList = windows_,
        .displays = displays_,
        .applications = applications_,
        .activationPolicy = applications_,
        .notifications = notifications_,
        .workspace = applications_,
        .installed = applications_,
        .preferences = preferences_,
        .events = pointer_,
        .eventTaps = pointer_,
        .eventMonitors = pointer_,
        .mouseButtons = pointer_,
        .hotKeys = hotKeys_,
        .panels = panels_,
        .applicationWindows = panels_,
        .screenCapture = pictures_,
        .desktopPictures = pictures_,
        .images = pictures_,
    };
}

// Moved and resized are posted separately, each only when that part of the frame changed.
void SimulatedDesktop::setFrame(sim::Window& window, Rect frame) {
    const Rect old = window.frame;
    window.frame = frame;
    if (old.origin != frame.origin)
        windows_.notify(window.pid, window.element, AXNotification::moved);
    if (old.size != frame.size)
        windows_.notify(window.pid, window.element, AXNotification::resized);
}

// macOS puts a window that lands on another display onto the Space that display shows.
void SimulatedDesktop::followDisplay(sim::Window& window) {
    // Only a window on exactly one Space, not on all Spaces and not in full screen, with
    // per-display Space lists, can follow.
    if (world_.form == SpaceListForm::shared || window.onAllSpaces || window.spaces.size() != 1 ||
        world_.fullScreenSpace(window))
        return;
    sim::Display* from = world_.displayHolding(window.spaces.front());
    sim::Display* to = world_.displayAt(window.frame.center());
    if (from && to && from != to)
        window.spaces = {to->spaces.homeDesktop()};
}

// The rotation brings the window to the front of the stacking list and keeps the others in their
// order: [3, 7, 9] raising 9 gives [9, 3, 7].
void SimulatedDesktop::raise(WindowId window) {
    changed();
    const auto at = std::ranges::find(world_.stacking, window);
    if (at != world_.stacking.end())
        std::rotate(world_.stacking.begin(), at, std::next(at));
}

// Nothing is posted when focus does not change or is cleared. A new focus posts both focused and
// main window changes on the window's element.
void SimulatedDesktop::setFocusedWindow(sim::Application& app, std::optional<WindowId> window) {
    if (app.focusedWindow == window)
        return;
    app.focusedWindow = window;
    if (!window)
        return;
    const std::uint64_t element = world_.windows.at(*window).element;
    windows_.notify(app.info.processIdentifier, element, AXNotification::focusedWindowChanged);
    windows_.notify(app.info.processIdentifier, element, AXNotification::mainWindowChanged);
}

void SimulatedDesktop::setMinimized(sim::Window& window, bool minimized) {
    if (window.minimized == minimized)
        return;
    window.minimized = minimized;
    windows_.notify(window.pid, window.element,
                    minimized ? AXNotification::windowMiniaturized : AXNotification::windowDeminiaturized);
}

// The windows must not be empty, and the first one's Space must be in a list. The area is the
// display under the window's centre for shared lists, else the display holding its Space, else the
// first display.
SpaceId SimulatedDesktop::makeFullScreen(const std::vector<WindowId>& windows) {
    sim::Window& first = world_.windows.at(windows.front());
    sim::SpaceList& list = *world_.listHolding(first.spaces.front());
    const sim::Display* shownOn = world_.form == SpaceListForm::shared
                                      ? world_.displayAt(first.frame.center())
                                      : world_.displayHolding(first.spaces.front());
    const Rect area = shownOn ? shownOn->bounds : world_.displays.front().bounds;

    const sim::Space space{world_.newSpaceId(), true, windows, area};
    const auto after = std::ranges::find(list.spaces, first.spaces.front(), &sim::Space::id);
    list.spaces.insert(std::next(after), space);
    list.current = space.id;
    spaceChanged();

    // Only a pair is split: width 1441 gives half 720, so the left tile is 720 wide and the right
    // one 721. One window, or more than two, each get the whole area.
    const double half = std::floor(area.width() / 2);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        sim::Window& window = world_.windows.at(windows[i]);
        window.frameBeforeFullScreen = window.frame;
        window.spaceBeforeFullScreen = window.spaces.front();
        window.spaces = {space.id};
        Rect tile = area;
        if (windows.size() == 2)
            tile = i == 0 ? Rect(area.minX(), area.minY(), half, area.height())
                          : Rect(area.minX() + half, area.minY(), area.width() - half, area.height());
        setFrame(window, tile);
    }
    return space.id;
}

void SimulatedDesktop::leaveFullScreen(sim::Window& window) {
    const SpaceId id = window.spaces.front();
    sim::SpaceList& list = *world_.listHolding(id);
    sim::Space& space = *list.find(id);
    std::erase(space.tiles, window.number);

    const sim::Space* before = list.find(window.spaceBeforeFullScreen);
    const SpaceId back = before && !before->fullScreen ? before->id : list.homeDesktop();
    window.spaces = {back};
    // The tiles and area are copied because removing the Space destroys the record `space` refers
    // to.
    const std::vector<WindowId> rest = space.tiles;
    const Rect area = space.area;
    // The Space goes only with its last tile; a remaining partner then fills the whole area.
    if (rest.empty()) {
        const bool shown = list.current == id;
        list.remove(id);
        if (shown) {
            list.current = back;
            spaceChanged();
        }
    }
    setFrame(window, window.frameBeforeFullScreen);
    for (WindowId other : rest)
        setFrame(world_.windows.at(other), area);
}

void SimulatedDesktop::forget(WindowId number) {
    // The record is copied because it is erased below, and the notification still needs its pid
    // and element.
    const sim::Window gone = world_.windows.at(number);
    if (const auto fullScreen = world_.fullScreenSpace(gone)) {
        sim::SpaceList& list = *world_.listHolding(*fullScreen);
        sim::Space& space = *list.find(*fullScreen);
        std::erase(space.tiles, number);
        if (space.tiles.empty())
            list.remove(*fullScreen);
    }
    world_.windows.erase(number);
    std::erase(world_.stacking, number);
    if (sim::Application* owner = world_.app(gone.pid); owner && owner->focusedWindow == number) {
        // windowsOf runs after the erase, so the closed window cannot be chosen again.
        const auto next = world_.windowsOf(gone.pid);
        setFocusedWindow(*owner, next.empty() ? std::nullopt : std::optional(next.front()));
    }
    windows_.notify(gone.pid, gone.element, AXNotification::uiElementDestroyed);
}

void SimulatedDesktop::moveToSpace(WindowId number, SpaceId target) {
    sim::Window* moved = world_.window(number);
    sim::SpaceList* list = world_.listHolding(target);
    // Unknown windows or Spaces, full-screen targets and windows in full screen are ignored.
    if (!moved || !list || list->find(target)->fullScreen || world_.fullScreenSpace(*moved))
        return;
    const sim::Display* from = moved->spaces.empty() ? nullptr : world_.displayHolding(moved->spaces.front());
    const sim::Display* to = world_.displayHolding(target);
    moved->spaces = {target};
    moved->onAllSpaces = false;
    changed();
    // The frame keeps its place relative to the display: moving from a display at (0,0) to one at
    // (1920,0) takes (100,50) to (2020,50).
    if (world_.form == SpaceListForm::perDisplay && from && to && from != to)
        setFrame(*moved, moved->frame.offsetBy(to->bounds.minX() - from->bounds.minX(),
                                               to->bounds.minY() - from->bounds.minY()));
}

} // namespace quillmere
