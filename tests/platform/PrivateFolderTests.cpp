#include "platform/linux/PrivateFolder.h"
#include "support/TemporaryDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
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
