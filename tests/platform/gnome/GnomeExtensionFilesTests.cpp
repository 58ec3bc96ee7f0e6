/*
 * Tests where the extension is shipped and installed, which of its two shipped entry files goes in
 * as extension.js for each GNOME Shell major version, how an installed copy is told current or
 * older, the messages a failed install gives, and how the shell's major version is read from its
 * version text. Each test builds a shipped extension in a scratch folder, with a
 * GnomeExtensionFiles over it and an empty data folder. install gives nothing on success and a
 * message on failure.
 */
#include "platform/gnome/GnomeExtensionFiles.h"
#include "support/TemporaryDirectory.h"

#include <fstream>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

namespace fs = std::filesystem;

// Makes the parent folders first, so a file can be planted in the installed extension's folder
// before any install made it.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Reads the whole file into one string, so whole contents can be compared.
std::string read(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The extension as the build ships it, in both forms, and a user's data folder without it.
class GnomeExtensionFilesTest : public testing::Test {
  protected:
    // The two entry files hold different text, so reading extension.js shows which one install
    // copied.
    void SetUp() override {
        write(shipped / "metadata.json", R"({"uuid": "quillmere-bridge@brenvald.com"})");
        write(shipped / "extension.imports.js", "function init() {}\n");
        write(shipped / "extension.module.js", "export default class {}\n");
    }

    TemporaryDirectory scratch;
    const fs::path shipped = scratch / "share" / "quillmere" / "gnome" / "quillmere-bridge@brenvald.com";
    const fs::path dataHome = scratch / "data";
    // Declared after shipped and dataHome because members are built in declaration order; above
    // them it would be built from paths not yet set.
    GnomeExtensionFiles files{shipped, dataHome};
};

TEST_F(GnomeExtensionFilesTest, LieWhereGnomeShellLooksAndBesideTheProgram) {
    EXPECT_EQ(files.installed(), dataHome / "gnome-shell" / "extensions" / "quillmere-bridge@brenvald.com");
    EXPECT_EQ(GnomeExtensionFiles::shippedBeside("/usr/bin"),
              fs::path("/usr/share/quillmere/gnome/quillmere-bridge@brenvald.com"));
    EXPECT_EQ(GnomeExtensionFiles::enableCommand(), "gnome-extensions enable quillmere-bridge@brenvald.com");
}

TEST_F(GnomeExtensionFilesTest, InstallTheFormTheShellLoads) {
    struct Case {
        int shellMajor;
        const char* entry;
    };
    // 43 and 44 take the imports form, 45 and 47 the module form; the check of the other form uses
    // 45 for the older majors and 44 for the newer, so each case crosses the boundary.
    for (const Case& given : {Case{43, "function init() {}\n"}, Case{44, "function init() {}\n"},
                              Case{45, "export default class {}\n"}, Case{47, "export default class {}\n"}}) {
        EXPECT_FALSE(files.install(given.shellMajor)) << given.shellMajor;
        EXPECT_EQ(read(files.installed() / "extension.js"), given.entry) << given.shellMajor;
        EXPECT_EQ(read(files.installed() / "metadata.json"), read(shipped / "metadata.json"));
        EXPECT_TRUE(files.isCurrent(given.shellMajor));
        EXPECT_FALSE(files.isCurrent(given.shellMajor >= 45 ? 44 : 45)) << "the other form is not current";
    }
}

TEST_F(GnomeExtensionFilesTest, TellAnOlderCopyFromThisOnesAndReplaceIt) {
    EXPECT_FALSE(files.isInstalled());
    EXPECT_FALSE(files.isCurrent(43));
    // Same metadata with a different entry: installed but not current, so the two checks are
    // separate.
    write(files.installed() / "metadata.json", read(shipped / "metadata.json"));
    write(files.installed() / "extension.js", "function init() { /* older */ }\n");
    EXPECT_TRUE(files.isInstalled());
    EXPECT_FALSE(files.isCurrent(43));
    EXPECT_FALSE(files.install(43));
    EXPECT_TRUE(files.isCurrent(43));
}

TEST_F(GnomeExtensionFilesTest, SayWhyWhenNothingIsShippedOrTheFolderCannotBeMade) {
    const GnomeExtensionFiles missing(scratch / "nowhere", dataHome);
    const auto notShipped = missing.install(43);
    ASSERT_TRUE(notShipped);
    EXPECT_NE(notShipped->find("not where this Quillmere ships it"), std::string::npos) << *notShipped;
    EXPECT_FALSE(missing.isInstalled());

    // A plain file where the data folder should be keeps the extension's folder from being made.
    write(scratch / "file", "");
    const GnomeExtensionFiles blocked(shipped, scratch / "file");
    const auto cannotMake = blocked.install(43);
    ASSERT_TRUE(cannotMake);
    EXPECT_NE(cannotMake->find("cannot make"), std::string::npos) << *cannotMake;
}

TEST(GnomeShellVersion, IsReadFromWhatTheProgramSays) {
    EXPECT_EQ(GnomeExtensionFiles::shellMajorVersion("GNOME Shell 43.9\n"), 43);
    EXPECT_EQ(GnomeExtensionFiles::shellMajorVersion("GNOME Shell 45.rc"), 45);
    // Only the first number counts, so 3.38.6 gives 3; text with no number after it gives no
    // version.
    EXPECT_EQ(GnomeExtensionFiles::shellMajorVersion("GNOME Shell 3.38.6"), 3);
    EXPECT_EQ(GnomeExtensionFiles::shellMajorVersion("GNOME Shell "), std::nullopt);
    EXPECT_EQ(GnomeExtensionFiles::shellMajorVersion("bash: gnome-shell: not found"), std::nullopt);
    EXPECT_EQ(GnomeExtensionFiles::shellMajorVersion(""), std::nullopt);
}

} // namespace
} // namespace quillmere
