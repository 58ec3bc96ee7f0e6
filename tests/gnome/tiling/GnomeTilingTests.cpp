// The real application on a GNOME Wayland session, told as a user's story: it tiles real Wayland clients
// through its extension inside GNOME Shell, and commands rearrange them and switch workspaces. What stands
// where is read from GNOME Shell itself, by a probe extension of the test's own.

#include "core/Geometry.h"
#include "core/Session.h"
#include "kwin/support/WaylandClients.h"
#include "kwin/support/SessionProgram.h"
#include "support/Columns.h"
#include "support/ReturningUser.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace quillmere {
namespace {

namespace fs = std::filesystem;
const QString programs = QStringLiteral(QUILLMERE_PROGRAM_DIRECTORY);

// Long enough for a client to start on a loaded machine; the waits end as soon as what they wait for holds.
constexpr int patience = 15000;

Rect rectOf(const QJsonObject& frame) {
    return {frame["x"].toDouble(), frame["y"].toDouble(), frame["width"].toDouble(),
            frame["height"].toDouble()};
}

// GNOME Shell's windows as the probe extension reads them, and a user's hand there.
class GnomeProbe {
  public:
    struct Window {
        Rect frame;
        int workspace = 0;
        bool focused = false;
    };
    struct Reading {
        std::map<qint64, Window> windows;
        int workspace = 0;
        Rect workArea;
    };

    Reading read() {
        const QDBusReply<QString> told = probe_.call("Read");
        const QJsonObject read = QJsonDocument::fromJson(told.value().toUtf8()).object();
        Reading reading{.workspace = read["workspace"].toInt(),
                        .workArea = rectOf(read["workArea"].toObject())};
        for (const QJsonValue& value : read["windows"].toArray()) {
            const QJsonObject window = value.toObject();
            reading.windows[window["pid"].toInteger()] = {.frame = rectOf(window["frame"].toObject()),
                                                          .workspace = window["workspace"].toInt(),
                                                          .focused = window["focused"].toBool()};
        }
        return reading;
    }
    bool answers() { return probe_.call("Read").type() == QDBusMessage::ReplyMessage; }
    void focus(qint64 pid) { probe_.call("Focus", uint(pid)); }
    void close(qint64 pid) { probe_.call("Close", uint(pid)); }
    void showWorkspace(int number) { probe_.call("ShowWorkspace", uint(number)); }
    // Presses the keys, by their key symbols, as one chord.
    void press(const QList<uint>& keyvals) { probe_.call("Press", QVariant::fromValue(keyvals)); }

  private:
    QDBusInterface probe_{"com.brenvald.QuillmereTest.Probe", "/Probe", "com.brenvald.QuillmereTest.Probe"};
};

// The clients find the shell by a full path, since the returning user's folders replace the runtime
// folder the shell's socket lies in.
bool displayByFullPath() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (display && runtime && *display != '/')
        ::setenv("WAYLAND_DISPLAY", (fs::path(runtime) / display).c_str(), 1);
    return display != nullptr;
}

class GnomeTiling : public testing::Test {
  protected:
    static constexpr double padding = ReturningUser::padding, gap = ReturningUser::gap;

    void SetUp() override {
        ASSERT_TRUE(waylandDisplay) << "no Wayland display";
        ASSERT_TRUE(waitFor([&] { return probe.answers(); })) << "the probe extension does not answer";
    }
    // Each story starts on the first workspace.
    void TearDown() override { probe.showWorkspace(1); }

    void configure(const std::function<void(Settings&)>& change = {}) { user.configure(change); }

    std::unique_ptr<SessionProgram> start() {
        return std::make_unique<SessionProgram>(programs + "/quillmere", QStringList{});
    }

    // The running copy takes commands once it has started, its hot keys bound.
    bool started() {
        return waitFor(
            [&] { return fs::exists(folder / "runtime" / "quillmere" / "com.brenvald.quillmere"); });
    }

    int command(const QStringList& words) {
        EXPECT_TRUE(started()) << "commands were not accepted in time";
        return SessionProgram(programs + "/quillmere", words).wait();
    }

    std::vector<qint64> open(int count) {
        std::vector<qint64> opened;
        for (int i = 0; i < count; ++i)
            opened.push_back(wayland.openResizable(QStringLiteral("Tiled %1").arg(i + 1)));
        return opened;
    }

    // The frames of the clients' windows, by process, as GNOME Shell has them.
    std::map<qint64, Rect> frames(const std::vector<qint64>& pids) {
        const GnomeProbe::Reading reading = probe.read();
        std::map<qint64, Rect> found;
        for (const qint64 pid : pids)
            if (const auto window = reading.windows.find(pid); window != reading.windows.end())
                found[pid] = window->second.frame;
        return found;
    }

    // In columns within the work area the top bar leaves.
    bool inColumns(const std::vector<Rect>& sorted, std::size_t count) {
        return quillmere::inColumns(sorted, count, probe.read().workArea, padding, gap);
    }

    std::optional<Columns<qint64>> tiledInColumns(const std::vector<qint64>& pids, std::size_t count) {
        std::map<qint64, Rect> at;
        if (!waitFor([&] { return inColumns(leftToRight(at = frames(pids)), count); }))
            return std::nullopt;
        return Columns<qint64>::of(at);
    }

    bool standIn(const std::vector<qint64>& pids, const std::vector<Rect>& slots,
                 const std::vector<qint64>& order) {
        return quillmere::standIn(frames(pids), slots, order);
    }

    // Gives a client's window the focus as a click on it would.
    void focus(qint64 pid) {
        probe.focus(pid);
        ASSERT_TRUE(waitFor([&] {
            const auto reading = probe.read();
            const auto window = reading.windows.find(pid);
            return window != reading.windows.end() && window->second.focused;
        })) << "the window did not get the focus";
    }

    bool waitFor(const std::function<bool()>& holds) { return QTest::qWaitFor(holds, patience); }

    const bool waylandDisplay = displayByFullPath();
    fs::path folder = fs::temp_directory_path() / ("quillmere-gnome-tiling-" + std::to_string(::getpid()));
    ReturningUser user{folder};
    WaylandClients wayland;
    GnomeProbe probe;
};

TEST_F(GnomeTiling, ThreeWindowsOpenAndAreTiledInColumnsWithTheConfiguredSpacing) {
    const auto clients = open(3);
    const auto app = start();

    EXPECT_TRUE(tiledInColumns(clients, 3))
        << "the windows were not tiled in columns in time:" << told(leftToRight(frames(clients)));
}

// Nine columns are narrower than the clients' smallest width. Mutter keeps such a window at its smallest
// size, and must still move it: the windows stand side by side from the work area's top left corner.
TEST_F(GnomeTiling, WindowsThatCannotShrinkToTheirColumnsStillMoveToThem) {
    const auto clients = open(9);
    const auto app = start();

    Rect area;
    EXPECT_TRUE(waitFor([&] {
        area = probe.read().workArea;
        const std::vector<Rect> sorted = leftToRight(frames(clients));
        for (std::size_t i = 0; i < sorted.size(); ++i)
            if (sorted[i].minY() != area.minY() + padding ||
                sorted[i].minX() <= (i == 0 ? area.minX() : sorted[i - 1].minX()))
                return false;
        return sorted.size() == 9 && sorted[0].minX() == area.minX() + padding;
    })) << "the windows did not move to their columns in"
        << told({area}) << ":" << told(leftToRight(frames(clients)));
}

// Swap east asked for on the command line, or with its keys: alt-shift-l in the default key bindings.
class GnomeSwapEast : public GnomeTiling, public testing::WithParamInterface<bool> {};

TEST_P(GnomeSwapEast, ExchangesTheFocusedWindowWithItsEasternNeighbour) {
    const auto clients = open(3);
    const auto app = start();
    const auto tiled = tiledInColumns(clients, 3);
    ASSERT_TRUE(tiled) << told(leftToRight(frames(clients)));
    const qint64 first = tiled->windows[0], second = tiled->windows[1], third = tiled->windows[2];
    focus(first);

    if (GetParam()) {
        ASSERT_TRUE(started()) << "the hot keys were not bound in time";
        constexpr uint altL = 0xffe9, shiftL = 0xffe1, l = 0x6c;
        probe.press({altL, shiftL, l});
    } else {
        ASSERT_EQ(command({"swap", "east"}), 0);
    }

    EXPECT_TRUE(waitFor([&] {
        return standIn(clients, tiled->slots, {second, first, third});
    })) << "the focused window did not trade places with its eastern neighbour:"
        << told(leftToRight(frames(clients)));
}

INSTANTIATE_TEST_SUITE_P(ByCommandOrHotKey, GnomeSwapEast, testing::Bool(),
                         [](const auto& info) { return info.param ? "ByHotKey" : "ByCommand"; });

TEST_F(GnomeTiling, SpaceTwoIsTheSecondWorkspaceAndAWindowSentThereLeavesTheOthersTiled) {
    // The first workspace stays in view after the send, so that what stays there is seen tiled again.
    configure([](Settings& settings) { settings.followAfterSending = false; });
    const auto clients = open(3);
    const auto app = start();
    const auto tiled = tiledInColumns(clients, 3);
    ASSERT_TRUE(tiled) << told(leftToRight(frames(clients)));
    const qint64 sent = tiled->windows[2];
    focus(sent);

    ASSERT_EQ(command({"send", "2"}), 0);
    EXPECT_TRUE(waitFor([&] { return probe.read().windows[sent].workspace == 2; }))
        << "the window is not on the second workspace";
    const std::vector<qint64> stayed{tiled->windows[0], tiled->windows[1]};
    EXPECT_TRUE(waitFor([&] { return inColumns(leftToRight(frames(stayed)), 2); }))
        << "the windows left behind were not tiled again:" << told(leftToRight(frames(stayed)));

    ASSERT_EQ(command({"space", "2"}), 0);
    EXPECT_TRUE(waitFor([&] { return probe.read().workspace == 2; })) << "the second workspace is not shown";
    EXPECT_TRUE(waitFor([&] { return inColumns(leftToRight(frames({sent})), 1); }))
        << "the window alone on the second workspace does not fill it:" << told(leftToRight(frames({sent})));
}

TEST_F(GnomeTiling, AClosedWindowLeavesTheOthersTiled) {
    const auto clients = open(3);
    const auto app = start();
    const auto tiled = tiledInColumns(clients, 3);
    ASSERT_TRUE(tiled) << told(leftToRight(frames(clients)));
    const qint64 closed = tiled->windows[1];

    probe.close(closed);

    const std::vector<qint64> left{tiled->windows[0], tiled->windows[2]};
    EXPECT_TRUE(waitFor([&] { return !probe.read().windows.contains(closed); }))
        << "the window was not closed";
    EXPECT_TRUE(tiledInColumns(left, 2))
        << "the others were not tiled again:" << told(leftToRight(frames(left)));
}

// The user turns the extension off while Quillmere runs and on again: Quillmere waits, and takes up again
// with what the shell tells when it is back.
TEST_F(GnomeTiling, TheExtensionTurnedOffAndOnAgainIsTakenUpAgain) {
    const auto before = open(2);
    const auto app = start();
    ASSERT_TRUE(tiledInColumns(before, 2)) << told(leftToRight(frames(before)));
    QDBusInterface extensions("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell.Extensions");
    const QString uuid = "quillmere-bridge@brenvald.com";

    ASSERT_TRUE(QDBusReply<bool>(extensions.call("DisableExtension", uuid)).value());
    auto clients = before;
    clients.push_back(open(1).front());
    ASSERT_TRUE(waitFor([&] { return probe.read().windows.contains(clients.back()); }))
        << "the window did not open while the extension was off";
    ASSERT_TRUE(QDBusReply<bool>(extensions.call("EnableExtension", uuid)).value());

    EXPECT_TRUE(tiledInColumns(clients, 3))
        << "the window opened while the extension was off was not tiled once it was back:"
        << told(leftToRight(frames(clients)));
}

TEST_F(GnomeTiling, ARestartFindsTheArrangementItLeft) {
    const auto clients = open(3);
    std::map<qint64, Rect> arranged;
    {
        const auto app = start();
        const auto tiled = tiledInColumns(clients, 3);
        ASSERT_TRUE(tiled) << told(leftToRight(frames(clients)));
        focus(tiled->windows[0]);
        ASSERT_EQ(command({"swap", "east"}), 0);
        ASSERT_TRUE(waitFor([&] {
            return standIn(clients, tiled->slots, {tiled->windows[1], tiled->windows[0], tiled->windows[2]});
        }));
        arranged = frames(clients);
        EXPECT_EQ(app->stop(), 0);
    }

    const auto again = start();
    ASSERT_EQ(command({"balance"}), 0);
    EXPECT_TRUE(waitFor([&] { return frames(clients) == arranged; }))
        << "the windows did not keep the order they had before the restart:"
        << told(leftToRight(frames(clients)));
}

// GNOME Shell killed outright, as in a crash: Quillmere saves the arrangement it had and ends with status 1.
// It ends the session for good, so it runs in a session of its own, and there is no workspace to put back.
class GnomeShellGone : public GnomeTiling {
  protected:
    void TearDown() override {}
};

TEST_F(GnomeShellGone, TheSessionIsSavedAndQuillmereEnds) {
    const auto clients = open(3);
    const auto app = start();
    ASSERT_TRUE(tiledInColumns(clients, 3)) << told(leftToRight(frames(clients)));
    ASSERT_TRUE(started());
    fs::remove(user.sessionFile());

    const char* shell = std::getenv("GNOME_SESSION_PID");
    ASSERT_TRUE(shell);
    ::kill(std::atoi(shell), SIGKILL);
    EXPECT_EQ(app->wait(), 1) << "Quillmere did not end with status 1";

    const std::string saved = user.savedSession();
    ASSERT_FALSE(saved.empty()) << "no session was saved";
    const auto session = decodeSession(saved);
    ASSERT_TRUE(session) << saved;
    std::size_t kept = 0;
    for (const Session::Space& space : session->spaces)
        for (const WindowRef& ref : space.layout.windows()) {
            EXPECT_FALSE(ref.app.empty()) << "a window was saved without its application";
            ++kept;
        }
    EXPECT_EQ(kept, 3u) << saved;
}

} // namespace
} // namespace quillmere
