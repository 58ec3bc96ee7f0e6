#pragma once

// The stories of the real application that the Wayland desktops tell besides those of every desktop: their
// clients are real Wayland clients, terminals among them, Quillmere reaches the windows through a bridge
// inside the compositor, and the compositor's end ends the session.

#include "core/DefaultKeys.h"
#include "core/Session.h"
#include "kwin/support/PointerHand.h"
#include "kwin/support/WaylandClients.h"
#include "support/TilingStories.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace quillmere {

// The clients find the compositor by a full path, whatever runtime folder they are given: made so before the
// returning user's folders replace the runtime folder the compositor's socket may lie in.
class WaylandDisplayByFullPath {
  protected:
    const bool waylandDisplay = displayByFullPath();

  private:
    static bool displayByFullPath() {
        const char* display = std::getenv("WAYLAND_DISPLAY");
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (display && runtime && *display != '/')
            ::setenv("WAYLAND_DISPLAY", (std::filesystem::path(runtime) / display).c_str(), 1);
        return display != nullptr;
    }
};

// How the user's hand carries the pointer in a title-bar drag: at a hand's pace, briskly in the large steps
// a mouse reports in a quick drag (about 45 points each), or in one motion, as tablets, touch screens and
// remote desktops deliver it.
enum class DragPace { handsPace, brisk, oneMotion };

struct TitleBarDrag {
    // Onto the middle of the neighbour's half, else low in its own tile.
    bool ontoTheNeighbour;
    DragPace pace;
    // A terminal's window, else one that takes any frame.
    bool byATerminal;
    // Shown over the window dragged: the border round it, focused, or the shade over it, the other focused.
    std::optional<FocusFeedback> feedback = std::nullopt;
};

inline std::string named(const TitleBarDrag& drag) {
    const char* paces[] = {"AtAHandsPace", "Briskly", "InOneMotion"};
    return std::string(drag.ontoTheNeighbour ? "OntoTheNeighboursHalf" : "LowInItsOwnTile") +
           paces[int(drag.pace)] + (drag.byATerminal ? "ByATerminal" : "") +
           (drag.feedback ? "With" + named(*drag.feedback) : "");
}

inline void PrintTo(const TitleBarDrag& drag, std::ostream* out) {
    *out << named(drag);
}

// How the focused window goes while the feedback around it is on: closed by Quillmere's command, its client
// killed as a crash ends it, or as one of two windows that open and are killed again at once.
enum class Going { byCommand, byItsClientsDeath, amongWindowsKilledAsTheyOpen };

struct GoingWithFeedback {
    FocusFeedback feedback;
    Going going;
};

inline std::string named(const GoingWithFeedback& story) {
    const char* ways[] = {"ByCommand", "ByItsClientsDeath", "AmongWindowsKilledAsTheyOpen"};
    return named(story.feedback) + ways[int(story.going)];
}

inline void PrintTo(const GoingWithFeedback& story, std::ostream* out) {
    *out << named(story);
}

class WaylandTilingStories : protected WaylandDisplayByFullPath, public TilingStories {
  protected:
    void SetUp() override { ASSERT_TRUE(waylandDisplay) << "no Wayland display"; }

    virtual PointerHand& hand() = 0;

    qint64 openWindow(const QString& title) override { return wayland.openResizable(title); }

    std::unique_ptr<SessionProgram>
    startShowingItsWindows(const QStringList& arguments = {},
                           SessionProgram::Log log = SessionProgram::Log::forwarded) override {
        return startOnQtsWaylandPlatform(arguments, log);
    }
    bool feedbackShown(const SessionProgram& app) override {
        const auto own = [&](const DesktopUnderTest::Stacked& window) { return window.pid == app.pid(); };
        return std::ranges::any_of(desktop().read().stacking, own);
    }

    // Started on Qt's Wayland platform, as a user runs it, where the stories otherwise show nothing of the
    // application's own.
    std::unique_ptr<SessionProgram>
    startOnQtsWaylandPlatform(const QStringList& arguments = {},
                              SessionProgram::Log log = SessionProgram::Log::forwarded) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "wayland");
        return onceStarted(std::make_unique<SessionProgram>(quillmere(), arguments, environment, log));
    }

    // A terminal takes whole cells only: its left and top edges stand exactly where its tile begins, and its
    // size is the tile's to the cell: weston-terminal 10 rounds a size down to whole cells, 14 and later to
    // the nearest, so it may reach up to half a cell past its tile.
    void threeTerminalsAreTiledWithinTheirColumns() {
        const std::vector<qint64> terminals = openTerminals(3);
        const auto app = start();

        Rect area;
        EXPECT_TRUE(waitFor([&] { return withinTheirColumns(terminals, area); }))
            << "the terminals were not tiled in columns in" << told({area}) << ":"
            << told(leftToRight(frames(terminals)));
    }

    // Started again, Quillmere finds the terminals standing in their tiles, in whole cells of them, and
    // leaves them there, where it used to put one back again and again, every time it was answered with the
    // same cells, for as long as it ran. A window off its tile would be put back once.
    void aRestartLeavesTheTerminalsStandingInTheirTiles() {
        const std::vector<qint64> terminals = openTerminals(3);
        Rect area;
        {
            const auto app = start();
            ASSERT_TRUE(waitFor([&] { return withinTheirColumns(terminals, area); }))
                << told(leftToRight(frames(terminals)));
            ASSERT_EQ(app->stop(), 0);
        }

        const auto again = start({"--verbose"}, SessionProgram::Log::kept);
        ASSERT_TRUE(waitFor([&] { return withinTheirColumns(terminals, area); }))
            << told(leftToRight(frames(terminals)));
        // Each round of putting back took 0.75 s.
        const auto putBackTwice = [&] {
            std::map<std::string, int> putBack;
            std::istringstream log(again->logged().toStdString());
            const std::regex line(R"(\] (\d+) moved on desktop \d+, not to a tile: putting it back)");
            std::smatch window;
            for (std::string text; std::getline(log, text);)
                if (std::regex_search(text, window, line) && ++putBack[window[1]] > 1)
                    return true;
            return false;
        };
        EXPECT_FALSE(QTest::qWaitFor(putBackTwice, 3000)) << "a terminal was put back again and again:\n"
                                                          << again->logged().toStdString();
    }

    // A terminal in cells of a large font stands in its tile a good part of a cell short of it. Laid out
    // again, it is asked for its tile once more and answers the same: that is its answer, which Quillmere
    // keeps, where it used to put the terminal back every time the compositor's bridge gave up asking
    // (after about 31 s) for as long as it ran. Laid out again, it is not put back.
    void aTerminalsSameAnswerToItsTileIsKept() {
        const qint64 terminal = wayland.open("weston-terminal", {"--font-size=" + QString::number(fontSize)});
        const auto app = start({"--verbose"}, SessionProgram::Log::kept);
        // Once it has stood still for a while: Mutter moves a window at once and resizes it once its client
        // answers.
        Rect area, frame;
        QElapsedTimer still;
        ASSERT_TRUE(waitFor([&] {
            const DesktopUnderTest::Reading reading = desktop().read();
            area = reading.workArea.insetBy(padding, padding);
            const auto at = framesIn(reading, {terminal});
            const Rect now = at.contains(terminal) ? at.at(terminal) : Rect();
            if (now != frame || !still.isValid()) {
                frame = now;
                still.start();
            }
            return still.elapsed() >= 1500 && frame.origin == area.origin &&
                   std::abs(frame.width() - area.width()) < aCell &&
                   std::abs(frame.height() - area.height()) < aCell;
        })) << "the terminal does not stand in its tile"
            << told({area}) << ":" << told({frame});
        ASSERT_GT(std::max(std::abs(area.width() - frame.width()), std::abs(area.height() - frame.height())),
                  halfACell)
            << "the terminal stands within half a cell of its tile" << told({area}) << ":" << told({frame});

        const auto putBack = [&] {
            const std::regex line(R"(\] \d+ moved on desktop \d+, not to a tile: putting it back)");
            const std::string log = app->logged().toStdString();
            return std::distance(std::sregex_iterator(log.begin(), log.end(), line), std::sregex_iterator());
        };
        const auto kept = [&] {
            return app->logged().contains(
                QRegularExpression(R"(answered its tile on desktop \d+ with \d+x\d+ again: keeping that)"));
        };
        ASSERT_EQ(command({"retile"}), 0);
        EXPECT_TRUE(QTest::qWaitFor(kept, compositorGivesUp)) << "the terminal's answer was not kept:\n"
                                                              << app->logged().toStdString();
        EXPECT_LE(putBack(), 1) << app->logged().toStdString();
        ASSERT_EQ(command({"retile"}), 0);
        EXPECT_FALSE(QTest::qWaitFor([&] { return putBack() > 1; }, 3000))
            << "the terminal was put back again:\n"
            << app->logged().toStdString();
        EXPECT_EQ(frames({terminal}).at(terminal), frame);
    }

    // With the windows without focus dimmed, the shade lies over the other window and under the focused one,
    // whichever has the focus.
    void theShadeLiesUnderTheFocusedWindowAndOverTheOther() {
        configure([](Settings& settings) { settings.dimInactive = true; });
        const auto clients = open(2);
        const auto app = startShowingItsWindows();
        const auto tiled = tiledInColumns(clients, 2);
        ASSERT_TRUE(tiled) << told(leftToRight(frames(clients)));
        for (std::size_t focused = 0; focused < 2; ++focused) {
            focus(tiled->windows[focused]);
            EXPECT_TRUE(waitFor([&] {
                return shaded(app->pid(), tiled->windows[1 - focused], clients) == true &&
                       shaded(app->pid(), tiled->windows[focused], clients) == false;
            })) << "the shade does not lie between the other window and the focused one, the "
                << (focused == 0 ? "left" : "right")
                << " one; bottom to top:" << stacked(app->pid(), clients);
        }
    }

    // The border turned on round a window that fills its desktop goes round all of it, and stays so: it is as
    // large as the work area as it first shows, which the compositor may take for a window to maximize. It
    // may pass through other frames on its way, and counts once it has gone round the window for a while.
    void theBorderGoesRoundAWindowThatFillsTheDesktop() {
        const auto clients = open(1);
        const auto app = startShowingItsWindows();
        ASSERT_TRUE(tiledInColumns(clients, 1)) << told(leftToRight(frames(clients)));
        focus(clients[0]);

        ASSERT_EQ(command({"toggle", "border"}), 0);
        QElapsedTimer round;
        EXPECT_TRUE(waitFor([&] {
            if (!bordered(app->pid(), clients[0]))
                round.invalidate();
            else if (!round.isValid())
                round.start();
            return round.isValid() && round.elapsed() >= 1000;
        })) << "the border does not stay round the window"
            << told(leftToRight(frames(clients))) << "; Quillmere's windows:" << ownFrames(app->pid());
    }

    // Windows that live a moment each come and go by the hundred, while the compositor still answers the
    // layouts of those before them. Once they are gone, the windows that stayed stand on their tiles: in
    // whatever shape, for the crowd may have squeezed them to their smallest sizes and the layout keeps the
    // ratios that fitted those, and just where Quillmere's layout puts them, so that laying the Desktop out
    // again moves none of them.
    void shortLivedWindowsLeaveTheOthersOnTheirTiles() {
        const auto clients = open(3);
        // Every step logged and told after what went wrong, so that a window left off its tile shows how it
        // came there.
        const auto app = start({"--verbose"}, SessionProgram::Log::kept);
        ASSERT_TRUE(tiledInColumns(clients, 3)) << told(leftToRight(frames(clients)));

        wayland.openAndCloseShortLivedWindows(15);

        // Quillmere still lays out the last of them for a moment after they are gone, and a frame it asked
        // stands only once the client has answered: the windows that stayed are looked at once they are
        // tiled, each where Quillmere last asked it to stand, so that none of its writes is still on its way.
        // The compositor is read before the log, so that a write made before the reading is in the log.
        // GNOME Shell 43 moves a window asked for the size it already has without telling its client, so an
        // older size still unanswered may yet arrive and nothing the shell shows tells of it: the windows
        // must also have stood so for a while, longer than a client takes to answer.
        std::map<qint64, Rect> settled, asked;
        std::size_t shown = 0;
        QElapsedTimer standing;
        ASSERT_TRUE(waitFor([&] {
            const DesktopUnderTest::Reading reading = desktop().read();
            const std::map<qint64, Rect> now = framesIn(reading, clients);
            shown = reading.windows.size();
            asked = lastAsked(app->logged(), clients);
            const bool asAsked = shown == clients.size() && !reading.workAreas.empty() &&
                                 tiledWithin(now, clients.size(), reading.workAreas.front(), padding, gap) &&
                                 standAsAsked(now, asked);
            if (!asAsked || now != settled)
                standing.invalidate();
            else if (!standing.isValid())
                standing.start();
            settled = now;
            return standing.isValid() && standing.elapsed() >= 1500;
        })) << "the windows that stayed are not on their tiles as asked:"
            << told(leftToRight(settled)) << ", last asked" << told(leftToRight(asked)) << " (" << shown
            << " windows on the desktop); Quillmere's log:\n"
            << app->logged().toStdString();
        ASSERT_EQ(command({"retile"}), 0);
        // A window off its tile would be moved within moments of the layout's writes; one the layout's
        // rounding left a pixel or two off is on it, as the window manager takes its own writes.
        const auto movedAway = [&] {
            const std::map<qint64, Rect> now = frames(clients);
            return std::ranges::any_of(settled, [&](const auto& window) {
                const auto frame = now.find(window.first);
                return frame == now.end() || !nearly(frame->second, window.second);
            });
        };
        EXPECT_FALSE(QTest::qWaitFor(movedAway, 2000))
            << "laying the Desktop out again moved the windows that stayed from" << told(leftToRight(settled))
            << " to" << told(leftToRight(frames(clients))) << ", last asked"
            << told(leftToRight(lastAsked(app->logged(), clients))) << "; Quillmere's log:\n"
            << app->logged().toStdString();
    }

    // The frame Quillmere last asked of each client's window, as its log tells.
    static std::map<qint64, Rect> lastAsked(const QString& logged, const std::vector<qint64>& clients) {
        static const std::regex line(R"(asked window \d+ of process (\d+) for (\S+), (\S+), (\S+) x (\S+))");
        std::map<qint64, Rect> asked;
        const std::string text = logged.toStdString();
        for (auto ask = std::sregex_iterator(text.begin(), text.end(), line); ask != std::sregex_iterator();
             ++ask) {
            const qint64 pid = std::stoll((*ask)[1]);
            if (std::ranges::find(clients, pid) != clients.end())
                asked[pid] = Rect(std::stod((*ask)[2]), std::stod((*ask)[3]), std::stod((*ask)[4]),
                                  std::stod((*ask)[5]));
        }
        return asked;
    }

    // Whether every window stands where it was last asked to, but for the rounding of a fractional frame.
    // Each was asked at least once, when Quillmere first tiled it where the compositor had placed it.
    static bool standAsAsked(const std::map<qint64, Rect>& at, const std::map<qint64, Rect>& asked) {
        return asked.size() == at.size() && std::ranges::all_of(asked, [&](const auto& ask) {
                   const auto frame = at.find(ask.first);
                   return frame != at.end() && nearly(frame->second, ask.second);
               });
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

    // The compositor stopped for longer than Quillmere and its bridge wait for each other, as a debugger or a
    // hung driver holds it: once it runs again the session comes back by itself, and a window opened then is
    // tiled beside the others. A command right after the stop has Quillmere answer the bridge's held poll, so
    // that its wait for the next call surely runs out during the stop. How long the window took is told.
    void aCompositorStoppedPastTheSilenceLimitComesBack() {
        constexpr auto stopped = std::chrono::seconds(40);
        auto clients = open(2);
        const auto app = start();
        ASSERT_TRUE(tiledInColumns(clients, 2)) << told(leftToRight(frames(clients)));
        const auto compositor = pid_t(desktop().compositor());
        ASSERT_NE(compositor, 0) << "the session does not name its compositor";

        {
            // Whatever befalls the story, the compositor runs again: the session ends only one that runs.
            struct Stopped {
                pid_t pid;
                ~Stopped() { ::kill(pid, SIGCONT); }
            } const stop{compositor};
            ::kill(compositor, SIGSTOP);
            command({"balance"});
            QTest::qWait(int(std::chrono::milliseconds(stopped).count()));
        }
        QElapsedTimer sinceContinued;
        sinceContinued.start();
        clients.push_back(wayland.openResizable("Opened once the compositor ran again"));

        EXPECT_TRUE(tiledInColumns(clients, 3)) << told(leftToRight(frames(clients)));
        std::cout << "stopped for " << stopped.count() << " s; the window opened after was tiled "
                  << sinceContinued.elapsed() << " ms after the compositor ran again\n";
    }

    // The compositor killed outright, as in a crash: Quillmere saves the arrangement it had and ends with
    // status 1.
    // Qt's Wayland platform ends a process whose compositor is gone by itself (from Qt 6.8 with status 255,
    // before any of the application's own code runs), so the story runs the application on it.
    void theSessionIsSavedAndQuillmereEndsWhenTheCompositorIsGone() {
        const EndingScene scene = threeTiledAndNoSessionSaved();
        ASSERT_TRUE(scene.compositor != 0 && scene.tiled);

        ::kill(scene.compositor, SIGKILL);
        EXPECT_EQ(scene.app->wait(), 1) << "Quillmere did not end with status 1";
        expectSessionSavedWith(3);
    }

    // As at logout: the compositor stopped (the session is being torn down), Quillmere asked to end, and
    // the compositor killed a moment later, while Quillmere takes down its connection to it. Quillmere ends
    // by itself, as it was asked, with the session it saved as it ended, where it used to wait for ever for
    // the thread of Qt's that had seen the compositor go.
    void quillmereEndsWhenTheCompositorDiesWhileItEnds() {
        const EndingScene scene = threeTiledAndNoSessionSaved();
        ASSERT_TRUE(scene.compositor != 0 && scene.tiled);

        ::kill(scene.compositor, SIGSTOP);
        ::kill(pid_t(scene.app->pid()), SIGTERM);
        // The moment a session manager gives its programs before it kills what is left.
        QTest::qWait(1500);
        ::kill(scene.compositor, SIGKILL);

        EXPECT_EQ(scene.app->wait(), 0) << "Quillmere did not end in order";
        expectSessionSavedWith(3);
    }

    // A window dragged by its title bar and let go onto the middle of its neighbour's half trades places with
    // it; let go low in its own tile, where no drop applies, it goes back to its tile rather than stay where
    // the compositor left it, hanging past the bottom of the screen. However fast the pointer came, and
    // whether the window is a terminal's, which draws its own title bar and takes whole cells of its tile,
    // it is a move: the tiles keep their sizes meanwhile.
    void aTitleBarDragEndsSwappedOrBackInItsTile(const TitleBarDrag& drag) {
        if (drag.feedback)
            turnOn(*drag.feedback);
        const std::vector<qint64> clients{drag.byATerminal ? wayland.open("weston-terminal")
                                                           : openWindow("Tiled 1"),
                                          openWindow("Tiled 2")};
        const auto app = drag.feedback ? startShowingItsWindows() : start();
        std::vector<Rect> slots = columnSlots(desktop().read().workArea, 2);
        if (!drag.byATerminal) {
            const auto tiled = tiledInColumns(clients, 2);
            ASSERT_TRUE(tiled) << told(leftToRight(frames(clients)));
            slots = tiled->slots;
        }
        const auto inSlot = [&](qint64 pid, const Rect& slot) {
            const auto at = frames({pid});
            return at.contains(pid) &&
                   (drag.byATerminal ? withinACell(at.at(pid), slot) : at.at(pid) == slot);
        };
        std::vector<qint64> order;
        ASSERT_TRUE(waitFor([&] {
            order = inSlot(clients[0], slots[0]) ? clients : std::vector{clients[1], clients[0]};
            return inSlot(order[0], slots[0]) && inSlot(order[1], slots[1]);
        })) << told(slots)
            << ":" << told(leftToRight(frames(clients)));
        ASSERT_TRUE(started());
        // The terminal wherever it stands, else the left window.
        const std::size_t dragged = drag.byATerminal && order[1] == clients[0] ? 1 : 0;
        const Rect& tile = slots[dragged];
        const Rect& neighbours = slots[1 - dragged];
        if (drag.feedback) {
            const qint64 focused =
                *drag.feedback == FocusFeedback::border ? order[dragged] : order[1 - dragged];
            focus(focused);
            ASSERT_TRUE(waitFor([&] {
                return feedbackStandsFor(*drag.feedback, app->pid(), focused, clients);
            })) << "the feedback did not come over the window to drag; bottom to top:"
                << stacked(app->pid(), clients);
        }

        dragByTitleBar(order[dragged], tile,
                       drag.ontoTheNeighbour ? neighbours.center()
                                             : Point{tile.midX(), tile.maxY() - lowInTheTile},
                       drag.pace, [&] { return inSlot(order[1 - dragged], neighbours); });

        if (drag.ontoTheNeighbour)
            std::swap(order[0], order[1]);
        EXPECT_TRUE(waitFor([&] { return inSlot(order[0], slots[0]) && inSlot(order[1], slots[1]); }))
            << (drag.ontoTheNeighbour ? "the window did not trade places with the one it was dropped on:"
                                      : "the window was not put back in its tile:")
            << told(leftToRight(frames(clients)));
    }

    // With the border round the focused window or the rest dimmed, a click into the other window focuses it,
    // and a click back into the first focuses that again: the feedback leaves the windows under it their
    // clicks, where the compositor used to give them to the feedback's own window.
    void aClickMovesTheFocusWithTheFeedbackOn(FocusFeedback feedback) {
        const FeedbackScene scene = twoWindowsWithTheFeedbackOn(feedback);
        const std::vector<qint64>& clients = scene.clients;
        const auto& tiled = scene.tiled;
        const auto& app = scene.app;
        ASSERT_TRUE(tiled) << told(leftToRight(frames(clients)));
        for (const std::size_t clicked : {1, 0}) {
            const qint64 window = tiled->windows[clicked];
            const qint64 focused = tiled->windows[1 - clicked];
            ASSERT_TRUE(waitFor([&] { return feedbackStandsFor(feedback, app->pid(), focused, clients); }))
                << "the feedback does not stand for the focused window; bottom to top:"
                << stacked(app->pid(), clients);
            hand().moveTo(tiled->slots[clicked].center());
            hand().leftButton(true);
            hand().leftButton(false);
            EXPECT_TRUE(waitFor([&] {
                const DesktopUnderTest::Reading reading = desktop().read();
                return reading.windows.contains(window) && reading.windows.at(window).focused;
            })) << "a click into the "
                << (clicked == 0 ? "left" : "right")
                << " window did not focus it; bottom to top:" << stacked(app->pid(), clients);
        }
    }

    // With the border round the focused window or the rest dimmed, the focused window goes: the compositor
    // lives on, and the feedback comes to the window focused next. KWin 5.27 focuses Quillmere's panel after
    // the window it closes, and crashed once the closed window's client had gone, when the focus had been
    // handed back to the window it was closing. Two windows stay in each story, so that the shade has one to
    // lie over.
    void theFocusedWindowGoesWithTheFeedbackOn(const GoingWithFeedback& story) {
        turnOn(story.feedback);
        const bool killedAsTheyOpen = story.going == Going::amongWindowsKilledAsTheyOpen;
        std::vector<qint64> stay = open(killedAsTheyOpen ? 2 : 3);
        const auto app = startShowingItsWindows();
        const auto tiled = tiledInColumns(stay, stay.size());
        ASSERT_TRUE(tiled) << told(leftToRight(frames(stay)));
        const auto compositor = pid_t(desktop().compositor());
        ASSERT_NE(compositor, 0) << "the session does not name its compositor";

        std::vector<qint64> going;
        if (killedAsTheyOpen) {
            going = {wayland.openResizable("Killed as it opens"),
                     wayland.openResizable("Killed as it opens")};
            // The compositor focuses a window as it opens.
            ASSERT_TRUE(waitFor([&] {
                const DesktopUnderTest::Reading reading = desktop().read();
                const auto shown = [&](qint64 pid) { return reading.windows.contains(pid); };
                const auto focused = [&](qint64 pid) {
                    return shown(pid) && reading.windows.at(pid).focused;
                };
                return std::ranges::all_of(going, shown) && std::ranges::any_of(going, focused);
            })) << "the windows to kill did not open, one of them focused";
            for (const qint64 pid : going)
                wayland.kill(pid);
        } else {
            const qint64 focused = tiled->windows[1];
            going = {focused};
            std::erase(stay, focused);
            focus(focused);
            ASSERT_TRUE(waitFor([&] {
                return feedbackStandsFor(story.feedback, app->pid(), focused, {focused, stay[0]});
            })) << "the feedback does not stand for the focused window; bottom to top:"
                << stacked(app->pid(), tiled->windows)
                << "; the windows:" << told(leftToRight(frames(tiled->windows)));
            if (story.going == Going::byCommand)
                ASSERT_EQ(command({"close"}), 0);
            else
                wayland.kill(focused);
        }

        // Once the clients that went have ended and the compositor no longer shows their windows.
        EXPECT_TRUE(waitFor([&] {
            const DesktopUnderTest::Reading reading = desktop().read();
            const auto gone = [&](qint64 pid) {
                return wayland.ended(pid) && !reading.windows.contains(pid);
            };
            const auto next = std::ranges::find_if(stay, [&](qint64 pid) {
                return reading.windows.contains(pid) && reading.windows.at(pid).focused;
            });
            return std::ranges::all_of(going, gone) && next != stay.end() &&
                   feedbackStandsFor(story.feedback, app->pid(), *next, stay);
        })) << (::kill(compositor, 0) != 0 ? "the compositor ended; " : "")
            << "the feedback does not stand for the window focused next; bottom to top:"
            << stacked(app->pid(), stay);
        EXPECT_EQ(::kill(compositor, 0), 0) << "the compositor ended";
    }

    // The bridge taken out with the border round the focused window, as `takeOut` does, and the user focuses
    // the other window: nothing keeps the border on the focused window while no bridge runs, so it does not
    // stay round the window that had the focus, above it, where the user might click it. Where the bridge
    // stays out until `putBack` (GNOME's extension turned off), none of Quillmere's windows shows meanwhile;
    // KWin's script Quillmere loads again at once by itself. Once the bridge is back the border goes round
    // the window focused then.
    void theBorderIsHiddenWhileTheBridgeIsOutAndComesBackRoundTheFocusedWindow(
        const std::function<void()>& takeOut, const std::function<void()>& putBack, bool staysOut) {
        const FeedbackScene scene = twoWindowsWithTheFeedbackOn(FocusFeedback::border);
        const std::vector<qint64>& clients = scene.clients;
        ASSERT_TRUE(scene.tiled) << told(leftToRight(frames(clients)));
        const qint64 app = scene.app->pid();
        const qint64 first = scene.tiled->windows[0], second = scene.tiled->windows[1];
        ASSERT_TRUE(waitFor([&] { return bordered(app, first); }))
            << "no border round the focused window; bottom to top:" << stacked(app, clients);

        takeOut();
        if (staysOut) {
            EXPECT_TRUE(waitFor([&] { return !feedbackShown(*scene.app); }))
                << "Quillmere's windows stay shown while the bridge is out; bottom to top:"
                << stacked(app, clients);
        }
        focus(second);
        if (staysOut) {
            EXPECT_FALSE(QTest::qWaitFor([&] { return feedbackShown(*scene.app); }, 1000))
                << "Quillmere's windows show while the bridge is out; bottom to top:"
                << stacked(app, clients);
        }

        putBack();
        EXPECT_TRUE(waitFor([&] { return bordered(app, second) && !bordered(app, first); }))
            << "the border does not go round the window focused once the bridge is back, nor round it alone;"
               " bottom to top:"
            << stacked(app, clients);
    }

    // Any program on the bus may hold Quillmere's name before Quillmere starts: its bridge calls Quillmere's
    // own connection, so Quillmere tiles and takes commands all the same.
    void aProgramHoldingQuillmeresNameKeepsNothingFromTiling() {
        QProcess holder;
        holder.start(buildPaths::busStranger, {"--own", "com.brenvald.Quillmere", "--wait", "120"});
        QString said;
        ASSERT_TRUE(waitFor([&] {
            said += QString::fromUtf8(holder.readAllStandardOutput());
            return said.contains("owns ") || said.contains("refused ");
        })) << "the program did not start";
        ASSERT_TRUE(said.contains("owns com.brenvald.Quillmere")) << said.toStdString();
        auto clients = open(2);
        const auto app = start();
        EXPECT_TRUE(tiledInColumns(clients, 2)) << told(leftToRight(frames(clients)));
        clients.push_back(wayland.openResizable("Opened while another program holds the name"));
        EXPECT_TRUE(tiledInColumns(clients, 3)) << told(leftToRight(frames(clients)));
        EXPECT_EQ(command({"retile"}), 0);
        holder.kill();
        holder.waitForFinished();
    }

    // Any program on the bus may call Quillmere's service with as much as the bus carries and wait for no
    // answer: one call of 70 MB, then ten of 40 MB, more than libdbus holds unread unless told otherwise.
    // Quillmere refuses them and goes on hearing the bus: it answers a Ping after them, and a command moves
    // the windows. How long after the calls the windows moved, and Quillmere's memory, are told.
    void largeCallsOfAnotherProgramLeaveQuillmereHearingTheBus() {
        const auto clients = open(2);
        const auto app = start();
        const auto tiled = tiledInColumns(clients, 2);
        ASSERT_TRUE(tiled) << told(leftToRight(frames(clients)));
        std::vector<qint64> order = tiled->windows;
        const long before = residentMegabytes(app->pid());
        for (const auto& [megabytes, count] : {std::pair{70, 1}, std::pair{40, 10}}) {
            QProcess stranger;
            stranger.start(buildPaths::busStranger,
                           {"--large", QString::number(megabytes), QString::number(count)});
            ASSERT_TRUE(stranger.waitForFinished(120000)) << "the calls did not go out";
            QElapsedTimer sinceSent;
            sinceSent.start();
            const QString said = QString::fromUtf8(stranger.readAllStandardOutput());
            ASSERT_TRUE(said.contains(QString("sent %1 large").arg(count))) << said.toStdString();
            const QRegularExpressionMatch pinged =
                QRegularExpression("answer Ping after (\\d+) ms").match(said);
            ASSERT_TRUE(pinged.hasMatch()) << "Quillmere no longer hears the bus: " << said.toStdString();
            // The compositor's side may have taken Quillmere for gone while it read, and be saying Hello
            // again, which on a small busy machine takes longer than a story's usual patience: until it is
            // back, a command answers that the bridge does not, or that it waits for the compositor, and a
            // command that changes nothing tells when it is by being carried out at once. A deaf Quillmere
            // never carries one out.
            EXPECT_TRUE(QTest::qWaitFor([&] { return carriedOutAtOnce({"retile"}); }, afterTheFlood))
                << "no command worked after the calls";
            focus(order[0]);
            ASSERT_EQ(command({"swap", "east"}), 0);
            std::ranges::reverse(order);
            EXPECT_TRUE(QTest::qWaitFor([&] { return standInOrder(clients, order); }, afterTheFlood))
                << "the windows did not trade places: " << told(leftToRight(frames(clients)));
            std::cout << "after " << count << " call(s) of " << megabytes
                      << " MB Quillmere answered a Ping in " << pinged.captured(1).toStdString()
                      << " ms and the windows moved on a command " << sinceSent.elapsed()
                      << " ms later; its memory: " << before << " MB before, "
                      << residentMegabytes(app->pid()) << " MB after\n";
        }
    }

    // How long a command may take to work, and the windows to follow it, once Quillmere has read a flood of
    // large calls.
    static constexpr int afterTheFlood = 90000;

    // A process's resident memory, as the kernel tells it.
    static long residentMegabytes(qint64 pid) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("VmRSS:"))
                return std::stol(line.substr(6)) / 1024;
        return 0;
    }

    // As a package manager upgrades a program that runs: a new file renamed over the old, whose process then
    // runs a file that is gone ("… (deleted)" in /proc).
    static void replaceAsAnUpgradeDoes(const std::filesystem::path& program) {
        const std::filesystem::path upgrade = program.string() + ".upgrade";
        std::filesystem::copy_file(program, upgrade, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::rename(upgrade, program);
    }

    // A busy client (loading, swapping, hung; here stopped) answers nothing while a window opens beside it,
    // on KDE Plasma for longer than the compositor's bridge waits. The frame it keeps meanwhile is no answer:
    // once it goes on, the two stand side by side, where it used to be taught its full width as its smallest
    // and the two windows were stacked for good.
    void aStoppedClientWhoseTileShrinksEndsInItsTile(std::chrono::milliseconds stopped) {
        const qint64 terminal = wayland.open("weston-terminal");
        const auto app = start({"--verbose"}, SessionProgram::Log::kept);
        Rect area;
        ASSERT_TRUE(waitFor([&] { return withinTheirColumns({terminal}, area); }))
            << told(leftToRight(frames({terminal}))) << "\n"
            << app->logged().toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(terminal), SIGSTOP), 0);
        const qint64 beside = wayland.openResizable("beside a stopped terminal");
        QTest::qWait(static_cast<int>(stopped.count()));
        ASSERT_EQ(::kill(static_cast<pid_t>(terminal), SIGCONT), 0);
        EXPECT_TRUE(waitFor([&] { return withinTheirColumns({terminal, beside}, area); }))
            << "not side by side in" << told({area}) << ":" << told(leftToRight(frames({terminal, beside})));
        EXPECT_FALSE(app->logged().contains(QRegularExpression(R"(minimum size \d{4}x)")))
            << app->logged().toStdString();
    }

    // The user maximizes a terminal through the compositor, by a double-click on its title bar, right after
    // `retile` wrote its tile again while it stood a few points short of it in whole cells: the write changed
    // nothing and awaits no answer, and a frame over the whole area answers none. Quillmere puts it back
    // beside the other having learned nothing, so that a third window opened then gets its third.
    void aMaximizeAfterRetileTeachesNothing() {
        const qint64 terminal = wayland.open("weston-terminal");
        const qint64 other = openWindow("Beside the terminal");
        const auto app = start({"--verbose"}, SessionProgram::Log::kept);
        Rect area;
        ASSERT_TRUE(waitFor([&] { return withinTheirColumns({terminal, other}, area); }))
            << told(leftToRight(frames({terminal, other})));
        ASSERT_EQ(command({"retile"}), 0);
        const Rect tile = frames({terminal}).at(terminal);
        const auto putBack = [&] { return app->logged().count("not to a tile: putting it back"); };
        const qsizetype putBackBefore = putBack();
        hand().moveTo({tile.midX(), tile.minY() + titleBarDepth});
        hand().doubleClick();
        EXPECT_TRUE(waitFor([&] { return putBack() > putBackBefore; }))
            << "Quillmere saw no maximize:\n" << app->logged().toStdString();
        EXPECT_TRUE(waitFor([&] { return withinTheirColumns({terminal, other}, area); }))
            << "not side by side after the maximize in" << told({area}) << ":"
            << told(leftToRight(frames({terminal, other})));
        const qint64 third = openWindow("Opened after the maximize");
        EXPECT_TRUE(waitFor([&] { return withinTheirColumns({terminal, other, third}, area); }))
            << "the third window did not get its third of" << told({area}) << ":"
            << told(leftToRight(frames({terminal, other, third}))) << "\n"
            << app->logged().toStdString();
        EXPECT_FALSE(app->logged().contains(QRegularExpression(R"(minimum size \d{4}x)")))
            << app->logged().toStdString();
    }

    // A terminal above a window whose title bar the compositor may draw (zenity's text window), split into
    // rows: the user drags the terminal's bottom edge nearly to the bottom of the screen. Once let go the lower
    // window keeps its smallest frame, title bar and all, and the two stand apart inside the padding: a
    // resize that cannot be honoured is limited to what fits.
    void aHandSqueezeLeavesTheNeighbourItsSmallestFrame() {
        const qint64 terminal = wayland.open("weston-terminal");
        const qint64 lower = wayland.openTextWindow("Below the terminal");
        const auto app = start({"--verbose"}, SessionProgram::Log::kept);
        Rect area;
        ASSERT_TRUE(waitFor([&] { return withinTheirColumns({terminal, lower}, area); }))
            << told(leftToRight(frames({terminal, lower})));
        focus(terminal);
        ASSERT_EQ(command({"split"}), 0);
        std::map<qint64, Rect> at;
        const auto inRows = [&] {
            at = frames({terminal, lower});
            return at.size() == 2 && at[terminal].maxY() < at[lower].minY() &&
                   std::abs(at[terminal].width() - at[lower].width()) <= halfACell;
        };
        ASSERT_TRUE(waitFor(inRows)) << "split did not put the terminal above the other:" << told(leftToRight(at));
        const Rect upper = at[terminal];
        // The terminal draws its own frame, whose bottom border takes a press as its edge.
        const Point edge{upper.midX(), upper.maxY() - 2};
        const Point to{edge.x, area.maxY() - padding - 20};
        hand().moveTo(edge);
        hand().leftButton(true);
        const int steps = int(std::ceil((to.y - edge.y) / strideAt(DragPace::handsPace)));
        for (int step = 1; step <= steps; ++step)
            hand().moveTo({edge.x, edge.y + (to.y - edge.y) * step / steps});
        hand().leftButton(false);

        const auto apartInside = [&] {
            at = frames({terminal, lower});
            const Rect inside = area.insetBy(padding, padding);
            return at.size() == 2 && at[terminal].maxY() <= at[lower].minY() &&
                   at[lower].maxY() <= inside.maxY() && at[terminal].minY() >= inside.minY();
        };
        // Once the drag has played out: the compositor, the terminal and Quillmere take its last moves each in
        // its own time, the windows standing apart then for a moment. The edge goes as far as the lower
        // window's smallest frame lets it, which on GNOME is not far.
        std::map<qint64, Rect> before;
        QElapsedTimer still;
        EXPECT_TRUE(waitFor([&] {
            const bool apart = apartInside() && at[terminal].maxY() > upper.maxY() + halfACell;
            if (!apart || at != before)
                still.invalidate();
            else if (!still.isValid())
                still.start();
            before = at;
            return still.isValid() && still.elapsed() >= playedOut;
        }))
            << "the edge was not carried down, or the two overlap or leave the padding of" << told({area})
            << " after the drag from" << told(edge) << ":" << told({at[terminal], at[lower]}) << "\n"
            << app->logged().toStdString();
        EXPECT_FALSE(QTest::qWaitFor([&] { return !apartInside(); }, standsApart))
            << "the two came to overlap after the drag:" << told({at[terminal], at[lower]}) << "\n"
            << app->logged().toStdString();
    }

    // zenity's text window and a plain GTK 4 window are a person's standard windows on every desktop,
    // whatever type the compositor gives them (GNOME 48 makes zenity's GTK 4 window, modal with no parent, a
    // modal dialog): they are tiled side by side.
    void zenitysTextWindowAndAGtk4WindowAreTiledSideBySide() {
        const std::vector<qint64> clients{wayland.openTextWindow("zenity's text"),
                                          wayland.openGtk4Window("GTK 4", "200x120")};
        const auto app = start();
        EXPECT_TRUE(tiledInColumns(clients, 2)) << told(leftToRight(frames(clients)));
    }

    // The Linux desktop's own key bindings typed as a person's hand types them, each chord as one press of
    // its keys named as xdotool names them ("shift+super+2"), through the compositor's own handling of keys.
    virtual void typeChord(const QString& keys) = 0;

    struct Scene {
        qint64 typing = 0;
        qint64 other = 0;
        std::unique_ptr<SessionProgram> app;
    };

    // The window that takes typing and another, tiled, the first focused.
    Scene typingWindowAndAnother() {
        configure([](Settings& settings) {
            settings.keys = defaultKeys(DesktopWords::linuxDesktop);
            settings.followAfterSending = false;
        });
        Scene scene{wayland.openTypingWindow("Typed into"), openWindow("Beside it"), nullptr};
        scene.app = start({"--verbose"}, SessionProgram::Log::kept);
        EXPECT_TRUE(tiledInColumns({scene.typing, scene.other}, 2))
            << told(leftToRight(frames({scene.typing, scene.other})));
        // The hand on the pointer sends away GNOME's overview, in which what is typed searches.
        hand().moveTo({800, 500});
        focus(scene.typing);
        return scene;
    }

    int workspaceOf(qint64 pid) { return desktop().read().windows[pid].workspace; }

    // The chord sends the window to that desktop, and typed nothing into it.
    void sends(const Scene& scene, const QString& keys, int workspace) {
        typeChord(keys);
        EXPECT_TRUE(waitFor([&] { return workspaceOf(scene.typing) == workspace; }))
            << keys.toStdString() << " did not send the window to desktop " << workspace << ":"
            << wayland.typed(scene.typing).toStdString();
    }
    // The chord shows that desktop, and the window that takes typing gets the focus there.
    void shows(const Scene& scene, const QString& keys, int workspace) {
        typeChord(keys);
        EXPECT_TRUE(waitFor([&] { return desktop().read().workspace == workspace; }))
            << keys.toStdString() << " did not show desktop " << workspace;
        focus(scene.typing);
    }
    // Nothing but a plain key typed last reached the window: it had the focus, and no chord typed into it.
    void typedOnlyAPlainKey(const Scene& scene) {
        focus(scene.typing);
        typeChord("x");
        EXPECT_TRUE(waitFor([&] { return !wayland.typed(scene.typing).isEmpty(); }))
            << "the window got no key";
        EXPECT_EQ(wayland.typed(scene.typing).toStdString(), "x");
    }

    // One chord of each kind: Super with a letter, Shift with a letter, a digit and a punctuation mark,
    // Ctrl+Alt, and an arrow. Each acts and sends the compositor nothing to type: the window that takes
    // typing has the focus at every press, and holds only what is typed last, a plain key.
    void eachKindOfChordActsAndTypesNothing() {
        const Scene scene = typingWindowAndAnother();
        const std::vector<qint64> clients{scene.typing, scene.other};
        const bool typingOnTheLeft = Columns<qint64>::of(frames(clients)).windows.front() == scene.typing;
        typeChord(typingOnTheLeft ? "shift+super+l" : "shift+super+h");
        const std::vector<qint64> swapped =
            typingOnTheLeft ? std::vector{scene.other, scene.typing} : std::vector{scene.typing, scene.other};
        EXPECT_TRUE(waitFor([&] { return standInOrder(clients, swapped); }))
            << "Shift+Super+L or H did not swap:" << told(leftToRight(frames(clients)));

        typeChord("super+f");
        EXPECT_TRUE(tiledInColumns({scene.other}, 1)) << "Super+F did not float the focused window";
        typeChord("super+f");
        EXPECT_TRUE(tiledInColumns(clients, 2)) << "Super+F did not tile the window again";

        sends(scene, "shift+super+2", 2);
        shows(scene, "ctrl+alt+super+2", 2);
        sends(scene, "shift+super+comma", 1);
        shows(scene, "ctrl+alt+super+1", 1);

        const auto height = [&] { return desktop().read().windows[scene.typing].frame.size.height; };
        const double workHeight = desktop().read().workArea.size.height;
        typeChord("ctrl+alt+super+k");
        EXPECT_TRUE(waitFor([&] { return height() < workHeight * 0.75; }))
            << "Ctrl+Alt+Super+K did not place it";
        // The band a placed window is given stands where the layout has it: the command is what tells.
        typeChord("ctrl+alt+super+Up");
        EXPECT_TRUE(waitFor([&] { return scene.app->logged().contains("command place column"); }))
            << "Ctrl+Alt+Super+Up did not place the window in a column";

        typedOnlyAPlainKey(scene);
    }

    WaylandClients wayland;

  private:
    // Three clients tiled by Quillmere, running on Qt's Wayland platform with the border shown round the
    // focused one and taking commands, and no session saved yet, so that the session found afterwards is the
    // one its end saved; the compositor's process, 0 where the session does not name it. The border is the
    // first of Quillmere's windows to meet a compositor gone: it hides as the bridge's session ends.
    struct EndingScene {
        std::unique_ptr<SessionProgram> app;
        bool tiled = false;
        pid_t compositor = 0;
    };
    EndingScene threeTiledAndNoSessionSaved() {
        turnOn(FocusFeedback::border);
        const auto clients = open(3);
        EndingScene scene{.app = startOnQtsWaylandPlatform()};
        const auto tiled = tiledInColumns(clients, 3);
        scene.tiled = tiled.has_value() && started();
        if (tiled) {
            focus(tiled->windows[0]);
            EXPECT_TRUE(waitFor([&] { return bordered(scene.app->pid(), tiled->windows[0]); }))
                << "no border round the focused window; bottom to top:" << stacked(scene.app->pid(), clients);
        }
        EXPECT_TRUE(scene.tiled) << told(leftToRight(frames(clients)));
        std::filesystem::remove(user.sessionFile());
        scene.compositor = pid_t(desktop().compositor());
        EXPECT_NE(scene.compositor, 0) << "the session does not name its compositor";
        return scene;
    }

    // The session file holds the windows, each with its application.
    void expectSessionSavedWith(std::size_t windows) {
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
        EXPECT_EQ(kept, windows) << saved;
    }

    std::vector<qint64> openTerminals(int count) {
        std::vector<qint64> terminals;
        for (int i = 0; i < count; ++i)
            terminals.push_back(wayland.open("weston-terminal"));
        return terminals;
    }

    // Whether the terminals stand in columns across the work area, which `area` is set to.
    bool withinTheirColumns(const std::vector<qint64>& terminals, Rect& area) {
        constexpr double halfCell = 12;
        const DesktopUnderTest::Reading reading = desktop().read();
        area = reading.workArea;
        const std::vector<Rect> columns = leftToRight(framesIn(reading, terminals));
        if (columns.size() != terminals.size())
            return false;
        const double count = double(terminals.size());
        const double share = (area.width() - 2 * padding - (count - 1) * gap) / count;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // Within what the layout's rounding shares out, as for any window in columns.
            const double left = area.minX() + padding + double(i) * (share + gap);
            if (std::abs(columns[i].minX() - left) > 4 || columns[i].minY() != area.minY() + padding ||
                columns[i].width() > share + halfCell || columns[i].width() < share - 40 ||
                columns[i].maxY() > area.maxY() - padding + halfCell)
                return false;
        }
        return true;
    }

    // Whether the shade, a window of the application's that covers all the clients' windows, stands above the
    // client's window; none while either is not shown.
    std::optional<bool> shaded(qint64 app, qint64 client, const std::vector<qint64>& clients) {
        const DesktopUnderTest::Reading reading = desktop().read();
        const std::map<qint64, Rect> covered = framesIn(reading, clients);
        const auto covers = [&](const Rect& frame) {
            return covered.size() == clients.size() && std::ranges::all_of(covered, [&](const auto& window) {
                       return frame.intersection(window.second) == window.second;
                   });
        };
        const auto& stacking = reading.stacking;
        const auto shade = std::ranges::find_if(stacking, [&](const DesktopUnderTest::Stacked& window) {
            return window.pid == app && covers(window.frame);
        });
        const auto window = std::ranges::find_if(
            stacking, [&](const DesktopUnderTest::Stacked& stacked) { return stacked.pid == client; });
        if (shade == stacking.end() || window == stacking.end())
            return std::nullopt;
        return shade > window;
    }

    // Whether the feedback stands for the focused one of the two clients: the border round it, or the shade
    // over the other and under it.
    bool feedbackStandsFor(FocusFeedback feedback, qint64 app, qint64 focused,
                           const std::vector<qint64>& clients) {
        if (feedback == FocusFeedback::border)
            return bordered(app, focused);
        const qint64 other = clients[0] == focused ? clients[1] : clients[0];
        return shaded(app, other, clients) == true && shaded(app, focused, clients) == false;
    }

  protected:
    // Whether a window of the application's goes round the client's, as the border does.
    bool bordered(qint64 app, qint64 client) {
        const DesktopUnderTest::Reading reading = desktop().read();
        const auto window = reading.windows.find(client);
        return window != reading.windows.end() &&
               std::ranges::any_of(reading.stacking, [&](const DesktopUnderTest::Stacked& stacked) {
                   return stacked.pid == app && surrounds(stacked.frame, window->second.frame);
               });
    }

    // Whether a window of the application's goes round one of the clients' windows on the workspace shown
    // that has no focus, and round none that has it, as a border left behind would. The shade covers a whole
    // output, and so goes round a window that fills one; two windows may stand in one frame.
    bool borderLeftRoundAnUnfocusedWindow(qint64 app, const std::vector<qint64>& clients) {
        const DesktopUnderTest::Reading reading = desktop().read();
        const auto shade = [&](const Rect& frame) {
            return std::ranges::any_of(reading.workAreas,
                                       [&](const Rect& area) { return frame.intersection(area) == area; });
        };
        const auto roundOne = [&](const Rect& frame, bool focused) {
            return std::ranges::any_of(clients, [&](qint64 client) {
                const auto window = reading.windows.find(client);
                return window != reading.windows.end() && window->second.focused == focused &&
                       window->second.workspace == reading.workspace &&
                       surrounds(frame, window->second.frame);
            });
        };
        return std::ranges::any_of(reading.stacking, [&](const DesktopUnderTest::Stacked& stacked) {
            return stacked.pid == app && !shade(stacked.frame) && roundOne(stacked.frame, false) &&
                   !roundOne(stacked.frame, true);
        });
    }

    // Whether the frame goes round the window just outside it, as the border's does.
    static bool surrounds(const Rect& frame, const Rect& window) {
        constexpr double outside = 8;
        return frame.intersection(window) == window && window.minX() - frame.minX() <= outside &&
               window.minY() - frame.minY() <= outside && frame.maxX() - window.maxX() <= outside &&
               frame.maxY() - window.maxY() <= outside;
    }

    std::string ownFrames(qint64 app) {
        std::vector<Rect> own;
        for (const DesktopUnderTest::Stacked& window : desktop().read().stacking)
            if (window.pid == app)
                own.push_back(window.frame);
        return told(own);
    }

    // The stacking order of the application's windows, by their frames, and the clients', by their number,
    // and which window has the focus, whoever's it is: a click the focus did not follow tells where it went.
    std::string stacked(qint64 app, const std::vector<qint64>& clients) {
        std::string order;
        std::string focus = " none";
        for (const DesktopUnderTest::Stacked& window : desktop().read().stacking) {
            const auto client = std::ranges::find(clients, window.pid);
            std::string named;
            if (client != clients.end())
                named = " client " + std::to_string(client - clients.begin() + 1);
            else if (window.pid == app)
                named = " Quillmere's" + told({window.frame});
            order += named;
            if (window.focused)
                focus = named.empty() ? " \"" + window.title.toStdString() + "\" of process " +
                                            std::to_string(window.pid) + told({window.frame})
                                      : named;
        }
        return order + "; the focus on" + focus;
    }

    // How far above the bottom of its tile a window is let go low in it: as far down as KWin carries a window
    // by its title bar, whichever client draws it.
    static constexpr double lowInTheTile = 200;

    // How far below its top a window's title bar is pressed, whoever draws it: the compositor's frame or the
    // client's header bar.
    static constexpr double titleBarDepth = 12;

    // The slots of `count` columns across the work area, as the layout shares it out but for its rounding.
    static std::vector<Rect> columnSlots(const Rect& area, std::size_t count) {
        const double share = (area.width() - 2 * padding - double(count - 1) * gap) / double(count);
        std::vector<Rect> slots;
        for (std::size_t i = 0; i < count; ++i)
            slots.push_back(Rect(std::round(area.minX() + padding + double(i) * (share + gap)),
                                 area.minY() + padding, share, area.height() - 2 * padding));
        return slots;
    }

    // A terminal's window on its slot: its top left corner there, and within a cell of its size, whichever
    // way its version rounds it to whole cells.
    static bool withinACell(const Rect& frame, const Rect& slot) {
        constexpr double cell = 24;
        return std::abs(frame.minX() - slot.minX()) <= 4 && std::abs(frame.minY() - slot.minY()) <= 2 &&
               std::abs(frame.width() - slot.width()) < cell &&
               std::abs(frame.height() - slot.height()) < cell;
    }

    // Presses the title bar of the window on its tile and carries it at the pace asked to `to`, where the
    // button is let go once the compositor holds the window there. The compositor takes the window when its
    // client asks it to, a terminal on the press, GTK once the pointer has passed its drag threshold, and the
    // request comes whenever the client runs: the pointer's travel before it is not the window's. So the
    // pointer nudges on a few points at a time until the compositor holds the window, and only then sets
    // out: the window comes the whole way with it, as far from the pointer as it was taken, but for the snap
    // of its edges to others'. Held there, the neighbour keeps its tile: a move re-tiles nothing until it is
    // let go, where an edge drag would have re-tiled by now, once the pointer rested for a moment.
    void dragByTitleBar(qint64 pid, const Rect& tile, Point to, DragPace pace,
                        const std::function<bool()>& neighbourOnItsTile) {
        const Point from{tile.midX(), tile.minY() + titleBarDepth};
        const auto along = [](Point start, Point end, double share) {
            return Point{start.x + (end.x - start.x) * share, start.y + (end.y - start.y) * share};
        };
        DesktopUnderTest::Reading reading;
        DesktopUnderTest::Window window;
        const auto read = [&] {
            reading = desktop().read();
            const auto found = reading.windows.find(pid);
            window = found != reading.windows.end() ? found->second : DesktopUnderTest::Window{};
        };
        const auto toldWindow = [&] {
            return told({window.frame}) + (window.held ? " held" : " not held") + ", the pointer at" +
                   told(reading.pointer);
        };
        hand().moveTo(from);
        hand().leftButton(true);

        const double distance = std::hypot(to.x - from.x, to.y - from.y);
        double nudged = 0;
        const bool taken = waitFor([&] {
            read();
            if (!window.held && nudged < mostNudged) {
                nudged += nudge;
                hand().moveTo(along(from, to, nudged / distance));
            }
            return window.held;
        });
        EXPECT_TRUE(taken) << "the compositor did not take the window with the pointer nudged " << nudged
                           << " points on from the press; it stands at" << toldWindow();
        const Point takenAt = reading.pointer;
        const Point offset{window.frame.minX() - takenAt.x, window.frame.minY() - takenAt.y};

        const double travel = std::hypot(to.x - takenAt.x, to.y - takenAt.y);
        const int steps = pace == DragPace::oneMotion ? 1 : int(std::ceil(travel / strideAt(pace)));
        int step = 0;
        const auto heldThere = [&] {
            step = std::min(step + 1, steps);
            hand().moveTo(along(takenAt, to, double(step) / steps));
            read();
            return step == steps && window.held &&
                   std::abs(window.frame.minX() - (to.x + offset.x)) <= snap &&
                   std::abs(window.frame.minY() - (to.y + offset.y)) <= snap;
        };
        EXPECT_TRUE(taken && waitFor(heldThere))
            << "the compositor did not carry the window with the pointer to where it lets go, at"
            << told({Rect(to.x + offset.x, to.y + offset.y, window.frame.width(), window.frame.height())})
            << ", as taken at" << told(offset) << " from the pointer at" << told(takenAt) << "; it stands at"
            << toldWindow();
        EXPECT_FALSE(QTest::qWaitFor([&] { return !neighbourOnItsTile(); }, restAtTheDropPoint))
            << "the neighbour was re-tiled while the window was held";
        hand().leftButton(false);
    }

    // How far the pointer goes on from the press, a few points at a time, for the compositor to take the
    // window: past GTK's drag threshold of 8 points, twice over at a scale of 2.
    static constexpr double nudge = 4, mostNudged = 48;
    // How far the compositor pulls a carried window's edge onto another's or the screen's: KWin snaps within
    // 10 points, Mutter resists within 16.
    static constexpr double snap = 16;
    static double strideAt(DragPace pace) { return pace == DragPace::handsPace ? 16 : 45; }
    // A font whose cells are about 33 points high, and half the height of a small font's cell, which a
    // terminal may round its frame by in either direction.
    static constexpr int fontSize = 28;
    static constexpr double aCell = 33, halfACell = 12;
    // A little past the time the compositor's bridge asks a frame again before it gives up and tells where
    // the window stands: 31.5 s.
    static constexpr int compositorGivesUp = 40000;
    // A few times the pause after which the gestures re-tile live during an edge drag.
    static constexpr int restAtTheDropPoint = 200;
    // Longer than the bridge's first asks again after a frame its client kept: a window put over its
    // neighbour by a late answer is so by then.
    static constexpr int standsApart = 3000;
    // How long windows stand still once a drag has played out.
    static constexpr int playedOut = 1000;
};

} // namespace quillmere
