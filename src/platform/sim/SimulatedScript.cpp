/*
 * Scripts the simulated desktop: adding and removing displays and Desktops, launching and quitting
 * applications, opening, moving and focusing windows, full screen and Space switches, test hooks
 * such as failing attributes or write behaviours, and a few read-back queries. Most mutators first
 * look up their target through the world's OrThrow helpers, so an unknown display, pid or window
 * stops the call before anything changes. They then edit the shared world_ records and call
 * changed(), post a workspace notification or notify window observers, in the order each method
 * shows.
 */
#include "platform/sim/SimulatedDesktop.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace quillmere {

namespace {

// Builds a UUID-shaped string from a fixed prefix and the display number as twelve uppercase hex
// digits, e.g. display 26 ends in "00000000001A"; 37 bytes hold the 36 characters and the
// terminator.
std::string madeUpUuid(DisplayId number) {
    char text[37];
    std::snprintf(text, sizeof text, "51A1D15B-0000-4000-8000-%012X", number);
    return text;
}

} // namespace

DisplayId SimulatedDesktop::addDisplay(const DisplaySetup& setup) {
    // Throws before a display number is taken, so a rejected setup leaves the counter unchanged.
    if (setup.desktops < 1)
        throw std::invalid_argument("a display needs at least one Desktop");
    sim::Display added;
    // Numbers come from a counter and are not handed out again after a removal.
    added.number = world_.nextDisplay++;
    added.uuid = setup.uuid.value_or(madeUpUuid(added.number));
    added.identity = {setup.name, setup.vendor, setup.model, setup.serial, setup.builtIn};
    added.bounds = setup.bounds;
    // Per display, each display gets its own Desktops; in the shared form only the first display
    // builds the one shared list, and later displays' Desktop counts are ignored.
    if (world_.form == SpaceListForm::perDisplay)
        added.spaces = returningSpaces(added.uuid, setup);
    else if (world_.sharedSpaces.spaces.empty())
        world_.sharedSpaces = returningSpaces(added.uuid, setup);
    world_.displays.push_back(std::move(added));
    // The first display added becomes the active one; later ones leave it alone.
    if (!world_.activeDisplay)
        world_.activeDisplay = world_.displays.back().number;
    // Pulls the pointer back within the displays now present.
    world_.pointer = world_.confined(world_.pointer);
    changed();
    post(WorkspaceNotificationName::screenParametersDidChange);
    // Read from the back because the local record was moved into the list.
    return world_.displays.back().number;
}

void SimulatedDesktop::removeDisplay(DisplayId number) {
    // Copied rather than referenced, since the record is erased below but its bounds and Spaces
    // are still needed to move its windows.
    const sim::Display removed = world_.displayOrThrow(number);
    // The notification is posted while the display is still listed.
    post(WorkspaceNotificationName::screenParametersDidChange);
    // Keeps the removed display's Spaces so a display set up again can get its Desktops back, as
    // DisplaySetup's newSpaceIds describes.
    rememberSpaces(removed);
    std::erase_if(world_.displays, [number](const sim::Display& d) { return d.number == number; });
    changed();
    // If the active display went away, the first remaining display in screen order takes over, or
    // none when no display is left.
    if (world_.activeDisplay == number)
        world_.activeDisplay = world_.displays.empty()
                                   ? std::nullopt
                                   : std::optional(world_.displaysInScreenOrder().front()->number);

    // The removed display's windows land on this display; null when no display remains.
    sim::Display* main =
        world_.displays.empty() ? nullptr : world_.display(world_.displaysInScreenOrder().front()->number);
    for (auto& [id, window] : world_.windows) {
        // In the shared form a window belonged to the removed display when its frame's centre lay
        // inside it; per display, when any of its Spaces was in that display's list, which also
        // guarantees the window's Space list is not empty below.
        const bool wasThere =
            world_.form == SpaceListForm::shared
                ? removed.bounds.contains(window.frame.center())
                : std::ranges::any_of(window.spaces, [&](SpaceId s) { return removed.spaces.find(s); });
        if (!wasThere)
            continue;
        // With no display left, per-display windows lose their Spaces, shared-form windows keep
        // theirs, and no frame moves.
        if (!main) {
            if (world_.form == SpaceListForm::perDisplay)
                window.spaces.clear();
            continue;
        }
        if (world_.form == SpaceListForm::perDisplay) {
            // A window in a full-screen Space of the removed display gets its pre-full-screen
            // frame back before it goes to the main display's home Desktop.
            const sim::Space* was = removed.spaces.find(window.spaces.front());
            if (was && was->fullScreen)
                window.frame = window.frameBeforeFullScreen;
            window.spaces = {main->spaces.homeDesktop()};
        }
        // Moves by the offset between the two displays' top-left corners, e.g. removed at (1920,
        // 0) and main at (0, 0): a window at (2000, 100) goes to (80, 100).
        setFrame(window, window.frame.offsetBy(main->bounds.minX() - removed.bounds.minX(),
                                               main->bounds.minY() - removed.bounds.minY()));
    }

    // The display at the origin carries the menu bar; another one takes its place.
    if (main && main->bounds.origin != Point{0, 0}) {
        // E.g. main at (-1920, 0) gives a shift of (1920, 0), applied to every display, window and
        // the pointer so main ends at the origin.
        const Point shift{-main->bounds.minX(), -main->bounds.minY()};
        for (sim::Display& display : world_.displays)
            display.bounds = display.bounds.offsetBy(shift.x, shift.y);
        for (auto& [id, window] : world_.windows)
            setFrame(window, window.frame.offsetBy(shift.x, shift.y));
        world_.pointer = {world_.pointer.x + shift.x, world_.pointer.y + shift.y};
    }
    // Confined after any shift, so the pointer ends on a remaining display.
    world_.pointer = world_.confined(world_.pointer);
}

SpaceId SimulatedDesktop::addDesktop(DisplayId number) {
    // In the shared form this appends to the list every display shows.
    sim::SpaceList& list = world_.listOf(world_.displayOrThrow(number));
    // The new Desktop goes at the end with a fresh id; the current Space does not change.
    list.spaces.push_back({world_.newSpaceId()});
    changed();
    return list.spaces.back().id;
}

std::int32_t SimulatedDesktop::launch(const AppSetup& setup) {
    const std::int32_t pid = world_.nextPid++;
    sim::Application launched;
    launched.info = {pid, setup.bundleIdentifier, setup.name, setup.policy, setup.launchDate};
    world_.apps.emplace(pid, std::move(launched));
    // The notification carries the info stored in the world's record.
    post(WorkspaceNotificationName::didLaunchApplication, world_.apps.at(pid).info);
    changed();
    return pid;
}

void SimulatedDesktop::quit(std::int32_t pid) {
    // The info is read before the record is erased; an unknown pid throws here before anything
    // changes.
    post(WorkspaceNotificationName::didTerminateApplication, world_.appOrThrow(pid).info);
    for (WindowId number : world_.windowsOf(pid))
        forget(number);
    world_.apps.erase(pid);
    // The front process is cleared only when the quitting one held it.
    if (world_.front == pid)
        setFront(std::nullopt);
    changed();
}

WindowId SimulatedDesktop::openWindow(std::int32_t pid, const WindowSetup& setup) {
    world_.appOrThrow(pid);
    // Without a requested number, numbers in use are skipped, e.g. nextWindow 5 with 5 and 6 open
    // gives 7 and leaves the counter at 8; a requested number does not move the counter.
    while (!setup.number && world_.windows.contains(world_.nextWindow))
        ++world_.nextWindow;
    const WindowId number = setup.number.value_or(world_.nextWindow++);
    // Only a requested number can collide here, and it throws before anything is stored.
    if (world_.windows.contains(number))
        throw std::invalid_argument("window " + std::to_string(number) + " is open already");

    sim::Window opened;
    opened.number = number;
    opened.pid = pid;
    opened.element = world_.newElement({sim::ElementTarget::Kind::window, pid, number});
    opened.title = setup.title;
    opened.role = setup.role;
    opened.subrole = setup.subrole;
    opened.minimumSize = setup.minimumSize;
    opened.maximumSize = setup.maximumSize;
    opened.publishesLimits = setup.publishesLimits;
    // acceptedSize reads the limits set on the fields above, so those assignments must come first.
    opened.frame = {setup.frame.origin, world_.acceptedSize(opened, setup.frame.size)};
    opened.unsettable.insert(setup.unsettable.begin(), setup.unsettable.end());
    opened.layer = setup.layer;
    opened.hasCloseButton = setup.closeButton;
    opened.onAllSpaces = setup.onAllSpaces;
    if (setup.space) {
        // An explicit Space must exist in some display's list.
        if (!world_.listHolding(*setup.space))
            throw std::invalid_argument("no space " + std::to_string(*setup.space));
        opened.spaces = {*setup.space};
    } else if (!setup.onAllSpaces) {
        // Otherwise the display under the frame's centre, or else the active display, supplies its
        // list's home Desktop; with neither the window has no Space, and a window on all Spaces
        // keeps an empty list.
        sim::Display* shownOn = world_.displayAt(opened.frame.center());
        if (!shownOn && world_.activeDisplay)
            shownOn = world_.display(*world_.activeDisplay);
        if (shownOn)
            opened.spaces = {world_.listOf(*shownOn).homeDesktop()};
    }
    world_.windows.emplace(number, std::move(opened));
    // New windows go to the front of the stacking order.
    world_.stacking.insert(world_.stacking.begin(), number);
    windows_.notify(pid, world_.windows.at(number).element, AXNotification::windowCreated);
    return number;
}

void SimulatedDesktop::moveWindow(WindowId number, Point origin) {
    sim::Window& moved = world_.windowOrThrow(number);
    setFrame(moved, {origin, moved.frame.size});
    followDisplay(moved);
}

void SimulatedDesktop::resizeWindow(WindowId number, Size size) {
    sim::Window& resized = world_.windowOrThrow(number);
    // The new size is limited the same way as a newly opened window's.
    setFrame(resized, {resized.frame.origin, world_.acceptedSize(resized, size)});
}

void SimulatedDesktop::setMinimumSize(WindowId number, Size minimum) {
    // Only stored; the current frame is not resized to meet it.
    world_.windowOrThrow(number).minimumSize = minimum;
}

void SimulatedDesktop::closeWindow(WindowId number) {
    world_.windowOrThrow(number);
    forget(number);
}

void SimulatedDesktop::minimize(WindowId number, bool minimized) {
    setMinimized(world_.windowOrThrow(number), minimized);
}

void SimulatedDesktop::focus(WindowId number) {
    sim::Window& focused = world_.windowOrThrow(number);
    // Order: the application is unhidden and the window unminimized, then its Space is shown, then
    // it is raised, made focused, and its process made front.
    unhide(focused.pid);
    setMinimized(focused, false);
    // A hidden window switches its list to its first Space; a window with no Spaces is raised
    // without a switch.
    if (!world_.isShown(focused) && !focused.spaces.empty()) {
        world_.listHolding(focused.spaces.front())->current = focused.spaces.front();
        spaceChanged();
    }
    raise(number);
    setFocusedWindow(world_.appOrThrow(focused.pid), number);
    setFront(focused.pid);
}

SpaceId SimulatedDesktop::enterFullScreen(const std::vector<WindowId>& windows) {
    // Every window is checked before makeFullScreen runs, so a rejected call changes nothing.
    if (windows.empty() || windows.size() > 2)
        throw std::invalid_argument("full screen holds one or two windows");
    for (WindowId number : windows) {
        const sim::Window& entering = world_.windowOrThrow(number);
        // A window qualifies only on exactly one Desktop, not on all Spaces and not already in
        // full screen.
        if (entering.onAllSpaces || entering.spaces.size() != 1 || world_.fullScreenSpace(entering))
            throw std::invalid_argument("window " + std::to_string(number) + " is not on one Desktop");
    }
    return makeFullScreen(windows);
}

void SimulatedDesktop::exitFullScreen(WindowId number) {
    sim::Window& leaving = world_.windowOrThrow(number);
    if (!world_.fullScreenSpace(leaving))
        throw std::invalid_argument("window " + std::to_string(number) + " is not in full screen");
    leaveFullScreen(leaving);
}

void SimulatedDesktop::switchSpace(DisplayId number, SpaceId space) {
    sim::SpaceList& list = world_.listOf(world_.displayOrThrow(number));
    // In the shared form every display's list is the shared one, so any of its Spaces is accepted
    // on any display.
    if (!list.find(space))
        throw std::invalid_argument("display " + std::to_string(number) + " has no space " +
                                    std::to_string(space));
    list.current = space;
    spaceChanged();
}

void SimulatedDesktop::setActiveDisplay(DisplayId number) {
    world_.activeDisplay = world_.displayOrThrow(number).number;
}

void SimulatedDesktop::failAttribute(WindowId number, AXAttribute attribute) {
    world_.windowOrThrow(number).failingAttributes.insert(attribute);
}

void SimulatedDesktop::setWindowNumberAnswer(WindowId number, sim::WindowNumberAnswer answer) {
    world_.windowOrThrow(number).numberAnswer = answer;
}

void SimulatedDesktop::setResponding(std::int32_t pid, bool responding) {
    world_.appOrThrow(pid).responding = responding;
}

void SimulatedDesktop::setWriteBehaviour(std::int32_t pid, sim::WriteBehaviour behaviour) {
    world_.appOrThrow(pid).writes = behaviour;
}

void SimulatedDesktop::addPictureFile(const std::string& url, sim::PictureFile file) {
    // Rejects a picture with no width or height; a URL given again keeps the later file.
    if (!(file.pixels.width >= 1 && file.pixels.height >= 1))
        throw std::invalid_argument("a picture needs at least one pixel");
    world_.pictureFiles.insert_or_assign(url, file);
}

void SimulatedDesktop::setDesktopPicture(DisplayId number, const std::string& url) {
    // A later picture for the same display replaces the earlier one.
    world_.desktopPictures.insert_or_assign(world_.displayOrThrow(number).number, url);
}

std::optional<Rect> SimulatedDesktop::frame(WindowId number) const {
    const sim::Window* found = world_.window(number);
    // An unknown window gives nullopt rather than throwing.
    return found ? std::optional(found->frame) : std::nullopt;
}

std::vector<SpaceId> SimulatedDesktop::spaces(WindowId number) const {
    const sim::Window* found = world_.window(number);
    if (!found)
        return {};
    // An unknown window has no Spaces; one on all Spaces reports every Desktop instead of its own
    // list.
    return found->onAllSpaces ? world_.everyDesktop() : found->spaces;
}

SpaceId SimulatedDesktop::currentSpace(DisplayId number) const {
    const sim::Display* found = world_.display(number);
    // Unlike frame and spaces, an unknown display throws here.
    if (!found)
        throw std::invalid_argument("no display " + std::to_string(number));
    return world_.listOf(*found).current;
}

std::vector<SpaceId> SimulatedDesktop::spaceOrder(DisplayId number) const {
    const sim::Display* found = world_.display(number);
    if (!found)
        throw std::invalid_argument("no display " + std::to_string(number));
    std::vector<SpaceId> result;
    for (const sim::Space& space : world_.listOf(*found).spaces)
        result.push_back(space.id);
    return result;
}

std::vector<const sim::Panel*> SimulatedDesktop::panels() const {
    std::vector<const sim::Panel*> result;
    // The pointers refer to records inside the world and are not owned by the caller.
    for (const auto& [id, panel] : world_.panels)
        result.push_back(&panel);
    return result;
}

void SimulatedDesktop::traceAccessibility(bool on) {
    world_.tracing = on;
    // Turning tracing either on or off discards what was traced so far.
    world_.trace.clear();
}

} // namespace quillmere
