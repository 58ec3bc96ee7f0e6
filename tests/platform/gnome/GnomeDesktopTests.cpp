#include "core/KeyChord.h"
#include "platform/bridge/BridgeSamples.h"
#include "platform/bridge/CompositorSocket.h"
#include "platform/bridge/FakeBridge.h"
#include "platform/bridge/PrivateBus.h"
#include "platform/gnome/FakeGnomeShell.h"
#include "platform/gnome/GnomeDesktop.h"
#include "platform/qt/QtApplicationWindows.h"
#include "platform/qt/QtMainQueue.h"
#include "support/BuildPaths.h"
#include "support/Environment.h"
#include "support/Files.h"
#include "support/TemporaryDirectory.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quillmere {
namespace {

using namespace std::chrono_literals;

struct NoDrawings final : PanelDrawings {
    std::optional<PanelOutline> outline(const PanelView&) const override { return std::nullopt; }
    std::optional<Image> picture(const PanelView&, int, int) const override { return std::nullopt; }
};

// The GNOME desktop on a private bus with GNOME Shell's Extensions interface played by the test, and the
// extension shipped and installed for GNOME 43 in a data folder of the test's own.
class GnomeDesktopTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        std::filesystem::create_directories(shipped);
        for (const char* file : {"metadata.json", "extension.imports.js", "extension.module.js"})
            std::ofstream(shipped / file) << file;
        ASSERT_FALSE(files().install(43));
    }

    GnomeExtensionFiles files() const { return {shipped, scratch / "data"}; }

    // Where Quillmere tells the extension whom to call, and what the file says.
    // The display names its socket by its full path, in the shell's runtime folder.
    std::filesystem::path runFile() const { return scratch / "quillmere" / "bridge.json"; }
    nlohmann::json run() const { return nlohmann::json::parse(files::read(runFile()), nullptr, false); }
    // The token the extension reads there.
    std::function<QString()> token() const {
        return [this] { return QString::fromStdString(run().value("token", "")); };
    }

    std::unique_ptr<BridgedDesktop> open() {
        return GnomeDesktop::open(
            queue, bus.connect(), ::getpid(), drawings, files(), 43,
            {.service = {.hold = 300ms, .lostAfter = 10s, .resultTimeout = 1s}, .firstHello = 0ms});
    }

    const BridgeFacts facts(BridgedDesktop& desktop) { return desktop.read().bridge.value_or(BridgeFacts{}); }

    TemporaryDirectory scratch;
    const std::filesystem::path shipped = scratch / "shipped" / "quillmere-bridge@brenvald.com";
    // GNOME Shell's settings in memory, so that the user's are neither read nor changed.
    const ScopedEnvironment settings{"GSETTINGS_BACKEND", "memory"};
    const ScopedEnvironment display{"WAYLAND_DISPLAY", (scratch / "wayland-0").string()};
    // The test plays GNOME Shell, which serves the display and calls from its own process.
    std::optional<CompositorSocket> compositor{std::in_place, scratch / "wayland-0"};
    PrivateBus bus;
    FakeGnomeShell shell{bus};
    QtMainQueue queue;
    NoDrawings drawings;
    QtApplicationWindows ownWindows;
};

TEST_F(GnomeDesktopTest, TheExtensionsHelloOpensTheDesktopAndTheChecksSeeEachStep) {
    const auto desktop = open();
    ASSERT_TRUE(desktop);
    FakeBridge extension(shell.connection(), token());
    extension.hello(samples::snapshot({samples::window("7", ::getppid(), samples::rect(0, 32, 800, 600))}),
                    protocol, "gnome-shell 43.9");

    const WindowManagerFacts read = desktop->read();
    EXPECT_EQ(read.name, "GNOME Shell");
    ASSERT_TRUE(read.bridge);
    EXPECT_TRUE(read.bridge->answering);
    EXPECT_EQ(read.bridge->version, "protocol " + protocol.toStdString() + ", GNOME Shell 43.9");
    ASSERT_TRUE(read.bridge->extension);
    const ExtensionFacts& extension43 = *read.bridge->extension;
    EXPECT_EQ(extension43.uuid, "quillmere-bridge@brenvald.com");
    EXPECT_TRUE(extension43.installed);
    EXPECT_TRUE(extension43.current);
    EXPECT_TRUE(extension43.seenByShell);
    EXPECT_EQ(extension43.error, "");
    EXPECT_EQ(extension43.installCommand, "quillmere --install-gnome-extension");
    EXPECT_EQ(extension43.enableCommand, "gnome-extensions enable quillmere-bridge@brenvald.com");

    const Desktop bundle = desktop->bundle(ownWindows);
    const auto windows = bundle.windowList.allWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].bounds, Rect(0, 32, 800, 600));
}

// A start without the extension running does not wait for a Hello that cannot come, and says why.
TEST_F(GnomeDesktopTest, WithoutTheExtensionRunningTheStatusSaysWhy) {
    struct Case {
        int state;
        QString error;
        std::string problem;
    };
    for (const Case& given :
         {Case{0, "", "GNOME Shell does not know Quillmere's extension"},
          Case{2, "", "Quillmere's extension is not turned on in GNOME Shell"},
          Case{4, "", "Quillmere's extension is not made for this version of GNOME Shell"},
          Case{3, "SyntaxError: missing ; before statement",
               "Quillmere's extension failed in GNOME Shell: SyntaxError: missing ; before statement"}}) {
        shell.tell(given.state, given.error);
        const auto desktop = open();
        ASSERT_TRUE(desktop);
        const BridgeFacts bridge = facts(*desktop);
        EXPECT_FALSE(bridge.loaded) << given.problem;
        EXPECT_FALSE(bridge.answering);
        EXPECT_EQ(bridge.problem, given.problem);
        ASSERT_TRUE(bridge.extension);
        EXPECT_EQ(bridge.extension->seenByShell, given.state != 0);
        EXPECT_EQ(bridge.extension->error, given.error.toStdString());
    }
}

TEST_F(GnomeDesktopTest, AnOlderCopyInstalledIsNotCurrent) {
    std::ofstream(files().installed() / "extension.js") << "an older extension";
    const auto desktop = open();
    ASSERT_TRUE(desktop);
    const BridgeFacts bridge = facts(*desktop);
    ASSERT_TRUE(bridge.extension);
    EXPECT_TRUE(bridge.extension->installed);
    EXPECT_FALSE(bridge.extension->current);
}

// The shell says when it stops the extension: the session ends at once, and Quillmere waits for the
// extension's own Hello rather than turning it on, which is the user's to do.
TEST_F(GnomeDesktopTest, TheExtensionStoppedByTheShellEndsTheSessionAtOnce) {
    struct Case {
        int state;
        QString error;
        std::string problem;
    };
    for (const Case& given :
         {Case{2, "", "Quillmere's extension is not turned on in GNOME Shell"},
          Case{3, "TypeError: window is null",
               "Quillmere's extension failed in GNOME Shell: TypeError: window is null"}}) {
        shell.tell(1);
        const auto desktop = open();
        FakeBridge extension(shell.connection(), token());
        extension.hello(samples::snapshot({}), protocol, "gnome-shell 43.9");
        auto poll = extension.poll();
        extension.events(nlohmann::json::array());

        shell.tell(given.state, given.error);
        ASSERT_TRUE(runEventsUntil([&] { return !facts(*desktop).answering; })) << given.problem;
        EXPECT_EQ(facts(*desktop).problem, given.problem);
        EXPECT_EQ(parsed(FakeBridge::answer(poll)), (nlohmann::json{{"stop", true}}));
        EXPECT_EQ(shell.enables(), 0);

        shell.tell(1);
        extension.hello(samples::snapshot({}), protocol, "gnome-shell 43.9");
        EXPECT_TRUE(facts(*desktop).answering) << given.problem;
    }
}

// The extension learns whom to call from a file of the user's alone, new at each start, which goes with the
// Quillmere that wrote it.
TEST_F(GnomeDesktopTest, TheRunFileNamesThisQuillmereToTheExtensionAndGoesWithIt) {
    auto desktop = open();
    ASSERT_TRUE(desktop);
    const nlohmann::json first = run();
    ASSERT_TRUE(first.is_object()) << files::read(runFile());
    EXPECT_TRUE(QRegularExpression("^:[0-9]+\\.[0-9]+$")
                    .match(QString::fromStdString(first["connection"]))
                    .hasMatch());
    EXPECT_TRUE(
        QRegularExpression("^[0-9a-f]{64}$").match(QString::fromStdString(first["token"])).hasMatch());
    EXPECT_EQ(std::filesystem::status(runFile().parent_path()).permissions(),
              std::filesystem::perms::owner_all);
    EXPECT_EQ(std::filesystem::status(runFile()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    FakeBridge stale(shell.connection(), [] { return QString(64, '0'); });
    EXPECT_EQ(FakeBridge::error(
                  stale.start("Hello", stale.greeting(samples::snapshot({}), protocol, "gnome-shell 43.9"))),
              "org.freedesktop.DBus.Error.AccessDenied");
    FakeBridge extension(shell.connection(), token());
    EXPECT_EQ(extension.hello(samples::snapshot({}), protocol, "gnome-shell 43.9")["accepted"], true);

    desktop.reset();
    EXPECT_FALSE(std::filesystem::exists(runFile()));
    desktop = open();
    EXPECT_NE(run()["token"], first["token"]) << "each start makes a token of its own";
}

// What stands in the run file's place before the start is not trusted and not written through: a link gives
// way to the file and its target keeps what it held; a folder that is not the user's alone, or a link to one,
// is moved aside with what is in it and made anew. Either way the extension is told whom to call.
TEST_F(GnomeDesktopTest, TheRunFileIsNeverWrittenThroughALinkNorIntoAFolderOthersCouldHaveFilled) {
    namespace fs = std::filesystem;
    const fs::path folder = runFile().parent_path();
    const fs::path elsewhere = scratch / "elsewhere";
    const fs::path target = elsewhere / "kept.json";
    struct Planted {
        const char* name;
        std::function<void()> plant;
        // Whether the folder was moved aside, with the planted file in it.
        bool movedAside;
    };
    const auto plantedFile = [&](const fs::path& in) {
        fs::create_directories(in);
        std::ofstream(in / "bridge.json") << "planted";
    };
    for (const Planted& planted : {
             Planted{"a link to a file in the file's place",
                     [&] {
                         fs::create_directory(folder);
                         fs::permissions(folder, fs::perms::owner_all);
                         fs::create_symlink(target, runFile());
                     },
                     false},
             Planted{"a link to nothing in the file's place",
                     [&] {
                         fs::create_directory(folder);
                         fs::permissions(folder, fs::perms::owner_all);
                         fs::create_symlink(elsewhere / "absent.json", runFile());
                     },
                     false},
             Planted{"a folder open to others",
                     [&] {
                         plantedFile(folder);
                         fs::permissions(folder, fs::perms::all);
                     },
                     true},
             Planted{"a folder of another user's",
                     [&] {
                         plantedFile(folder);
                         fs::permissions(folder, fs::perms::owner_all);
                         ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0) << "the test runs as root";
                     },
                     true},
             Planted{"a link to a private folder",
                     [&] {
                         plantedFile(elsewhere / "folder");
                         fs::permissions(elsewhere / "folder", fs::perms::owner_all);
                         fs::create_directory_symlink(elsewhere / "folder", folder);
                     },
                     true},
         }) {
        SCOPED_TRACE(planted.name);
        fs::remove_all(elsewhere);
        fs::create_directories(elsewhere);
        std::ofstream(target) << "kept";
        for (const auto& entry : fs::directory_iterator(scratch.path())) {
            if (entry.path().filename().string().starts_with("quillmere"))
                fs::remove_all(entry.path());
        }
        planted.plant();
        const auto desktop = open();
        ASSERT_TRUE(desktop);

        EXPECT_EQ(fs::symlink_status(folder).type(), fs::file_type::directory);
        EXPECT_EQ(fs::symlink_status(folder).permissions(), fs::perms::owner_all);
        EXPECT_EQ(fs::symlink_status(runFile()).type(), fs::file_type::regular);
        EXPECT_EQ(fs::symlink_status(runFile()).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(files::read(target), "kept");
        EXPECT_FALSE(fs::exists(elsewhere / "absent.json"));
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(scratch.path())) {
            if (entry.path().filename().string().starts_with("quillmere.untrusted-"))
                aside.push_back(entry.path());
        }
        ASSERT_EQ(aside.size(), planted.movedAside ? 1u : 0u);
        if (planted.movedAside) {
            EXPECT_EQ(files::read(aside.front() / "bridge.json"), "planted");
        }
        FakeBridge extension(shell.connection(), token());
        EXPECT_EQ(extension.hello(samples::snapshot({}), protocol, "gnome-shell 43.9")["accepted"], true);
    }
}

// After an update GNOME Shell runs the extension it loaded at login until the next one, and that extension
// speaks the older protocol: turning it off and on runs the same code again, so the status says to log out
// and in. The extension of this version, once it runs, takes over as usual.
TEST_F(GnomeDesktopTest, AnExtensionOfAnotherProtocolIsToldToNeedANewLogin) {
    const auto desktop = open();
    ASSERT_TRUE(desktop);
    FakeBridge older(shell.connection(), [] { return QString(); });
    const auto refused =
        older.call("Hello", {"1", "gnome-shell 43.9", QString::fromStdString(samples::snapshot({}).dump())});
    ASSERT_TRUE(refused);
    EXPECT_EQ(parsed(refused)["accepted"], false);

    const BridgeFacts told = facts(*desktop);
    EXPECT_FALSE(told.answering);
    EXPECT_EQ(told.otherProtocol, "1");
    EXPECT_EQ(told.problem,
              "the bridge inside GNOME Shell speaks protocol 1 where this Quillmere speaks " +
                  std::string(bridge::protocolVersion) +
                  "; log out and in again: GNOME Shell on Wayland runs an updated extension only "
                  "from the next login");

    // A version that cannot be shown as it was said is not.
    older.call("Hello", {QString(2000, 'x') + "\n", "gnome-shell 43.9", "{}"});
    EXPECT_EQ(facts(*desktop).otherProtocol, "?");

    FakeBridge extension(shell.connection(), token());
    extension.hello(samples::snapshot({}), protocol, "gnome-shell 43.9");
    EXPECT_TRUE(facts(*desktop).answering);
    EXPECT_EQ(facts(*desktop).otherProtocol, "");
    EXPECT_EQ(facts(*desktop).problem, "");

    // Another protocol's Hello while this one's extension answers changes nothing.
    older.call("Hello", {"1", "gnome-shell 43.9", "{}"});
    EXPECT_TRUE(facts(*desktop).answering);
    EXPECT_EQ(facts(*desktop).otherProtocol, "");
}

// Any program may take the shell's name and say under it that the extension stopped: only the shell's own
// process is heard, and tiling goes on.
TEST_F(GnomeDesktopTest, AStateChangeSaidByAnotherProgramUnderTheShellsNameEndsNothing) {
    const auto desktop = open();
    FakeBridge extension(shell.connection(), token());
    extension.hello(samples::snapshot({}), protocol, "gnome-shell 43.9");
    auto poll = extension.poll();

    QProcess stranger;
    stranger.start(buildPaths::busStranger,
                   {"--address", bus.address(), "--own", "org.gnome.Shell", "--replace", "--extension-state",
                    "quillmere-bridge@brenvald.com", "2"});
    ASSERT_TRUE(runEventsUntil([&] { return stranger.state() == QProcess::NotRunning; }));
    const QString said = QString::fromUtf8(stranger.readAllStandardOutput());
    ASSERT_TRUE(said.contains("owns org.gnome.Shell") && said.contains("signalled")) << said.toStdString();
    // The bus sent the signal before the stranger ended: an answer read after it comes after the signal.
    EXPECT_EQ(parsed(extension.events(nlohmann::json::array())), (nlohmann::json{{"stop", false}}));
    EXPECT_TRUE(facts(*desktop).answering);
    // Still held, or answered empty once the hold was over (a loaded machine starts the stranger slowly),
    // but never told to stop.
    if (poll.isFinished()) {
        const nlohmann::json answered = parsed(FakeBridge::answer(poll));
        EXPECT_FALSE(answered.is_object() && answered.value("stop", false)) << answered.dump();
    }
}

// GNOME Shell on Wayland is the compositor: when it leaves the bus and its socket is gone, the session ended.
TEST_F(GnomeDesktopTest, TheShellGoingAwayIsTold) {
    const auto desktop = open();
    ASSERT_TRUE(desktop);
    FakeBridge extension(shell.connection(), token());
    extension.hello(samples::snapshot({}), protocol, "gnome-shell 43.9");
    std::vector<std::string> gone;
    desktop->onGone([&](const std::string& what) { gone.push_back(what); });
    compositor.reset();
    shell.leave();
    ASSERT_TRUE(runEventsUntil([&] { return !gone.empty(); }));
    EXPECT_EQ(gone, std::vector<std::string>{"the compositor"});
    EXPECT_FALSE(facts(*desktop).answering);
}

// Window pictures, which the extension paints into files in a folder of its own and names in its answer: the
// test plays the extension and writes, or fails to write, what it is asked.
// The desktop opened, with the extension's Hello of one window.
class GnomeOpenedDesktop : public GnomeDesktopTest {
  protected:
    void SetUp() override {
        GnomeDesktopTest::SetUp();
        std::filesystem::create_directory(pictures);
        std::filesystem::permissions(pictures, std::filesystem::perms::owner_all);
        openAndHello();
    }

    void openAndHello() {
        bundle.reset();
        desktop.reset();
        desktop = open();
        ASSERT_TRUE(desktop);
        extension.hello(
            samples::snapshot({samples::window("7", ::getppid(), samples::rect(0, 32, 800, 600))}), protocol,
            "gnome-shell 43.9");
        bundle.emplace(desktop->bundle(ownWindows));
    }

    WindowId window() { return bundle->windowList.allWindows().at(0).number; }

    // The capture's answer, once it came.
    std::optional<Result<Image, CaptureError>> capture(WindowId window,
                                                       const std::function<void()>& meanwhile) {
        std::optional<Result<Image, CaptureError>> captured;
        bundle->screenCapture.captureDesktopIndependentWindow(
            window, {.width = 40, .height = 30, .showsCursor = false, .ignoreShadowsSingleWindow = true},
            [&](Result<Image, CaptureError> answer) { captured.emplace(std::move(answer)); });
        meanwhile();
        runEventsUntil([&] { return captured.has_value(); });
        return captured;
    }

    // The requests Quillmere sent since the last poll; none within the hold when there are none.
    nlohmann::json requests() { return parsed(FakeBridge::answer(extension.poll())); }

    void answer(const nlohmann::json& request, bool ok, const std::string& error = "",
                const std::optional<std::filesystem::path>& file = std::nullopt) {
        nlohmann::json result{{"request", request["request"]}, {"ok", ok}};
        if (!ok)
            result["error"] = error;
        if (file)
            result["file"] = file->string();
        extension.results(nlohmann::json::array({result}));
    }

    std::vector<std::filesystem::path> filesLeft() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(pictures))
            files.push_back(entry.path());
        return files;
    }

    static void writePng(const std::filesystem::path& path, int width, int height, QColor color) {
        QImage picture(width, height, QImage::Format_RGBA8888);
        picture.fill(color);
        ASSERT_TRUE(picture.save(QString::fromStdString(path.string()), "PNG"));
    }

    // The extension's folder of pictures.
    const std::filesystem::path pictures = scratch / "quillmere-pictures-1";
    const std::filesystem::path picture = pictures / "picture-1.png";
    std::unique_ptr<BridgedDesktop> desktop;
    FakeBridge extension{shell.connection(), token()};
    std::optional<Desktop> bundle;
};

// Mouse-follows-focus moves the pointer through the extension, and reads find it there at once.
TEST_F(GnomeOpenedDesktop, MovesThePointerThroughTheExtension) {
    bundle->events.warpMouseCursorPosition({300, 200});

    EXPECT_EQ(requests(), nlohmann::json::parse(R"([{"type":"movePointer","position":{"x":300,"y":200}}])"));
    const auto event = bundle->events.create();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->location, (Point{300, 200}));
}

// GNOME Shell refuses keys it holds itself (Alt+` switches an app's windows there): the refusal comes with
// its answer, after registering answered, and reaches the hot keys in its words.
TEST_F(GnomeOpenedDesktop, AShortcutTheShellRefusesIsToldWithItsWords) {
    EXPECT_EQ(bundle->environment, DesktopEnvironment::gnome);
    std::vector<std::string> refusals;
    bundle->hotKeys.setRefusedHandler([&](HotKeyRef, const std::string& why) { refusals.push_back(why); });
    const KeyChord chord = KeyChord::parse("alt-`").value();
    ASSERT_TRUE(bundle->hotKeys.registerHotKey(*chord.keyCode(), chord.carbonModifiers(), {1, 1}));

    const nlohmann::json asked = requests().at(0);
    EXPECT_EQ(asked["type"], "registerShortcut");
    answer(asked, false, "the shell refused the shortcut");
    ASSERT_TRUE(runEventsUntil([&] { return !refusals.empty(); }));
    EXPECT_EQ(refusals, std::vector<std::string>{
                            "GNOME Shell did not take these keys: the shell refused the shortcut"});
    bundle->hotKeys.setRefusedHandler(nullptr);
}

// Where the extension tells that it learned a window's smallest size, Quillmere has it forget that, and
// reads answer the client's own at once; a size the client declared is no one's to forget.
TEST_F(GnomeOpenedDesktop, ForgetsASmallestSizeTheExtensionLearnedAndOnlyThat) {
    const WindowId declared = window();
    nlohmann::json learned = samples::window("8", ::getppid(), samples::rect(800, 32, 800, 600));
    learned["minSize"] = {{"width", 1400}, {"height", 0}};
    learned["minSizeLearned"] = true;
    extension.events({{{"type", "windowAdded"}, {"window", learned}}});
    std::optional<WindowId> added;
    ASSERT_TRUE(runEventsUntil([&] {
        for (const WindowDescription& each : bundle->windowList.allWindows())
            if (each.number != declared)
                added = each.number;
        return added.has_value();
    }));
    const auto smallest = [&](WindowId number) {
        return bundle->accessibility.windowFacts(BridgeWindows::windowElement(number))->limits.minimum;
    };
    ASSERT_EQ(smallest(*added), Size(1400, 0));
    ASSERT_NE(bundle->learnedMinimumSizes, nullptr);

    bundle->learnedMinimumSizes->forgetMinimumSize(declared);
    bundle->learnedMinimumSizes->forgetMinimumSize(*added);

    EXPECT_EQ(smallest(declared), Size(200, 100)) << "the client's own size forgotten";
    EXPECT_EQ(smallest(*added), std::nullopt);
    EXPECT_EQ(requests(), nlohmann::json::parse(R"([{"type":"forgetMinSize","window":"8"}])"));
}

using GnomeWindowPictures = GnomeOpenedDesktop;

TEST_F(GnomeWindowPictures, AreAllowedAndPaintedByTheExtensionAtTheSizeAsked) {
    EXPECT_TRUE(bundle->screenCapture.preflightAccess());
    const auto captured = capture(window(), [&] {
        const nlohmann::json asked = requests().at(0);
        EXPECT_EQ(asked["type"], "captureWindow");
        EXPECT_EQ(asked["window"], "7");
        EXPECT_EQ(asked["size"], (nlohmann::json{{"width", 40}, {"height", 30}}));
        EXPECT_FALSE(asked.contains("path")) << "Quillmere names no file for the extension to write";
        // Drawn larger than asked: Quillmere makes it the size it promised.
        writePng(picture, 80, 60, QColor(200, 30, 40));
        answer(asked, true, "", picture);
    });
    ASSERT_TRUE(captured && *captured);
    const Image& picture = captured->value();
    EXPECT_EQ(picture.width, 40);
    EXPECT_EQ(picture.height, 30);
    EXPECT_EQ(std::vector<std::uint8_t>(picture.rgba.begin(), picture.rgba.begin() + 4),
              (std::vector<std::uint8_t>{200, 30, 40, 255}));
    EXPECT_EQ(filesLeft(), std::vector<std::filesystem::path>{}) << "the file is read and removed";
}

// Every way a picture can go wrong ends as a failed capture; a file is removed only when it was the
// picture, and what else an answer names is left alone.
TEST_F(GnomeWindowPictures, FailAndLeaveAloneWhatIsNotAPictureOfTheExtensions) {
    const std::filesystem::path open = scratch / "open";
    std::filesystem::create_directory(open);
    std::filesystem::permissions(open,
                                 std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    struct Case {
        std::string name;
        std::function<void(const nlohmann::json& asked)> extension;
        // The files the extension's folder holds after.
        std::vector<std::filesystem::path> left;
    };
    const std::vector<Case> cases{
        {"the extension says why not",
         [&](const nlohmann::json& asked) { answer(asked, false, "the window has no picture"); },
         {}},
        {"no file named", [&](const nlohmann::json& asked) { answer(asked, true); }, {}},
        {"no file written", [&](const nlohmann::json& asked) { answer(asked, true, "", picture); }, {}},
        {"not a PNG",
         [&](const nlohmann::json& asked) {
             std::ofstream(picture) << "not a picture";
             answer(asked, true, "", picture);
         },
         {picture}},
        {"in a folder others may enter",
         [&](const nlohmann::json& asked) {
             writePng(open / "picture-1.png", 40, 30, Qt::white);
             answer(asked, true, "", open / "picture-1.png");
         },
         {}},
        {"written but not answered in time",
         [&](const nlohmann::json&) { writePng(picture, 40, 30, Qt::white); },
         {picture}},
    };
    for (const Case& given : cases) {
        const auto captured = capture(window(), [&] { given.extension(requests().at(0)); });
        ASSERT_TRUE(captured) << given.name;
        ASSERT_FALSE(*captured) << given.name;
        EXPECT_EQ(captured->error(), CaptureError::failed) << given.name;
        EXPECT_EQ(filesLeft(), given.left) << given.name;
        std::filesystem::remove(picture);
    }
    EXPECT_TRUE(std::filesystem::exists(open / "picture-1.png")) << "left where it is";
}

TEST_F(GnomeWindowPictures, FailWithoutAskingForAGoneWindow) {
    const auto gone = capture(window() + 100, [] {});
    ASSERT_TRUE(gone);
    EXPECT_FALSE(*gone);
    EXPECT_EQ(requests(), nlohmann::json::array()) << "nothing asked";
}

} // namespace
} // namespace quillmere
