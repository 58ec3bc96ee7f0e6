#pragma once

// A user's day on a real desktop, drawn from a seed: with the focus border, the dimming and the spacing on,
// ordinary events one after the other (windows opened, closed by command and by their client's death,
// resizing themselves, dragged by their title bars after a key or none, maximized by a double-click, resized
// by a drag of an edge, stopped a while, the desktop's own key for the next Desktop, Quillmere's commands,
// and what the desktop has of its own), each followed by what holds whatever came before: the compositor and
// Quillmere run, every window stands in a tile of its Desktop, and the exit status of each command tells what
// it did. Each story tries one thing on a quiet path; the day tries them
// after one another.
// QUILLMERE_DAY_SEED and QUILLMERE_DAY_STEPS live another day, or a longer one. A failure tells the seed and
// the steps that led to it, and the end of Quillmere's log.

#include "kwin/support/PointerHand.h"
#include "support/TilingStories.h"

#include <QElapsedTimer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace quillmere {

template <class Stories> class DayStory : public Stories {
  protected:
    using Reading = DesktopUnderTest::Reading;
    using Stories::command;
    using Stories::desktop;
    using Stories::waitFor;

    // What each desktop does in its own way.
    virtual qint64 openDayWindow(const QString& title) = 0;
    // Ends the client at once, as a crash does, which takes its window with it.
    virtual void killClient(qint64 pid) = 0;
    virtual void resizeItself(qint64 pid, QSize size) = 0;
    virtual PointerHand& pointer() = 0;
    // Where a press takes the window by its title bar, whoever draws it.
    virtual Point titleBarOf(qint64 pid, const Rect& frame) = 0;
    // Where a press takes the edge a window shares with what stands east of it, or south, to resize it,
    // whoever draws it: the window's own edge, or where a neighbour's covers it, the neighbour's. None where
    // the desktop gives no edge there.
    struct EdgePress {
        Point at;
        bool neighbours = false;
    };
    virtual std::optional<EdgePress> edgeOf(qint64 pid, const Rect& frame, bool east) = 0;
    // Presses keys as one chord, named as xdotool names them ("shift+super+x").
    virtual void type(const QString& keys) = 0;
    // Whether a window of Quillmere's goes round a window of the clients' that has no focus, as a border
    // left behind would; where the desktop shows Quillmere's windows among its own.
    virtual bool borderRoundAnUnfocusedWindow(qint64, const std::vector<qint64>&) { return false; }
    // A step of the desktop's own, where it has one: GNOME's extension turned off and on again.
    virtual bool hasStepOfItsOwn() const { return false; }
    virtual std::string stepOfItsOwn(std::mt19937&) { return {}; }

    // Lives the day the environment names, else the short one given.
    void liveADay(std::uint32_t seed, int steps) {
        if (const char* named = std::getenv("QUILLMERE_DAY_SEED"))
            seed = std::uint32_t(std::strtoul(named, nullptr, 10));
        if (const char* named = std::getenv("QUILLMERE_DAY_STEPS"))
            steps = std::atoi(named);
        std::cout << "the day of seed " << seed << ", " << steps << " steps\n";
        // A client that ended by itself may still be told to resize.
        std::signal(SIGPIPE, SIG_IGN);
        std::mt19937 random(seed);
        // The keys a Linux user has from the start.
        this->configure([](Settings& settings) {
            settings.keys = Settings::default_(DesktopWords::linuxDesktop).keys;
            settings.activeBorder = true;
            settings.dimInactive = true;
            // As X11 and the Wayland desktops name the day's clients.
            for (const char* app : {"QuillmereTest", "gjs"})
                settings.floatTitles.push_back({app, "^Floating"});
        });
        for (int i = 0; i < 2; ++i)
            opened(openDayWindow(QStringLiteral("Day %1").arg(i + 1)));
        app_ = this->startShowingItsWindows({"--verbose"}, SessionProgram::Log::kept);
        said_.push_back("Quillmere started beside two windows");
        checkTheDay();
        for (int step = 1; step <= steps && !this->HasFailure(); ++step) {
            said_.push_back(std::to_string(step) + ". " + take(step, random));
            std::cout << said_.back() << std::endl;
            if (!this->HasFailure())
                checkTheDay();
        }
        if (this->HasFailure())
            ADD_FAILURE() << "the day of seed " << seed << " (QUILLMERE_DAY_SEED=" << seed
                          << " QUILLMERE_DAY_STEPS=" << steps << "):\n"
                          << toldSteps() << "the compositor "
                          << (running(desktop().compositor()) ? "runs" : "is gone") << ", Quillmere "
                          << (running(app_->pid()) ? "runs" : "is gone") << "; the end of Quillmere's log:\n"
                          << tailOf(app_->logged(), 120);
    }

    std::unique_ptr<SessionProgram> app_;

  private:
    enum class Step {
        open,
        openFloating,
        closeByCommand,
        kill,
        resizeItself,
        drag,
        desktopKey,
        command,
        stop,
        maximize,
        edgeDrag,
        ownStep
    };

    // Weighed as a day goes: mostly commands and drags, now and then a window more or less; only what the
    // Desktop shown allows.
    Step draw(const std::vector<qint64>& here, std::mt19937& random) {
        const bool some = !here.empty();
        const std::vector<std::pair<Step, int>> weights{{Step::open, here.size() < 2       ? 6
                                                                     : clients_.size() < 6 ? 3
                                                                                           : 0},
                                                        {Step::openFloating, clients_.size() < 6 ? 1 : 0},
                                                        {Step::closeByCommand, some ? 2 : 0},
                                                        {Step::kill, clients_.size() > 1 ? 2 : 0},
                                                        {Step::resizeItself, some ? 2 : 0},
                                                        {Step::drag, some ? 3 : 0},
                                                        {Step::desktopKey, 1},
                                                        {Step::command, 5},
                                                        {Step::stop, some ? 1 : 0},
                                                        {Step::maximize, some ? 1 : 0},
                                                        {Step::edgeDrag, here.size() > 1 ? 2 : 0},
                                                        {Step::ownStep, hasStepOfItsOwn() ? 1 : 0}};
        std::vector<int> each;
        for (const auto& weight : weights)
            each.push_back(weight.second);
        return weights[std::discrete_distribution<std::size_t>(each.begin(), each.end())(random)].first;
    }

    std::string take(int step, std::mt19937& random) {
        const std::vector<qint64> here = shownWindows();
        switch (draw(here, random)) {
        case Step::open: {
            const QString title = QStringLiteral("Day %1").arg(step + 2);
            opened(openDayWindow(title));
            return "opened \"" + title.toStdString() + "\" (process " + std::to_string(clients_.back()) + ")";
        }
        case Step::openFloating: {
            const QString title = QStringLiteral("Floating %1").arg(step + 2);
            opened(openDayWindow(title));
            floaters_[clients_.back()] = std::nullopt;
            return "opened \"" + title.toStdString() + "\" (process " + std::to_string(clients_.back()) +
                   "), which a rule floats";
        }
        case Step::closeByCommand:
            return closeByCommand(pick(here, random));
        case Step::kill: {
            const qint64 pid = pick(clients_, random);
            killClient(pid);
            gone(pid);
            return "killed the client of process " + std::to_string(pid);
        }
        case Step::resizeItself:
            return resizedItself(pick(here, random), random);
        case Step::drag:
            return dragged(pick(here, random), here, random);
        case Step::desktopKey:
            return nextDesktop();
        case Step::command:
            return commanded(here, random);
        case Step::stop:
            return stoppedAWhile(pick(here, random), step);
        case Step::maximize:
            return maximizedTwice(pick(here, random));
        case Step::edgeDrag:
            return edgeDragged(here, random);
        case Step::ownStep:
            return stepOfItsOwn(random);
        }
        return {};
    }

    // A client stopped for 40 s, as a busy one is (loading, swapping, hung), while a window opens beside it
    // and goes again: what it kept meanwhile answers nothing, and once it goes on every window stands in a
    // tile of its own.
    std::string stoppedAWhile(qint64 pid, int step) {
        constexpr int stoppedMs = 40000;
        ::kill(static_cast<pid_t>(pid), SIGSTOP);
        const QString title = QStringLiteral("Day %1").arg(step + 2);
        opened(openDayWindow(title));
        const qint64 beside = clients_.back();
        QTest::qWait(stoppedMs / 2);
        killClient(beside);
        gone(beside);
        QTest::qWait(stoppedMs / 2);
        ::kill(static_cast<pid_t>(pid), SIGCONT);
        // As a user looks whether it is back: the desktop, which took it for hung, asks it again.
        focused(pid);
        return "stopped process " + std::to_string(pid) + " for 40 s while \"" + title.toStdString() +
               "\" (process " + std::to_string(beside) + ") opened beside it and was killed";
    }

    // The user maximizes a tiled window through the desktop, a double-click on its title bar, and once
    // Quillmere has put it back into its tile, which takes the maximize off, does so again: neither teaches
    // anything, and it ends in its tile.
    std::string maximizedTwice(qint64 pid) {
        std::string said = "double-clicked process " + std::to_string(pid) + "'s title bar";
        for (int time = 0; time < 2; ++time) {
            const std::optional<Rect> tile = frameOf(pid);
            if (!tile)
                return said + ", found its window gone";
            const Point bar = titleBarOf(pid, *tile);
            if (underAFloatingWindow(bar))
                return said + ", found its title bar under a floating window";
            pointer().moveTo(bar);
            pointer().doubleClick();
            if (time == 0) {
                settled();
                said += ", and again once it was back in its tile";
            }
        }
        return said;
    }

    // The user drags the edge a tiled window shares with its neighbour to the east, or to the south, far into
    // the neighbour, or where the neighbour's edge is the one the hand takes, far into the window, at a
    // hand's pace, and lets go: each keeps its smallest frame, and once let go no two windows overlap and
    // each stands inside the work area.
    std::string edgeDragged(const std::vector<qint64>& here, std::mt19937& random) {
        const Reading reading = desktop().read();
        const std::map<qint64, Rect> tiles = this->framesIn(reading, here);
        const Rect inside = reading.workArea.insetBy(padding(), padding());
        // Each tile's east or south edge that another tile lies beyond.
        std::vector<std::pair<qint64, bool>> edges;
        for (const auto& [window, frame] : tiles)
            for (const bool east : {true, false})
                if (hasNeighbour(frame, reading.workArea, east ? Direction::east : Direction::south))
                    edges.emplace_back(window, east);
        if (edges.empty())
            return "found no tile with a neighbour east or south";
        const auto [pid, east] = pick(edges, random);
        const Rect tile = tiles.at(pid);
        const std::optional<EdgePress> press = edgeOf(pid, tile, east);
        if (!press || underAFloatingWindow(press->at))
            return "found no edge of process " + std::to_string(pid) + "'s window to take";
        const Point from = press->at;
        const double share = std::uniform_real_distribution(0.3, 0.95)(random);
        const double end = press->neighbours ? (east ? inside.minX() : inside.minY())
                                             : (east ? inside.maxX() : inside.maxY());
        const Point to = east ? Point{from.x + (end - from.x) * share, from.y}
                              : Point{from.x, from.y + (end - from.y) * share};
        constexpr double stride = 16;
        const int steps = std::max(1, int(std::ceil(std::hypot(to.x - from.x, to.y - from.y) / stride)));
        pointer().moveTo(from);
        pointer().leftButton(true);
        for (int step = 1; step <= steps; ++step)
            pointer().moveTo(
                {from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps});
        // Taken by its edge, the window follows the pointer while it is held, even where what stands beyond
        // is at its smallest already and nothing is left to give once let go.
        const bool taken = waitFor([&] { return this->framesIn(desktop().read(), here) != tiles; });
        pointer().leftButton(false);
        EXPECT_TRUE(taken) << "the drag from" << told(from) << " to" << told(to)
                           << " resized no window:" << told(leftToRight(tiles));
        const std::string side =
            east ? (press->neighbours ? "west" : "east") : (press->neighbours ? "north" : "south");
        return "dragged the " + std::string(east ? "east" : "south") + " edge of process " +
               std::to_string(pid) + "'s window" + (press->neighbours ? ", by its neighbour's, " : " ") +
               std::to_string(int(std::round(share * 100))) + "% of the way to the " + side +
               " of the work area";
    }

    // A user takes a window by what they see, not by what a floating window covers.
    bool underAFloatingWindow(Point point) {
        const Reading reading = desktop().read();
        return std::ranges::any_of(floaters_, [&](const auto& floater) {
            const auto window = reading.windows.find(floater.first);
            return window != reading.windows.end() && window->second.workspace == reading.workspace &&
                   window->second.frame.contains(point);
        });
    }

    std::string closeByCommand(qint64 pid) {
        if (!focused(pid))
            return "process " + std::to_string(pid) + "'s window did not take the focus";
        expectStatus(command({"close"}), 0, "close");
        gone(pid);
        return "closed process " + std::to_string(pid) + "'s window by command";
    }

    // Once or twice running: a window that resizes itself again right after, to another size or the same.
    std::string resizedItself(qint64 pid, std::mt19937& random) {
        const int times = std::uniform_int_distribution(1, 2)(random);
        std::string said = "process " + std::to_string(pid) + "'s window resized itself to";
        QSize size;
        for (int time = 0; time < times; ++time) {
            // Again to the same size now and then, as a window that insists on it.
            if (time == 0 || std::bernoulli_distribution(0.5)(random))
                size = QSize(std::uniform_int_distribution(250, 700)(random),
                             std::uniform_int_distribution(200, 600)(random));
            const std::optional<Rect> before = frameOf(pid);
            resizeItself(pid, size);
            // It may be put back before it is seen elsewhere.
            [[maybe_unused]] const bool seen = QTest::qWaitFor([&] { return frameOf(pid) != before; }, 1000);
            said += " " + std::to_string(size.width()) + "x" + std::to_string(size.height());
        }
        return said;
    }

    // Onto the middle of another window, which it trades places with, or low in its own tile, where it goes
    // back; after a chord of keys or none. While it is carried it keeps its size: a move, not a resize.
    std::string dragged(qint64 pid, const std::vector<qint64>& here, std::mt19937& random) {
        // Quillmere's own keys to move a window among them.
        static const std::vector<QString> chords{
            "", "", "shift+super+h", "shift+super+l", "alt+x", "shift+super+x", "ctrl+shift+x"};
        const QString chord =
            chords[std::uniform_int_distribution<std::size_t>(0, chords.size() - 1)(random)];
        std::string said;
        if (!chord.isEmpty()) {
            type(chord);
            said = "pressed " + chord.toStdString() + ", then ";
            // Whatever the keys did is over before the drag.
            settled();
        }
        const std::map<qint64, Rect> tiles = this->framesIn(desktop().read(), here);
        if (!tiles.contains(pid))
            return said + "found process " + std::to_string(pid) + "'s window gone";
        const Rect tile = tiles.at(pid);
        if (underAFloatingWindow(titleBarOf(pid, tile)))
            return said + "found process " + std::to_string(pid) + "'s title bar under a floating window";
        std::vector<qint64> others;
        for (const auto& [other, frame] : tiles)
            if (other != pid)
                others.push_back(other);
        const bool ontoAnother = !others.empty() && std::bernoulli_distribution(0.6)(random);
        const qint64 neighbour = ontoAnother ? pick(others, random) : 0;
        const Point to = ontoAnother ? tiles.at(neighbour).center()
                                     : Point{tile.midX(), tile.maxY() - std::min(200.0, tile.height() / 3)};
        said += "dragged process " + std::to_string(pid) + "'s window by its title bar " +
                (ontoAnother ? "onto process " + std::to_string(neighbour) + "'s" : "low in its own tile");
        if (!carry(pid, tile, to))
            return said;
        if (ontoAnother) {
            EXPECT_TRUE(waitFor([&] {
                const std::optional<Rect> frame = frameOf(pid);
                return frame && tiles.at(neighbour).contains(frame->center());
            })) << "the window did not trade places with the one it was dropped on:"
                << told(leftToRight(this->frames(here)));
        }
        return said;
    }

    // Presses the title bar, nudges the pointer on until the desktop carries the window, carries it to `to`
    // at a hand's pace and lets go there: whether the window was carried.
    bool carry(qint64 pid, const Rect& tile, Point to) {
        constexpr double nudge = 4, mostNudged = 48, snap = 16, stride = 24;
        const Point from = titleBarOf(pid, tile);
        const auto along = [&](double share) {
            return Point{from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share};
        };
        const double distance = std::hypot(to.x - from.x, to.y - from.y);
        DesktopUnderTest::Window window;
        const auto read = [&] {
            const Reading reading = desktop().read();
            const auto found = reading.windows.find(pid);
            window = found != reading.windows.end() ? found->second : DesktopUnderTest::Window{};
        };
        pointer().moveTo(from);
        pointer().leftButton(true);
        double nudged = 0;
        const bool taken = waitFor([&] {
            read();
            const bool carried = window.held || window.frame.origin != tile.origin;
            if (!carried && nudged < mostNudged) {
                nudged += nudge;
                pointer().moveTo(along(nudged / distance));
            }
            return carried;
        });
        EXPECT_TRUE(taken) << "the desktop did not take the window by its title bar; it stands at"
                           << told({window.frame}) << ", the pointer at" << told(desktop().read().pointer)
                           << "; the desktop's windows from the bottom:" << toldStacking();
        const int steps = std::max(1, int(std::ceil(distance / stride)));
        for (int step = 1; taken && step <= steps; ++step)
            pointer().moveTo(along(double(step) / steps));
        const Point offset{tile.minX() - from.x, tile.minY() - from.y};
        EXPECT_TRUE(taken && waitFor([&] {
                        read();
                        return std::abs(window.frame.minX() - (to.x + offset.x)) <= snap + nudge &&
                               std::abs(window.frame.minY() - (to.y + offset.y)) <= snap + nudge;
                    }))
            << "the window was not carried to where the pointer lets go; it stands at"
            << told({window.frame});
        EXPECT_TRUE(std::abs(window.frame.width() - tile.width()) <= 2 &&
                    std::abs(window.frame.height() - tile.height()) <= 2)
            << "the drag by the title bar resized the window from" << told({tile}) << " to"
            << told({window.frame});
        pointer().leftButton(false);
        return taken;
    }

    // From the first Desktop to the second with the desktop's own key, back by Quillmere's command.
    std::string nextDesktop() {
        if (desktop().read().workspace == 1) {
            desktop().pressTheKeyOfTheSecondWorkspace();
            EXPECT_TRUE(waitFor([&] { return desktop().read().workspace == 2; }))
                << "the desktop's key did not show the second Desktop";
            return "pressed the desktop's key for the next Desktop";
        }
        expectStatus(command({"space", "1"}), 0, "space 1");
        EXPECT_TRUE(waitFor([&] { return desktop().read().workspace == 1; })) << "space 1 did not show it";
        return "space 1";
    }

    enum class Direction { west, east, north, south };

    // A command on the focused window, most often one given the focus first as a click would; its status
    // says whether it could: a neighbour there, a window focused.
    std::string commanded(const std::vector<qint64>& here, std::mt19937& random) {
        std::string said;
        // A floating window's neighbours are no tile's: the command starts from a tiled one.
        if (!here.empty() && (std::bernoulli_distribution(0.7)(random) || floatingFocused())) {
            const qint64 pid = pick(here, random);
            if (!focused(pid))
                return "process " + std::to_string(pid) + "'s window did not take the focus";
            said = "focused process " + std::to_string(pid) + "'s window, then ";
        }
        static const std::vector<QString> verbs{"focus", "swap", "retile", "balance", "send", "toggle"};
        const QString verb = verbs[std::uniform_int_distribution<std::size_t>(0, verbs.size() - 1)(random)];
        const Reading reading = desktop().read();
        const std::optional<qint64> focus = focusedAmong(reading, here);
        if (floatingFocused()) {
            const int status = command({verb});
            return said + verb.toStdString() + " with a floating window focused: " + std::to_string(status);
        }
        if (verb == "toggle") {
            const int status = command({"toggle", "spacing"});
            expectStatus(status, 0, "toggle spacing");
            spaced_ = !spaced_;
            return said + "toggle spacing: " + std::to_string(status);
        }
        // Every Desktop shown is laid out again; the splits balanced are those of the focused window's.
        if (verb == "retile" || verb == "balance") {
            const int status = command({verb});
            expectStatus(status, verb == "retile" || focus ? 0 : 1,
                         verb.toStdString() + (focus ? " with a window focused" : " with no window focused"));
            return said + verb.toStdString() + ": " + std::to_string(status);
        }
        if (verb == "send") {
            const int other = 3 - reading.workspace;
            const QStringList words{"send", QString::number(other)};
            const int status = command(words);
            expectStatus(status, focus ? 0 : 1,
                         words.join(' ').toStdString() +
                             (focus ? " with a window focused" : " with no window focused"));
            if (focus && (status == 0 || status == late)) {
                EXPECT_TRUE(waitFor([&] {
                    const Reading now = desktop().read();
                    return now.windows.contains(*focus) && now.windows.at(*focus).workspace == other;
                })) << "the window was not sent to Desktop "
                    << other;
            }
            return said + words.join(' ').toStdString() + ": " + std::to_string(status);
        }
        static const char* directions[] = {"west", "east", "north", "south"};
        const auto direction = Direction(std::uniform_int_distribution(0, 3)(random));
        const QStringList words{verb, directions[int(direction)]};
        const std::map<qint64, Rect> at = this->framesIn(reading, here);
        const bool neighbour =
            focus && at.contains(*focus) && hasNeighbour(at.at(*focus), reading.workArea, direction);
        const int status = command(words);
        expectStatus(status, neighbour ? 0 : 1,
                     words.join(' ').toStdString() + (!focus      ? " with no window focused"
                                                      : neighbour ? " with a neighbour there"
                                                                  : " with none there"));
        if ((status == 0 || (status == late && neighbour)) && focus && at.contains(*focus)) {
            const Rect was = at.at(*focus);
            EXPECT_TRUE(waitFor([&] {
                const Reading now = desktop().read();
                if (verb == "swap") {
                    const auto frame = now.windows.find(*focus);
                    return frame != now.windows.end() && beyond(frame->second.frame.center(), was, direction);
                }
                const auto moved =
                    std::ranges::find_if(now.windows, [](const auto& w) { return w.second.focused; });
                return moved != now.windows.end() && beyond(moved->second.frame.center(), was, direction);
            })) << words.join(' ').toStdString()
                << " did not reach the window " << directions[int(direction)] << " of" << told({was});
        }
        return said + words.join(' ').toStdString() + ": " + std::to_string(status);
    }

    // The windows of a layout cover its Desktop: one stands that way exactly when the window does not touch
    // the padding on that side.
    bool hasNeighbour(const Rect& frame, const Rect& area, Direction direction) const {
        const Rect inside = area.insetBy(padding(), padding());
        constexpr double touching = 2;
        switch (direction) {
        case Direction::west:
            return frame.minX() > inside.minX() + touching;
        case Direction::east:
            return frame.maxX() < inside.maxX() - touching;
        case Direction::north:
            return frame.minY() > inside.minY() + touching;
        case Direction::south:
            return frame.maxY() < inside.maxY() - touching;
        }
        return false;
    }
    static bool beyond(Point point, const Rect& frame, Direction direction) {
        switch (direction) {
        case Direction::west:
            return point.x < frame.minX();
        case Direction::east:
            return point.x > frame.maxX();
        case Direction::north:
            return point.y < frame.minY();
        case Direction::south:
            return point.y > frame.maxY();
        }
        return false;
    }

    // The status that says a command was taken but not answered in time, as a loaded machine makes it: it
    // may yet be carried out, so it tells neither way, and what the command does is waited for all the same.
    static constexpr int late = 4;
    static void expectStatus(int status, int expected, const std::string& what) {
        EXPECT_TRUE(status == expected || status == late)
            << what << " ended with status " << status << ", not " << expected;
    }

  protected:
    // What holds after every step: the compositor and Quillmere run, and Quillmere has settled: every
    // window of the Desktop shown stands in a tile of it, and has stood so for a moment.
    void checkTheDay() {
        if (const qint64 compositor = desktop().compositor()) {
            EXPECT_TRUE(running(compositor)) << "the compositor is gone";
        }
        EXPECT_TRUE(running(app_->pid())) << "Quillmere is gone";
        if (!this->HasFailure())
            settled();
    }

    void settled() {
        constexpr int standing = 1000;
        // Where the desktop learns a smallest size rather than being told it (GNOME before 50), a window
        // squeezed below what its client takes stands over its neighbour until the extension has waited for
        // its answer and for the shell's ping, some 11 s after the client last answered, which a loaded
        // machine makes come late.
        constexpr int patience = 2 * DesktopUnderTest::patience;
        std::map<qint64, Rect> now, before;
        Rect area;
        bool stale = false;
        std::vector<qint64> moved;
        QElapsedTimer still;
        const auto tiledStill = [&] {
            const Reading reading = desktop().read();
            area = reading.workArea;
            const std::vector<qint64> here = shownWindows(reading);
            now = this->framesIn(reading, here);
            stale = borderRoundAnUnfocusedWindow(app_->pid(), clients_);
            // Every window there, those of the Desktop shown shown too, floating or not.
            const bool shown = std::ranges::all_of(clients_, [&](qint64 pid) {
                const auto window = reading.windows.find(pid);
                return window != reading.windows.end() &&
                       (window->second.shown || window->second.workspace != reading.workspace);
            });
            const bool tiled = now.empty() || tiledWithin(now, now.size(), area, padding(), gap());
            moved = floatersMoved(reading);
            if (!shown || stale || !tiled || !moved.empty() || now != before)
                still.invalidate();
            else if (!still.isValid())
                still.start();
            before = now;
            return still.isValid() && still.elapsed() >= standing;
        };
        const bool held = QTest::qWaitFor(tiledStill, patience);
        EXPECT_TRUE(held) << (stale            ? "the border stands round a window without the focus; "
                              : !moved.empty() ? "a window a rule floats was moved; "
                                               : "the windows of the Desktop shown are not tiled in")
                          << told({area}) << ":" << told(leftToRight(now))
                          << (stale ? "; the desktop's windows from the bottom:" + toldStacking() : "");
        // Where each floating window stands once Quillmere has settled, as it must stay.
        const Reading reading = desktop().read();
        for (auto& [pid, at] : floaters_)
            if (const auto window = reading.windows.find(pid); !at && window != reading.windows.end())
                at = window->second.frame;
    }

    // The clients' windows on the Desktop shown.
    std::vector<qint64> shownWindows() { return shownWindows(desktop().read()); }
    std::vector<qint64> shownWindows(const Reading& reading) {
        std::vector<qint64> here;
        for (const qint64 pid : clients_)
            if (const auto window = reading.windows.find(pid); !floaters_.contains(pid) &&
                                                               window != reading.windows.end() &&
                                                               window->second.workspace == reading.workspace)
                here.push_back(pid);
        return here;
    }

    // Gives the window the focus as a click on it would: whether it took it.
    bool focused(qint64 pid) {
        desktop().focus(pid);
        const bool took = waitFor([&] {
            const Reading reading = desktop().read();
            const auto window = reading.windows.find(pid);
            return window != reading.windows.end() && window->second.focused;
        });
        EXPECT_TRUE(took) << "process " << pid << "'s window did not take the focus";
        return took;
    }

    std::vector<qint64> clients_;

  private:
    double padding() const { return spaced_ ? Stories::padding : 0; }
    double gap() const { return spaced_ ? Stories::gap : 0; }

    // The floating windows that stand elsewhere than they stood once Quillmere had settled after they opened.
    std::vector<qint64> floatersMoved(const Reading& reading) const {
        std::vector<qint64> moved;
        for (const auto& [pid, at] : floaters_)
            if (const auto window = reading.windows.find(pid);
                at && window != reading.windows.end() && !nearly(window->second.frame, *at))
                moved.push_back(pid);
        return moved;
    }
    bool floatingFocused() {
        const Reading reading = desktop().read();
        return std::ranges::any_of(floaters_, [&](const auto& floater) {
            const auto window = reading.windows.find(floater.first);
            return window != reading.windows.end() && window->second.focused;
        });
    }

    void opened(qint64 pid) {
        clients_.push_back(pid);
        EXPECT_TRUE(waitFor([&] { return desktop().read().windows.contains(pid); }))
            << "the window of process " << pid << " did not open";
    }

    // Once the desktop has let the window go.
    void gone(qint64 pid) {
        EXPECT_TRUE(waitFor([&] { return !desktop().read().windows.contains(pid); }))
            << "the window of process " << pid << " stays";
        std::erase(clients_, pid);
        floaters_.erase(pid);
    }

    std::optional<Rect> frameOf(qint64 pid) {
        const Reading reading = desktop().read();
        const auto window = reading.windows.find(pid);
        return window == reading.windows.end() ? std::nullopt : std::optional(window->second.frame);
    }

    static std::optional<qint64> focusedAmong(const Reading& reading, const std::vector<qint64>& here) {
        for (const qint64 pid : here)
            if (const auto window = reading.windows.find(pid);
                window != reading.windows.end() && window->second.focused)
                return pid;
        return std::nullopt;
    }

    template <class T> static T pick(const std::vector<T>& among, std::mt19937& random) {
        return among[std::uniform_int_distribution<std::size_t>(0, among.size() - 1)(random)];
    }

    // Whether the process runs: a process that ended stays a zombie until its parent waits for it.
    static bool running(qint64 pid) {
        if (pid <= 0)
            return false;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto end = line.rfind(") ");
        return end != std::string::npos && line.size() > end + 2 && line[end + 2] != 'Z';
    }

    std::string toldStacking() {
        std::string text;
        for (const DesktopUnderTest::Stacked& window : desktop().read().stacking)
            text += " \"" + window.title.toStdString() + "\" of process " + std::to_string(window.pid) +
                    told({window.frame}) + (window.focused ? " focused," : ",");
        return text;
    }

    std::string toldSteps() const {
        std::string text;
        for (const std::string& step : said_)
            text += "  " + step + "\n";
        return text;
    }

    static std::string tailOf(const QString& log, int lines) {
        QStringList all = log.split('\n');
        return all.mid(std::max(0, int(all.size()) - lines)).join('\n').toStdString();
    }

    std::vector<std::string> said_;
    // The windows a rule floats, and where each stands once Quillmere had settled after it opened.
    std::map<qint64, std::optional<Rect>> floaters_;
    bool spaced_ = true;
};

} // namespace quillmere
