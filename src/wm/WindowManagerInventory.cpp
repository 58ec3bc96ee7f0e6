/*
 * Builds the list of windows the user arranges and turns it into the mini-map model.
 * allWindowsWithBounds filters the system window list by layer, owning application, size, screen
 * coverage and Space, and keeps each window's bounds and owner. allWindows and the mini-map reuse
 * that list. miniMap either folds every display into one spanning entry, whose Desktops gather
 * windows from the matching Desktop on each display, or gives each display its own entry. In both
 * cases window frames are normalized to the frame being drawn.
 */
#include "wm/WindowManager.h"

#include "wm/MiniMap.h"

#include <algorithm>

namespace quillmere {

namespace {

// Windows smaller than this on either side are palettes and such, not windows the user arranges.
constexpr double smallestSide = 100;

} // namespace

// One rect per active display, in the order the display service lists them.
std::vector<Rect> WindowManager::displayBounds() {
    std::vector<Rect> bounds;
    for (DisplayId display : services_.desktop.displays.activeDisplays())
        bounds.push_back(services_.desktop.displays.bounds(display));
    return bounds;
}

// With fullScreen set, the candidate Spaces are the union of each display's order list. Otherwise
// they are whatever desktops.allSpaces() returns.
std::vector<InventoryWindow> WindowManager::allWindowsWithBounds(bool fullScreen) {
    const Desktops desktops = spaces_.desktops();
    std::set<SpaceId> candidates;
    if (fullScreen) {
        for (const DisplaySpaces& display : desktops.displays())
            candidates.insert(display.order.begin(), display.order.end());
    } else {
        const std::vector<SpaceId> all = desktops.allSpaces();
        candidates.insert(all.begin(), all.end());
    }
    const std::vector<Rect> displays = displayBounds();

    std::vector<InventoryWindow> inventory;
    for (const WindowDescription& description : services_.desktop.windowList.allWindows()) {
        // Only layer-0 windows count, and never this process's own windows.
        if (description.layer != 0 || description.ownerPid == services_.ownPid)
            continue;
        const auto app = services_.desktop.applications.application(description.ownerPid);
        // Windows of background or accessory applications, or of applications without a bundle
        // identifier, are left out.
        if (!app || app->activationPolicy != ActivationPolicy::regular || !app->bundleIdentifier)
            continue;
        // A window needs bounds, at least 100 points on each side, and to be mostly on an active
        // display. For example, an 80 by 400 palette is dropped.
        if (!description.bounds || description.bounds->width() < smallestSide ||
            description.bounds->height() < smallestSide || !mostlyOnScreen(*description.bounds, displays))
            continue;
        // The Space is looked up from the window number together with its bounds. Windows on no
        // known Space, or on a Space outside the candidates, are dropped.
        const auto space = spaces_.space(description.number, description.bounds);
        if (!space || !candidates.contains(*space))
            continue;
        // On a Space that holds full-screen tiles, only the windows paired in those tiles are
        // kept. Any other window reported on it is skipped.
        if (const FullScreenTiles* tiles = desktops.tiles(*space)) {
            const std::vector<WindowId> paired = tiles->windows();
            if (std::ranges::find(paired, description.number) == paired.end())
                continue;
        }
        inventory.push_back(
            {description.number, *app->bundleIdentifier, *space, *description.bounds, description.ownerPid});
    }
    return inventory;
}

// The same full inventory, without bounds or owner pid.
std::vector<WindowPlace> WindowManager::allWindows() {
    std::vector<WindowPlace> places;
    for (const InventoryWindow& window : allWindowsWithBounds(true))
        places.push_back({window.id, window.app, window.space});
    return places;
}

// try_emplace keeps the first description when a window number appears twice.
std::map<WindowId, Rect> WindowManager::windowBounds() {
    std::map<WindowId, Rect> bounds;
    for (const WindowDescription& description : services_.desktop.windowList.allWindows())
        if (description.bounds)
            bounds.try_emplace(description.number, *description.bounds);
    return bounds;
}

// The inventory's windows on the Space that its layout holds (all of them when it has none), front last.
std::vector<MiniWindow> WindowManager::miniWindows(const std::vector<InventoryWindow>& inventory, SpaceId space,
                                                   const Rect& frame) {
    const SpaceLayout* layout = layouts_.storedLayout(space);
    std::vector<MiniWindow> windows;
    // The inventory is walked back to front, so the window listed first comes out last.
    for (auto window = inventory.rbegin(); window != inventory.rend(); ++window) {
        if (window->space != space || (layout && !layout->contains(window->id)))
            continue;
        // Bounds are normalized against the frame passed in: a display's frame, or the union of
        // all frames when spanning. A window is marked floating only when a stored layout lists it
        // as floating.
        windows.push_back({window->id, window->pid, normalized(window->bounds, frame),
                           layout && layout->floating.contains(window->id)});
    }
    return windows;
}

// Returns a single entry when Desktops span displays and there is more than one display. Otherwise
// it returns one entry per display, marking the active one.
std::vector<MiniDisplay> WindowManager::miniMap() {
    const std::vector<InventoryWindow> inventory = allWindowsWithBounds(true);
    const Desktops desktops = spaces_.desktops();
    const std::vector<DisplaySpaces>& displays = desktops.displays();
    // Labels are keyed by 1-based Desktop index, so the Desktop at index 0 looks up label 1.
    const auto label = [this](std::size_t desktop) -> std::optional<std::string> {
        const auto found = config_.spaceRules.labels.find(static_cast<std::int64_t>(desktop) + 1);
        return found == config_.spaceRules.labels.end() ? std::nullopt : std::optional(found->second);
    };

    if (desktops.spansDisplays() && displays.size() > 1) {
        // The null rect is the start for united, so the loop ends with the smallest rect covering
        // every display.
        Rect all = Rect::null();
        for (const DisplaySpaces& display : displays)
            all = all.united(display.frame);
        const DisplaySpaces& first = displays.front();
        MiniDisplay spanning{.id = "spanning", .name = "All displays", .frame = all, .aspect = aspect(all),
                             .isActive = true};
        // Numbering follows the first display's order, starting at 1.
        for (std::size_t position = 0; position < first.order.size(); ++position) {
            const SpaceId space = first.order[position];
            MiniSpace mini{.id = space, .number = static_cast<int>(position) + 1, .isCurrent = space == first.current};
            const auto desktop = std::ranges::find(first.spaces, space);
            if (desktop != first.spaces.end()) {
                // k is the Space's index among the first display's Desktops. Index k on each other
                // display is taken as the same shared Desktop, so its windows and Space id are
                // gathered into this one entry.
                const auto k = static_cast<std::size_t>(desktop - first.spaces.begin());
                mini.label = label(k);
                for (const DisplaySpaces& display : displays) {
                    // A display with fewer Desktops than k+1 adds nothing to this position.
                    if (k >= display.spaces.size())
                        continue;
                    const std::vector<MiniWindow> shown = miniWindows(inventory, display.spaces[k], all);
                    mini.windows.insert(mini.windows.end(), shown.begin(), shown.end());
                    mini.panelSpaces.push_back(display.spaces[k]);
                }
            } else {
                mini.windows = miniWindows(inventory, space, all);
                mini.isFullScreen = true;
            }
            spanning.spaces.push_back(std::move(mini));
        }
        // panels and panelDisplays are parallel: entry i of each describes the same display.
        for (const DisplaySpaces& display : displays) {
            spanning.panels.push_back(normalized(display.frame, all));
            spanning.panelDisplays.push_back(display.id);
        }
        return {spanning};
    }

    std::vector<MiniDisplay> result;
    const DisplaySpaces* active = desktops.active();
    for (const DisplaySpaces& display : displays) {
        // With no active display, no entry is marked active.
        MiniDisplay mini{.id = display.id, .name = display.name(), .frame = display.frame,
                         .aspect = aspect(display.frame), .isActive = active && active->id == display.id};
        for (std::size_t position = 0; position < display.order.size(); ++position) {
            const SpaceId space = display.order[position];
            const auto desktop = std::ranges::find(display.spaces, space);
            const bool isDesktop = desktop != display.spaces.end();
            mini.spaces.push_back(
                {.id = space,
                 .number = static_cast<int>(position) + 1,
                 .label = isDesktop ? label(static_cast<std::size_t>(desktop - display.spaces.begin()))
                                    : std::nullopt,
                 .isCurrent = space == display.current,
                 .windows = miniWindows(inventory, space, display.frame),
                 .isFullScreen = !isDesktop});
        }
        result.push_back(std::move(mini));
    }
    return result;
}

} // namespace quillmere
