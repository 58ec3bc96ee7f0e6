/*
 * Tests the profile store, which reads each profile from a JSON file in one folder and writes
 * profiles back into it. The fixture makes a temporary home and a store on
 * .config/quillmere/profiles beneath it, but leaves that folder absent, and put creates it before
 * writing a file. load returns the profiles and one problem per unusable file, named finds a
 * profile by its exact name, and save returns an error or nothing. The tests cover which files
 * count, each problem's reason, the order of profiles, how a save names, writes and protects its
 * file, and which failures leave files as they were.
 */
#include "stores/ProfileStore.h"
#include "support/Files.h"
#include "support/HostileFiles.h"
#include "support/Snapshots.h"
#include "support/TemporaryDirectory.h"
#include "support/Umask.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using snapshots::ref;
using snapshots::tile;

// Builds the smallest document a load accepts, a name and an empty spaces list; "Work" gives
// {"name": "Work", "spaces": []}. The name is spliced in as it is, so it must hold no quote or
// backslash.
std::string profileText(std::string_view name) {
    return R"({"name": ")" + std::string(name) + R"(", "spaces": []})";
}

// Keeps only the names, in load's order, so a test checks both order and content with one vector.
std::vector<std::string> names(const std::vector<Profile>& profiles) {
    std::vector<std::string> result;
    for (const Profile& profile : profiles)
        result.push_back(profile.name);
    return result;
}

class ProfileStoreTest : public testing::Test {
  protected:
    // Creates the folder first, because the fixture leaves it missing for the tests that need it
    // absent.
    void put(const std::string& file, const std::string& text) {
        fs::create_directories(directory);
        files::write(directory / file, text);
    }

    TemporaryDirectory home;
    // Members are set up in declaration order, so home must come before directory and directory
    // before store.
    fs::path directory = home / ".config" / "quillmere" / "profiles";
    ProfileStore store{directory};
};

TEST_F(ProfileStoreTest, AMissingOrEmptyFolderHoldsNothing) {
    auto loaded = store.load();
    EXPECT_TRUE(loaded.profiles.empty());
    EXPECT_TRUE(loaded.problems.empty());
    fs::create_directories(directory);
    loaded = store.load();
    EXPECT_TRUE(loaded.profiles.empty());
    EXPECT_TRUE(loaded.problems.empty());
}

// Of the files written, only .hidden.json and plain.json load: "upper.JSON" fails because the
// extension match is case sensitive, "json" has no extension, notes.txt is skipped and the nested
// folder is not searched. "Hidden" sorts before "Plain".
TEST_F(ProfileStoreTest, OnlyFilesWithTheExactExtensionJsonAreReadHiddenOnesIncluded) {
    put("notes.txt", profileText("Notes"));
    put("upper.JSON", profileText("Upper"));
    put("json", profileText("Bare"));
    put(".hidden.json", profileText("Hidden"));
    put("plain.json", profileText("Plain"));
    fs::create_directories(directory / "nested");
    files::write(directory / "nested" / "deep.json", profileText("Deep"));
    const auto loaded = store.load();
    EXPECT_EQ(names(loaded.profiles), (std::vector<std::string>{"Hidden", "Plain"}));
    EXPECT_TRUE(loaded.problems.empty());
}

// The expected problems follow file-name order (broken, folder, nameless, ratio), and the vector
// comparison is exact, so both order and wording matter. folder.json is a directory, so its
// message is the path followed by the system's error text.
TEST_F(ProfileStoreTest, EachBadFileIsOneProblemWithItsReasonAndTheOthersStillLoad) {
    put("good.json", profileText("Good"));
    put("broken.json", R"({"name": "Broken", )");
    put("nameless.json", R"({"spaces": []})");
    put("ratio.json", R"({"name": "R", "spaces": [{"space": 1, "tree": {"axis": "vertical", "ratio": "half",
        "first": [], "second": []}}]})");
    fs::create_directories(directory / "folder.json");
    const auto loaded = store.load();
    EXPECT_EQ(names(loaded.profiles), std::vector<std::string>{"Good"});
    const std::vector<ProfileStore::Problem> expected{
        {directory / "broken.json", "The given data was not valid JSON at line 1, column 20."},
        {directory / "folder.json", (directory / "folder.json").string() + ": Is a directory"},
        {directory / "nameless.json", "No value associated with key name."},
        {directory / "ratio.json",
         "spaces.0.tree.ratio: Expected to decode Double but found a string instead."}};
    EXPECT_EQ(loaded.problems, expected);
}

// Byte order puts uppercase "B" before "a" and "b". Both "b" profiles stay, the one without an
// icon at index 2, and named("b") returns that one, the first in load order.
TEST_F(ProfileStoreTest, ProfilesSortByTheBytesOfTheirNamesAndTwoFilesOfOneNameBothAppear) {
    put("1.json", profileText("b"));
    put("2.json", profileText("B"));
    put("3.json", profileText("a"));
    put("4.json", R"({"name": "b", "spaces": [], "icon": "star"})");
    const auto loaded = store.load();
    EXPECT_EQ(names(loaded.profiles), (std::vector<std::string>{"B", "a", "b", "b"}));
    EXPECT_EQ(loaded.profiles[2].icon, std::nullopt);
    EXPECT_EQ(loaded.profiles[3].icon, "star");
    EXPECT_EQ(store.named("b"), loaded.profiles[2]);
}

// The slash in the name becomes "-" in the file name. The text is spread over lines, escapes the
// slash as \/ and writes "icon" before "name". Reading it back through named gives a profile equal
// to the one saved.
TEST_F(ProfileStoreTest, ASaveMakesTheFolderAndWritesTheNamesFileWithSlashesEscaped) {
    const Profile profile{.name = "Work/Home",
                          .spaces = {{.space = 1, .tree = tile({ref("com.example/app", 0)})}},
                          .icon = "briefcase"};
    EXPECT_EQ(store.save(profile), std::nullopt);
    const std::string text = files::read(directory / "Work-Home.json");
    EXPECT_NE(text.find(R"("name" : "Work\/Home")"), std::string::npos) << text;
    EXPECT_NE(text.find("\n"), std::string::npos);
    EXPECT_LT(text.find("\"icon\""), text.find("\"name\""));
    EXPECT_EQ(store.named("Work/Home"), profile);
}

// The broken file does not stop named from finding "Work", and "work" finds nothing.
TEST_F(ProfileStoreTest, NamedIsCaseSensitiveAndIgnoresProblems) {
    put("work.json", profileText("Work"));
    put("broken.json", "{");
    EXPECT_EQ(store.named("work"), std::nullopt);
    ASSERT_TRUE(store.named("Work"));
    EXPECT_EQ(store.named("Work")->name, "Work");
}

// A regular file at .config stops the folders from being made; the error names the profiles
// folder, and that file keeps its text.
TEST_F(ProfileStoreTest, ASaveThatCannotMakeTheFolderFailsAndTouchesNothing) {
    files::write(home / ".config", "a file where the folder should be");
    const auto error = store.save(Profile{.name = "Work"});
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->description.starts_with(directory.string() + ": ")) << error->description;
    EXPECT_EQ(files::read(home / ".config"), "a file where the folder should be");
}

// JSON has no NaN, so the second save fails. The file keeps its earlier bytes, so the encoding
// must fail before anything replaces it.
TEST_F(ProfileStoreTest, ASaveThatCannotBeEncodedLeavesThePreviousFile) {
    Profile profile{.name = "Work", .spaces = {{.space = 1, .tree = tile({ref("a", 0)})}}};
    ASSERT_EQ(store.save(profile), std::nullopt);
    const std::string before = files::read(directory / "Work.json");
    profile.spaces[0].tree = LayoutSnapshot::split(Axis::horizontal, std::nan(""), tile(), tile());
    EXPECT_TRUE(store.save(profile));
    EXPECT_EQ(files::read(directory / "Work.json"), before);
}

// Under umask 022 new files would be 0644 and folders 0755. The store still makes the file 0600
// and its own folder 0700, while the parent quillmere folder keeps the umask's 0755.
TEST_F(ProfileStoreTest, ASavedProfileIsForTheUsersEyesAloneWhateverTheUmask) {
    const ScopedUmask umask(022);
    ASSERT_EQ(store.save(Profile{.name = "Work"}), std::nullopt);
    EXPECT_EQ(permissionsOf(directory / "Work.json"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(permissionsOf(directory), fs::perms::owner_all);
    EXPECT_EQ(permissionsOf(directory.parent_path()), fs::perms::owner_all | fs::perms::group_read |
                                                          fs::perms::group_exec | fs::perms::others_read |
                                                          fs::perms::others_exec)
        << "the configuration's folder follows the umask";
}

class ProfileStoreHostileTest : public ProfileStoreTest, public testing::WithParamInterface<hostile::Case> {};

// Cases whose skipped() is true are skipped, because a superuser would read them. Each remaining
// case writes hostile.json in a form the load cannot use, and the load must give exactly one
// problem naming that file, with the case's reason in its message.
TEST_P(ProfileStoreHostileTest, IsOneProblemWithItsReasonAndTheOthersStillLoad) {
    if (GetParam().skipped())
        GTEST_SKIP() << "the superuser reads it";
    put("good.json", profileText("Good"));
    GetParam().put(directory / "hostile.json", profileText("Hostile"));

    const auto loaded = store.load();

    EXPECT_EQ(names(loaded.profiles), std::vector<std::string>{"Good"});
    ASSERT_EQ(loaded.problems.size(), 1u);
    EXPECT_EQ(loaded.problems[0].file, directory / "hostile.json");
    EXPECT_NE(loaded.problems[0].message.find(GetParam().reason), std::string::npos) << loaded.problems[0].message;
}

// Makes one instance per entry of hostile::cases(), named by hostile::caseName.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileStoreHostileTest, testing::ValuesIn(hostile::cases()), hostile::caseName);

} // namespace
} // namespace quillmere
