#include "platform/bridge/PictureFile.h"
#include "support/Files.h"
#include "support/TemporaryDirectory.h"

#include <QImage>
#include <QRegularExpression>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere {
namespace {

namespace fs = std::filesystem;

void writePng(const fs::path& path, QColor color) {
    QImage picture(4, 3, QImage::Format_RGBA8888);
    picture.fill(color);
    ASSERT_TRUE(picture.save(QString::fromStdString(path.string()), "PNG"));
}

TEST(PictureFile, IsMadeEmptyUnderARandomNameOnlyThisUserReads) {
    const TemporaryDirectory folder;
    const auto first = PictureFile::make(folder.path());
    const auto second = PictureFile::make(folder.path());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.value(), second.value());
    for (const fs::path& made : {first.value(), second.value()}) {
        EXPECT_EQ(made.parent_path(), folder.path());
        EXPECT_TRUE(QRegularExpression("^picture-[0-9a-f]{32}\\.png$")
                        .match(QString::fromStdString(made.filename().string()))
                        .hasMatch())
            << made;
        const fs::file_status status = fs::symlink_status(made);
        EXPECT_EQ(status.type(), fs::file_type::regular) << made;
        EXPECT_EQ(status.permissions(), fs::perms::owner_read | fs::perms::owner_write) << made;
        EXPECT_EQ(fs::file_size(made), 0u) << made;
    }
}

// Whatever stands at the name, the file is not made: a link planted there leads nowhere.
TEST(PictureFile, IsNotMadeWhereAnythingStands) {
    const TemporaryDirectory folder;
    const fs::path at = folder / "picture.png";
    const fs::path target = folder / "target";
    struct Case {
        std::string name;
        std::function<void()> plant;
        // What the link's target holds after; none when it is not there.
        std::optional<std::string> target;
    };
    const std::vector<Case> cases{
        {"a link to a missing file", [&] { fs::create_symlink(target, at); }, std::nullopt},
        {"a link to a file",
         [&] {
             files::write(target, "the user's");
             fs::create_symlink(target, at);
         },
         "the user's"},
        {"a file", [&] { files::write(at, "planted"); }, std::nullopt},
    };
    for (const Case& given : cases) {
        given.plant();
        EXPECT_TRUE(PictureFile::makeAt(at)) << given.name;
        EXPECT_EQ(fs::exists(target) ? std::optional(files::read(target)) : std::nullopt, given.target)
            << given.name;
        fs::remove(at);
        fs::remove(target);
    }
}

TEST(PictureFile, IsReadWhenItIsAPngOfThisUsersOwnAndRefusedOtherwise) {
    const TemporaryDirectory folder;
    const fs::path file = folder / "picture.png";
    const fs::path elsewhere = folder / "elsewhere.png";
    writePng(file, QColor(200, 30, 40));
    const auto read = PictureFile::read(file);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value().width, 4);
    EXPECT_EQ(read.value().height, 3);
    EXPECT_EQ(std::vector<std::uint8_t>(read.value().rgba.begin(), read.value().rgba.begin() + 4),
              (std::vector<std::uint8_t>{200, 30, 40, 255}));
    fs::remove(file);

    struct Case {
        std::string name;
        std::function<bool(const fs::path&)> put;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"a link to a picture",
         [&](const fs::path& at) {
             writePng(elsewhere, Qt::white);
             fs::create_symlink(elsewhere, at);
             return true;
         },
         "a link, which is not followed"},
        {"a named pipe", [](const fs::path& at) { return ::mkfifo(at.c_str(), 0600) == 0; },
         "not a regular file"},
        {"a folder", [](const fs::path& at) { return fs::create_directory(at); }, "not a regular file"},
        {"not a picture",
         [](const fs::path& at) {
             files::write(at, "not a picture");
             return true;
         },
         "not a PNG picture"},
        {"nothing written",
         [](const fs::path& at) { return !PictureFile::makeAt(at); },
         "not a PNG picture"},
        // Only the superuser can give a file to someone else.
        {"another user's",
         [&](const fs::path& at) {
             writePng(at, Qt::white);
             return ::chown(at.c_str(), ::geteuid() + 1, ::getegid()) == 0;
         },
         "not this user's"},
    };
    for (const Case& given : cases) {
        if (!given.put(file)) {
            fs::remove_all(file);
            continue;
        }
        const auto refused = PictureFile::read(file);
        ASSERT_FALSE(refused) << given.name;
        EXPECT_EQ(refused.error(), file.string() + ": " + given.reason) << given.name;
        fs::remove_all(file);
        fs::remove(elsewhere);
    }
}

} // namespace
} // namespace quillmere
