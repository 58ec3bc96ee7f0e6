#pragma once

// The stories of the real application on a real Wayland desktop that every compositor tells alike: a
// returning user starts Quillmere beside real clients, and commands and hot keys rearrange them and switch
// workspaces. What stands where is read from the compositor itself, through the desktop under test.

#include "core/Geometry.h"
#include "core/Session.h"
#include "kwin/support/DesktopUnderTest.h"
#include "kwin/support/SessionProgram.h"
#include "kwin/support/WaylandClients.h"
#include "support/Columns.h"
#include "support/ReturningUser.h"

#include <QStringList>
#include <QTest>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace quillmere {

class TilingStories : public testing::Test {
  protected:
    static constexpr double padding = ReturningUser::padding, gap = ReturningUser::gap;

    virtual DesktopUnderTest& desktop() = 0;

    void SetUp() override { ASSERT_TRUE(waylandDisplay) << "no Wayland display"; }
    // Each story starts on the first workspace.
    void TearDown() override { desktop().showWorkspace(1); }

    void configure(const std::function<void(Settings&)>& change = {}) { user.configure(change); }

    // Quillmere's start is work of its own, not the compositor's answer: loading Qt and, in a sanitized build,
    // the sanitizers take seconds of processor time that two cores shared with other work hand out slowly.
    // Only a start that hangs takes this long.
    static constexpr int startPatience = 30000;

    // Starts Quillmere and waits until it takes commands, which it does once it has laid out the windows it
    // found, so that the waits that follow are spent on what it does rather than on its start.
    std::unique_ptr<SessionProgram> start() {
        return onceStarted(std::make_unique<SessionProgram>(quillmere(), QStringList{}));
    }

    // Started on Qt's Wayland platform, as a user runs it, where the stories otherwise show nothing of the
    // application's own.
    std::unique_ptr<SessionProgram> startOnQtsWaylandPlatform() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "wayland");
        return onceStarted(std::make_unique<SessionProgram>(quillmere(), QStringList{}, environment));
    }

    // The running copy takes commands once it has started, its hot keys bound.
    bool takesCommands() const {
        return std::filesystem::exists(folder / "runtime" / "quillmere" / "com.brenvald.quillmere");
    }
    bool started() {
        return waitFor([&] { return takesCommands(); });
    }

    std::unique_ptr<SessionProgram> onceStarted(std::unique_ptr<SessionProgram> app) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return takesCommands(); }, startPatience))
            << "Quillmere did not start in time";
        return app;
    }

    // Runs a command through the command line, once the running copy takes commands.
    int command(const QStringList& words) {
        EXPECT_TRUE(started()) << "commands were not accepted in time";
        return SessionProgram(quillmere(), words).wait();
    }

    std::vector<qint64> open(int count) {
        std::vector<qint64> opened;
        for (int i = 0; i < count; ++i)
            opened.push_back(wayland.openResizable(QStringLiteral("Tiled %1").arg(i + 1)));
        return opened;
    }

    // The frames of the clients' windows, by process, as the compositor has them.
    std::map<qint64, Rect> frames(const std::vector<qint64>& pids) {
        return framesIn(desktop().read(), pids);
    }

    // Once the clients' windows stand in columns across the work area; none when they do not in time.
    std::optional<Columns<qint64>> tiledInColumns(const std::vector<qint64>& pids, std::size_t count) {
        return tiledInColumnsWithin(pids, count, [](const DesktopUnderTest::Reading& reading) {
            return reading.workArea;
        });
    }

    // The same on one output, numbered from 0 left to right.
    std::optional<Columns<qint64>> tiledInColumnsOn(const std::vector<qint64>& pids, std::size_t count,
                                                    std::size_t output) {
        return tiledInColumnsWithin(pids, count, [output](const DesktopUnderTest::Reading& reading) {
            return output < reading.workAreas.size() ? reading.workAreas[output] : Rect::null();
        });
    }

    bool standIn(const std::vector<qint64>& pids, const std::vector<Rect>& slots,
                 const std::vector<qint64>& order) {
        return quillmere::standIn(frames(pids), slots, order);
    }

    // Gives a client's window the focus as a click on it would.
    void focus(qint64 pid) {
        desktop().focus(pid);
        ASSERT_TRUE(waitFor([&] {
            const DesktopUnderTest::Reading reading = desktop().read();
            const auto window = reading.windows.find(pid);
            return window != reading.windows.end() && window->second.focused;
        })) << "the window did not get the focus";
    }

    bool waitFor(const std::function<bool()>& holds) {
        return QTest::qWaitFor(holds, DesktopUnderTest::patience);
    }

    void threeWindowsOpenAndAreTiledInColumns() {
        const auto clients = open(3);
        const auto app = start();

        EXPECT_TRUE(tiledInColumns(clients, 3))
            << "the windows were not tiled in columns in time:" << told(leftToRight(frames(clients)));
    }

    // A terminal takes whole cells only: its left and top edges stand exactly where its tile begins, and its
    // size is the tile's to the cell: weston-terminal 10 rounds a size down to whole cells, 14 and later to
    // the nearest, so it may reach up to half a cell past its tile.
    void threeTerminalsAreTiledWithinTheirColumns() {
        constexpr double halfCell = 12;
        std::vector<qint64> terminals;
        for (int i = 0; i < 3; ++i)
            terminals.push_back(wayland.open("weston-terminal"));
        const auto app = start();

        Rect area;
        EXPECT_TRUE(waitFor([&] {
            const DesktopUnderTest::Reading reading = desktop().read();
            area = reading.workArea;
            const std::vector<Rect> columns = leftToRight(framesIn(reading, terminals));
            if (columns.size() != 3)
                return false;
            const double share = (area.width() - 2 * padding - 2 * gap) / 3;
            for (std::size_t i = 0; i < 3; ++i) {
                // Within what the layout's rounding shares out, as for any window in columns.
                const double left = area.minX() + padding + double(i) * (share + gap);
                if (std::abs(columns[i].minX() - left) > 4 || columns[i].minY() != area.minY() + padding ||
                    columns[i].width() > share + halfCell || columns[i].width() < share - 40 ||
                    columns[i].maxY() > area.maxY() - padding + halfCell)
                    return false;
            }
            return true;
        })) << "the terminals were not tiled in columns in"
            << told({area}) << ":" << told(leftToRight(frames(terminals)));
    }

    // Swap east asked for on the command line, or with its keys: alt-shift-l in the default key bindings.
    void swapEastExchangesTheFocusedWindowWithItsEasternNeighbour(bool byHotKey) {
        const auto clients = open(3);
        const auto app = start();
        const auto tiled = tiledInColumns(clients, 3);
        ASSERT_TRUE(tiled) << told(leftToRight(frames(clients)));
        const qint64 first = tiled->windows[0], second = tiled->windows[1], third = tiled->windows[2];
        focus(first);

        if (byHotKey) {
            ASSERT_TRUE(started()) << "the hot keys were not bound in time";
            desktop().press("Alt+Shift+L");
        } else {
            ASSERT_EQ(command({"swap", "east"}), 0);
        }

        EXPECT_TRUE(waitFor([&] {
            return standIn(clients, tiled->slots, {second, first, third});
        })) << "the focused window did not trade places with its eastern neighbour:"
            << told(leftToRight(frames(clients)));
    }

    void spaceTwoIsTheSecondWorkspaceAndAWindowSentThereLeavesTheOthersTiled() {
        // The first workspace stays in view after the send, so that what stays there is seen tiled again.
        configure([](Settings& settings) { settings.followAfterSending = false; });
        const auto clients = open(3);
        const auto app = start();
        const auto tiled = tiledInColumns(clients, 3);
        ASSERT_TRUE(tiled) << told(leftToRight(frames(clients)));
        const qint64 sent = tiled->windows[2];
        focus(sent);

        ASSERT_EQ(command({"send", "2"}), 0);
        EXPECT_TRUE(waitFor([&] { return desktop().read().windows[sent].workspace == 2; }))
            << "the window is not on the second workspace";
        const std::vector<qint64> stayed{tiled->windows[0], tiled->windows[1]};
        EXPECT_TRUE(tiledInColumns(stayed, 2))
            << "the windows left behind were not tiled again:" << told(leftToRight(frames(stayed)));

        ASSERT_EQ(command({"space", "2"}), 0);
        EXPECT_TRUE(waitFor([&] { return desktop().read().workspace == 2; }))
            << "the second workspace is not shown";
        EXPECT_TRUE(tiledInColumns({sent}, 1)) << "the window alone on the second workspace does not fill it:"
                                               << told(leftToRight(frames({sent})));
    }

    void aClosedWindowLeavesTheOthersTiled() {
        const auto clients = open(3);
        const auto app = start();
        const auto tiled = tiledInColumns(clients, 3);
        ASSERT_TRUE(tiled) << told(leftToRight(frames(clients)));
        const qint64 closed = tiled->windows[1];

        desktop().close(closed);

        const std::vector<qint64> left{tiled->windows[0], tiled->windows[2]};
        EXPECT_TRUE(waitFor([&] { return !desktop().read().windows.contains(closed); }))
            << "the window was not closed";
        EXPECT_TRUE(tiledInColumns(left, 2))
            << "the others were not tiled again:" << told(leftToRight(frames(left)));
    }

    // Windows that live a moment each come and go by the hundred, while the compositor still answers the
    // layouts of those before them: once they are gone, the windows that stayed stand on their tiles.
    void shortLivedWindowsLeaveTheOthersOnTheirTiles() {
        const auto clients = open(3);
        const auto app = start();
        ASSERT_TRUE(tiledInColumns(clients, 3)) << told(leftToRight(frames(clients)));

        wayland.openAndCloseShortLivedWindows(15);

        EXPECT_TRUE(tiledInColumns(clients, 3))
            << "the windows that stayed are not on their tiles:" << told(leftToRight(frames(clients)));
    }

    void aRestartFindsTheArrangementItLeft() {
        const auto clients = open(3);
        std::map<qint64, Rect> arranged;
        {
            const auto app = start();
            const auto tiled = tiledInColumns(clients, 3);
            ASSERT_TRUE(tiled) << told(leftToRight(frames(clients)));
            focus(tiled->windows[0]);
            ASSERT_EQ(command({"swap", "east"}), 0);
            ASSERT_TRUE(waitFor([&] {
                return standIn(clients, tiled->slots,
                               {tiled->windows[1], tiled->windows[0], tiled->windows[2]});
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

    // Quillmere killed outright leaves its bridge running in the compositor; started again, it takes over
    // from that copy and tiles a window opened since.
    void startedAgainAfterACrashItTakesOverFromTheBridgeLeftRunning() {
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

    // The compositor killed outright, as in a crash: Quillmere saves the arrangement it had and ends with
    // status 1.
    // Qt's Wayland platform ends a process whose compositor is gone by itself (from Qt 6.8 with status 255,
    // before any of the application's own code runs), so the story runs the application on it.
    void theSessionIsSavedAndQuillmereEndsWhenTheCompositorIsGone() {
        const auto clients = open(3);
        const auto app = startOnQtsWaylandPlatform();
        ASSERT_TRUE(tiledInColumns(clients, 3)) << told(leftToRight(frames(clients)));
        ASSERT_TRUE(started());
        std::filesystem::remove(user.sessionFile());

        const qint64 compositor = desktop().compositor();
        ASSERT_NE(compositor, 0) << "the session does not name its compositor";
        ::kill(pid_t(compositor), SIGKILL);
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

    // The user sends a window to the second output, turns that output off and on again: while it is off its
    // window joins the others, and back, the window is where it was and the others share the first output
    // again, as with a monitor unplugged and plugged back.
    void anOutputTurnedOffAndOnAgainGetsItsLayoutBack() {
        const auto clients = open(3);
        const auto app = start();
        const auto tiled = tiledInColumnsOn(clients, 3, 0);
        ASSERT_TRUE(tiled) << "the windows were not tiled on the first output:"
                           << told(leftToRight(frames(clients)));
        const qint64 sent = tiled->windows[2];
        const std::vector<qint64> stayed{tiled->windows[0], tiled->windows[1]};
        focus(sent);
        ASSERT_EQ(command({"send", "display", "next"}), 0);
        ASSERT_TRUE(waitFor([&] { return tiledOn({sent}, 1, 1) && tiledOn(stayed, 2, 0); }))
            << "the window was not sent to the second output:" << told(leftToRight(frames(clients)));
        const std::map<qint64, Rect> arranged = frames(clients);

        desktop().turnSecondOutput(false);
        EXPECT_TRUE(waitFor([&] { return desktop().read().workAreas.size() == 1 && tiledOn(clients, 3, 0); }))
            << "the window of the output turned off did not join the others:"
            << told(leftToRight(frames(clients)));

        desktop().turnSecondOutput(true);
        EXPECT_TRUE(waitFor([&] {
            return frames({sent}) == std::map{std::pair{sent, arranged.at(sent)}} && tiledOn(stayed, 2, 0);
        })) << "the layouts were not given back:"
            << told(leftToRight(frames(clients))) << " instead of" << told(leftToRight(arranged));
    }

    // Before the returning user's folders: they replace the runtime folder a compositor's socket may lie in.
    const bool waylandDisplay = displayByFullPath();
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quillmere-tiling-stories-" + std::to_string(::getpid()));
    ReturningUser user{folder};
    WaylandClients wayland;

  private:
    static QString quillmere() { return QStringLiteral(QUILLMERE_PROGRAM_DIRECTORY "/quillmere"); }

    std::optional<Columns<qint64>>
    tiledInColumnsWithin(const std::vector<qint64>& pids, std::size_t count,
                         const std::function<Rect(const DesktopUnderTest::Reading&)>& area) {
        std::map<qint64, Rect> at;
        if (!waitFor([&] {
                const DesktopUnderTest::Reading reading = desktop().read();
                at = framesIn(reading, pids);
                return inColumns(leftToRight(at), count, area(reading), padding, gap);
            }))
            return std::nullopt;
        return Columns<qint64>::of(at);
    }

    // Whether the windows are tiled on the output now, in whatever shape.
    bool tiledOn(const std::vector<qint64>& pids, std::size_t count, std::size_t output) {
        const DesktopUnderTest::Reading reading = desktop().read();
        return output < reading.workAreas.size() &&
               tiledWithin(framesIn(reading, pids), count, reading.workAreas[output], padding, gap);
    }

    static std::map<qint64, Rect> framesIn(const DesktopUnderTest::Reading& reading,
                                           const std::vector<qint64>& pids) {
        std::map<qint64, Rect> found;
        for (const qint64 pid : pids)
            if (const auto window = reading.windows.find(pid); window != reading.windows.end())
                found[pid] = window->second.frame;
        return found;
    }

    // The clients find the compositor by a full path, whatever runtime folder they are given.
    static bool displayByFullPath() {
        const char* display = std::getenv("WAYLAND_DISPLAY");
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (display && runtime && *display != '/')
            ::setenv("WAYLAND_DISPLAY", (std::filesystem::path(runtime) / display).c_str(), 1);
        return display != nullptr;
    }
};

// Names the two ways of asking for swap east in a parameterised story.
inline std::string byCommandOrHotKey(const testing::TestParamInfo<bool>& info) {
    return info.param ? "ByHotKey" : "ByCommand";
}

} // namespace quillmere
