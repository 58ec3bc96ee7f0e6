/*
 * Supplies the Menu Bar pane's symbol, title and detail for each item and index style, in the
 * desktop's words, and the edits that turn one MenuBarSettings into the next. Each edit starts
 * from orderedItems() and returns the complete list of entries together with the index style,
 * leaving the given settings untouched.
 */
#include "settings/MenuBarRows.h"

#include "core/Profile.h"

namespace quillmere {

MenuBarRow menuBarRow(MenuBarSettings::Item item, DesktopWords words) {
    using Item = MenuBarSettings::Item;
    // A value outside the enum gives an empty row.
    switch (item) {
    case Item::logo:
        return {"square.grid.2x2", "Quillmere logo", "The Quillmere mark"};
    case Item::index:
        return {"square.grid.3x1.below.line.grid.1x2", DesktopText{"Space index", "Desktop index"}.in(words),
                DesktopText{"Your position in the Space list, in the style below",
                            "Your position in the Desktop list, in the style below"}
                    .in(words)};
    case Item::name:
        return {"tag", DesktopText{"Space name", "Desktop name"}.in(words),
                DesktopText{"The current Space's label, from the Spaces tab",
                            "The current Desktop's label, from the Desktops tab"}
                    .in(words)};
    case Item::layout:
        return {"rectangle.split.2x1", "Layout mode",
                DesktopText{"BSP, Stack or Float for the current Space", "BSP, Stack or Float for the current Desktop"}
                    .in(words)};
    case Item::windowCount:
        return {"macwindow", "Window count",
                DesktopText{"Windows Quillmere manages on the current Space",
                            "Windows Quillmere manages on the current Desktop"}
                    .in(words)};
    case Item::stacked:
        return {"square.stack", "Stacked windows",
                DesktopText{"Windows stacked out of sight on the current Space, e.g. +2",
                            "Windows stacked out of sight on the current Desktop, e.g. +2"}
                    .in(words)};
    case Item::profileIcon:
        // Uses the profile's default icon as the row's symbol.
        return {Profile::defaultIcon, "Profile icon",
                "The icon of the profile applied last, chosen in the profile editor"};
    case Item::profileName:
        return {"character.cursor.ibeam", "Profile name", "The name of the profile applied last"};
    }
    return {};
}

IndexStyleOption indexStyleOption(MenuBarSettings::IndexStyle style, DesktopWords words) {
    using Style = MenuBarSettings::IndexStyle;
    switch (style) {
    case Style::single:
        return {"Index only", DesktopText{"The current Space number in a single square",
                                          "The current Desktop number in a single square"}
                                  .in(words)};
    case Style::stepper:
        return {"Index stepper",
                DesktopText{"One square per Space: the current one filled, Spaces with windows outlined",
                            "One square per Desktop: the current one filled, Desktops with windows outlined"}
                    .in(words)};
    case Style::displays:
        return {"Every display",
                DesktopText{
                    "The current Space on each display, the active one bright. Every menu bar shows the same "
                    "item, so this shows them all",
                    "The current Desktop on each display, the active one bright, all in the one tray icon"}
                    .in(words)};
    }
    return {};
}

MenuBarSettings showingItem(const MenuBarSettings& settings, MenuBarSettings::Item item, bool shown) {
    // Every entry for the item is changed and all others are kept as they are, in the same order.
    // An item with no entry leaves the list unchanged.
    std::vector<MenuBarSettings::Entry> entries = settings.orderedItems();
    for (auto& entry : entries)
        if (entry.item == item)
            entry.shown = shown;
    return {std::move(entries), settings.indexStyle};
}

MenuBarSettings movingItems(const MenuBarSettings& settings, const std::set<std::size_t>& sources,
                            std::size_t destination) {
    const std::vector<MenuBarSettings::Entry> entries = settings.orderedItems();
    std::vector<MenuBarSettings::Entry> moved;
    std::vector<MenuBarSettings::Entry> before;
    std::vector<MenuBarSettings::Entry> after;
    // For A B C D E with sources {1, 3} and destination 4: B and D are moved, A and C stand
    // before, E after, giving A C B D E. With sources {2} and destination 2, the list stays as it
    // was. Source indices past the end are ignored.
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (sources.contains(index))
            moved.push_back(entries[index]);
        else
            (index < destination ? before : after).push_back(entries[index]);
    }
    before.insert(before.end(), moved.begin(), moved.end());
    before.insert(before.end(), after.begin(), after.end());
    return {std::move(before), settings.indexStyle};
}

MenuBarSettings withIndexStyle(const MenuBarSettings& settings, MenuBarSettings::IndexStyle style) {
    // Only the style changes; the entries are kept in their current order.
    return {settings.orderedItems(), style};
}

} // namespace quillmere
