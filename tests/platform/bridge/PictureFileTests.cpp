/*
 * Tests PictureFile::take in a folder set up the way the bridge sets one up: owned by this user
 * and closed to everyone else. A PNG there is decoded into width, height and RGBA bytes, then
 * deleted. Any other entry, owner, folder permission or path shape is refused with a reason that
 * names the offending path, and the entry stays where it is. Each refusal case builds its own
 * entry, and the loop restores the folder before the next case.
 */
#include "platform/bridge/PictureFile.h"
#include "support/Files.h"
#include "support/TemporaryDirectory.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere {
namespace {

namespace fs = std::filesystem;

// A flat 4 by 3 picture of one color, so the first pixel shows the color back; a failed ASSERT
// leaves only this helper, not the calling test.
void writePng(const fs::path& path, QColor color) {
    QImage picture(4, 3, QImage::Format_RGBA8888);
    picture.fill(color);
    ASSERT_TRUE(picture.save(QString::fromStdString(path.string()), "PNG"));
}

// A folder as the bridge makes one: this user's, closed to everyone else.
class PictureFileTest : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(folder);
        // Keeps only the owner's read, write and search bits, so the folder starts out as this
        // user's alone.
        fs::permissions(folder, fs::perms::owner_all);
    }

    const TemporaryDirectory scratch;
    const fs::path folder = scratch / "pictures";
    const fs::path file = folder / "picture-1.png";
};

TEST_F(PictureFileTest, IsReadAndRemovedWhenItIsAPngOfThisUsersOwn) {
    writePng(file, QColor(200, 30, 40));
    const auto taken = PictureFile::take(file);
    ASSERT_TRUE(taken) << taken.error();
    EXPECT_EQ(taken.value().width, 4);
    EXPECT_EQ(taken.value().height, 3);
    // The first four bytes are the top-left pixel as red, green, blue and alpha: the 200, 30, 40
    // that were written, with full opacity.
    EXPECT_EQ(std::vector<std::uint8_t>(taken.value().rgba.begin(), taken.value().rgba.begin() + 4),
              (std::vector<std::uint8_t>{200, 30, 40, 255}));
    // symlink_status, so that a dangling link left behind would still count as there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
}

// Whatever the result names, nothing but a picture file in a folder of this user's alone is read, and what
// is refused stays where it is.
TEST_F(PictureFileTest, IsRefusedAndLeftAloneUnlessItIsAPictureInAFolderOfThisUsersAlone) {
    const fs::path elsewhere = scratch / "elsewhere.png";
    const fs::path linkedFolder = scratch / "linked";
    struct Case {
        std::string name;
        // Puts something there and answers the path to take; none where it cannot be put.
        std::function<std::optional<fs::path>()> put;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"a link to a picture",
         [&] {
             writePng(elsewhere, Qt::white);
             fs::create_symlink(elsewhere, file);
             return std::optional(file);
         },
         file.string() + ": a link, which is not followed"},
        {"a named pipe",
         [&] { return ::mkfifo(file.c_str(), 0600) == 0 ? std::optional(file) : std::nullopt; },
         file.string() + ": not a regular file"},
        {"a folder",
         [&] {
             fs::create_directory(file);
             return std::optional(file);
         },
         file.string() + ": not a regular file"},
        {"not a picture",
         [&] {
             files::write(file, "not a picture");
             return std::optional(file);
         },
         file.string() + ": not a PNG picture"},
        // Only the superuser can give a file to someone else.
        {"another user's",
         [&] {
             writePng(file, Qt::white);
             // A failed chown gives none, and the loop then skips the case instead of passing or
             // failing it.
             return ::chown(file.c_str(), ::geteuid() + 1, ::getegid()) == 0 ? std::optional(file)
                                                                             : std::nullopt;
         },
         file.string() + ": not this user's"},
        {"in a folder others may enter",
         [&] {
             writePng(file, Qt::white);
             // Adds only search bits for group and others; that alone is enough for a refusal that
             // names the folder.
             fs::permissions(folder, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
             return std::optional(file);
         },
         folder.string() + ": not a folder of this user's alone"},
        {"in a folder reached through a link",
         [&] {
             writePng(file, Qt::white);
             fs::create_directory_symlink(folder, linkedFolder);
             return std::optional(linkedFolder / "picture-1.png");
         },
         linkedFolder.string() + ": a link or not a folder"},
        {"a relative path",
         [&] {
             writePng(file, Qt::white);
             // Refused on the path's shape alone, even though a file of that name exists in the
             // folder.
             return std::optional(fs::path("pictures/picture-1.png"));
         },
         "pictures/picture-1.png: not the absolute path of a picture of the bridge's"},
        {"a file named otherwise",
         [&] {
             writePng(file, Qt::white);
             // A real PNG in the right folder, so only the file's name decides the refusal.
             fs::copy_file(file, folder / "notes.png");
             return std::optional(folder / "notes.png");
         },
         (folder / "notes.png").string() + ": not the absolute path of a picture of the bridge's"},
    };
    for (const Case& given : cases) {
        const auto at = given.put();
        if (at) {
            const auto refused = PictureFile::take(*at);
            ASSERT_FALSE(refused) << given.name;
            EXPECT_EQ(refused.error(), given.reason) << given.name;
            // A relative path is checked through the file it stands for, because the relative path
            // itself need not resolve from the working directory.
            EXPECT_TRUE(fs::exists(fs::symlink_status(at->is_absolute() ? *at : file)))
                << given.name << ": left where it is";
        }
        // Restores the folder's permissions first so the removals can reach inside it; remove_all
        // clears file whether the case made it a file, link, pipe or folder.
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(file);
        fs::remove(folder / "notes.png");
        fs::remove(elsewhere);
        fs::remove(linkedFolder);
    }
}

} // namespace
} // namespace quillmere
