#include "platform/bridge/BridgeSamples.h"
#include "platform/bridge/FakeBridge.h"
#include "platform/bridge/PrivateBus.h"
#include "platform/gnome/FakeGnomeShell.h"
#include "platform/gnome/GnomeDesktop.h"
#include "platform/qt/QtApplicationWindows.h"
#include "platform/qt/QtMainQueue.h"
#include "support/Environment.h"
#include "support/TemporaryDirectory.h"

#include <fstream>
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
    // No compositor takes connections there.
    const ScopedEnvironment display{"WAYLAND_DISPLAY", (scratch / "wayland-0").string()};
    PrivateBus bus;
    FakeGnomeShell shell{bus};
    QtMainQueue queue;
    NoDrawings drawings;
    QtApplicationWindows ownWindows;
};

TEST_F(GnomeDesktopTest, TheExtensionsHelloOpensTheDesktopAndTheChecksSeeEachStep) {
    const auto desktop = open();
    ASSERT_TRUE(desktop);
    FakeBridge extension(bus.connect());
    extension.hello(samples::snapshot({samples::window("7", ::getppid(), samples::rect(0, 32, 800, 600))}),
                    "1", "gnome-shell 43.9");

    const WindowManagerFacts read = desktop->read();
    EXPECT_EQ(read.name, "GNOME Shell");
    ASSERT_TRUE(read.bridge);
    EXPECT_TRUE(read.bridge->answering);
    EXPECT_EQ(read.bridge->version, "protocol 1, GNOME Shell 43.9");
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

// GNOME Shell on Wayland is the compositor: when it leaves the bus and its socket is gone, the session ended.
TEST_F(GnomeDesktopTest, TheShellGoingAwayIsTold) {
    const auto desktop = open();
    ASSERT_TRUE(desktop);
    FakeBridge extension(bus.connect());
    extension.hello(samples::snapshot({}), "1", "gnome-shell 43.9");
    std::vector<std::string> gone;
    desktop->onGone([&](const std::string& what) { gone.push_back(what); });
    shell.leave();
    ASSERT_TRUE(runEventsUntil([&] { return !gone.empty(); }));
    EXPECT_EQ(gone, std::vector<std::string>{"the compositor"});
    EXPECT_FALSE(facts(*desktop).answering);
}

} // namespace
} // namespace quillmere
