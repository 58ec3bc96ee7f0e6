/*
 * Tests reading and writing profiles as JSON: which keys are required, how null and absent options
 * decode, and how layout trees and window references parse. It also covers the kind and dotted
 * path of each decoding failure, and exact round trips. It then checks the displays, apps and
 * launch items a profile exposes, how launch items are edited, and how one launch text is
 * classified. decodedProfile and encoded record a failure yet return an empty value, so a test
 * goes on and reports every mismatch.
 */
#include "core/Profile.h"
#include "support/DecodingFailureCase.h"
#include "support/Snapshots.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace quillmere {
namespace {

using snapshots::ref;

using Kind = DecodingError::Kind;

Profile decodedProfile(std::string_view text) {
    const auto result = decodeProfile(text);
    EXPECT_TRUE(result.ok()) << text << "\n" << (result.ok() ? "" : result.error().text());
    return result.ok() ? result.value() : Profile{};
}

std::string encoded(const Profile& profile) {
    const auto result = encodeProfile(profile);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().message);
    return result.ok() ? result.value() : "";
}

// Wraps extra members into a profile named Work with one space numbered 1; the members text must
// begin with its own comma.
std::string withSpace(std::string_view spaceMembers) {
    return R"({"name": "Work", "spaces": [{"space": 1)" + std::string(spaceMembers) + "}]}";
}

// Unknown keys such as someday are dropped. Output uses a two-space indent and a spaced colon, and
// absent options stay out.
TEST(ProfileCodingTest, OnlyTheTwoRequiredKeysReadWithEveryOptionAbsentAndWriteBackAsThemselves) {
    const Profile profile = decodedProfile(R"({"name": "Work", "spaces": [], "someday": {"ignored": true}})");
    EXPECT_EQ(profile, Profile{.name = "Work"});
    EXPECT_EQ(encoded(profile), "{\n  \"name\" : \"Work\",\n  \"spaces\" : []\n}");
}

// Every optional key set to null decodes exactly as if it were missing.
TEST(ProfileCodingTest, NullMeansAbsentForEveryOptionalKey) {
    const Profile profile =
        decodedProfile(R"({"name": "Work", "spaces": [], "display": null, "autoApply": null,
        "spansDisplays": null, "displays": null, "show": null, "hideUnlisted": null, "quitUnlisted": null,
        "fullScreen": null, "icon": null, "open": null})");
    EXPECT_EQ(profile, Profile{.name = "Work"});
}

// Encoding writes the mode as bsp plus empty floating and others lists, but no tree or display,
// since those were absent.
TEST(ProfileCodingTest, ASpaceWithOnlyItsNumberGainsModeAndEmptyListsWhenWritten) {
    const Profile profile = decodedProfile(withSpace(""));
    ASSERT_EQ(profile.spaces.size(), 1u);
    EXPECT_EQ(profile.spaces[0], SpaceSnapshot{.space = 1});
    const auto json = nlohmann::json::parse(encoded(profile));
    EXPECT_EQ(json["spaces"][0],
              nlohmann::json::parse(R"({"space": 1, "mode": "bsp", "floating": [], "others": []})"));
}

// members is text appended inside the space; tree is what it must decode to.
struct SpaceTreeCase {
    const char* members;
    std::optional<LayoutSnapshot> tree;
};

class SpaceTreeTest : public testing::TestWithParam<SpaceTreeCase> {};

// Both the decoded tree and a full encode-then-decode round trip must match.
TEST_P(SpaceTreeTest, ReadsAsStoredAndRoundTrips) {
    const Profile profile = decodedProfile(withSpace(GetParam().members));
    ASSERT_EQ(profile.spaces.size(), 1u);
    EXPECT_EQ(profile.spaces[0].tree, GetParam().tree) << GetParam().members;
    EXPECT_EQ(decodedProfile(encoded(profile)), profile);
}

// null means no tree, and [] is an empty tile. An array is one tile of references split at the
// last hash, allowing an empty bundle and a plus sign. An object is a split, and a ratio of
// exactly 1 is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceTreeTest,
    testing::Values(
        SpaceTreeCase{R"(, "tree": null)", std::nullopt},
        SpaceTreeCase{R"(, "tree": [])", LayoutSnapshot::tile()},
        SpaceTreeCase{R"(, "tree": ["a#b#3", "#5", "x#+7", "x#-2"])",
                      LayoutSnapshot::tile({ref("a#b", 3), ref("", 5), ref("x", 7), ref("x", -2)})},
        SpaceTreeCase{R"(, "tree": {"axis": "vertical", "ratio": 1, "first": [], "second": ["a#0"]})",
                      LayoutSnapshot::split(Axis::vertical, 1.0, LayoutSnapshot::tile(),
                                            LayoutSnapshot::tile({ref("a", 0)}))}));

class ProfileDecodingFailureTest : public testing::TestWithParam<DecodingFailureCase> {};

// One bad value fails the whole decode. The path joins keys and array indices with dots and is
// empty at the top level. The description is compared only when a case gives one.
TEST_P(ProfileDecodingFailureTest, TheWholeFileFailsWithThePathOfTheBadValue) {
    const auto& c = GetParam();
    const auto result = decodeProfile(c.json);
    ASSERT_FALSE(result.ok()) << c.json;
    EXPECT_EQ(result.error().kind, c.kind) << result.error().text();
    EXPECT_EQ(result.error().pathText(), c.path) << result.error().text();
    if (c.description) {
        EXPECT_EQ(result.error().description, c.description);
    }
}

// first and second default to empty tiles, so a ratio alone builds a valid split.
std::string splitObject(std::string_view ratio, std::string_view first = "[]",
                        std::string_view second = "[]") {
    return R"({"axis": "horizontal", "ratio": )" + std::string(ratio) + R"(, "first": )" +
           std::string(first) + R"(, "second": )" + std::string(second) + "}";
}

std::string treeMember(std::string_view ratio, std::string_view first = "[]") {
    return R"(, "tree": )" + splitObject(ratio, first);
}

// A missing key is reported at the object lacking it, so a split without second points at
// spaces.0.tree. show takes no fraction, and references refuse a space or trailing letter.
// 9223372036854775808, one past the largest signed 64-bit value, is corrupted data. Ratios must
// lie from 0 to 1, so 1.5, -0.25 and a nested 1.0000001 fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileDecodingFailureTest,
    testing::Values(
        DecodingFailureCase{"[]", Kind::typeMismatch, ""},
        DecodingFailureCase{R"({"spaces": []})", Kind::keyNotFound, ""},
        DecodingFailureCase{R"({"name": "Work"})", Kind::keyNotFound, ""},
        DecodingFailureCase{R"({"name": 3, "spaces": []})", Kind::typeMismatch, "name"},
        DecodingFailureCase{R"({"name": "Work", "spaces": {}})", Kind::typeMismatch, "spaces"},
        DecodingFailureCase{R"({"name": "Work", "spaces": [{"mode": "bsp"}]})", Kind::keyNotFound,
                            "spaces.0"},
        DecodingFailureCase{R"({"name": "Work", "spaces": [], "autoApply": "yes"})", Kind::typeMismatch,
                            "autoApply"},
        DecodingFailureCase{R"({"name": "Work", "spaces": [], "show": 1.5})", Kind::dataCorrupted, "show"},
        DecodingFailureCase{R"({"name": "Work", "spaces": [], "displays": [{}]})", Kind::keyNotFound,
                            "displays.0"},
        DecodingFailureCase{R"({"name": "Work", "spaces": [], "fullScreen": [{}]})", Kind::keyNotFound,
                            "fullScreen.0"},
        DecodingFailureCase{R"({"name": "Work", "spaces": [], "fullScreen": [{"windows": ["a#0", "a"]}]})",
                            Kind::dataCorrupted, "fullScreen.0.windows.1",
                            "expected \"bundle.id#index\", got \"a\""},
        DecodingFailureCase{R"({"name": "Work", "spaces": [], "open": {"a": [1]}})", Kind::typeMismatch,
                            "open.a.0"},
        DecodingFailureCase{withSpace(R"(, "mode": "tiles")"), Kind::dataCorrupted, "spaces.0.mode"},
        DecodingFailureCase{withSpace(R"(, "floating": ["a#0", "x#"])"), Kind::dataCorrupted,
                            "spaces.0.floating.1", "expected \"bundle.id#index\", got \"x#\""},
        DecodingFailureCase{withSpace(R"(, "others": ["x#1a"])"), Kind::dataCorrupted, "spaces.0.others.0",
                            "expected \"bundle.id#index\", got \"x#1a\""},
        DecodingFailureCase{withSpace(R"(, "others": ["x# 1"])"), Kind::dataCorrupted, "spaces.0.others.0"},
        DecodingFailureCase{withSpace(R"(, "others": ["x#9223372036854775808"])"), Kind::dataCorrupted,
                            "spaces.0.others.0"},
        DecodingFailureCase{withSpace(R"(, "others": [7])"), Kind::typeMismatch, "spaces.0.others.0"},
        // One bad reference deep in a tile fails the file and is named as what it is.
        DecodingFailureCase{withSpace(treeMember("0.5", R"(["a#0", "no-number"])")), Kind::dataCorrupted,
                            "spaces.0.tree.first.1", "expected \"bundle.id#index\", got \"no-number\""},
        DecodingFailureCase{withSpace(R"(, "tree": "a#0")"), Kind::typeMismatch, "spaces.0.tree"},
        DecodingFailureCase{withSpace(R"(, "tree": {"axis": "horizontal", "ratio": 0.5, "first": []})"),
                            Kind::keyNotFound, "spaces.0.tree"},
        DecodingFailureCase{
            withSpace(R"(, "tree": {"axis": "diagonal", "ratio": 0.5, "first": [], "second": []})"),
            Kind::dataCorrupted, "spaces.0.tree.axis"},
        DecodingFailureCase{withSpace(treeMember(R"("0.5")")), Kind::typeMismatch, "spaces.0.tree.ratio"},
        DecodingFailureCase{withSpace(treeMember("1.5")), Kind::dataCorrupted, "spaces.0.tree.ratio",
                            "Expected a ratio from 0 to 1 but found 1.5 instead."},
        DecodingFailureCase{withSpace(treeMember("-0.25")), Kind::dataCorrupted, "spaces.0.tree.ratio"},
        DecodingFailureCase{withSpace(R"(, "tree": )" + splitObject("0.5", "[]", splitObject("1.0000001"))),
                            Kind::dataCorrupted, "spaces.0.tree.second.ratio"}));

// A tree as deep as a layout of that many windows can be reads; one nested far beyond that is refused
// before reading it could exhaust the stack.
TEST(ProfileDecodingTest, ATreeNestedBeyondTheDepthLimitFailsTheFile) {
    // Each level is a split whose first is an empty tile and whose second is the next level,
    // closed by depth braces.
    const auto nested = [](int depth) {
        std::string tree;
        for (int level = 0; level < depth; ++level)
            tree += R"({"axis": "vertical", "ratio": 0.5, "first": [], "second": )";
        return tree + "[]" + std::string(static_cast<std::size_t>(depth), '}');
    };
    // Exactly maxDepth splits still decode, and the chain holds no windows.
    const auto deepest = decodeProfile(withSpace(R"(, "tree": )" + nested(LayoutSnapshot::maxDepth)));
    ASSERT_TRUE(deepest.ok()) << deepest.error().text();
    EXPECT_EQ(deepest.value().spaces[0].tree->windows().size(), 0u);

    const auto tooDeep = decodeProfile(withSpace(R"(, "tree": )" + nested(LayoutSnapshot::maxDepth + 1)));
    ASSERT_FALSE(tooDeep.ok());
    EXPECT_EQ(tooDeep.error().kind, Kind::dataCorrupted);
    EXPECT_EQ(tooDeep.error().description, "Expected a layout at most 1000 splits deep.");

    // 100000 levels fail as well rather than crashing the run.
    EXPECT_FALSE(decodeProfile(withSpace(R"(, "tree": )" + nested(100'000))).ok());
}

// Every field carries a non-default value: ratios 2/3 and 0.1 + 0.2 must come back exactly, show
// may be negative, and slashes are written escaped.
TEST(ProfileCodingTest, EveryFieldRoundTripsExactlyWithSlashesEscaped) {
    Profile profile{
        .name = "Work/Play",
        .display = "A + B",
        .autoApply = false,
        .spansDisplays = true,
        .displays = std::vector<ProfileDisplay>{{DisplayIdentity{"Studio", 1552, 44, 9, false},
                                                 Rect(0, 0, 2560, 1440), 3}},
        .spaces = {SpaceSnapshot{
                       .space = 2,
                       .mode = LayoutMode::stack,
                       .tree = LayoutSnapshot::split(
                           Axis::horizontal, 2.0 / 3.0, LayoutSnapshot::tile({ref("com.a", 0)}),
                           LayoutSnapshot::split(Axis::vertical, 0.1 + 0.2, LayoutSnapshot::tile(),
                                                 LayoutSnapshot::tile({ref("com.b", 1), ref("com.a", 1)}))),
                       .floating = {ref("com.c", 0)},
                       .others = {ref("com.d", 4)},
                       .display = "1552-44-9"},
                   SpaceSnapshot{.space = 1, .mode = LayoutMode::float_}},
        .show = -1,
        .hideUnlisted = true,
        .quitUnlisted = false,
        .fullScreen = std::vector<FullScreenSnapshot>{{{ref("com.e", 0), ref("com.f", 2)}}, {}},
        .icon = "chevron.left.forwardslash.chevron.right",
        .open = std::map<std::string, std::vector<std::string>>{{"com.a", {"https://x.org/a", "$ make"}}},
    };
    const std::string text = encoded(profile);
    EXPECT_NE(text.find(R"("Work\/Play")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("https:\/\/x.org\/a")"), std::string::npos) << text;
    // Decoding and encoding again must give the same text, so the output is stable.
    EXPECT_EQ(decodedProfile(text), profile);
    EXPECT_EQ(encoded(decodedProfile(text)), text);
}

TEST(ProfileCodingTest, ARatioThatIsNoFiniteNumberCannotBeWritten) {
    const Profile profile{
        .name = "Work",
        .spaces = {SpaceSnapshot{
            .space = 1,
            .tree = LayoutSnapshot::split(Axis::horizontal, std::numeric_limits<double>::quiet_NaN(),
                                          LayoutSnapshot::tile(), LayoutSnapshot::tile())}}};
    // JSON has no NaN, so encoding must report failure.
    EXPECT_FALSE(encodeProfile(profile).ok());
}

// An open map with its keys written in another order is equal, while swapping the spaces makes the
// profiles differ.
TEST(ProfileEqualityTest, OpenMapsCompareAsMapsButSpacesCompareInOrder) {
    const Profile a = decodedProfile(R"({"name": "W", "spaces": [{"space": 1}, {"space": 2}],
        "open": {"a": ["x.org"], "b": ["/tmp"]}})");
    const Profile b = decodedProfile(R"({"name": "W", "spaces": [{"space": 1}, {"space": 2}],
        "open": {"b": ["/tmp"], "a": ["x.org"]}})");
    const Profile c = decodedProfile(R"({"name": "W", "spaces": [{"space": 2}, {"space": 1}],
        "open": {"a": ["x.org"], "b": ["/tmp"]}})");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// Only the last hash separates the index, so a bundle may contain hashes. The index must be a
// plain decimal integer, with no spaces, fraction or letters.
TEST(WindowRefTest, TextSplitsAtTheLastHashAndPrintsTheIndexInDecimal) {
    EXPECT_EQ(ref("a#b", -3).text(), "a#b#-3");
    EXPECT_EQ(WindowRef::parse("a#b#-3"), ref("a#b", -3));
    EXPECT_EQ(WindowRef::parse("#0"), ref("", 0));
    for (const char* bad : {"", "a", "a#", "a#+", "a#-", "a#1.0", "a# 1", "a#1 ", "a#x"})
        EXPECT_EQ(WindowRef::parse(bad), std::nullopt) << bad;
}

// Tree windows come first, first subtree before second, then floating, then others. a#0 appears
// twice because duplicates are kept.
TEST(SpaceSnapshotTest, WindowsAreTheTreeInOrderThenFloatingThenOthersWithDuplicatesKept) {
    const SpaceSnapshot snapshot{
        .space = 1,
        .tree = LayoutSnapshot::split(Axis::horizontal, 0.5,
                                      LayoutSnapshot::split(Axis::vertical, 0.5,
                                                            LayoutSnapshot::tile({ref("a", 0)}),
                                                            LayoutSnapshot::tile({ref("b", 0), ref("b", 1)})),
                                      LayoutSnapshot::tile({ref("c", 0)})),
        .floating = {ref("d", 0)},
        .others = {ref("a", 0)}};
    EXPECT_EQ(snapshot.windows(),
              (std::vector{ref("a", 0), ref("b", 0), ref("b", 1), ref("c", 0), ref("d", 0), ref("a", 0)}));
}

// Without a displays list, the spaces' distinct display names become name-only identities sorted
// by name, A before B though B is written first. A space without a display adds none.
TEST(ProfileViewsTest, RecordedDisplaysWithoutAListAreNameOnlyIdentitiesInTextOrder) {
    const Profile profile = decodedProfile(R"({"name": "W", "spaces": [{"space": 1, "display": "B"},
        {"space": 2, "display": "A"}, {"space": 3, "display": "B"}, {"space": 4}]})");
    const auto identities = profile.recordedDisplays();
    ASSERT_EQ(identities.size(), 2u);
    EXPECT_EQ(identities[0], (DisplayIdentity{"A", 0, 0, 0, false}));
    EXPECT_EQ(identities[1], (DisplayIdentity{"B", 0, 0, 0, false}));
    EXPECT_EQ(identities[1].signature(), "B");

    // Once displays is present, even empty, it alone supplies the identities, in list order.
    Profile listed = profile;
    listed.displays = std::vector<ProfileDisplay>{};
    EXPECT_TRUE(listed.recordedDisplays().empty());
    const DisplayIdentity studio{"Studio", 1, 2, 3, false};
    const DisplayIdentity panel{"Built-in", 4, 5, 0, true};
    listed.displays = std::vector<ProfileDisplay>{{studio, Rect(), 1}, {panel, Rect(), 2}};
    EXPECT_EQ(listed.recordedDisplays(), (std::vector{studio, panel}));
}

// apps gathers bundles from tree, floating, others and full-screen windows. launchedApps adds
// opener, which has a usable path, but not broken, whose texts parse to nothing. items skips blank
// texts, and an unknown bundle gives an empty list.
TEST(ProfileViewsTest, AppsCoverEverySpaceAndFullScreenSpaceAndLaunchedAppsAddThoseWithSomethingToOpen) {
    Profile profile = decodedProfile(R"({"name": "W",
        "spaces": [{"space": 1, "tree": ["t#0"], "floating": ["f#0"], "others": ["o#0"]}],
        "fullScreen": [{"windows": ["s#0"]}],
        "open": {"t": ["x.org"], "opener": ["  ", "/Users/me"], "broken": ["$ ", ""]}})");
    EXPECT_EQ(profile.apps(), (std::set<std::string>{"f", "o", "s", "t"}));
    EXPECT_EQ(profile.launchedApps(), (std::set<std::string>{"f", "o", "opener", "s", "t"}));
    EXPECT_EQ(profile.items("opener"), (std::vector{LaunchItem{LaunchItem::Kind::path, "/Users/me"}}));
    EXPECT_TRUE(profile.items("broken").empty());
    EXPECT_TRUE(profile.items("nobody").empty());
}

// Texts lose spaces, tabs and the ideographic space but keep a trailing newline, and empty ones
// are dropped. A list leaving nothing removes its key, and removing the last key makes open
// absent, so encoding omits it. Clearing a key on an absent map creates nothing.
TEST(ProfileEditsTest, SetItemsStoresTrimmedTextsAndRemovingTheLastKeyLeavesOpenOut) {
    Profile profile{.name = "W"};
    profile.setItems({"  x.org  ", "", "\t$ make", "line\n"}, "a");
    profile.setItems({"/tmp"}, "b");
    ASSERT_TRUE(profile.open);
    EXPECT_EQ(profile.open->at("a"), (std::vector<std::string>{"x.org", "$ make", "line\n"}));
    profile.setItems({" ", "\t", "\u3000"}, "a");
    EXPECT_FALSE(profile.open->contains("a"));
    profile.setItems({}, "b");
    EXPECT_EQ(profile.open, std::nullopt);
    EXPECT_EQ(nlohmann::json::parse(encoded(profile)).contains("open"), false);
    profile.setItems({}, "c");
    EXPECT_EQ(profile.open, std::nullopt);
}

struct LaunchCase {
    const char* text;
    std::optional<LaunchItem> item;
};

class LaunchItemTest : public testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchItemTest, ParsesByFirstCharacterAndScheme) {
    EXPECT_EQ(LaunchItem::parse(GetParam().text), GetParam().item) << GetParam().text;
}

LaunchItem link(const char* text) {
    return LaunchItem{LaunchItem::Kind::link, text};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchItemTest,
    testing::Values(LaunchCase{"", std::nullopt}, LaunchCase{"  \t ", std::nullopt},
                    LaunchCase{"$", std::nullopt}, LaunchCase{" $ \t", std::nullopt},
                    LaunchCase{"~", LaunchItem{LaunchItem::Kind::path, "~"}},
                    LaunchCase{" /Users/me/a b ", LaunchItem{LaunchItem::Kind::path, "/Users/me/a b"}},
                    LaunchCase{"$  open -a Mail  ", LaunchItem{LaunchItem::Kind::command, "open -a Mail"}},
                    LaunchCase{"\u00a0https://x.org", link("https://x.org")},
                    LaunchCase{"mailto:me@x.org", link("mailto:me@x.org")},
                    LaunchCase{"x-apple.note+1://abc", link("x-apple.note+1://abc")},
                    LaunchCase{"localhost:8080", link("https://localhost:8080")},
                    LaunchCase{"host:\u0663", link("https://host:\u0663")},
                    LaunchCase{"x.org/path", link("https://x.org/path")},
                    LaunchCase{"1password:open", link("https://1password:open")},
                    LaunchCase{"a_b:c", link("https://a_b:c")}, LaunchCase{"web:", link("https://web:")},
                    LaunchCase{":x", link("https://:x")}, LaunchCase{"\nx.org", link("https://\nx.org")}));

} // namespace
} // namespace quillmere
