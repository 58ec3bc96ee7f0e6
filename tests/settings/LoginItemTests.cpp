/*
 * Checks LoginItem, which writes or deletes an autostart desktop entry at a given path for a given
 * program. Enabling writes entry() to the file and disabling deletes it, and an entry marked
 * Hidden=true reads as off. Exec holds the quoted, escaped program path, and the other fields
 * match the installed applications-menu entry. Each test starts from a fresh temporary home, where
 * the entry's folder does not exist until setEnabled(true) makes it.
 */
#include "settings/LoginItem.h"

#include "support/BuildPaths.h"
#include "support/Files.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

struct LoginItemTest : testing::Test {
    TemporaryDirectory home;
    std::filesystem::path file = home / "config" / "autostart" / "quillmere.desktop";
    // The space in the program path is what makes the Exec quoting testable.
    LoginItem item{file, "/opt/quill mere/bin/quillmere"};
};

TEST_F(LoginItemTest, OnWritesTheEntryAndOffRemovesIt) {
    EXPECT_FALSE(item.enabled());
    EXPECT_EQ(item.setEnabled(true), std::nullopt);
    EXPECT_TRUE(item.enabled());
    EXPECT_EQ(files::read(file), item.entry());
    EXPECT_EQ(item.setEnabled(false), std::nullopt);
    EXPECT_FALSE(item.enabled());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(LoginItemTest, AnEntryMarkedHiddenIsOff) {
    std::filesystem::create_directories(file.parent_path());
    files::write(file, "[Desktop Entry]\nType=Application\nHidden=true\n");
    EXPECT_FALSE(item.enabled());
}

TEST_F(LoginItemTest, TheProgramIsQuotedForTheCommandLine) {
    EXPECT_NE(item.entry().find("Exec=\"/opt/quill mere/bin/quillmere\"\n"), std::string::npos);
    const LoginItem odd(file, "/tmp/a\"b$c%d\\e");
    // In the file text, a quote becomes \\", $ becomes \\$, % is doubled, and one backslash
    // becomes four.
    EXPECT_NE(odd.entry().find("Exec=\"/tmp/a\\\\\"b\\\\$c%%d\\\\\\\\e\"\n"), std::string::npos);
}

// The key's value in a desktop entry's text; empty when it has none.
std::string entryValue(const std::string& entry, const std::string& key) {
    // Searching from "\n" skips the first line and stops a key from matching the tail of a longer
    // key. The +2 below skips that newline and the '='.
    const std::size_t start = entry.find("\n" + key + "=");
    if (start == std::string::npos)
        return "";
    const std::size_t value = start + key.size() + 2;
    return entry.substr(value, entry.find('\n', value) - value);
}

TEST_F(LoginItemTest, StartsWhatTheApplicationsMenuStartsUnderItsFileNameNameAndIcon) {
    const std::string menu = files::read(buildPaths::desktopEntry);
    const LoginItem installed(LoginItem::defaultFile(), "/usr/bin/quillmere");
    EXPECT_EQ(LoginItem::defaultFile().filename(),
              std::filesystem::path(buildPaths::desktopEntry).filename());
    for (const char* key : {"Type", "Name", "Icon"}) {
        EXPECT_FALSE(entryValue(menu, key).empty()) << key;
        EXPECT_EQ(entryValue(installed.entry(), key), entryValue(menu, key)) << key;
    }
    // The menu's Exec names only the program; the login item's Exec is the quoted full path ending
    // in that name.
    EXPECT_EQ(entryValue(installed.entry(), "Exec"), "\"/usr/bin/" + entryValue(menu, "Exec") + "\"");
}

TEST_F(LoginItemTest, AFolderThatCannotBeMadeIsReported) {
    // A plain file where the config folder should go makes folder creation fail, so setEnabled
    // returns an error and the item stays off.
    files::write(home / "config", "a file where the folder should be");
    EXPECT_NE(item.setEnabled(true), std::nullopt);
    EXPECT_FALSE(item.enabled());
}

} // namespace
} // namespace quillmere
