#include "platform/linux/PrivateFolder.h"
#include "support/TemporaryDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <atomic>
#include <set>
#include <thread>
#include <sys/stat.h>

namespace quillmere {
namespace {

mode_t folderMode(const std::filesystem::path& path) {
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

TEST(PrivateFolderTest, IsMadeOnceForThisProcessAloneAndGoesWithEverythingInIt) {
    TemporaryDirectory parent;
    std::filesystem::path made;
    {
        PrivateFolder folder(parent.path(), "pictures-");
        EXPECT_TRUE(std::filesystem::is_empty(parent.path())) << "nothing before it is used";
        const auto first = folder.path();
        ASSERT_TRUE(first) << first.error().description;
        made = first.value();
        EXPECT_EQ(made.parent_path(), parent.path());
        EXPECT_TRUE(made.filename().string().starts_with("pictures-"));
        EXPECT_EQ(folderMode(made), 0700u);
        std::ofstream(made / "picture-1.png") << "left behind";
        EXPECT_EQ(folder.path().value(), made);

        std::filesystem::remove_all(made);
        const auto again = folder.path();
        ASSERT_TRUE(again);
        EXPECT_TRUE(std::filesystem::is_directory(again.value())) << "made again after it was removed";
        made = again.value();
        std::ofstream(made / "picture-2.png") << "left behind";
    }
    EXPECT_TRUE(std::filesystem::is_empty(parent.path()));
}

// A process that ended without removing its folder (killed) left it behind: the next one removes the folders
// of its kind that no process holds, and nothing else, not a link, a file or another kind of folder, nor the
// folder of one that runs.
TEST(PrivateFolderTest, RemovesOnlyTheFoldersOfItsKindThatNoRunningProcessHolds) {
    TemporaryDirectory parent;
    TemporaryDirectory elsewhere;
    std::filesystem::path leftBehind;
    {
        PrivateFolder killed(parent.path(), "quillmere-kwin-");
        leftBehind = killed.path().value();
        std::ofstream(leftBehind / "quillmere-bridge.js") << "a copy";
        // As a process killed leaves it: still there, and held by no one.
        std::filesystem::rename(leftBehind, leftBehind.string() + "-killed");
        leftBehind += "-killed";
    }
    PrivateFolder running(parent.path(), "quillmere-kwin-");
    const std::filesystem::path held = running.path().value();
    std::filesystem::create_directory(parent / "quillmere-kwin-old");
    std::ofstream(parent / "quillmere-kwin-file") << "a file";
    std::ofstream(elsewhere / "kept") << "kept";
    std::filesystem::create_directory_symlink(elsewhere.path(), parent / "quillmere-kwin-link");
    std::filesystem::create_directory(parent / "quillmere-pictures-old");
    std::filesystem::create_directory(parent / ".quillmere-kwin-making");

    PrivateFolder next(parent.path(), "quillmere-kwin-");
    const auto made = next.path();
    ASSERT_TRUE(made);
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(parent.path()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{held.filename().string(), made.value().filename().string(),
                                           "quillmere-kwin-file", "quillmere-kwin-link",
                                           "quillmere-pictures-old", ".quillmere-kwin-making"}));
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "kept")) << "removed through the link";
}

// Runs that start together each sweep while the others make their folders: none takes another's for one
// left behind, in the moment between its making and its holding.
TEST(PrivateFolderTest, RunsStartingTogetherKeepEachOthersFolders) {
    TemporaryDirectory parent;
    std::vector<std::thread> runs;
    std::atomic<int> lost = 0;
    for (int run = 0; run < 8; ++run)
        runs.emplace_back([&] {
            for (int start = 0; start < 200; ++start) {
                PrivateFolder folder(parent.path(), "quillmere-kwin-");
                const auto made = folder.path();
                if (!made || !std::filesystem::is_directory(made.value()) ||
                    !std::ofstream(made.value() / "quillmere-bridge.js"))
                    ++lost;
            }
        });
    for (std::thread& run : runs)
        run.join();
    EXPECT_EQ(lost, 0);
}

TEST(PrivateFolderTest, SaysWhyItCannotBeMade) {
    TemporaryDirectory scratch;
    std::ofstream(scratch / "file") << "not a folder";
    PrivateFolder folder(scratch / "file", "pictures-");
    const auto made = folder.path();
    ASSERT_FALSE(made);
    EXPECT_EQ(made.error().description, (scratch / "file").string() + ": Not a directory");
}

} // namespace
} // namespace quillmere
