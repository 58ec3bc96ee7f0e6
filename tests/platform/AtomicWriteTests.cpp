/*
 * Tests the functions that write a file's content in one step, make a private folder and sweep
 * leftover temporary files, each against a fresh temporary folder. Every test calls the function,
 * then checks the content read back, the mode, the folder's entries and any error. The entries
 * check is how the tests see that no temporary file stayed behind. Each error's description is the
 * path followed by the system's message for the failure. writeAtomically follows links to their
 * final target, while replaceAtomically puts a regular file in place of whatever stands at the
 * path.
 */
#include "platform/AtomicWrite.h"
#include "support/TemporaryDirectory.h"
#include "support/Umask.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <sys/resource.h>

namespace quillmere {
namespace {

namespace fs = std::filesystem;

// Reads the whole file through stream iterators. A file that cannot be opened reads as an empty
// string rather than failing.
std::string readWhole(const fs::path& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Gives only the names, without recursing and sorted by the set, so comparisons ignore the order
// of the listing. It throws if the folder does not exist.
std::set<std::string> entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// file must be declared after folder, because its initializer builds on folder's path.
class AtomicWriteTest : public testing::Test {
  protected:
    TemporaryDirectory folder;
    fs::path file = folder / "config.json";
};

TEST_F(AtomicWriteTest, CreatesAFileAndReplacesItsWholeContent) {
    EXPECT_EQ(writeAtomically(file, "a long first content"), std::nullopt);
    EXPECT_EQ(readWhole(file), "a long first content");

    // A shorter content must leave nothing of the longer one behind, so the old file has to be
    // truncated or replaced, not overwritten in place.
    EXPECT_EQ(writeAtomically(file, "short"), std::nullopt);
    EXPECT_EQ(readWhole(file), "short");

    EXPECT_EQ(writeAtomically(file, ""), std::nullopt);
    EXPECT_EQ(readWhole(file), "");
    // Only config.json is left after three writes, so none of them left a temporary file beside
    // it.
    EXPECT_EQ(entries(folder.path()), std::set<std::string>{"config.json"});
}

TEST_F(AtomicWriteTest, AFileWhoseNameIsAsLongAsTheSystemAllowsIsWritten) {
    // The name is 250 + 5 = 255 bytes, so a temporary name formed by adding anything to it would
    // be too long for the folder.
    const std::string longest = std::string(250, 'a') + ".json";
    ASSERT_EQ(longest.size(), 255u);

    EXPECT_EQ(writeAtomically(folder / longest, "first"), std::nullopt);
    EXPECT_EQ(writeAtomically(folder / longest, "second"), std::nullopt);

    EXPECT_EQ(readWhole(folder / longest), "second");
    EXPECT_EQ(entries(folder.path()), std::set<std::string>{longest});
}

TEST_F(AtomicWriteTest, AReplacedFileKeepsItsPermissions) {
    std::ofstream(file) << "old";
    // The mode is set to 0600 before the write, so a result of 0600 shows the old mode carried
    // over rather than a default one.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);

    ASSERT_EQ(writeAtomically(file, "new"), std::nullopt);

    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AtomicWriteTest, AFailedRenameLeavesNoTemporaryFileAndNothingChanged) {
    // A folder at the path makes the final rename fail with "Is a directory" after the new content
    // has already been written somewhere.
    fs::create_directory(file);
    std::ofstream(file / "inside") << "kept";

    const auto error = writeAtomically(file, "new");

    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->description, file.string() + ": Is a directory");
    // Only config.json is left, so the temporary file was removed when the rename failed, and the
    // folder's own file kept its content.
    EXPECT_EQ(entries(folder.path()), std::set<std::string>{"config.json"});
    EXPECT_EQ(readWhole(file / "inside"), "kept");
}

// Files may not grow past 4 bytes while it exists, and going past the limit fails the write instead of
// ending the process.
class FileSizeLimit {
  public:
    // The handler is set to ignored before the limit is lowered, so going past the limit makes the
    // write fail with EFBIG instead of ending the process. Only the soft limit changes and the
    // hard one stays, which lets the destructor raise it back.
    FileSizeLimit() : previousHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = 4;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back before the handler does, so there is never a moment when the limit is
    // low and SIGXFSZ has its default action again.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    // The handler that std::signal returned when SIG_IGN was set, restored on destruction.
    void (*previousHandler_)(int);
    rlimit previous_{};
};

TEST_F(AtomicWriteTest, AFailedWriteKeepsTheOldContentAndLeavesNoTemporaryFile) {
    // "old" is 3 bytes and is written before the limit exists.
    std::ofstream(file) << "old";

    std::optional<FileError> error;
    {
        // The limit lasts only for the write, so the reads and listing that follow are not
        // limited.
        FileSizeLimit limit;
        error = writeAtomically(file, "more than four bytes");
    }

    ASSERT_TRUE(error.has_value());
    // "File too large" is the message for EFBIG. The write failed partway, yet the old content
    // stays and no temporary file is left.
    EXPECT_EQ(error->description, file.string() + ": File too large");
    EXPECT_EQ(readWhole(file), "old");
    EXPECT_EQ(entries(folder.path()), std::set<std::string>{"config.json"});
}

TEST_F(AtomicWriteTest, AMissingFolderIsAnErrorNamingTheFile) {
    const auto missing = folder / "absent" / "config.json";

    const auto error = writeAtomically(missing, "new");

    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->description, missing.string() + ": No such file or directory");
    // The parent stays empty: neither "absent" nor any temporary file was created.
    EXPECT_TRUE(entries(folder.path()).empty());
}

TEST_F(AtomicWriteTest, WritingThroughALinkReplacesItsTargetAndKeepsTheLink) {
    fs::create_directory(folder / "dotfiles");
    const auto target = folder / "dotfiles" / "quillmere.json";
    std::ofstream(target) << "old";
    // A chain of a relative and an absolute link.
    fs::create_symlink(target, folder / "absolute");
    // file points to "absolute", which is relative and resolves inside folder, and that link
    // points to target by its full path. The write must follow both links.
    fs::create_symlink("absolute", file);

    ASSERT_EQ(writeAtomically(file, "new"), std::nullopt);

    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "absolute")));
    EXPECT_EQ(readWhole(target), "new");
    // dotfiles holds only the target, so nothing else was left beside it.
    EXPECT_EQ(entries(folder / "dotfiles"), std::set<std::string>{"quillmere.json"});
}

TEST_F(AtomicWriteTest, ALinkToNothingGetsItsTargetCreated) {
    // The link's relative target "real.json" resolves to folder / "real.json", which does not
    // exist yet and is created by the write.
    fs::create_symlink("real.json", file);

    ASSERT_EQ(writeAtomically(file, "new"), std::nullopt);

    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
    EXPECT_EQ(readWhole(folder / "real.json"), "new");
}

TEST_F(AtomicWriteTest, ALinkLoopIsAnError) {
    fs::create_symlink("other", file);
    fs::create_symlink("config.json", folder / "other");

    const auto error = writeAtomically(file, "new");

    ASSERT_TRUE(error.has_value());
    // Each link points at the other, so resolving fails with ELOOP. Both links are left as they
    // were.
    EXPECT_EQ(error->description, file.string() + ": Too many levels of symbolic links");
    EXPECT_EQ(entries(folder.path()), (std::set<std::string>{"config.json", "other"}));
}

// Whatever a link there points to, the path itself becomes the file, and what the link pointed to stays as
// it was.
TEST_F(AtomicWriteTest, ReplacingThePathPutsTheFileInPlaceOfALinkAndLeavesItsTargetAlone) {
    fs::create_directory(folder / "elsewhere");
    const auto target = folder / "elsewhere" / "kept.json";
    std::ofstream(target) << "old";
    // Mode 0777 on the target makes any change through the link visible in the check below.
    fs::permissions(target, fs::perms::all);
    struct Link {
        const char* name;
        fs::path pointsTo;
    };
    for (const Link& link :
         {Link{"to a file", target}, Link{"to nothing", folder / "elsewhere" / "absent.json"},
          Link{"to a folder", folder / "elsewhere"}}) {
        // The link from the last pass is removed, since create_symlink fails when the path exists.
        // On the first pass nothing is there, and remove only returns false.
        fs::remove(file);
        fs::create_symlink(link.pointsTo, file);

        // FileAccess::owner asks for mode 0600 on the new file.
        ASSERT_EQ(replaceAtomically(file, "new", FileAccess::owner), std::nullopt) << link.name;

        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << link.name;
        EXPECT_EQ(readWhole(file), "new") << link.name;
        EXPECT_EQ(permissionsOf(file), fs::perms::owner_read | fs::perms::owner_write) << link.name;
        // The target keeps both its content and its 0777 mode, so nothing was written or changed
        // through the link. In the "to a folder" case nothing was written into the folder either.
        EXPECT_EQ(readWhole(target), "old") << link.name;
        EXPECT_EQ(permissionsOf(target), fs::perms::all) << link.name;
        EXPECT_EQ(entries(folder / "elsewhere"), std::set<std::string>{"kept.json"}) << link.name;
        EXPECT_EQ(entries(folder.path()), (std::set<std::string>{"config.json", "elsewhere"})) << link.name;
    }
}

TEST_F(AtomicWriteTest, AFileForTheOwnerAloneIsSoWhateverTheUmaskOrTheReplacedFilesMode) {
    // Umask 0277 would take away the owner's write bit as well, so 0600 here shows the mode is set
    // explicitly rather than left to the umask.
    const ScopedUmask umask(0277);
    ASSERT_EQ(writeAtomically(file, "new", FileAccess::owner), std::nullopt);
    EXPECT_EQ(permissionsOf(file), fs::perms::owner_read | fs::perms::owner_write);

    // The existing file is made 0777, and the replacement still comes out 0600, so the old mode is
    // not carried over when FileAccess::owner is given.
    fs::permissions(file, fs::perms::all);
    ASSERT_EQ(writeAtomically(file, "newer", FileAccess::owner), std::nullopt);
    EXPECT_EQ(permissionsOf(file), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readWhole(file), "newer");
}

TEST_F(AtomicWriteTest, APrivateFolderIsMadeForTheOwnerAloneAndAnExistingOneIsLeftAsItIs) {
    const fs::path made = folder / "parent" / "private";
    {
        // With umask 0022 a plain mkdir gives 0755, which is what the parent made along the way
        // gets. The private folder itself is 0700 despite the umask.
        const ScopedUmask umask(0022);
        ASSERT_EQ(createPrivateFolder(made), std::nullopt);
    }
    EXPECT_EQ(permissionsOf(made), fs::perms::owner_all);
    EXPECT_EQ(permissionsOf(made.parent_path()), fs::perms::owner_all | fs::perms::group_read |
                                                     fs::perms::group_exec | fs::perms::others_read |
                                                     fs::perms::others_exec);

    // An existing folder's mode is left as it is, even when others can read it.
    fs::permissions(made, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    ASSERT_EQ(createPrivateFolder(made), std::nullopt);
    EXPECT_EQ(permissionsOf(made), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);

    std::ofstream(file) << "a file where the folder should be";
    const auto error = createPrivateFolder(file);
    ASSERT_TRUE(error.has_value());
    // A regular file at the path gives ENOTDIR rather than being replaced.
    EXPECT_EQ(error->description, file.string() + ": Not a directory");
}

TEST_F(AtomicWriteTest, OnlyStaleTemporaryFilesOfOurWritesAreRemoved) {
    // Writes a one-byte file and backdates its modification time by age.
    const auto put = [this](const std::string& name, std::chrono::minutes age) {
        std::ofstream(folder / name) << "x";
        fs::last_write_time(folder / name, fs::file_time_type::clock::now() - age);
    };
    // Of all these entries, only this one is removed. Its name is a dot, "quillmere-", digits and
    // ".tmp", it is a regular file, and it is old. The others each miss one of these: recent (2
    // and 0 minutes), not digits, no leading dot, another name, or a folder. So the age that
    // counts as stale lies somewhere between 2 and 90 minutes.
    put(".quillmere-1234.tmp", std::chrono::minutes(90));
    put(".quillmere-98765.tmp", std::chrono::minutes(2));
    put(".quillmere-42.tmp", std::chrono::minutes(0));
    put(".quillmere-notes.tmp", std::chrono::minutes(90));
    put("quillmere-1.tmp", std::chrono::minutes(90));
    put("config.json", std::chrono::minutes(90));
    fs::create_directory(folder / ".quillmere-7.tmp");
    fs::last_write_time(folder / ".quillmere-7.tmp", fs::file_time_type::clock::now() - std::chrono::minutes(90));

    removeStaleTemporaries(folder.path());

    EXPECT_EQ(entries(folder.path()), (std::set<std::string>{".quillmere-42.tmp", ".quillmere-notes.tmp",
                                                              "quillmere-1.tmp", "config.json", ".quillmere-7.tmp"}));
    // A folder that does not exist is swept too, and the call must not throw.
    removeStaleTemporaries(folder / "missing");
}

} // namespace
} // namespace quillmere
