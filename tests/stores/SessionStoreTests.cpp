/*
 * Tests the session store, which saves each space's layout and window ids with the boot and
 * window-server stamps it was taken under, and loads it back only while both stamps still match.
 * The fixture builds stores on a file whose folders don't exist yet, one space of two apps, and a
 * capture of log entries. Each test writes with one store and reads with another, so the state
 * under test lies in the file alone. The tests cover a round trip, mismatched and unknown stamps,
 * missing, broken and hostile files, permissions, failed saves, and where the file lies by
 * default.
 */
#include "platform/CapturingLogSink.h"
#include "stores/SessionStore.h"
#include "support/Environment.h"
#include "support/Files.h"
#include "support/HostileFiles.h"
#include "support/Snapshots.h"
#include "support/TemporaryDirectory.h"
#include "support/Umask.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using snapshots::h;
using snapshots::ref;
using snapshots::tile;

// These are the stamps each store gets by default; the identity cases change one of them at a
// time.
constexpr std::int64_t boot = 1700000000;
constexpr std::int32_t windowServer = 381;

class SessionStoreTest : public testing::Test {
  protected:
    // Makes a new store on each call; a nullopt stamp stands for one that is unknown.
    SessionStore store(std::optional<std::int64_t> bootTime = boot,
                       std::optional<std::int32_t> serverId = windowServer) const {
        return SessionStore(bootTime, serverId, file);
    }

    TemporaryDirectory folder;
    // The data and app folders are missing until the first save makes them.
    fs::path file = folder / "data" / "com.brenvald.quillmere" / "session.json";
    // One space, id 7, whose layout holds windows of a.app and b.app, each paired with window id
    // 101 or 102, with configured mode bsp.
    std::vector<Session::Space> spaces{
        {.id = 7,
         .layout = {.space = 1, .tree = h(0.5, tile({ref("a.app", 0)}), tile({ref("b.app", 0)}))},
         .windows = {{ref("a.app", 0), 101}, {ref("b.app", 0), 102}},
         .configuredMode = LayoutMode::bsp}};
    // Collects log entries during the test; most tests expect it to stay empty.
    CapturingLogSink logged;
};

// A second store does the loading, so the session comes back from the file, stamped by
// session(spaces) with the store's own boot and window server.
TEST_F(SessionStoreTest, ASavedSessionComesBackWhileTheBootAndWindowServerAreTheSameAndItsFolderIsMadeFirst) {
    const SessionStore writer = store();
    writer.save(writer.session(spaces));
    EXPECT_EQ(store().load(), (Session{boot, windowServer, spaces}));
    EXPECT_TRUE(logged.entries().empty());
}

struct IdentityCase {
    const char* name;
    std::optional<std::int64_t> boot;
    std::optional<std::int32_t> windowServer;
};

class SessionIdentityTest : public SessionStoreTest, public testing::WithParamInterface<IdentityCase> {};

// The stale file stays in place, and the mismatch logs nothing.
TEST_P(SessionIdentityTest, ASessionOfAnotherBootOrWindowServerIsIgnored) {
    store().save(store().session(spaces));
    EXPECT_EQ(store(GetParam().boot, GetParam().windowServer).load(), std::nullopt);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(logged.entries().empty());
}

// The cases are a boot 3600 later, a window server one higher, and each stamp unknown.
INSTANTIATE_TEST_SUITE_P(Cases, SessionIdentityTest,
                         testing::Values(IdentityCase{"Rebooted", boot + 3600, windowServer},
                                         IdentityCase{"NewWindowServer", boot, windowServer + 1},
                                         IdentityCase{"UnknownBoot", std::nullopt, windowServer},
                                         IdentityCase{"UnknownWindowServer", boot, std::nullopt}),
                         [](const auto& info) { return info.param.name; });

// An unknown stamp is saved as 0, yet isValid rejects it, so a store with unknown stamps never
// loads anything. A store whose stamps really are 0 and 0 does load that file.
TEST_F(SessionStoreTest, AnUnknownStampIsWrittenAsZeroButMatchesNothingNotEvenItself) {
    const SessionStore unknown = store(std::nullopt, std::nullopt);
    const Session session = unknown.session(spaces);
    EXPECT_EQ(session.boot, 0);
    EXPECT_EQ(session.windowServer, 0);
    unknown.save(session);
    EXPECT_FALSE(unknown.isValid(session));
    EXPECT_EQ(unknown.load(), std::nullopt);
    EXPECT_EQ(store(0, 0).load(), session);
}

// The space lacks its other fields, so the file does not decode, and the load returns nothing
// without logging anything.
TEST_F(SessionStoreTest, AMissingOrBrokenFileIsNoSessionWithoutAMessage) {
    EXPECT_EQ(store().load(), std::nullopt);
    fs::create_directories(file.parent_path());
    files::write(file, R"({"boot": 1700000000, "windowServer": 381, "spaces": [{"id": 1}]})");
    EXPECT_EQ(store().load(), std::nullopt);
    EXPECT_TRUE(logged.entries().empty());
}

class SessionStoreHostileTest : public SessionStoreTest, public testing::WithParamInterface<hostile::Case> {};

// The hostile case writes a valid session in a form the load can't use, and the load returns
// nothing. Only cases listed in hostile::unreadableFiles() log, once, with the path and the
// reason; a file that is read but does not decode stays silent.
TEST_P(SessionStoreHostileTest, IsNoSessionAndAFileThatCannotBeReadIsLoggedWithItsReason) {
    if (GetParam().skipped())
        GTEST_SKIP() << "the superuser reads it";
    const SessionStore writer = store();
    fs::create_directories(file.parent_path());
    GetParam().put(file, nlohmann::json(writer.session(spaces)).dump());

    EXPECT_EQ(writer.load(), std::nullopt);

    const bool isFileFailure = std::ranges::any_of(hostile::unreadableFiles(), [](const hostile::Case& unreadable) {
        return unreadable.reason == GetParam().reason;
    });
    ASSERT_EQ(logged.entries().size(), isFileFailure ? 1u : 0u) << "a document that does not decode is silent";
    if (isFileFailure) {
        EXPECT_EQ(logged.entries()[0].message,
                  "the session cannot be read: " + file.string() + ": " + GetParam().reason);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionStoreHostileTest, testing::ValuesIn(hostile::cases()), hostile::caseName);

// Under umask 022 the file is still 0600 and its folder 0700.
TEST_F(SessionStoreTest, TheSessionIsForTheUsersEyesAloneWhateverTheUmask) {
    const ScopedUmask umask(022);
    store().save(store().session(spaces));
    EXPECT_EQ(permissionsOf(file), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(permissionsOf(file.parent_path()), fs::perms::owner_all);
}

// A file at blocked stops the folders from being made, and the save logs one error that begins
// with that path.
TEST_F(SessionStoreTest, AFailedSaveIsLoggedAndLeavesThePreviousFileAsItWas) {
    const fs::path blocked = folder / "blocked";
    files::write(blocked, "a file where the folder should be");
    SessionStore(boot, windowServer, blocked / "app" / "session.json").save(store().session(spaces));
    ASSERT_EQ(logged.entries().size(), 1u);
    EXPECT_EQ(logged.entries()[0].level, LogLevel::error);
    EXPECT_TRUE(logged.entries()[0].message.starts_with("saving the session failed: " + blocked.string()))
        << logged.entries()[0].message;

    // Writes a good file first, so that the failing save has earlier bytes to keep.
    store().save(store().session(spaces));
    const std::string before = files::read(file);
    Session unwritable = store().session(spaces);
    // The NaN ratio can't be encoded, so this save logs a second entry and the file keeps its
    // earlier bytes.
    unwritable.spaces[0].layout.tree = h(std::nan(""), tile({ref("a.app", 0)}), tile());
    store().save(unwritable);
    EXPECT_EQ(logged.entries().size(), 2u);
    EXPECT_EQ(files::read(file), before);
}

struct SessionLocationCase {
    const char* name;
    std::optional<std::string> dataHome;
    const char* expected;
};

class SessionLocationTest : public testing::TestWithParam<SessionLocationCase> {};

// Only an absolute XDG_DATA_HOME is used; when it is unset or relative, the file falls back to
// $HOME/.local/share, then the app's folder and session.json.
TEST_P(SessionLocationTest, TheFileLiesInTheApplicationsFolderOfTheUsersDataFolder) {
    const ScopedEnvironment home("HOME", "/home/ada");
    const ScopedEnvironment dataHome("XDG_DATA_HOME", GetParam().dataHome);
    EXPECT_EQ(SessionStore::defaultFile(), fs::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionLocationTest,
    testing::Values(SessionLocationCase{"Unset", std::nullopt,
                                        "/home/ada/.local/share/com.brenvald.quillmere/session.json"},
                    SessionLocationCase{"Absolute", "/data", "/data/com.brenvald.quillmere/session.json"},
                    SessionLocationCase{"Relative", "data",
                                        "/home/ada/.local/share/com.brenvald.quillmere/session.json"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace quillmere
