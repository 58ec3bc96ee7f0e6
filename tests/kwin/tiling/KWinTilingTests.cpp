// The real application on a KDE Plasma Wayland session, told as a user's story: it tiles real Wayland
// clients through its bridge inside KWin, and commands and hot keys rearrange them and switch desktops.
// What stands where is read from KWin itself, by a probe script of the test's own.

#include "core/Geometry.h"
#include "core/Session.h"
#include "kwin/support/KWinProbe.h"
#include "kwin/support/SessionProgram.h"
#include "kwin/support/WaylandClients.h"
#include "support/Columns.h"
#include "support/ReturningUser.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QProcess>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace quillmere {
namespace {

namespace fs = std::filesystem;
const QString programs = QStringLiteral(QUILLMERE_PROGRAM_DIRECTORY);

// Long enough for a client to start on a loaded machine; the waits end as soon as what they wait for holds.
constexpr int patience = 15000;

// The output of the test session, which no panel shares.
const Rect workArea{0, 0, 1600, 1000};

Rect rectOf(const QJsonObject& frame) {
    return {frame["x"].toDouble(), frame["y"].toDouble(), frame["width"].toDouble(),
            frame["height"].toDouble()};
}

class KWinTiling : public testing::Test {
  protected:
    static constexpr double padding = ReturningUser::padding, gap = ReturningUser::gap;

    // Once for every suite of stories: the probe keeps its name on the bus for the whole program.
    static void SetUpTestSuite() {
        if (probe_)
            return;
        probe_ = new KWinProbe;
        ASSERT_TRUE(probe_->registerOnBus()) << "the probe's name on the bus is taken";
    }

    // Each story starts on the first desktop.
    void TearDown() override { probe().run("workspace.currentDesktop = 1;"); }

    static KWinProbe& probe() { return *probe_; }

    void configure(const std::function<void(Settings&)>& change = {}) { user.configure(change); }

    std::unique_ptr<SessionProgram> start() {
        return std::make_unique<SessionProgram>(programs + "/quillmere", QStringList{});
    }

    // The running copy takes commands once it has started, its hot keys bound.
    bool started() {
        return waitFor(
            [&] { return fs::exists(folder / "runtime" / "quillmere" / "com.brenvald.quillmere"); });
    }

    // Runs a command through the command line, once the running copy takes commands.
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

    // The frames of the clients' windows, by process, as KWin has them.
    std::map<qint64, Rect> frames(const std::vector<qint64>& pids) {
        const KWinProbe::Reading reading = probe().read();
        std::map<qint64, Rect> found;
        for (const qint64 pid : pids)
            if (const auto window = reading.of(pid))
                found[pid] = rectOf(window->frame);
        return found;
    }

    static bool inColumns(const std::vector<Rect>& sorted, std::size_t count) {
        return quillmere::inColumns(sorted, count, workArea, padding, gap);
    }

    // Once the clients' windows stand in columns; none when they do not in time.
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
    void activate(qint64 pid) {
        probe().run(QStringLiteral("workspace.clientList().forEach(function (w) {"
                                   "    if (w.pid === %1) workspace.activeClient = w; });")
                        .arg(pid));
        ASSERT_TRUE(waitFor([&] {
            const auto window = probe().read().of(pid);
            return window && window->active;
        })) << "the window did not get the focus";
    }

    // Presses one of Quillmere's hot keys, which its bridge registered with KWin's global shortcuts under
    // "quillmere-" and its keys. The session has no keyboard, so KWin's shortcut service presses it.
    void pressHotKey(const QString& keys) {
        QDBusInterface shortcuts("org.kde.kglobalaccel", "/component/kwin", "org.kde.kglobalaccel.Component");
        const QString name = "quillmere-" + keys;
        ASSERT_TRUE(waitFor([&] {
            const QDBusReply<QStringList> names = shortcuts.call("shortcutNames");
            return names.value().contains(name);
        })) << "KWin does not know the hot key "
            << keys.toStdString();
        shortcuts.call("invokeShortcut", name);
    }

    bool waitFor(const std::function<bool()>& holds) { return QTest::qWaitFor(holds, patience); }

    fs::path folder = fs::temp_directory_path() / ("quillmere-kwin-tiling-" + std::to_string(::getpid()));
    ReturningUser user{folder};
    WaylandClients wayland;

  private:
    static inline KWinProbe* probe_ = nullptr;
};

TEST_F(KWinTiling, ThreeWindowsOpenAndAreTiledInColumnsWithTheConfiguredSpacing) {
    const auto clients = open(3);
    const auto app = start();

    EXPECT_TRUE(tiledInColumns(clients, 3))
        << "the windows were not tiled in columns in time:" << told(leftToRight(frames(clients)));
}

// A terminal takes whole cells only: its left and top edges stand exactly where its tile begins, and it
// stays within the tile.
TEST_F(KWinTiling, ThreeTerminalsAreTiledWithinTheirColumns) {
    std::vector<qint64> terminals;
    for (int i = 0; i < 3; ++i)
        terminals.push_back(wayland.open("weston-terminal"));
    const auto app = start();
    const double share = (workArea.width() - 2 * padding - 2 * gap) / 3;

    EXPECT_TRUE(waitFor([&] {
        const std::vector<Rect> columns = leftToRight(frames(terminals));
        if (columns.size() != 3)
            return false;
        for (std::size_t i = 0; i < 3; ++i) {
            // Within what the layout's rounding shares out, as for any window in columns.
            const double left = padding + double(i) * (share + gap);
            if (std::abs(columns[i].minX() - left) > 4 || columns[i].minY() != padding ||
                columns[i].width() > share + 1 || columns[i].width() < share - 40 ||
                columns[i].maxY() > workArea.maxY() - padding)
                return false;
        }
        return true;
    })) << "the terminals were not tiled in columns:"
        << told(leftToRight(frames(terminals)));
}

// Swap east asked for on the command line, or with its keys: alt-shift-l in the default key bindings.
class KWinSwapEast : public KWinTiling, public testing::WithParamInterface<bool> {};

TEST_P(KWinSwapEast, ExchangesTheFocusedWindowWithItsEasternNeighbour) {
    const auto clients = open(3);
    const auto app = start();
    const auto tiled = tiledInColumns(clients, 3);
    ASSERT_TRUE(tiled) << told(leftToRight(frames(clients)));
    const qint64 first = tiled->windows[0], second = tiled->windows[1], third = tiled->windows[2];
    activate(first);

    if (GetParam())
        pressHotKey("Alt+Shift+L");
    else
        ASSERT_EQ(command({"swap", "east"}), 0);

    EXPECT_TRUE(waitFor([&] {
        return standIn(clients, tiled->slots, {second, first, third});
    })) << "the focused window did not trade places with its eastern neighbour:"
        << told(leftToRight(frames(clients)));
}

INSTANTIATE_TEST_SUITE_P(ByCommandOrHotKey, KWinSwapEast, testing::Bool(),
                         [](const auto& info) { return info.param ? "ByHotKey" : "ByCommand"; });

TEST_F(KWinTiling, SpaceTwoIsTheSecondDesktopAndAWindowSentThereLeavesTheOthersTiled) {
    // The first desktop stays in view after the send, so that what stays there is seen tiled again.
    configure([](Settings& settings) { settings.followAfterSending = false; });
    const auto clients = open(3);
    const auto app = start();
    const auto tiled = tiledInColumns(clients, 3);
    ASSERT_TRUE(tiled) << told(leftToRight(frames(clients)));
    const qint64 sent = tiled->windows[2];
    activate(sent);

    ASSERT_EQ(command({"send", "2"}), 0);
    EXPECT_TRUE(waitFor([&] {
        const auto window = probe().read().of(sent);
        return window && window->desktops == QStringList{"2"};
    })) << "the window is not on the second desktop";
    const std::vector<qint64> stayed{tiled->windows[0], tiled->windows[1]};
    EXPECT_TRUE(waitFor([&] { return inColumns(leftToRight(frames(stayed)), 2); }))
        << "the windows left behind were not tiled again:" << told(leftToRight(frames(stayed)));

    ASSERT_EQ(command({"space", "2"}), 0);
    EXPECT_TRUE(waitFor([&] { return probe().read().currentDesktop == "2"; }))
        << "the second desktop is not shown";
    EXPECT_TRUE(waitFor([&] { return inColumns(leftToRight(frames({sent})), 1); }))
        << "the window alone on the second desktop does not fill it:" << told(leftToRight(frames({sent})));
}

TEST_F(KWinTiling, AClosedWindowLeavesTheOthersTiled) {
    const auto clients = open(3);
    const auto app = start();
    const auto tiled = tiledInColumns(clients, 3);
    ASSERT_TRUE(tiled) << told(leftToRight(frames(clients)));
    const qint64 closed = tiled->windows[1];

    probe().run(
        QStringLiteral("workspace.clientList().forEach(function (w) { if (w.pid === %1) w.closeWindow(); });")
            .arg(closed));

    const std::vector<qint64> left{tiled->windows[0], tiled->windows[2]};
    EXPECT_TRUE(waitFor([&] { return !probe().read().of(closed); })) << "the window was not closed";
    EXPECT_TRUE(tiledInColumns(left, 2))
        << "the others were not tiled again:" << told(leftToRight(frames(left)));
}

TEST_F(KWinTiling, ARestartFindsTheArrangementItLeft) {
    const auto clients = open(3);
    std::map<qint64, Rect> arranged;
    {
        const auto app = start();
        const auto tiled = tiledInColumns(clients, 3);
        ASSERT_TRUE(tiled) << told(leftToRight(frames(clients)));
        activate(tiled->windows[0]);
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

// Quillmere killed outright leaves its bridge loaded in KWin; started again, it takes over from that copy
// and tiles a window opened since.
TEST_F(KWinTiling, StartedAgainAfterACrashItTakesOverFromTheBridgeLeftLoaded) {
    auto clients = open(2);
    {
        const auto app = start();
        ASSERT_TRUE(tiledInColumns(clients, 2)) << told(leftToRight(frames(clients)));
        app->kill();
    }
    const auto again = start();
    clients.push_back(wayland.openResizable("Opened after the crash"));
    EXPECT_TRUE(tiledInColumns(clients, 3)) << told(leftToRight(frames(clients)));
}

// KWin killed outright, as in a crash: Quillmere saves the arrangement it had and ends with status 1.
// It ends the session for good, so it runs in a session of its own, and there is no desktop to put back.
class KWinCompositorGone : public KWinTiling {
  protected:
    void TearDown() override {}
};

TEST_F(KWinCompositorGone, TheSessionIsSavedAndQuillmereEnds) {
    const auto clients = open(3);
    const auto app = start();
    ASSERT_TRUE(tiledInColumns(clients, 3)) << told(leftToRight(frames(clients)));
    ASSERT_TRUE(started());
    fs::remove(user.sessionFile());

    const char* compositor = std::getenv("KWIN_SESSION_PID");
    ASSERT_TRUE(compositor);
    ::kill(std::atoi(compositor), SIGKILL);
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
