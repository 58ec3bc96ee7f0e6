/*
 * Checks PropertyList's typed reads and deep equality, then FullScreenTiles, which orders the
 * tiles of a split view and reads them from a space entry. The helpers build the property lists
 * such an entry holds: a rect dictionary with X, Y, Width and Height, a tile with TileWindowID and
 * TileRect, and an entry whose TileLayoutManager lists TileSpaces and may carry a Layout Rect.
 * fromEntry skips tiles it cannot read and falls back to the union of the tiles when the area is
 * unusable. It gives none when no tile survives or the surrounding structure is wrong.
 */
#include "core/FullScreenTiles.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using Dictionary = PropertyList::Dictionary;
using Array = PropertyList::Array;

PropertyList rect(double x, double y, double width, double height) {
    return Dictionary{{"X", x}, {"Y", y}, {"Width", width}, {"Height", height}};
}

PropertyList tileProperties(PropertyList window, PropertyList frame) {
    return Dictionary{{"TileWindowID", std::move(window)}, {"TileRect", std::move(frame)}};
}

// The area is added only when given, so tests can see the fallback when Layout Rect is missing.
PropertyList entry(Array tiles, std::optional<PropertyList> area = std::nullopt) {
    Dictionary manager{{"TileSpaces", std::move(tiles)}};
    if (area)
        manager.emplace("Layout Rect", *area);
    return Dictionary{{"id64", 9}, {"TileLayoutManager", std::move(manager)}};
}

// An integer also reads as a number, but a real never reads as an integer, and a boolean is not a
// number. Pointer reads give null on a type mismatch, and find gives null on a value that is not a
// dictionary.
TEST(PropertyListTest, TypedReadsAnswerNoneOnAnyOtherType) {
    const PropertyList integer(5);
    const PropertyList real(2.5);
    const PropertyList flag(true);
    const PropertyList text("5");
    EXPECT_EQ(integer.integer(), 5);
    EXPECT_EQ(integer.number(), 5.0);
    EXPECT_EQ(integer.floatingPoint(), std::nullopt);
    EXPECT_EQ(integer.boolean(), std::nullopt);
    EXPECT_EQ(real.integer(), std::nullopt);
    EXPECT_EQ(real.number(), 2.5);
    EXPECT_EQ(flag.number(), std::nullopt);
    EXPECT_EQ(flag.integer(), std::nullopt);
    EXPECT_EQ(flag.boolean(), true);
    EXPECT_EQ(text.number(), std::nullopt);
    EXPECT_EQ(*text.string(), "5");
    EXPECT_EQ(integer.string(), nullptr);
    EXPECT_EQ(text.array(), nullptr);
    EXPECT_EQ(text.dictionary(), nullptr);
    EXPECT_EQ(text.find("X"), nullptr);
}

TEST(PropertyListTest, EqualityComparesTypeAndContentDeeply) {
    EXPECT_EQ(rect(1, 2, 3, 4), rect(1, 2, 3, 4));
    EXPECT_NE(rect(1, 2, 3, 4), rect(1, 2, 3, 5));
    // Integer 1 and real 1.0 differ, as do 1 and true, so equality checks the stored type and not
    // just the value.
    EXPECT_NE(PropertyList(1), PropertyList(1.0));
    EXPECT_NE(PropertyList(1), PropertyList(true));
    EXPECT_EQ(PropertyList(Array{1, "a"}), PropertyList(Array{1, "a"}));
    EXPECT_NE(PropertyList(Array{1}), PropertyList(Dictionary{}));
    EXPECT_EQ(*rect(1, 2, 3, 4).find("Width")->number(), 3);
    EXPECT_EQ(rect(1, 2, 3, 4).find("Depth"), nullptr);
}

// Tiles 2 and 3 both start at x 0, and 2 stays ahead of 3 as given although 3 sits lower. So only
// x orders the tiles, and ties keep their input order. With three tiles there is no ratio.
TEST(FullScreenTilesTest, TilesComeOutLeftToRightAndKeepGivenOrderForTies) {
    const FullScreenTiles tiles({{1, {500, 0, 500, 800}}, {2, {0, 0, 250, 800}}, {3, {0, 10, 250, 790}}},
                                {0, 0, 1000, 800});
    EXPECT_EQ(tiles.windows(), (std::vector<WindowId>{2, 3, 1}));
    EXPECT_EQ(tiles.ratio(), std::nullopt);
}

// A first tile 250 wide in a 1000-wide area gives 0.25. A zero-width area gives none, and so does
// a single tile.
TEST(FullScreenTilesTest, RatioIsTheFirstOfTwoTilesShareOfTheWidth) {
    EXPECT_EQ(FullScreenTiles({{1, {0, 0, 250, 800}}, {2, {250, 0, 750, 800}}}, {0, 0, 1000, 800}).ratio(),
              0.25);
    EXPECT_EQ(FullScreenTiles({{1, {0, 0, 250, 800}}, {2, {250, 0, 750, 800}}}, {0, 0, 0, 800}).ratio(),
              std::nullopt);
    EXPECT_EQ(FullScreenTiles({{1, {0, 0, 250, 800}}}, {0, 0, 1000, 800}).ratio(), std::nullopt);
}

TEST(FullScreenTilesTest, ReadsTheSplitViewOfASpaceEntry) {
    // Window id 0xFFFFFFFF is accepted and sits at x 0, so it comes first. The area is Layout Rect
    // exactly as given.
    const auto tiles = FullScreenTiles::fromEntry(
        entry({tileProperties(11, rect(960, 0, 960, 1080)),
               tileProperties(PropertyList(std::int64_t{0xFFFFFFFF}), rect(0, 0, 960, 1080))},
              rect(0, 25, 1920, 1055)));
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->windows(), (std::vector<WindowId>{0xFFFFFFFF, 11}));
    EXPECT_EQ(tiles->area(), Rect(0, 25, 1920, 1055));
    // tiles() is sorted too: index 1 is the tile at x 960.
    EXPECT_EQ(tiles->tiles()[1].rect, Rect(960, 0, 960, 1080));
}

// A missing Layout Rect, a string, and a dictionary with only Width all fall back to the union.
// Tiles spanning x 0..500 and 510..910 and y 20..720 and 10..610 give origin (0, 10) and size 910
// by 710.
TEST(FullScreenTilesTest, AreaFallsBackToTheUnionOfTheTiles) {
    for (const std::optional<PropertyList>& area :
         {std::optional<PropertyList>(), std::optional<PropertyList>("wide"),
          std::optional<PropertyList>(Dictionary{{"Width", 100}})}) {
        const auto tiles = FullScreenTiles::fromEntry(entry(
            {tileProperties(1, rect(0, 20, 500, 700)), tileProperties(2, rect(510, 10, 400, 600))}, area));
        ASSERT_TRUE(tiles);
        EXPECT_EQ(tiles->area(), Rect(0, 10, 910, 710));
    }
}

// A missing Y, or an X that is text, defaults to 0. Width and Height accept both integers and
// reals.
TEST(FullScreenTilesTest, RectanglesTakeNumbersOfEitherKindAndDefaultTheirOrigin) {
    const auto tiles = FullScreenTiles::fromEntry(
        entry({tileProperties(1, Dictionary{{"Width", 300}, {"Height", 200.5}, {"X", "left"}}),
               tileProperties(
                   2, Dictionary{{"X", std::int64_t{400}}, {"Y", 7.5}, {"Width", 100.0}, {"Height", 100}})}));
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->tiles()[0].rect, Rect(0, 0, 300, 200.5));
    EXPECT_EQ(tiles->tiles()[1].rect, Rect(400, 7.5, 100, 100));
}

// The rejected ids are negative, above 32 bits, real, and boolean. The rejected rects lack Height,
// have a boolean Width, or are not a dictionary. One tile has no id at all. Only the good tile is
// left.
TEST(FullScreenTilesTest, MalformedTilesAreSkipped) {
    const PropertyList good = tileProperties(5, rect(0, 0, 100, 100));
    const auto tiles = FullScreenTiles::fromEntry(entry({
        tileProperties(-1, rect(0, 0, 10, 10)),
        tileProperties(std::int64_t{0x100000000}, rect(0, 0, 10, 10)),
        tileProperties(5.0, rect(0, 0, 10, 10)),
        tileProperties(true, rect(0, 0, 10, 10)),
        tileProperties(6, Dictionary{{"X", 0}, {"Width", 10}}),
        tileProperties(6, Dictionary{{"Width", true}, {"Height", 10}}),
        tileProperties(6, "0 0 10 10"),
        Dictionary{{"TileRect", rect(0, 0, 10, 10)}},
        good,
    }));
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->windows(), std::vector<WindowId>{5});
}

// Any item in TileSpaces that is not a dictionary voids the whole entry, unlike an unreadable
// tile, which is only skipped. A list whose only tile is bad also gives none.
TEST(FullScreenTilesTest, EntriesThatDescribeNoSplitViewGiveNone) {
    const PropertyList onlyBadTile = entry({tileProperties(-1, rect(0, 0, 10, 10))});
    const PropertyList noTiles = entry({});
    const PropertyList listWithNonDictionary = entry({tileProperties(5, rect(0, 0, 10, 10)), 7});
    const PropertyList managerNotDictionary = Dictionary{{"TileLayoutManager", Array{}}};
    const PropertyList spacesNotList =
        Dictionary{{"TileLayoutManager", Dictionary{{"TileSpaces", Dictionary{}}}}};
    const PropertyList noManager = Dictionary{{"id64", 9}};
    const PropertyList notDictionary = Array{entry({tileProperties(5, rect(0, 0, 10, 10))})};
    for (const PropertyList* malformed : {&onlyBadTile, &noTiles, &listWithNonDictionary,
                                          &managerNotDictionary, &spacesNotList, &noManager, &notDictionary})
        EXPECT_EQ(FullScreenTiles::fromEntry(*malformed), std::nullopt);
}

} // namespace
} // namespace quillmere
