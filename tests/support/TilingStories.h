#pragma once

// The stories of the real application that every desktop tells alike: a returning user starts Quillmere
// beside real clients, and commands and hot keys rearrange them and switch workspaces. What stands where is
// read from the desktop itself, through the desktop under test.

#include "core/Geometry.h"
#include "support/BuildPaths.h"
#include "support/Columns.h"
#include "support/DesktopUnderTest.h"
#include "support/ReturningUser.h"
#include "support/SessionProgram.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace quillmere {

// Quillmere's feedback around the focused window: a border round it, or a shade over the rest of its screen.
enum class FocusFeedback { border, dimming };

class TilingStories : public testing::Test {
  protected:
    static constexpr double padding = ReturningUser::padding, gap = ReturningUser::gap;

    virtual DesktopUnderTest& desktop() = 0;
    // Opens a window that takes any frame it is given, on the workspace shown; its client's process id.
    virtual qint64 openWindow(const QString& title) = 0;

    // Each story starts on the first workspace.
    void TearDown() override { desktop().showWorkspace(1); }

    void configure(const std::function<void(Settings&)>& change = {}) { user.configure(change); }
    void turnOn(FocusFeedback feedback) {
        configure([&](Settings& settings) {
            (feedback == FocusFeedback::border ? settings.activeBorder : settings.dimInactive) = true;
        });
    }

    // Quillmere's start is work of its own, not the desktop's answer: loading Qt and, in a sanitized build,
    // the sanitizers take seconds of processor time that two cores shared with other work hand out slowly.
    // Only a start that hangs takes this long.
    static constexpr int startPatience = 30000;

    // Starts Quillmere and waits until it takes commands, which it does once it has laid out the windows it
    // found, so that the waits that follow are spent on what it does rather than on its start.
    std::unique_ptr<SessionProgram> start(const QStringList& arguments = {},
                                          SessionProgram::Log log = SessionProgram::Log::forwarded) {
        return onceStarted(std::make_unique<SessionProgram>(quillmere(), arguments,
                                                            QProcessEnvironment::systemEnvironment(), log));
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

    // Started as a user's session runs it, with its own windows shown, the feedback around the focused window
    // among them.
    virtual std::unique_ptr<SessionProgram>
    startShowingItsWindows(const QStringList& arguments = {},
                           SessionProgram::Log log = SessionProgram::Log::forwarded) {
        return start(arguments, log);
    }
    // Whether the desktop shows the feedback around the focused window, where it is a window the desktop
    // manages and may focus; on X11 it is one no window manager manages, which a story need not wait for.
    virtual bool feedbackShown(const SessionProgram&) { return true; }

    // Runs a command through the command line, once the running copy takes commands: its status, what it
    // said passed on. A command that waits for a compositor slow to tell what happened before it, or that the
    // running copy took but did not answer within the command line's wait (status 4 both, as a loaded
    // machine makes them), is still carried out, in the order the commands came: it counts as carried out,
    // and the story waits for what it does as for any other.
    int command(const QStringList& words) {
        const Ran ran = run(words);
        if (ran.waited) {
            std::cout << "\"" << words.join(' ').toStdString() << "\" was not answered at once\n";
            return 0;
        }
        return ran.status;
    }

    // Whether the command was carried out at once: the running copy answered, and so did the compositor
    // about what happened before it. A command that waits tells nothing of whether the compositor is back.
    bool carriedOutAtOnce(const QStringList& words) {
        const Ran ran = run(words);
        return ran.status == 0 && !ran.waited;
    }

    struct Ran {
        int status;
        bool waited;
    };
    Ran run(const QStringList& words) {
        EXPECT_TRUE(started()) << "commands were not accepted in time";
        SessionProgram program(quillmere(), words, QProcessEnvironment::systemEnvironment(),
                               SessionProgram::Log::kept);
        const int status = program.wait();
        const QString said = program.logged();
        std::cerr << said.toStdString();
        const bool later = said.contains("has told what happened before it; it is slow to answer") ||
                           said.contains("the command may still be carried out");
        return {status, status == 4 && later};
    }

    std::vector<qint64> open(int count) {
        std::vector<qint64> opened;
        for (int i = 0; i < count; ++i)
            opened.push_back(openWindow(QStringLiteral("Tiled %1").arg(i + 1)));
        return opened;
    }

    // The frames of the clients' windows, by process, as the desktop has them.
    std::map<qint64, Rect> frames(const std::vector<qint64>& pids) {
        return framesIn(desktop().read(), pids);
    }

    // Once the clients' windows stand in columns across the work area; none when they do not in time.
    std::optional<Columns<qint64>> tiledInColumns(const std::vector<qint64>& pids, std::size_t count) {
        std::map<qint64, Rect> at;
        if (!waitFor([&] {
                const DesktopUnderTest::Reading reading = desktop().read();
                at = framesIn(reading, pids);
                return inColumns(leftToRight(at), count, reading.workArea, padding, gap);
            }))
            return std::nullopt;
        return Columns<qint64>::of(at);
    }

    bool standIn(const std::vector<qint64>& pids, const std::vector<Rect>& slots,
                 const std::vector<qint64>& order) {
        return quillmere::standIn(frames(pids), slots, order);
    }

    // The windows stand from left to right in this order, tiled across the work area. Not in the slots they
    // had before: a client that keeps a frame a little wider than its tile (zenity's buttons) teaches
    // Quillmere its smallest width, and the next layout gives it that, its neighbours a little less.
    bool standInOrder(const std::vector<qint64>& pids, const std::vector<qint64>& order) {
        const DesktopUnderTest::Reading reading = desktop().read();
        const std::map<qint64, Rect> at = framesIn(reading, pids);
        return Columns<qint64>::of(at).windows == order &&
               tiledWithin(at, order.size(), reading.workArea, padding, gap);
    }

    // Two windows tiled in columns by a copy that shows the feedback turned on, the left one focused; the
    // columns are none when the windows were not tiled in time.
    struct FeedbackScene {
        std::vector<qint64> clients;
        std::unique_ptr<SessionProgram> app;
        std::optional<Columns<qint64>> tiled;
    };
    FeedbackScene twoWindowsWithTheFeedbackOn(FocusFeedback feedback) {
        turnOn(feedback);
        FeedbackScene scene{open(2), startShowingItsWindows(), std::nullopt};
        scene.tiled = tiledInColumns(scene.clients, 2);
        if (scene.tiled)
            focus(scene.tiled->windows[0]);
        return scene;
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

    // A person's first run: the guide opens, then a window opens after it, as an application started with the
    // session does, and is tiled across the screen. The guide stays in front of it, and once the user has
    // clicked that window, the window keeps the focus while the guide waits in front.
    void theGuideStaysInFrontOfAWindowThatOpensAfterIt() {
        const QString guide = "Welcome to Quillmere";
        const QString later = "Opened after the guide";
        user.forgetTheGuide();
        const auto app = startShowingItsWindows();
        std::vector<QString> stacking;
        const auto read = [&] {
            stacking.clear();
            for (const DesktopUnderTest::Stacked& window : desktop().read().stacking)
                stacking.push_back(window.title);
        };
        const auto place = [&](const QString& title) { return std::ranges::find(stacking, title); };
        const auto guideInFront = [&] {
            read();
            return place(guide) != stacking.end() && place(later) != stacking.end() &&
                   place(guide) > place(later);
        };
        const auto toldStacking = [&] {
            return " stacking from the bottom: " +
                   QStringList(stacking.begin(), stacking.end()).join(", ").toStdString();
        };
        ASSERT_TRUE(waitFor([&] {
            read();
            return place(guide) != stacking.end();
        })) << "the guide did not open";

        const qint64 window = openWindow(later);
        ASSERT_TRUE(tiledInColumns({window}, 1)) << told(leftToRight(frames({window})));
        EXPECT_TRUE(guideInFront()) << "the window that opened after the guide covers it;" << toldStacking();
        focus(window);
        const auto focused = [&] {
            const DesktopUnderTest::Reading reading = desktop().read();
            return reading.windows.contains(window) && reading.windows.at(window).focused;
        };
        EXPECT_FALSE(QTest::qWaitFor([&] { return !focused() || !guideInFront(); }, 3000))
            << (focused() ? "the window covers the guide;" : "the guide took the focus from the window;")
            << toldStacking();
    }

    void threeWindowsOpenAndAreTiledInColumns() {
        const auto clients = open(3);
        const auto app = start();

        EXPECT_TRUE(tiledInColumns(clients, 3))
            << "the windows were not tiled in columns in time:" << told(leftToRight(frames(clients)));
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

        EXPECT_TRUE(waitFor([&] { return standInOrder(clients, {second, first, third}); })) << "the focused window did not trade places with its eastern neighbour:"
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

    // With a border round the focused window, or the rest dimmed, a switch to the second desktop shows it and
    // stays there: the feedback stands on every desktop, and the desktop switched to must not give the focus
    // back to a window of the one left, which would switch back to it.
    void aDesktopSwitchStaysWithTheFocusFeedbackOn(FocusFeedback feedback) {
        const FeedbackScene scene = twoWindowsWithTheFeedbackOn(feedback);
        ASSERT_TRUE(scene.tiled) << told(leftToRight(frames(scene.clients)));
        ASSERT_TRUE(waitFor([&] { return feedbackShown(*scene.app); })) << "the feedback was not shown";

        ASSERT_EQ(command({"space", "2"}), 0);
        EXPECT_TRUE(waitFor([&] { return desktop().read().workspace == 2; }))
            << "the second desktop is not shown";
        EXPECT_FALSE(QTest::qWaitFor([&] { return desktop().read().workspace != 2; }, 1000))
            << "the desktop went back to " << desktop().read().workspace;
    }

    // Right after Quillmere showed the second workspace and the first again, the user shows the second with
    // the desktop's own key: it stays, where Quillmere took the user's switch for the desktop bouncing back
    // from its own and switched back. The key comes as soon as the command has switched, while Quillmere
    // still watches for a bounce.
    void theUsersOwnSwitchRightAfterQuillmeresStays() {
        const auto clients = open(1);
        const auto app = start();
        ASSERT_TRUE(tiledInColumns(clients, 1)) << told(leftToRight(frames(clients)));
        ASSERT_EQ(command({"space", "2"}), 0);
        ASSERT_TRUE(waitFor([&] { return desktop().read().workspace == 2; })) << "the second is not shown";
        ASSERT_EQ(command({"space", "1"}), 0);

        desktop().pressTheKeyOfTheSecondWorkspace();
        EXPECT_TRUE(waitFor([&] { return desktop().read().workspace == 2; }))
            << "the desktop's key did not show the second workspace";
        EXPECT_FALSE(QTest::qWaitFor([&] { return desktop().read().workspace != 2; }, 1500))
            << "the desktop went back to " << desktop().read().workspace;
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
            })) << "the swap did not reach the screen:" << told(leftToRight(frames(clients)));
            arranged = frames(clients);
            EXPECT_EQ(app->stop(), 0);
        }

        const auto again = start();
        ASSERT_EQ(command({"balance"}), 0);
        EXPECT_TRUE(waitFor([&] { return frames(clients) == arranged; }))
            << "the windows did not keep the order they had before the restart:"
            << told(leftToRight(frames(clients)));
    }

    // The user sends a window to the second output, turns that output off and on again: while it is off its
    // window joins the others, and back, the window is where it was and the others share the first output
    // again, as with a monitor unplugged and plugged back.
    // The windows stand in whatever shape the output's proportions give: in columns on a landscape output, in
    // rows on a portrait one (the halves of an X11 screen).
    void anOutputTurnedOffAndOnAgainGetsItsLayoutBack() {
        const auto clients = open(3);
        const auto app = start();
        ASSERT_TRUE(waitFor([&] { return tiledOn(clients, 3, 0); }))
            << "the windows were not tiled on the first output:" << told(leftToRight(frames(clients)));
        const qint64 sent = clients[2];
        const std::vector<qint64> stayed{clients[0], clients[1]};
        focus(sent);
        ASSERT_EQ(command({"send", "display", "next"}), 0);
        ASSERT_TRUE(waitFor([&] { return tiledOn({sent}, 1, 1) && tiledOn(stayed, 2, 0); }))
            << "the window was not sent to the second output:" << told(leftToRight(frames(clients)));
        const std::map<qint64, Rect> arranged = frames(clients);

        desktop().turnSecondOutput(false);
        EXPECT_TRUE(waitFor([&] { return desktop().read().workAreas.size() == 1 && tiledOn(clients, 3, 0); }))
            << "the window of the output turned off did not join the others ("
            << desktop().read().workAreas.size() << " outputs):" << told(leftToRight(frames(clients)));

        desktop().turnSecondOutput(true);
        EXPECT_TRUE(waitFor([&] {
            return frames({sent}) == std::map{std::pair{sent, arranged.at(sent)}} && tiledOn(stayed, 2, 0);
        })) << "the layouts were not given back:"
            << told(leftToRight(frames(clients))) << " instead of" << told(leftToRight(arranged));
    }

    // A window on every workspace that stands on the second output when Quillmere starts is tiled there, the
    // others on the first: a window on no one workspace belongs to the output it stands on.
    void aWindowOnEveryWorkspaceIsTiledOnTheOutputItStandsOn() {
        const auto clients = open(3);
        const qint64 everywhere = clients[2];
        const std::vector<qint64> others{clients[0], clients[1]};
        // Moved once the desktop shows it, and there only once shown there: a place given before is lost
        // where a Wayland compositor places it, as GNOME Shell does a window it sized but has not shown yet.
        ASSERT_TRUE(waitFor([&] {
            const DesktopUnderTest::Reading reading = desktop().read();
            const auto window = reading.windows.find(everywhere);
            if (window == reading.windows.end() || !window->second.shown ||
                window->second.frame.size.width <= 0)
                return false;
            if (reading.workAreas.size() == 2 && window->second.workspace == 0 &&
                reading.workAreas[1].contains(window->second.frame.center()))
                return true;
            desktop().putOnEveryWorkspaceOnTheSecondOutput(everywhere);
            return false;
        })) << "the window is not on every workspace on the second output:"
            << toldOutputs(desktop().read(), everywhere);
        // Every step logged and told after what went wrong, so that a window tiled on the wrong output shows
        // where Quillmere took it to stand.
        const auto app = start({"--verbose"}, SessionProgram::Log::kept);

        EXPECT_TRUE(waitFor([&] { return tiledOn({everywhere}, 1, 1) && tiledOn(others, 2, 0); }))
            << "the windows were not tiled on the outputs they stand on:"
            << told(leftToRight(frames(clients))) << ";" << toldOutputs(desktop().read(), everywhere)
            << "; Quillmere's log:\n"
            << app->logged().toStdString();
    }

    // The outputs and the workspace shown, and the window's workspace and frame, as the desktop has them.
    static std::string toldOutputs(const DesktopUnderTest::Reading& reading, qint64 pid) {
        std::string text = " outputs" + told(reading.workAreas) + ", workspace " +
                           std::to_string(reading.workspace) + " shown, window " + std::to_string(pid);
        const auto window = reading.windows.find(pid);
        if (window == reading.windows.end())
            return text + " not there";
        return text + (window->second.shown ? "" : " (not shown yet)") + " on workspace " +
               std::to_string(window->second.workspace) + " (0: every one) at" + told({window->second.frame});
    }

    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quillmere-tiling-stories-" + std::to_string(::getpid()));
    ReturningUser user{folder};

    static QString quillmere() { return QString(buildPaths::programs) + "/quillmere"; }

    static std::map<qint64, Rect> framesIn(const DesktopUnderTest::Reading& reading,
                                           const std::vector<qint64>& pids) {
        std::map<qint64, Rect> found;
        for (const qint64 pid : pids)
            if (const auto window = reading.windows.find(pid); window != reading.windows.end())
                found[pid] = window->second.frame;
        return found;
    }

    // Whether the windows are tiled on the output now, in whatever shape.
    bool tiledOn(const std::vector<qint64>& pids, std::size_t count, std::size_t output) {
        const DesktopUnderTest::Reading reading = desktop().read();
        return output < reading.workAreas.size() &&
               tiledWithin(framesIn(reading, pids), count, reading.workAreas[output], padding, gap);
    }
};

inline std::string named(FocusFeedback feedback) {
    return feedback == FocusFeedback::border ? "Border" : "Dimming";
}

inline void PrintTo(FocusFeedback feedback, std::ostream* out) {
    *out << named(feedback);
}

inline std::string byFeedback(const testing::TestParamInfo<FocusFeedback>& info) {
    return named(info.param);
}

// Names the two ways of asking for swap east in a parameterised story.
inline std::string byCommandOrHotKey(const testing::TestParamInfo<bool>& info) {
    return info.param ? "ByHotKey" : "ByCommand";
}

} // namespace quillmere
