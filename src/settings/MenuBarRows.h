#pragma once

#include "core/DesktopWords.h"
#include "core/MenuBarSettings.h"

#include <set>
#include <string_view>

namespace quillmere {

// What the Menu Bar pane shows for one item.
struct MenuBarRow {
    std::string_view symbol;
    std::string_view title;
    std::string_view detail;
};

struct IndexStyleOption {
    std::string_view title;
    std::string_view detail;
};

// In the desktop's words: a Space index on the Mac, a Desktop index on Linux.
MenuBarRow menuBarRow(MenuBarSettings::Item item, DesktopWords words);
// Where the item shows in the desktop's words: a Mac's menu bars, a Linux desktop's tray.
IndexStyleOption indexStyleOption(MenuBarSettings::IndexStyle style, DesktopWords words);

// The index styles in the order the pane offers them.
inline constexpr std::array<MenuBarSettings::IndexStyle, 3> offeredIndexStyles{
    MenuBarSettings::IndexStyle::single, MenuBarSettings::IndexStyle::stepper,
    MenuBarSettings::IndexStyle::displays};

// The edits of the pane. Each yields the complete contents to store, every item listed, so that the file
// says exactly what the user sees.

// Every entry of the item shown or hidden.
MenuBarSettings showingItem(const MenuBarSettings& settings, MenuBarSettings::Item item, bool shown);

// The entries at `sources` taken out and put back, in their order, in front of the entry that stood at
// `destination`, or at the end when `destination` is the count; both count in the list before the move.
MenuBarSettings movingItems(const MenuBarSettings& settings, const std::set<std::size_t>& sources,
                            std::size_t destination);

MenuBarSettings withIndexStyle(const MenuBarSettings& settings, MenuBarSettings::IndexStyle style);

} // namespace quillmere
