/*
 * Turns the window server's per-display Space lists into a Desktops model and keeps the last one
 * as latest_, reused while OneReading holders keep it held. When the server reports one shared
 * list named "Main", the model spans every screen, and each display identifier gets a lasting
 * index in displayIndexes_. space() turns a window's real Space id into a per-display id through
 * the display its bounds overlap most, and move() turns such ids back before the bridged move.
 */
#include "system/Spaces.h"

#include "core/SpanningSpace.h"
#include "platform/Log.h"
#include "system/WindowSpaceMove.h"

#include <algorithm>

namespace quillmere {

namespace {

// The four Space fields of one display.
struct DesktopList {
    std::vector<SpaceId> spaces;
    SpaceId current = 0;
    std::vector<SpaceId> order;
    std::map<SpaceId, FullScreenTiles> fullScreen;
};

// Every Space joins order, only desktops join spaces, and other Spaces with tiles are kept as full
// screen. With no reported current Space the first desktop is taken; with no desktop, current
// stays 0.
DesktopList desktopList(const SpaceLists::Display& display) {
    DesktopList list;
    for (const SpaceLists::Space& space : display.spaces) {
        list.order.push_back(space.id);
        if (space.kind == SpaceLists::Space::Kind::desktop)
            list.spaces.push_back(space.id);
        else if (space.tiles)
            list.fullScreen.try_emplace(space.id, *space.tiles);
    }
    if (display.current)
        list.current = *display.current;
    else if (!list.spaces.empty())
        list.current = list.spaces.front();
    return list;
}

} // namespace

Spaces::Spaces(WindowServer& windowServer, WindowList& windowList, Displays& displays)
    : windowServer_(windowServer), windowList_(windowList), displays_(displays) {}

ConnectionId Spaces::connection() {
    if (!connection_)
        connection_ = windowServer_.mainConnection();
    return *connection_;
}

Desktops Spaces::desktops() {
    // held_ is set only when the read happens while a holder lives, so outside a OneReading every
    // call reads anew; readAgain or the last holder's destruction clears it.
    if (!held_ || !latest_) {
        latest_ = read();
        held_ = readingHolders_ > 0;
    }
    return *latest_;
}

Desktops Spaces::read() {
    const SpaceLists lists = windowServer_.managedDisplaySpaces(connection()).value_or(SpaceLists{});
    const std::vector<SpaceLists::Display>& entries = lists.displays;

    // One list named "Main" means all screens share one Space list: each screen is keyed by its
    // identifier, or its localized name without one, and gets its index on first sight.
    if (entries.size() == 1 && entries.front().identifier == "Main") {
        const DesktopList list = desktopList(entries.front());
        std::vector<Desktops::Screen> screens;
        for (const Screen& screen : displays_.screens()) {
            const std::string id = identifier(screen).value_or(screen.localizedName);
            screens.push_back({id, identity(screen), displays_.bounds(displayID(screen)), index(id)});
        }
        return Desktops::spanning(screens, list.spaces, list.current, list.order, list.fullScreen);
    }

    std::vector<DisplaySpaces> displays;
    for (const SpaceLists::Display& entry : entries) {
        // Entries whose identifier matches no screen are left out of the model.
        const auto shownOn = screen(entry.identifier);
        if (!shownOn)
            continue;
        DesktopList list = desktopList(entry);
        displays.emplace_back(entry.identifier, identity(*shownOn), displays_.bounds(displayID(*shownOn)),
                              std::move(list.spaces), list.current, std::move(list.order),
                              std::move(list.fullScreen));
    }
    return Desktops(std::move(displays), windowServer_.activeMenuBarDisplayIdentifier(connection()), false);
}

int Spaces::mostDesktops() {
    std::size_t most = 1;
    const Desktops model = desktops();
    for (const DisplaySpaces& display : model.displays())
        most = std::max(most, display.spaces.size());
    return static_cast<int>(most);
}

std::optional<SpaceId> Spaces::realSpace(WindowId of) {
    // A window found on no Space or on several gives none.
    const auto ids = windowServer_.spacesForWindows(connection(), WindowServer::allSpacesMask, {of});
    if (!ids || ids->size() != 1)
        return std::nullopt;
    return ids->front();
}

std::optional<SpaceId> Spaces::space(WindowId of, std::optional<Rect> bounds) {
    const auto real = realSpace(of);
    if (!real)
        return std::nullopt;
    // Reads once so latest_ exists; later calls reuse it.
    if (!latest_)
        desktops();
    if (!latest_->spansDisplays())
        return real;
    const auto rect = bounds ? bounds : windowBounds(of);
    if (!rect)
        return real;

    // Keeps the display with the largest overlap; ties and zero overlap keep the earlier one.
    // Example: overlaps of 100 with display A and 300 with B choose B.
    const DisplaySpaces* best = nullptr;
    double bestArea = 0;
    for (const DisplaySpaces& display : latest_->displays()) {
        const Rect common = display.frame.intersection(*rect);
        const double area = common.isNull() ? 0 : common.area();
        if (!best || area > bestArea) {
            best = &display;
            bestArea = area;
        }
    }
    if (!best)
        return real;
    // The display's own index, not the one in `current`: while the display shows a full-screen Space its
    // `current` is a real id that carries no index, and every Desktop window would keep its real id.
    const auto own = displayIndexes_.find(best->id);
    if (own == displayIndexes_.end())
        return real;
    // The per-display id is used only when that display lists it among its desktops; otherwise the
    // real id stands.
    const auto candidate = SpanningSpace::id(*real, own->second);
    if (candidate && std::ranges::find(best->spaces, *candidate) != best->spaces.end())
        return candidate;
    return real;
}

std::optional<Rect> Spaces::windowBounds(WindowId window) {
    const auto descriptions = windowList_.describe({window});
    if (descriptions.empty())
        return std::nullopt;
    return descriptions.front().bounds;
}

std::optional<Screen> Spaces::screen(const std::string& id) {
    if (id == "Main")
        return displays_.mainScreen();
    for (const Screen& screen : displays_.screens())
        if (identifier(screen) == id)
            return screen;
    return std::nullopt;
}

std::optional<Screen> Spaces::screen(SpaceId of) {
    const Desktops model = desktops();
    if (const DisplaySpaces* holder = model.display(of))
        if (auto found = screen(holder->id))
            return found;
    return displays_.mainScreen();
}

std::optional<Screen> Spaces::screenMatching(const std::string& text) {
    if (auto found = screen(text))
        return found;
    for (const Screen& screen : displays_.screens())
        if (identity(screen).signature() == text)
            return screen;
    return std::nullopt;
}

std::string Spaces::describe(SpaceId space, const DisplaySpaces& on) {
    const auto found = std::ranges::find(on.spaces, space);
    if (found == on.spaces.end())
        return "full screen";
    // Position among the display's desktops, counting from 1: the third entry gives "desktop 3".
    return "desktop " + std::to_string(found - on.spaces.begin() + 1);
}

void Spaces::move(WindowId window, SpaceId to) {
    // Before any read there is no model, so the id is handed over as given.
    const SpaceId target = latest_ ? Desktops::real(to) : to;
    // A per-display id may name the Space the window is on already; a real id is handed over untested.
    if (target != to && realSpace(window) == target)
        return;
    // A failed move is only logged; nothing is retried.
    if (!WSMoveBridged(windowServer_, window, target))
        log(LogLevel::error, "bridged move unavailable");
}

DisplayId Spaces::displayID(const Screen& screen) {
    // A screen with no number is taken for the main display.
    return screen.number.value_or(displays_.mainDisplay());
}

int Spaces::index(const std::string& id) {
    // A new identifier gets the current map size, so the first is 0 and the next 1; a known one
    // keeps its index.
    const auto next = static_cast<int>(displayIndexes_.size());
    return displayIndexes_.try_emplace(id, next).first->second;
}

std::optional<std::string> Spaces::identifier(const Screen& screen) {
    return displays_.uuid(displayID(screen));
}

DisplayIdentity Spaces::identity(const Screen& screen) {
    const DisplayHardware hardware = displays_.hardware(displayID(screen));
    return {screen.localizedName, hardware.vendor, hardware.model, hardware.serial, hardware.builtIn};
}

} // namespace quillmere
