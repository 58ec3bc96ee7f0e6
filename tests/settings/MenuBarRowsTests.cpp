/*
 * Tests the functions that build and edit menu-bar settings: platform wording for the rows and
 * index styles, switching an item on, moving entries, and choosing an index style. Edits start
 * from default_() or a short stored list and return a new MenuBarSettings with a full list of
 * entries, each carrying its item and a shown flag. The order helper drops those flags, so moves
 * are compared by item order alone.
 */
#include "settings/MenuBarRows.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using Item = MenuBarSettings::Item;
using Entry = MenuBarSettings::Entry;

std::vector<Item> order(const MenuBarSettings& settings) {
    std::vector<Item> items;
    for (const Entry& entry : settings.items)
        items.push_back(entry.item);
    return items;
}

// A Mac shows the item in the menu bar of every display, a Linux desktop in its one tray.
TEST(MenuBarRows, TheEveryDisplayStyleSaysWhereTheItemShows) {
    // Only the Mac text explains why every display's menu bar shows the same item; the Linux text
    // puts all displays in one tray icon.
    EXPECT_EQ(indexStyleOption(MenuBarSettings::IndexStyle::displays, DesktopWords::mac).detail,
              "The current Space on each display, the active one bright. Every menu bar shows the same item, "
              "so this shows them all");
    EXPECT_EQ(indexStyleOption(MenuBarSettings::IndexStyle::displays, DesktopWords::linuxDesktop).detail,
              "The current Desktop on each display, the active one bright, all in the one tray icon");
    EXPECT_EQ(indexStyleOption(MenuBarSettings::IndexStyle::single, DesktopWords::linuxDesktop).title,
              "Index only");
}

// What the Mac calls a Space a Linux desktop calls a Desktop, in every row and style.
TEST(MenuBarRows, OnLinuxTheRowsAndStylesNameDesktops) {
    // All eight items are checked, and so are every offered index style, so no Linux text says
    // "Space".
    for (const Item item : {Item::profileIcon, Item::profileName, Item::logo, Item::index, Item::name, Item::layout,
                            Item::windowCount, Item::stacked}) {
        const MenuBarRow row = menuBarRow(item, DesktopWords::linuxDesktop);
        EXPECT_EQ(std::string(row.title).find("Space"), std::string::npos) << row.title;
        EXPECT_EQ(std::string(row.detail).find("Space"), std::string::npos) << row.detail;
    }
    for (const auto style : offeredIndexStyles)
        EXPECT_EQ(std::string(indexStyleOption(style, DesktopWords::linuxDesktop).detail).find("Space"),
                  std::string::npos);
    EXPECT_EQ(menuBarRow(Item::name, DesktopWords::linuxDesktop).detail,
              "The current Desktop's label, from the Desktops tab");
    EXPECT_EQ(menuBarRow(Item::name, DesktopWords::mac).detail, "The current Space's label, from the Spaces tab");
}

TEST(MenuBarRows, FirstEditOnTheBuiltInContentsStoresAllEightEntries) {
    // The first switch on the built-in contents stores all eight entries with their default
    // visibility, plus layout now shown, and keeps the single index style.
    const MenuBarSettings edited = showingItem(MenuBarSettings::default_(), Item::layout, true);
    const std::vector<Entry> expected{{Item::profileIcon, false}, {Item::profileName, false}, {Item::logo, false},
                                      {Item::index, true},        {Item::name, true},         {Item::layout, true},
                                      {Item::windowCount, false}, {Item::stacked, true}};
    EXPECT_EQ(edited.items, expected);
    EXPECT_EQ(edited.indexStyle, MenuBarSettings::IndexStyle::single);
}

TEST(MenuBarRows, AShortStoredListIsCompletedInCaseOrder) {
    // The stored name stays first; the missing seven follow in item case order, which puts
    // profileIcon and profileName last, unlike the default order.
    const MenuBarSettings stored{{{Item::name, true}}, MenuBarSettings::IndexStyle::stepper};
    const MenuBarSettings edited = showingItem(stored, Item::index, true);
    EXPECT_EQ(order(edited), (std::vector<Item>{Item::name, Item::logo, Item::index, Item::layout, Item::windowCount,
                                                Item::stacked, Item::profileIcon, Item::profileName}));
    EXPECT_TRUE(edited.items[2].shown);
    EXPECT_EQ(edited.indexStyle, MenuBarSettings::IndexStyle::stepper);
}

TEST(MenuBarRows, ASwitchSetsEveryEntryOfItsItem) {
    // The same item stored twice has both entries switched.
    const MenuBarSettings stored{{{Item::name, false}, {Item::logo, true}, {Item::name, false}},
                                 MenuBarSettings::IndexStyle::single};
    const MenuBarSettings edited = showingItem(stored, Item::name, true);
    EXPECT_TRUE(edited.items[0].shown);
    EXPECT_TRUE(edited.items[2].shown);
}

TEST(MenuBarRows, MovesCountTheirOffsetsBeforeTheMove) {
    struct Case {
        std::set<std::size_t> sources;
        std::size_t destination;
        std::vector<Item> expected;
    };
    // Destinations count offsets before the move. Starting from the default order, 0 to 2 puts
    // profileIcon just after profileName. For {1, 3} to 6, removing profileName and index leaves
    // the slot before windowCount, so they land there in source order. 0 to 8 moves to the end,
    // and 3 to 3 changes nothing.
    const Case cases[] = {
        {{7}, 0, {Item::stacked, Item::profileIcon, Item::profileName, Item::logo, Item::index, Item::name,
                  Item::layout, Item::windowCount}},
        {{0}, 8, {Item::profileName, Item::logo, Item::index, Item::name, Item::layout, Item::windowCount,
                  Item::stacked, Item::profileIcon}},
        {{0}, 2, {Item::profileName, Item::profileIcon, Item::logo, Item::index, Item::name, Item::layout,
                  Item::windowCount, Item::stacked}},
        {{1, 3}, 6, {Item::profileIcon, Item::logo, Item::name, Item::layout, Item::profileName, Item::index,
                     Item::windowCount, Item::stacked}},
        {{3}, 3, order({MenuBarSettings::default_().orderedItems(), {}})},
    };
    for (const Case& test : cases)
        EXPECT_EQ(order(movingItems(MenuBarSettings::default_(), test.sources, test.destination)), test.expected)
            << "to " << test.destination;
}

TEST(MenuBarRows, ChoosingAStyleKeepsOrderAndSwitches) {
    // Only the style changes; the entries come out as default_().orderedItems().
    const MenuBarSettings edited = withIndexStyle(MenuBarSettings::default_(), MenuBarSettings::IndexStyle::displays);
    EXPECT_EQ(edited.items, MenuBarSettings::default_().orderedItems());
    EXPECT_EQ(edited.indexStyle, MenuBarSettings::IndexStyle::displays);
}

} // namespace
} // namespace quillmere
