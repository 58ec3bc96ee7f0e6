#include "platform/bridge/BridgeSpaces.h"

#include "platform/linux/ProcessFacts.h"

#include <algorithm>
#include <iterator>

namespace quillmere {

namespace {

using SpaceRequest = BridgeMessages::Request;

} // namespace

BridgeSpaces::BridgeSpaces(Bridge& bridge) : bridge_(bridge) {
    listener_ = bridge_.listen([this](const MirrorChange& change) {
        if ((change.kind == MirrorChange::Kind::currentDesktopChanged ||
             change.kind == MirrorChange::Kind::desktopsChanged) &&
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
    SpaceLists::Display main{.identifier = "Main"};
    for (const BridgeDesktop& desktop : mirror.desktops())
        if (const auto space = mirror.space(desktop.id))
            main.spaces.push_back({*space});
    if (const auto current = mirror.currentDesktop())
        main.current = mirror.space(*current);
    return SpaceLists{{std::move(main)}};
}

std::optional<std::string> BridgeSpaces::activeMenuBarDisplayIdentifier(ConnectionId connection) {
    if (connection != connectionId)
        return std::nullopt;
    return "Main";
}

std::optional<std::vector<SpaceId>> BridgeSpaces::spacesForWindows(ConnectionId connection, int,
                                                                   const std::vector<WindowId>& windows) {
    if (connection != connectionId)
        return std::nullopt;
    const BridgeMirror& mirror = bridge_.mirror();
    std::vector<SpaceId> found;
    const auto add = [&](const std::string& desktop) {
        const auto space = mirror.space(desktop);
        if (space && std::ranges::find(found, *space) == found.end())
            found.push_back(*space);
    };
    for (const WindowId number : windows) {
        const BridgeMirror::Window* window = mirror.window(number);
        if (!window)
            continue;
        if (window->reported.desktops.empty())
            for (const BridgeDesktop& desktop : mirror.desktops())
                add(desktop.id);
        for (const std::string& desktop : window->reported.desktops)
            add(desktop);
    }
    return found;
}

bool BridgeSpaces::moveWindowsToManagedSpace(const std::vector<WindowId>& windows, SpaceId space) {
    const auto desktop = bridge_.mirror().desktop(space);
    if (!desktop || !bridge_.answering())
        return false;
    for (WindowId number : windows)
        if (const BridgeMirror::Window* window = bridge_.mirror().window(number))
            bridge_.send(SpaceRequest::setDesktops(window->reported.id, {*desktop}));
    return true;
}

bool BridgeSpaces::showSpace(SpaceId space) {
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
    if (desktops.size() > 1)
        bridge_.send(SpaceRequest::removeDesktop(desktops.back().id));
}

Result<std::int32_t, StatusCode> BridgeSpaces::frontProcess() {
    const auto active = bridge_.mirror().activeWindow();
    const BridgeMirror::Window* window = active ? bridge_.mirror().window(*active) : nullptr;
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
    if (window != 0)
        activate(window);
    return StatusCode::noError;
}

StatusCode BridgeSpaces::changeKeyWindow(std::int32_t pid, WindowId window, KeyWindowChange change) {
    if (!processExists(pid))
        return StatusCode::processNotFound;
    if (change != KeyWindowChange::resignKey)
        activate(window);
    return StatusCode::noError;
}

} // namespace quillmere
