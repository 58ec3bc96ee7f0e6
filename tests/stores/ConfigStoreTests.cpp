/*
 * Exercises ConfigStore against real files in a temporary home, using inotify watching driven by a
 * ManualMainQueue: poll() delivers file events and advance() moves time forward so the debounced
 * reload falls due. onChange counts each announcement, and the captured log records reads,
 * refusals and failed saves. The tests cover first launch, reading at start, keeping the last good
 * settings when a file is bad or unreadable, atomic saves, renames and deletions, debouncing, a
 * store destroyed while a read is pending, and where the file and the profiles live.
 */
#include "core/SettingsCoding.h"
#include "platform/CapturingLogSink.h"
#include "platform/ManualMainQueue.h"
#include "platform/linux/InotifyFileWatching.h"
#include "stores/ConfigStore.h"
#include "stores/ProfileStore.h"
#include "support/Environment.h"
#include "support/Files.h"
#include "support/HostileFiles.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Every read error and refusal ends with this sentence.
constexpr std::string_view stillUsing = ". Still using the last good settings.";

// The default configuration file with some members replaced or, given null, removed.
std::string configText(const nlohmann::json& changes = nlohmann::json::object()) {
    // Starts from the DesktopWords::mac defaults, so unchanged text decodes to those defaults.
    auto json = nlohmann::json(Settings::default_(DesktopWords::mac));
    for (const auto& [key, value] : changes.items()) {
        // A null value removes the key, so {"floatApps", nullptr} produces a file that lacks
        // floatApps.
        if (value.is_null())
            json.erase(key);
        else
            json[key] = value;
    }
    // The exact bytes matter because tests compare the file's contents with this text.
    return json.dump(2);
}

Settings withPadding(double padding) {
    Settings settings = Settings::default_(DesktopWords::mac);
    settings.padding = padding;
    return settings;
}

class ConfigStoreTest : public testing::Test {
  protected:
    ConfigStoreTest() {
        // Checks that the callback is given this very store, and counts each announcement.
        store->onChange = [this](ConfigStore& changed) {
            EXPECT_EQ(&changed, store.get());
            ++changes;
        };
    }

    void put(const std::string& text) {
        // The configuration folder may not exist yet, so it is made before the write.
        fs::create_directories(directory);
        files::write(file, text);
    }

    // Hands the file events to the store and lets its read fall due.
    void settle() {
        // poll() must come first: it hands the watcher's events to the store, which schedules its
        // read; advancing first would pass the time before any read was scheduled.
        queue.poll();
        queue.advance(ConfigStore::reloadDelay);
    }

    std::size_t loadedCount() const {
        // Counts log entries whose message is "config loaded", using a projection onto the message
        // member.
        return std::ranges::count(logged.entries(), "config loaded", &LogEntry::message);
    }

    TemporaryDirectory home;
    fs::path directory = home / ".config" / "quillmere";
    fs::path file = directory / "config.json";
    CapturingLogSink logged;
    ManualMainQueue queue;
    InotifyFileWatching watching{queue};
    // Declared after the queue and the watcher, so the store is destroyed before them; a
    // unique_ptr lets tests destroy it early.
    std::unique_ptr<ConfigStore> store =
        std::make_unique<ConfigStore>(queue, watching, Settings::default_(DesktopWords::mac), directory);
    int changes = 0;
};

TEST_F(ConfigStoreTest, AFirstLaunchWritesTheDefaultsAndAnnouncesThemOnce) {
    // No "config loaded" entry follows, because the defaults are written rather than read; the
    // later settle() shows that the store's own write announces nothing more.
    store->start();
    EXPECT_EQ(files::read(file), encodeSettings(Settings::default_(DesktopWords::mac)).value());
    EXPECT_EQ(store->settings(), Settings::default_(DesktopWords::mac));
    EXPECT_EQ(store->error(), std::nullopt);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(loadedCount(), 0u);

    settle();
    EXPECT_EQ(changes, 1);
}

// In the same format, with the keys and rules of a Linux desktop.
TEST_F(ConfigStoreTest, AFirstLaunchOnLinuxWritesTheLinuxDefaults) {
    // A second store on the same queue and folder; it already holds the Linux defaults before
    // start().
    ConfigStore linuxStore(queue, watching, Settings::default_(DesktopWords::linuxDesktop), directory);
    EXPECT_EQ(linuxStore.settings(), Settings::default_(DesktopWords::linuxDesktop)) << "before the start too";
    linuxStore.start();
    EXPECT_EQ(files::read(file), encodeSettings(Settings::default_(DesktopWords::linuxDesktop)).value());
    EXPECT_EQ(decodeSettings(files::read(file)).value(), Settings::default_(DesktopWords::linuxDesktop));
}

TEST_F(ConfigStoreTest, AnExistingFileIsReadAtStartAndNeverWrittenOver) {
    // The file's bytes are compared afterwards to show that start() did not rewrite them.
    put(configText({{"padding", 12}}));
    store->start();
    EXPECT_EQ(store->settings(), withPadding(12));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(loadedCount(), 1u);
    EXPECT_EQ(files::read(file), configText({{"padding", 12}}));
}

struct BadFileCase {
    const char* name;
    std::string text;
    std::string error;
};

class ConfigStoreBadFileTest : public ConfigStoreTest, public testing::WithParamInterface<BadFileCase> {};

TEST_P(ConfigStoreBadFileTest, KeepsTheLastGoodSettingsAndTheFileAndSaysWhy) {
    put(configText({{"padding", 12}}));
    store->start();
    put(GetParam().text);
    settle();

    EXPECT_EQ(store->error(), GetParam().error);
    EXPECT_EQ(store->settings(), withPadding(12));
    EXPECT_EQ(files::read(file), GetParam().text);
    // Two announcements: one at start and one for the refused read, even though the settings
    // stayed the same.
    EXPECT_EQ(changes, 2);
    ASSERT_FALSE(logged.entries().empty());
    EXPECT_EQ(logged.entries().back(),
              (LogEntry{"com.brenvald.quillmere", "wm", LogLevel::error, GetParam().error}));
}

// Error paths name the JSON location, such as index 2 of spaces. In NotJson the text is ten
// characters long, so the input ends at column 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigStoreBadFileTest,
    testing::Values(
        BadFileCase{"NumberExpected", configText({{"padding", "wide"}}),
                    "config.json: padding: Expected to decode Double but found a string instead" +
                        std::string(stillUsing)},
        BadFileCase{
            "DeepInAList", configText({{"spaces", nlohmann::json::parse(R"([{"space": 1}, {"space": 2},
                                 {"space": 3, "layout": "tiles"}])")}}),
            "config.json: spaces.2.layout: Cannot initialize LayoutMode from invalid String value tiles" +
                std::string(stillUsing)},
        BadFileCase{"MissingKey", configText({{"floatApps", nullptr}}),
                    "config.json: No value associated with key floatApps" + std::string(stillUsing)},
        BadFileCase{"NotJson", "{\"keys\": {",
                    "config.json: The given data was not valid JSON at line 1, column 11" + std::string(stillUsing)}),
    [](const auto& info) { return info.param.name; });

class ConfigStoreHostileTest : public ConfigStoreTest, public testing::WithParamInterface<hostile::Case> {
  protected:
    void SetUp() override {
        // hostile cases that the superuser could still read are skipped, since the refusal would
        // not happen.
        if (GetParam().skipped())
            GTEST_SKIP() << "the superuser reads it";
    }

    // The error is shown and logged, the settings stay and the thing in the file's place is left alone.
    void expectRefused(const Settings& settings, const std::string& before) {
        EXPECT_TRUE(store->fileUnreadable());
        EXPECT_EQ(store->settings(), settings);
        ASSERT_TRUE(store->error());
        EXPECT_TRUE(store->error()->starts_with("config.json: ")) << *store->error();
        EXPECT_NE(store->error()->find(GetParam().reason), std::string::npos) << *store->error();
        EXPECT_TRUE(store->error()->ends_with(stillUsing)) << *store->error();
        ASSERT_FALSE(logged.entries().empty());
        EXPECT_EQ(logged.entries().back(), (LogEntry{"com.brenvald.quillmere", "wm", LogLevel::error, *store->error()}));
        // An unchanged state shows that nothing was written over the thing standing in the file's
        // place.
        EXPECT_EQ(hostile::stateOf(file), before);
    }
};

TEST_P(ConfigStoreHostileTest, AtStartNothingIsWrittenOverItAndTheReasonIsShown) {
    fs::create_directories(directory);
    GetParam().put(file, configText({{"padding", 12}}));
    const std::string before = hostile::stateOf(file);
    store->start();
    expectRefused(Settings::default_(DesktopWords::mac), before);
    EXPECT_EQ(changes, 1);
}

TEST_P(ConfigStoreHostileTest, OnAReadTheLastGoodSettingsStayUntilTheFileCanBeReadAgain) {
    const std::string good = configText({{"padding", 12}});
    put(good);
    store->start();
    // The file is removed first so the hostile case can put its own thing in the file's place.
    fs::remove(file);
    GetParam().put(file, configText({{"padding", 3}}));
    const std::string before = hostile::stateOf(file);
    settle();
    expectRefused(withPadding(12), before);
    EXPECT_EQ(changes, 2);

    // Removing the hostile thing lets put() write a regular file there again.
    fs::remove(file);
    put(good);
    settle();
    EXPECT_EQ(store->error(), std::nullopt) << "the same bytes as before are read again";
    EXPECT_FALSE(store->fileUnreadable());
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigStoreHostileTest, testing::ValuesIn(hostile::cases()), hostile::caseName);

TEST_F(ConfigStoreTest, AFailedSaveIsLogged) {
    store->start();
    fs::remove(file);
    // A directory in the file's place makes the save fail, and save returns false.
    fs::create_directory(file);
    EXPECT_FALSE(store->save(withPadding(4)));
    ASSERT_TRUE(store->error());
    EXPECT_TRUE(store->error()->starts_with("Couldn't save config: ")) << *store->error();
    ASSERT_FALSE(logged.entries().empty());
    EXPECT_EQ(logged.entries().back(), (LogEntry{"com.brenvald.quillmere", "wm", LogLevel::error, *store->error()}));
}

TEST_F(ConfigStoreTest, UnchangedBytesDoNothingAndACorrectedFileClearsTheError) {
    store->start();
    const std::string bad = configText({{"floatApps", nullptr}});
    put(bad);
    settle();
    ASSERT_TRUE(store->error());
    const auto logCount = logged.entries().size();

    // Identical bytes again: neither an announcement nor a log entry follows.
    put(bad);
    settle();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(logged.entries().size(), logCount);

    put(configText({{"padding", 3}}));
    settle();
    EXPECT_EQ(store->error(), std::nullopt);
    EXPECT_EQ(store->settings(), withPadding(3));
    // Three announcements: start, the refused file, and the corrected one.
    EXPECT_EQ(changes, 3);
}

TEST_F(ConfigStoreTest, ABurstOfChangesLeadsToOneReadADebounceAfterTheLast) {
    store->start();
    // Writes at 0, 40 and 80 ms each restart the delay. The second advance brings time to 80 ms +
    // reloadDelay − 1 ms, one millisecond before the read falls due, and the final 1 ms fires a
    // single read of the last write.
    for (int padding : {1, 2, 3}) {
        put(configText({{"padding", padding}}));
        queue.poll();
        queue.advance(40ms);
    }
    queue.advance(ConfigStore::reloadDelay - 40ms - 1ms);
    EXPECT_EQ(changes, 1);
    queue.advance(1ms);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(loadedCount(), 1u);
    EXPECT_EQ(store->settings(), withPadding(3));
}

TEST_F(ConfigStoreTest, AFileSavedByRenameIsReadAndTheNewFileIsWatchedFromThenOn) {
    store->start();
    // Written under another name and then renamed over the file, which replaces the watched file
    // with a new one.
    const fs::path saving = directory / ".config.json.swp";
    files::write(saving, configText({{"padding", 4}}));
    fs::rename(saving, file);
    settle();
    EXPECT_EQ(store->settings(), withPadding(4));

    // Written in place: only a watcher of the new file hears it, the folder's entries stay the same.
    files::write(file, configText({{"padding", 5}}));
    settle();
    EXPECT_EQ(store->settings(), withPadding(5));
    // Three announcements: start and the two reads.
    EXPECT_EQ(changes, 3);
}

TEST_F(ConfigStoreTest, ADeletedFileChangesNothingAndIsNoticedWhenItComesBack) {
    store->start();
    // Deleting the file keeps the current settings and raises no error; the file is noticed again
    // when it returns.
    fs::remove(file);
    settle();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(store->error(), std::nullopt);

    put(configText({{"gap", 7}}));
    settle();
    EXPECT_EQ(store->settings().gap, 7);
    EXPECT_EQ(changes, 2);
}

TEST_F(ConfigStoreTest, ASaveAppliesAtOnceAndItsOwnFileEventsReadNothingNew) {
    store->start();
    // The save applies and announces at once; the later settle() shows that the events from its
    // own write cause no further announcement.
    store->save(withPadding(9));
    EXPECT_EQ(store->settings(), withPadding(9));
    EXPECT_EQ(files::read(file), encodeSettings(withPadding(9)).value());
    EXPECT_EQ(changes, 2);
    settle();
    EXPECT_EQ(changes, 2);

    // Still watched after the store's own atomic save replaced the file.
    put(configText({{"padding", 10}}));
    settle();
    EXPECT_EQ(store->settings(), withPadding(10));
}

TEST_F(ConfigStoreTest, ASaveReplacesABadFileAndClearsTheError) {
    // Unparseable text at start leaves the defaults in place, sets the error and marks the file
    // unreadable, until the save below replaces it.
    put("not json");
    store->start();
    ASSERT_TRUE(store->error());
    EXPECT_EQ(store->settings(), Settings::default_(DesktopWords::mac));
    EXPECT_TRUE(store->fileUnreadable());
    EXPECT_TRUE(store->save(withPadding(2)));
    EXPECT_EQ(store->error(), std::nullopt);
    EXPECT_FALSE(store->fileUnreadable());
    EXPECT_EQ(files::read(file), encodeSettings(withPadding(2)).value());
}

TEST_F(ConfigStoreTest, TellsAnUnreadableFileFromAFailedSave) {
    put(configText());
    store->start();
    EXPECT_FALSE(store->fileUnreadable());
    put("{");
    settle();
    EXPECT_TRUE(store->fileUnreadable());
    // A valid file read later clears the unreadable mark again.
    put(configText({{"padding", 3}}));
    settle();
    EXPECT_FALSE(store->fileUnreadable());
}

TEST_F(ConfigStoreTest, ASaveWhoseFolderCannotBeMadeKeepsTheSettingsAndSaysWhy) {
    fs::create_directories(home / ".config");
    // A plain file where the folder should be makes start's write of the defaults fail. The error
    // names the folder, while the one announcement from start remains.
    files::write(home / ".config" / "quillmere", "a file where the folder should be");
    store->start();
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(store->error());
    EXPECT_TRUE(store->error()->starts_with("Couldn't save config: " + directory.string() + ": "))
        << *store->error();
    EXPECT_EQ(store->settings(), Settings::default_(DesktopWords::mac));

    // A failed save announces too, bringing the count to two, yet leaves the settings and the
    // unreadable mark unchanged.
    EXPECT_FALSE(store->save(withPadding(1)));
    EXPECT_FALSE(store->fileUnreadable()) << "the file itself was never read wrong";
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(store->settings(), Settings::default_(DesktopWords::mac));
}

TEST_F(ConfigStoreTest, SavingThroughASymbolicLinkReplacesTheLinksTarget) {
    const fs::path dotfiles = home / "dotfiles" / "config.json";
    fs::create_directories(dotfiles.parent_path());
    files::write(dotfiles, configText());
    fs::create_directories(directory);
    // The configuration file is a symbolic link into another folder.
    fs::create_symlink(dotfiles, file);
    store->start();

    store->save(withPadding(6));
    // The link stays in place, and the new content lands in its target.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(files::read(dotfiles), encodeSettings(withPadding(6)).value());
}

TEST_F(ConfigStoreTest, AReadDueAfterTheStoreIsGoneDoesNothing) {
    store->start();
    put(configText({{"padding", 1}}));
    queue.poll();
    // After poll() exactly one debounced read is pending; destroying the store removes that timer
    // and the file watch, so advancing afterwards runs nothing.
    ASSERT_EQ(queue.scheduledCount(), 1u);
    store.reset();
    EXPECT_EQ(queue.scheduledCount(), 0u);
    EXPECT_EQ(queue.readableCount(), 0u);
    queue.advance(1s);
}

TEST_F(ConfigStoreTest, AStoreGoneDuringItsOwnDebouncedReadMakesNoWatcherAfterwards) {
    store->start();
    // The callback destroys the store while it is announcing its own debounced read.
    store->onChange = [this](ConfigStore&) {
        ++changes;
        store.reset();
    };
    put(configText({{"padding", 1}}));
    settle();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(store, nullptr);
    // No watch or timer is created after the store has gone.
    EXPECT_EQ(queue.readableCount(), 0u);
    EXPECT_EQ(queue.scheduledCount(), 0u);
}

struct ConfigLocationCase {
    const char* name;
    std::optional<std::string> configHome;
    const char* expected;
};

class ConfigLocationTest : public testing::TestWithParam<ConfigLocationCase> {};

TEST_P(ConfigLocationTest, TheFileAndTheProfilesAreInTheUsersConfigurationFolder) {
    // HOME is fixed for the test, and XDG_CONFIG_HOME is set or, given nullopt, unset per case.
    const ScopedEnvironment home("HOME", "/home/ada");
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", GetParam().configHome);
    ManualMainQueue queue;
    InotifyFileWatching watching{queue};
    // Without a folder argument, the store works out its folder from the environment; ProfileStore
    // uses a profiles folder beside config.json.
    const ConfigStore store(queue, watching, Settings::default_(DesktopWords::mac));
    EXPECT_EQ(store.file(), fs::path(GetParam().expected) / "config.json");
    EXPECT_EQ(ProfileStore().directory(), fs::path(GetParam().expected) / "profiles");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigLocationTest,
    testing::Values(ConfigLocationCase{"Unset", std::nullopt, "/home/ada/.config/quillmere"},
                    ConfigLocationCase{"Absolute", "/settings", "/settings/quillmere"},
                    ConfigLocationCase{"Relative", "settings", "/home/ada/.config/quillmere"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace quillmere
