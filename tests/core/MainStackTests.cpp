/*
 * Tests BSPTree's main-and-stack view. mainShape reads the axis, the side and the share of the
 * main tile from the root split, and falls back to a default share when there is no split.
 * arrangeMain rebuilds a tree as one main tile beside a nested stack of the other tiles,
 * optionally adding a window. Trees are written with the h, v and tile helpers, whose number is
 * the first child's share.
 */
#include "core/BSPTree.h"
#include "support/Printers.h"
#include "support/TreeWindows.h"
#include "support/Trees.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace trees;
using Shape = BSPTree::MainShape;

struct ShapeCase {
    const char* name;
    std::optional<Node> tree;
    Shape shape;
};

class MainShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(MainShapeTest, IsReadOffTheRootSplit) {
    const auto& c = GetParam();
    // 0.55 is the default share returned when the root is not a split.
    EXPECT_EQ(BSPTree{c.tree}.mainShape(0.55), c.shape);
}

// MainSecond has a tile only as the second child, so main is second and its share is 1 - 0.6 =
// 0.4. With tiles on both sides of the root, or on neither, the first child is read as main.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainShapeTest,
    testing::Values(ShapeCase{"EmptyTreeGivesTheDefault", std::nullopt, {Axis::horizontal, true, 0.55}},
                    ShapeCase{"SingleTileGivesTheDefault", tile({A}), {Axis::horizontal, true, 0.55}},
                    ShapeCase{"MainFirst", h(0.3, tile({A}), v(0.5, tile({B}), tile({C}))), {Axis::horizontal, true, 0.3}},
                    ShapeCase{"MainSecond", v(0.6, h(0.5, tile({A}), tile({B})), tile({C})), {Axis::vertical, false, 1 - 0.6}},
                    ShapeCase{"TwoTilesReadAsMainFirst", v(0.7, tile({A}), tile({B})), {Axis::vertical, true, 0.7}},
                    ShapeCase{"NoTileAtTheRootReadsAsMainFirst",
                              h(0.4, v(0.5, tile({A}), tile({B})), v(0.5, tile({C}), tile({D}))),
                              {Axis::horizontal, true, 0.4}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ArrangeCase {
    const char* name;
    std::optional<Node> before;
    Shape shape;
    std::optional<WindowId> adding;
    std::optional<Node> after;
};

class ArrangeMainTest : public testing::TestWithParam<ArrangeCase> {};

TEST_P(ArrangeMainTest, RebuildsTheTreeAsMainTileAndStack) {
    const auto& c = GetParam();
    BSPTree tree{c.before};
    // arrangeMain replaces the root; c.adding is placed only when the window is not already in the
    // tree.
    tree.arrangeMain(c.shape, c.adding);
    EXPECT_EQ(tree.root, c.after);
}

// A main tile beside a stack of two, the starting tree of two cases.
const Node oneBesideTwo = h(0.5, tile({A}), v(0.5, tile({B}), tile({C})));

// With three stacked windows, the first gets 1/3 and the other two split the rest 0.5 each, so
// each gets a third. Main-last takes the last tile C as main and gives the stack 1 - 0.7 = 0.3. A
// tile holding several windows moves whole, and a lone tile gets no split unless a window is
// added.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrangeMainTest,
    testing::Values(
        ArrangeCase{"AddedWindowJoinsTheStackInThirds",
                    oneBesideTwo,
                    {Axis::horizontal, true, 0.6},
                    D,
                    h(0.6, tile({A}), v(1.0 / 3, tile({B}), v(0.5, tile({C}), tile({D}))))},
        ArrangeCase{"MainLastTakesTheLastTileAndTheRestOfTheShare",
                    oneBesideTwo,
                    {Axis::vertical, false, 0.7},
                    std::nullopt,
                    v(1 - 0.7, h(0.5, tile({A}), tile({B})), tile({C}))},
        ArrangeCase{"StacksMoveWhole",
                    v(0.2, tile({A, B}), h(0.5, tile({C}), tile({H0}))),
                    {Axis::horizontal, true, 0.5},
                    std::nullopt,
                    h(0.5, tile({A, B}), v(0.5, tile({C}), tile({H0})))},
        ArrangeCase{"WindowAlreadyTiledIsNotAddedTwice",
                    h(0.5, tile({A}), tile({B})),
                    {Axis::horizontal, true, 0.6},
                    B,
                    h(0.6, tile({A}), tile({B}))},
        ArrangeCase{
            "SingleTileStaysAlone", tile({A, B}), {Axis::horizontal, true, 0.6}, std::nullopt, tile({A, B})},
        ArrangeCase{"SingleTileWithAnAddedWindow",
                    tile({A}),
                    {Axis::vertical, false, 0.6},
                    B,
                    v(1 - 0.6, tile({B}), tile({A}))},
        ArrangeCase{
            "EmptyTreeTakesTheAddedWindow", std::nullopt, {Axis::horizontal, true, 0.6}, A, tile({A})},
        ArrangeCase{
            "EmptyTreeStaysEmpty", std::nullopt, {Axis::horizontal, true, 0.6}, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillmere
