/*
 * Tests how Spaces reads a simulated desktop's Space lists into a Desktops model. It covers
 * per-display and shared lists, malformed entries, finding a window's Space and a screen, the
 * largest Desktop count, and held readings that answer from one read. The fixture adds two
 * displays and launches one app. The parameterized cases replace the simulator's Space list with
 * lists built by the small space, splitView and display builders. In the shared form, each screen
 * gets its own ids from SpanningSpace.
 */
#include "core/SpanningSpace.h"
#include "platform/ManualMainQueue.h"
#include "platform/sim/SimulatedDesktop.h"
#include "support/Printers.h"
#include "system/Spaces.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::ElementsAre;
using Form = SimulatedDesktop::SpaceListForm;
using Dictionary = PropertyList::Dictionary;
using Array = PropertyList::Array;

// Keeps the model's display order, so ElementsAre also checks the order.
std::vector<std::string> ids(const Desktops& model) {
    std::vector<std::string> result;
    for (const DisplaySpaces& display : model.displays())
        result.push_back(display.id);
    return result;
}

// Two displays side by side: a built-in one with two Desktops at the origin and a larger one to its right.
class SpacesTest : public testing::Test {
  protected:
    // SharedSpacesTest passes the shared form. Members initialize in declaration order, so queue
    // exists before desktop, and spaces is built before any display is added.
    explicit SpacesTest(Form form = Form::perDisplay) : desktop(queue, form) {}

    ManualMainQueue queue;
    SimulatedDesktop desktop;
    // The simulated desktop serves as each of the three sources Spaces is built from.
    Spaces spaces{desktop, desktop, desktop};
    const DisplayId left = desktop.addDisplay({.name = "Built-in",
                                               .bounds = {0, 0, 1440, 900},
                                               .vendor = 1552,
                                               .model = 41,
                                               .builtIn = true,
                                               .desktops = 2});
    const DisplayId right = desktop.addDisplay(
        {.name = "Studio", .bounds = {1440, 0, 2560, 1440}, .vendor = 1552, .model = 44, .serial = 777});
    // Dereferenced without a check; these tests rely on each added display having a UUID.
    const std::string leftId = *desktop.uuid(left);
    const std::string rightId = *desktop.uuid(right);
    // The app is needed only to open windows in later tests.
    const std::int32_t app = desktop.launch({.bundleIdentifier = "com.example.editor"});
};

TEST_F(SpacesTest, ReadsEveryDisplayWithItsOwnSpaces) {
    desktop.setActiveDisplay(right);
    const Desktops model = spaces.desktops();

    EXPECT_FALSE(model.spansDisplays());
    EXPECT_THAT(ids(model), ElementsAre(leftId, rightId));
    const DisplaySpaces& builtIn = model.displays()[0];
    // The fourth field is 0 because the built-in display was added without a serial; compare the
    // right display's signature "1552-44-777".
    EXPECT_EQ(builtIn.identity, (DisplayIdentity{"Built-in", 1552, 41, 0, true}));
    EXPECT_EQ(builtIn.frame, Rect(0, 0, 1440, 900));
    EXPECT_EQ(builtIn.spaces, desktop.spaceOrder(left));
    EXPECT_EQ(builtIn.current, desktop.currentSpace(left));
    EXPECT_EQ(model.active()->id, rightId);
    // latest() hands back the reading just made by desktops().
    EXPECT_EQ(spaces.latest(), model);
}

TEST_F(SpacesTest, AListWithOneDisplayNamedByItsIdentifierIsThePerDisplayForm) {
    // Keeps only the first display entry of the list the simulator would answer, so the overridden
    // list names one real display identifier.
    const auto real = desktop.managedDisplaySpaces(desktop.mainConnection());
    desktop.overrideSpaceList(SpaceLists{{real->displays.front()}});
    const Desktops model = spaces.desktops();
    EXPECT_FALSE(model.spansDisplays());
    EXPECT_THAT(ids(model), ElementsAre(leftId));
}

// The type defaults to the integer 0, which the cases read as a Desktop; passing std::nullopt
// leaves the "type" key out.
PropertyList space(std::int64_t id, std::optional<PropertyList> type = PropertyList(0)) {
    Dictionary entry{{"ManagedSpaceID", id}};
    if (type)
        entry.emplace("type", *type);
    return entry;
}

// Adds a TileLayoutManager with one 720 by 900 tile naming the window; an entry like this is read
// as a full screen Space.
PropertyList splitView(std::int64_t id, std::optional<PropertyList> type, std::int64_t window) {
    Dictionary entry = *space(id, type).dictionary();
    const Dictionary rect{{"Width", 720}, {"Height", 900}};
    entry.emplace(
        "TileLayoutManager",
        Dictionary{{"TileSpaces", Array{Dictionary{{"TileWindowID", window}, {"TileRect", rect}}}}});
    return entry;
}

// "Current Space" is added only when current is given, so cases can test a missing current.
PropertyList display(const std::string& id, Array spaces,
                     std::optional<std::int64_t> current = std::nullopt) {
    Dictionary entry{{"Display Identifier", id}, {"Spaces", std::move(spaces)}};
    if (current)
        entry.emplace("Current Space", Dictionary{{"ManagedSpaceID", *current}});
    return entry;
}

// spaces holds the expected Desktops and order holds every Space id read. fullScreen holds the ids
// of Spaces read with tiles.
struct SpaceEntriesCase {
    const char* name;
    Array entries;
    std::optional<std::int64_t> current;
    std::vector<SpaceId> spaces;
    SpaceId expectedCurrent;
    std::vector<SpaceId> order;
    std::vector<SpaceId> fullScreen;
};

// Names the case in gtest output instead of dumping its fields.
void PrintTo(const SpaceEntriesCase& entriesCase, std::ostream* out) {
    *out << entriesCase.name;
}

class SpaceEntriesTest : public SpacesTest, public testing::WithParamInterface<SpaceEntriesCase> {};

TEST_P(SpaceEntriesTest, ReadsDesktopsOrderCurrentAndFullScreenSpacesFromTheEntries) {
    const SpaceEntriesCase& c = GetParam();
    // Only the left display is listed, so the model should hold exactly one display.
    desktop.overrideSpaceList(Array{display(leftId, c.entries, c.current)});
    const Desktops model = spaces.desktops();
    ASSERT_EQ(model.displays().size(), 1u);
    const DisplaySpaces& read = model.displays().front();
    EXPECT_EQ(read.spaces, c.spaces);
    EXPECT_EQ(read.current, c.expectedCurrent);
    EXPECT_EQ(read.order, c.order);
    // Only the full screen ids are compared; their tiles are ignored.
    std::vector<SpaceId> fullScreen;
    for (const auto& [id, tiles] : read.fullScreen)
        fullScreen.push_back(id);
    EXPECT_EQ(fullScreen, c.fullScreen);
}

// Worked cases: with no current, the first Desktop, 4, is current. space(5, 4) is no Desktop, so
// current falls to 0 while order still lists 5. A non-integer id drops the entry even from order.
// Space 3 of type 4 without tiles stays in order but not in fullScreen, yet its current 3 stands.
// One entry that is no dictionary empties the whole display.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceEntriesTest,
    testing::Values(
        SpaceEntriesCase{"current", {space(1), space(2)}, 2, {1, 2}, 2, {1, 2}, {}},
        SpaceEntriesCase{
            "current missing: the first Desktop", {space(4), space(2)}, {}, {4, 2}, 4, {4, 2}, {}},
        SpaceEntriesCase{"no Desktop and no current: 0", {space(5, 4)}, {}, {}, 0, {5}, {}},
        SpaceEntriesCase{"without type: not a Desktop",
                         {space(1), space(6, std::nullopt), splitView(7, std::nullopt, 70)},
                         {},
                         {1},
                         1,
                         {1, 6, 7},
                         {7}},
        SpaceEntriesCase{
            "type that is no integer", {space(1), space(8, PropertyList("0"))}, {}, {1}, 1, {1, 8}, {}},
        SpaceEntriesCase{"id that is no integer",
                         {space(1), Dictionary{{"ManagedSpaceID", "9"}, {"type", 0}}},
                         {},
                         {1},
                         1,
                         {1},
                         {}},
        SpaceEntriesCase{"split view that does not read", {space(1), space(3, 4)}, 3, {1}, 3, {1, 3}, {}},
        SpaceEntriesCase{
            "a Space entry that is no dictionary", {space(1), PropertyList(2)}, {}, {}, 0, {}, {}}));

struct DisplayEntriesCase {
    const char* name;
    // Builds the overridden list from the real left and right identifiers, so cases can mix real
    // and unknown ones.
    std::function<PropertyList(const std::string& left, const std::string& right)> answer;
    // "L" and "R" stand for the identifiers of the left and right displays.
    std::vector<std::string> ids;
};

void PrintTo(const DisplayEntriesCase& entriesCase, std::ostream* out) {
    *out << entriesCase.name;
}

class DisplayEntriesTest : public SpacesTest, public testing::WithParamInterface<DisplayEntriesCase> {};

TEST_P(DisplayEntriesTest, LeavesOutEntriesWithoutAScreen) {
    desktop.overrideSpaceList(GetParam().answer(leftId, rightId));
    const Desktops model = spaces.desktops();
    // The placeholders are swapped for the real identifiers before comparing.
    std::vector<std::string> expected = GetParam().ids;
    std::ranges::replace(expected, std::string("L"), leftId);
    std::ranges::replace(expected, std::string("R"), rightId);
    EXPECT_EQ(ids(model), expected);
    // active() is null exactly when no display was read.
    EXPECT_EQ(model.active() == nullptr, GetParam().ids.empty());
}

// An unknown identifier, a missing identifier or an empty dictionary drops only that entry. "Main"
// is kept and listed ahead of R although it came after R. A non-array answer, or any entry that is
// no dictionary, yields no displays. Test names use the index because the case names hold spaces
// and colons.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayEntriesTest,
    testing::Values(DisplayEntriesCase{"unknown identifier",
                                       [](auto& l, auto&) {
                                           return Array{display(l, {space(1)}), display("ABC", {space(2)})};
                                       },
                                       {"L"}},
                    DisplayEntriesCase{
                        "no identifier",
                        [](auto&, auto& r) {
                            return Array{Dictionary{{"Spaces", Array{space(1)}}}, display(r, {space(2)})};
                        },
                        {"R"}},
                    DisplayEntriesCase{"empty entry",
                                       [](auto& l, auto&) {
                                           return Array{Dictionary{}, display(l, {space(1)})};
                                       },
                                       {"L"}},
                    DisplayEntriesCase{"Main beside another entry: the main screen",
                                       [](auto&, auto& r) {
                                           return Array{display(r, {space(2)}), display("Main", {space(1)})};
                                       },
                                       {"Main", "R"}},
                    DisplayEntriesCase{"no entries", [](auto&, auto&) { return Array{}; }, {}},
                    DisplayEntriesCase{"no array", [](auto& l, auto&) { return display(l, {space(1)}); }, {}},
                    DisplayEntriesCase{"an entry that is no dictionary",
                                       [](auto& l, auto&) {
                                           return Array{display(l, {space(1)}), PropertyList("x")};
                                       },
                                       {}}),
    [](const auto& info) { return std::to_string(info.index); });

// A window on all Spaces has no single Space, so it reads as nullopt, as does the unknown window
// 4242.
TEST_F(SpacesTest, TheSpaceOfAWindowIsTheOneTheWindowServerNamesAlone) {
    const SpaceId second = desktop.spaceOrder(left)[1];
    const WindowId onSecond = desktop.openWindow(app, {.space = second});
    const WindowId everywhere = desktop.openWindow(app, {.onAllSpaces = true});
    const WindowId fullScreen = desktop.openWindow(app, {});
    const SpaceId fullScreenSpace = desktop.enterFullScreen({fullScreen});

    EXPECT_EQ(spaces.space(onSecond), second);
    EXPECT_EQ(spaces.space(everywhere), std::nullopt);
    EXPECT_EQ(spaces.space(fullScreen), fullScreenSpace);
    EXPECT_EQ(spaces.space(4242), std::nullopt);
}

TEST_F(SpacesTest, WindowBoundsComeFromTheWindowList) {
    const WindowId window = desktop.openWindow(app, {.frame = {10, 20, 300, 200}});
    EXPECT_EQ(spaces.windowBounds(window), Rect(10, 20, 300, 200));
    desktop.closeWindow(window);
    EXPECT_EQ(spaces.windowBounds(window), std::nullopt);
}

TEST_F(SpacesTest, FindsScreensByIdentifierSpaceAndSignature) {
    desktop.setActiveDisplay(right);
    // Reduces an optional Screen to its optional number, so a missing screen compares as nullopt.
    const auto number = [](const std::optional<Screen>& screen) {
        return screen ? screen->number : std::nullopt;
    };

    // "Main" resolves to the active display, set to the right one above.
    EXPECT_EQ(number(spaces.screen(std::string("Main"))), right);
    EXPECT_EQ(number(spaces.screen(leftId)), left);
    EXPECT_EQ(spaces.screen(std::string("ABC")), std::nullopt);
    EXPECT_EQ(number(spaces.screen(desktop.spaceOrder(left)[1])), left);
    // The unknown Space 4242 still yields a screen: the right, active one.
    EXPECT_EQ(number(spaces.screen(SpaceId{4242})), right);
    EXPECT_EQ(number(spaces.screenMatching(leftId)), left);
    EXPECT_EQ(number(spaces.screenMatching("1552-44-777")), right);
    EXPECT_EQ(number(spaces.screenMatching("Built-in")), left);
    // The left display's vendor and model with serial 0 match nothing, although the name and UUID
    // of that display do.
    EXPECT_EQ(spaces.screenMatching("1552-41-0"), std::nullopt);
}

TEST_F(SpacesTest, MostDesktopsIsTheLargestCountAndAtLeastOne) {
    // Left has 2 Desktops and right 1; after four more on right, right has 5.
    EXPECT_EQ(spaces.mostDesktops(), 2);
    for (int i = 0; i < 4; ++i)
        desktop.addDesktop(right);
    EXPECT_EQ(spaces.mostDesktops(), 5);

    // A separate queue and simulator with no display give the floor of 1 while reading no
    // displays.
    ManualMainQueue otherQueue;
    SimulatedDesktop empty(otherQueue);
    Spaces none(empty, empty, empty);
    EXPECT_EQ(none.mostDesktops(), 1);
    EXPECT_TRUE(none.desktops().displays().empty());
}

// The reads of one command cost one: while a reading is held, a change shows only once it is read again or
// the last reading ends.
TEST_F(SpacesTest, AHeldReadingAnswersItsFirstReadUntilReadAgainOrEnded) {
    {
        // While held, mostDesktops answers from the first read even after two Desktops were added
        // on the right.
        const Spaces::OneReading reading(spaces);
        EXPECT_EQ(spaces.mostDesktops(), 2);
        desktop.addDesktop(right);
        desktop.addDesktop(right);
        {
            // A nested reading neither reads again nor, on ending, releases the outer one.
            const Spaces::OneReading nested(spaces);
            EXPECT_EQ(spaces.mostDesktops(), 2);
        }
        EXPECT_EQ(spaces.mostDesktops(), 2) << "the nested reading's end left the outer one";
        // readAgain refreshes the held reading: right now has 1 + 2 = 3.
        spaces.readAgain();
        EXPECT_EQ(spaces.mostDesktops(), 3);
    }
    // With no reading held, each call reads live: one more Desktop gives 4, and latest() shows the
    // right display's 4 Spaces.
    desktop.addDesktop(right);
    EXPECT_EQ(spaces.mostDesktops(), 4);
    EXPECT_EQ(spaces.latest()->displays()[1].spaces.size(), 4u);
}

TEST(SpacesDescribeTest, NamesADesktopByItsNumberAndAnythingElseFullScreen) {
    // Desktops 11 and 12 with current 11; 17 is only in the order list. describe numbers by
    // position among the Desktops, so 12 is "desktop 2", and calls any other Space full screen.
    const DisplaySpaces display("D", {}, {}, {11, 12}, 11, std::vector<SpaceId>{11, 17, 12});
    EXPECT_EQ(Spaces::describe(12, display), "desktop 2");
    EXPECT_EQ(Spaces::describe(11, display), "desktop 1");
    EXPECT_EQ(Spaces::describe(17, display), "full screen");
}

// The same two displays sharing one Space list.
class SharedSpacesTest : public SpacesTest {
  protected:
    SharedSpacesTest() : SpacesTest(Form::shared) {}

    // Maps a real shared Space id and a display index to that screen's own id; dereferenced on the
    // assumption that the mapping exists.
    SpaceId own(SpaceId real, int display) { return *SpanningSpace::id(real, display); }

    // The shared Desktops are read from the left display's order.
    const SpaceId first = desktop.spaceOrder(left)[0];
    const SpaceId second = desktop.spaceOrder(left)[1];
};

TEST_F(SharedSpacesTest, GivesEachScreenItsOwnIdsForTheSharedDesktops) {
    const Desktops model = spaces.desktops();
    EXPECT_TRUE(model.spansDisplays());
    EXPECT_THAT(ids(model), ElementsAre(leftId, rightId));
    EXPECT_THAT(model.displays()[1].spaces, ElementsAre(own(first, 1), own(second, 1)));
    EXPECT_EQ(model.displays()[1].identity.signature(), "1552-44-777");
    // displayIndexes maps each display UUID to the index used for its own ids.
    EXPECT_EQ(spaces.displayIndexes(), (std::map<std::string, int>{{leftId, 0}, {rightId, 1}}));
}

// Straddling spans x 1140 to 1740: 300 on each display, and the tie goes to index 0. MostlyRight
// spans 1240 to 1840: 200 left, 400 right.
TEST_F(SharedSpacesTest, AWindowBelongsToTheScreenThatHoldsMostOfIt) {
    const WindowId onRight = desktop.openWindow(app, {.frame = {2000, 100, 600, 400}});
    const WindowId straddling = desktop.openWindow(app, {.frame = {1140, 100, 600, 400}});
    const WindowId mostlyRight = desktop.openWindow(app, {.frame = {1240, 100, 600, 400}});
    // A window on no display falls to index 0, keeping its real Space, second.
    const WindowId nowhere = desktop.openWindow(app, {.frame = {-5000, 100, 600, 400}, .space = second});

    EXPECT_EQ(spaces.space(onRight), own(first, 1));
    EXPECT_EQ(spaces.space(straddling), own(first, 0));
    EXPECT_EQ(spaces.space(mostlyRight), own(first, 1));
    EXPECT_EQ(spaces.space(nowhere), own(second, 0));
    // Given bounds stand in for the window's own.
    EXPECT_EQ(spaces.space(onRight, Rect(0, 0, 100, 100)), own(first, 0));
}

// Entering full screen makes the right display's current the full screen Space. Desktop windows
// keep their per-screen ids, and the player gets the full screen Space unchanged.
TEST_F(SharedSpacesTest, DesktopWindowsKeepTheirScreensIdsWhileAFullScreenSpaceShows) {
    const WindowId onRight = desktop.openWindow(app, {.frame = {2000, 100, 600, 400}});
    const WindowId player = desktop.openWindow(app, {.frame = {100, 100, 600, 400}});
    const SpaceId fullScreen = desktop.enterFullScreen({player});
    // Reads once so latest() holds a reading taken after full screen was entered.
    spaces.desktops();

    EXPECT_EQ(spaces.latest()->displays()[1].current, fullScreen);
    EXPECT_EQ(spaces.space(onRight), own(first, 1));
    EXPECT_EQ(spaces.space(player), fullScreen);
}

// Right is removed and read, then a new display and right, with the same UUID, are added. Right
// keeps index 1, the new display adds a third index, and right's ids still use index 1.
TEST_F(SharedSpacesTest, DisplayIndexesLastForTheProcess) {
    spaces.desktops();
    desktop.removeDisplay(right);
    spaces.desktops();
    desktop.addDisplay({.name = "Other", .bounds = {-800, 0, 800, 600}});
    desktop.addDisplay({.name = "Studio", .bounds = {1440, 0, 2560, 1440}, .uuid = rightId});
    const Desktops model = spaces.desktops();

    EXPECT_EQ(spaces.displayIndexes().at(rightId), 1);
    EXPECT_EQ(spaces.displayIndexes().size(), 3u);
    EXPECT_THAT(model.displays().back().spaces, ElementsAre(own(first, 1), own(second, 1)));
}

} // namespace
} // namespace quillmere
