/*
 * Answers the window server's Spaces queries from the bridge's mirror and turns moves and switches
 * into requests to the bridge. Each query first checks whether any output stops sharing the
 * desktops. If none does, a single display named "Main" lists every desktop. Otherwise each output
 * becomes a display named by its uuid, holding either the full desktop list or, for an output
 * without desktops, one Space derived from its identity. The constructor subscribes to the bridge
 * so that desktop changes and new sessions reach the callback given to onChange.
 */
#include "platform/bridge/BridgeSpaces.h"

#include "platform/bridge/BridgeDisplays.h"
#include "platform/linux/ProcessFacts.h"

#include <algorithm>
#include <iterator>

namespace quillmere {

namespace {

using SpaceRequest = BridgeMessages::Request;

// Above the mirror's desktop numbers and the ids a shared Space list gives each display.
constexpr SpaceId outputSpaceMark = SpaceId{1} << 41;

} // namespace

// The bit is ORed over the output's stable number, so the same uuid always yields the same id, and
// ownerOf(SpaceId) finds the output again by recomputing it.
SpaceId BridgeSpaces::outputSpace(const BridgeOutput& output) {
    return outputSpaceMark | BridgeDisplays::stableNumber(BridgeDisplays::uuidOf(output));
}

bool BridgeSpaces::separateSpaces() const {
    // True as soon as one output is own or none, so even a lone output without desktops gives
    // separate Spaces.
    return std::ranges::any_of(bridge_.mirror().outputs(), [](const BridgeOutput& output) {
        return output.desktops != OutputDesktops::shared;
    });
}

const BridgeOutput* BridgeSpaces::ownerOf(SpaceId space) const {
    // Only outputs without desktops own a Space; a desktop's Space or an unknown id yields null.
    for (const BridgeOutput& output : bridge_.mirror().outputs())
        if (output.desktops == OutputDesktops::none && outputSpace(output) == space)
            return &output;
    return nullptr;
}

const BridgeOutput* BridgeSpaces::ownerOf(const BridgeMirror::Window& window) const {
    // A window on an output that shows desktops yields null and is placed by its desktops instead.
    for (const BridgeOutput& output : bridge_.mirror().outputs())
        if (output.desktops == OutputDesktops::none && output.id == window.reported.output)
            return &output;
    return nullptr;
}

BridgeSpaces::BridgeSpaces(Bridge& bridge) : bridge_(bridge) {
    // The lambda captures this, which is why the destructor must stop listening; any other kind of
    // change is not passed on.
    listener_ = bridge_.listen([this](const MirrorChange& change) {
        if ((change.kind == MirrorChange::Kind::currentDesktopChanged ||
             change.kind == MirrorChange::Kind::desktopsChanged ||
             change.kind == MirrorChange::Kind::sessionBegan) &&
            changed_)
            changed_();
    });
}

BridgeSpaces::~BridgeSpaces() {
    bridge_.stopListening(listener_);
}

std::optional<SpaceLists> BridgeSpaces::managedDisplaySpaces(ConnectionId connection) {
    if (connection != connectionId)
        return std::nullopt;
    const BridgeMirror& mirror = bridge_.mirror();
    SpaceLists::Display desktops;
    // Desktops the mirror has no Space id for are left out rather than listed without one.
    for (const BridgeDesktop& desktop : mirror.desktops())
        if (const auto space = mirror.space(desktop.id))
            desktops.spaces.push_back({*space});
    if (const auto current = mirror.currentDesktop())
        desktops.current = mirror.space(*current);
    if (!separateSpaces()) {
        desktops.identifier = "Main";
        return SpaceLists{{std::move(desktops)}};
    }
    SpaceLists lists;
    for (const BridgeOutput& output : mirror.outputs()) {
        // Example: desktops d1 and d2 with d1 current, a sharing output A and an output B without
        // desktops give A the list [space(d1), space(d2)] with current space(d1), and B the list
        // [outputSpace(B)] with that same id as current.
        SpaceLists::Display display = desktops;
        if (output.desktops == OutputDesktops::none)
            display = {.spaces = {{outputSpace(output)}}, .current = outputSpace(output)};
        display.identifier = BridgeDisplays::uuidOf(output);
        lists.displays.push_back(std::move(display));
    }
    return lists;
}

// With separate Spaces, the display that shows the desktops: the Spaces commands name are the desktops.
std::optional<std::string> BridgeSpaces::activeMenuBarDisplayIdentifier(ConnectionId connection) {
    if (connection != connectionId)
        return std::nullopt;
    // With shared desktops the single display holds the menu bar. Otherwise the first output that
    // shows desktops does, and there is none when every output lacks them.
    if (!separateSpaces())
        return "Main";
    for (const BridgeOutput& output : bridge_.mirror().outputs())
        if (output.desktops != OutputDesktops::none)
            return BridgeDisplays::uuidOf(output);
    return std::nullopt;
}

std::optional<std::vector<SpaceId>> BridgeSpaces::spacesForWindows(ConnectionId connection, int,
                                                                   const std::vector<WindowId>& windows) {
    if (connection != connectionId)
        return std::nullopt;
    const BridgeMirror& mirror = bridge_.mirror();
    std::vector<SpaceId> found;
    // Keeps the first appearance of each Space in order, and drops the nulls from desktops the
    // mirror cannot map.
    const auto add = [&](std::optional<SpaceId> space) {
        if (space && std::ranges::find(found, *space) == found.end())
            found.push_back(*space);
    };
    for (const WindowId number : windows) {
        const BridgeMirror::Window* window = mirror.window(number);
        if (!window)
            continue;
        // Its output's only Space, whatever desktops the window is said to be on.
        if (const BridgeOutput* owner = ownerOf(*window))
            add(outputSpace(*owner));
        else if (window->reported.desktops.empty())
            for (const BridgeDesktop& desktop : mirror.desktops())
                add(mirror.space(desktop.id));
        else
            for (const std::string& desktop : window->reported.desktops)
                add(mirror.space(desktop));
    }
    return found;
}

bool BridgeSpaces::moveWindowsToManagedSpace(const std::vector<WindowId>& windows, SpaceId space) {
    const BridgeOutput* output = ownerOf(space);
    const auto desktop = bridge_.mirror().desktop(space);
    // False for an id that is neither an output's Space nor a desktop, or while the bridge does
    // not answer. Windows missing from the mirror are skipped, and the call still returns true.
    if ((!output && !desktop) || !bridge_.answering())
        return false;
    for (WindowId number : windows)
        if (const BridgeMirror::Window* window = bridge_.mirror().window(number))
            bridge_.send(output ? SpaceRequest::setOutput(window->reported.id, output->id)
                                : SpaceRequest::setDesktops(window->reported.id, {*desktop}));
    return true;
}

// An output's own Space is always shown.
bool BridgeSpaces::showSpace(SpaceId space) {
    // Nothing is sent for an output's Space; the result only says whether the bridge answers.
    if (ownerOf(space))
        return bridge_.answering();
    const auto desktop = bridge_.mirror().desktop(space);
    if (!desktop || !bridge_.answering())
        return false;
    bridge_.send(SpaceRequest::showDesktop(*desktop));
    return true;
}

void BridgeSpaces::addDesktop() {
    bridge_.send(SpaceRequest::addDesktop());
}

void BridgeSpaces::removeDesktop() {
    const auto& desktops = bridge_.mirror().desktops();
    // Takes the mirror's last desktop, and only when at least two exist.
    if (desktops.size() > 1)
        bridge_.send(SpaceRequest::removeDesktop(desktops.back().id));
}

Result<std::int32_t, StatusCode> BridgeSpaces::frontProcess() {
    const auto active = bridge_.mirror().activeWindow();
    const BridgeMirror::Window* window = active ? bridge_.mirror().window(*active) : nullptr;
    // No active window, one the mirror does not know, or a pid not above zero is a plain failure.
    if (!window || window->reported.pid <= 0)
        return StatusCode::failure;
    // The mirror may still name a process that has just gone.
    if (!processExists(window->reported.pid))
        return StatusCode::processNotFound;
    return window->reported.pid;
}

void BridgeSpaces::activate(WindowId number) {
    if (const BridgeMirror::Window* window = bridge_.mirror().window(number))
        bridge_.send(SpaceRequest::activate(window->reported.id));
}

StatusCode BridgeSpaces::setFrontProcess(std::int32_t pid, WindowId window, FrontProcessOptions) {
    if (!processExists(pid))
        return StatusCode::processNotFound;
    // A zero window activates nothing but still returns success.
    if (window != 0)
        activate(window);
    return StatusCode::noError;
}

StatusCode BridgeSpaces::changeKeyWindow(std::int32_t pid, WindowId window, KeyWindowChange change) {
    if (!processExists(pid))
        return StatusCode::processNotFound;
    // Any change but resignKey activates the window; resignKey is accepted and does nothing.
    if (change != KeyWindowChange::resignKey)
        activate(window);
    return StatusCode::noError;
}

} // namespace quillmere
