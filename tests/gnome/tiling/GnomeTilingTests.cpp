// The real application on a GNOME Wayland session, told as a user's story: it tiles real Wayland clients
// through its extension inside GNOME Shell, and commands rearrange them and switch workspaces. What stands
// where is read from GNOME Shell itself, by a probe extension of the test's own.

#include "kwin/support/WaylandDayStory.h"
#include "kwin/support/WaylandTilingStories.h"
#include "platform/bridge/BridgeProtocol.h"
#include "support/BuildPaths.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QTime>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quillmere {
namespace {

// GNOME Shell as the desktop under test, through the probe extension.
class GnomeProbe : public DesktopUnderTest, public PointerHand {
  public:
    Reading read() override {
        const QJsonObject read = probed();
        const QJsonArray pointer = read["pointer"].toArray();
        Reading reading{.workspace = read["workspace"].toInt(),
                        .workArea = rectOf(read["workArea"].toObject()),
                        .workAreas = framesLeftToRight(read["workAreas"].toArray()),
                        .stacking = stackingOf(read["stacking"].toArray()),
                        .pointer = {pointer[0].toDouble(), pointer[1].toDouble()}};
        for (const QJsonValue& value : read["windows"].toArray()) {
            const QJsonObject window = value.toObject();
            reading.windows[window["pid"].toInteger()] = {.frame = rectOf(window["frame"].toObject()),
                                                          .workspace = window["workspace"].toInt(),
                                                          .focused = window["focused"].toBool(),
                                                          .held = window["held"].toBool(),
                                                          .shown = window["shown"].toBool()};
        }
        return reading;
    }
    // How many workspaces GNOME has.
    int workspaces() { return probed()["workspaces"].toInt(); }
    bool answers() { return probe_.call("Read").type() == QDBusMessage::ReplyMessage; }
    void focus(qint64 pid) override { probe_.call("Focus", uint(pid)); }
    void close(qint64 pid) override { probe_.call("Close", uint(pid)); }
    void showWorkspace(int number) override { probe_.call("ShowWorkspace", uint(number)); }
    // By the shell's index, from 0.
    void moveToMonitor(qint64 pid, int index) { probe_.call("MoveToMonitor", uint(pid), uint(index)); }
    void putOnEveryWorkspaceOnTheSecondOutput(qint64 pid) override {
        probe_.call("Stick", uint(pid));
        moveToMonitor(pid, 1);
    }
    void turnSecondOutput(bool on) override { applyOutputs(true, on); }
    // The first monitor, the primary: while it is off the second stands alone at the left as the primary.
    void turnFirstOutput(bool on) { applyOutputs(on, true); }
    // By their key symbols, as one chord, whichever case names them: a letter's or a digit's is its own lower
    // case, other keys go by their names ("comma", "up"). The shell presses the key of the keyboard layout in
    // use that types each.
    void press(const QString& keys) override { press(keyvalsOf(keys)); }
    // The modifiers by their key symbols as press names them ("ctrl+super"), then the key at a place on the
    // keyboard by its X key code, whatever the layout makes it type.
    void pressAt(const QString& modifiers, uint xKeyCode) {
        probe_.call("PressAt", QVariant::fromValue(keyvalsOf(modifiers)), xKeyCode);
    }
    static QList<uint> keyvalsOf(const QString& keys) {
        static const std::map<QString, uint> named{{"alt", 0xffe9},     {"shift", 0xffe1}, {"ctrl", 0xffe3},
                                                   {"super", 0xffeb},   {"comma", 0x2c},   {"period", 0x2e},
                                                   {"semicolon", 0x3b}, {"left", 0xff51},  {"up", 0xff52},
                                                   {"right", 0xff53},   {"down", 0xff54}};
        QList<uint> keyvals;
        for (const QString& key : keys.toLower().split('+')) {
            const auto name = named.find(key);
            keyvals << (name != named.end() ? name->second : key.front().unicode());
        }
        return keyvals;
    }
    void press(const QList<uint>& keyvals) { probe_.call("Press", QVariant::fromValue(keyvals)); }
    void pressTheKeyOfTheSecondWorkspace() override {
        constexpr uint superL = 0xffeb, pageDown = 0xff56;
        press(QList<uint>{superL, pageDown});
    }
    // Through a pointer of the shell's own seat: the headless session has no mouse. A move sends away
    // the overview the session starts in, and a press waits until it is gone, else it lands there. The
    // shell takes the device's events in on a thread of its own: a move counts once the shell has the
    // pointer there.
    void moveTo(Point at) override {
        probe_.call("PointerTo", at.x, at.y);
        QJsonArray pointer;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                pointer = probed()["pointer"].toArray();
                // The shell tells whole points.
                return std::abs(pointer[0].toDouble() - at.x) < 1 &&
                       std::abs(pointer[1].toDouble() - at.y) < 1;
            },
            patience))
            << "the pointer stays at " << pointer[0].toInt() << ", " << pointer[1].toInt() << ", not at "
            << at.x << ", " << at.y;
    }
    // A press goes once a window would take it where the pointer stands, as a user presses on the window
    // they see there: a window's frame may stand in its tile before the window takes input over all of it.
    // Whichever window that is, Quillmere's panels included, the press goes to it.
    void leftButton(bool down) override {
        if (down) {
            overviewGone();
            QJsonObject read;
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    read = probed();
                    return read["underPointer"].isObject();
                },
                patience))
                << "no window takes a press at " << read["pointer"][0].toInt() << ", "
                << read["pointer"][1].toInt();
        }
        probe_.call("LeftButton", down);
    }
    void doubleClick() override {
        for (const bool down : {true, false, true, false})
            leftButton(down);
    }
    qint64 compositor() const override { return processNamedBy("GNOME_SESSION_PID"); }
    void askAttention(qint64 pid) { probe_.call("AskAttention", uint(pid)); }
    // Once gone, the shell gives the focus back to the window that had it as the overview came.
    void leaveOverview() {
        probe_.call("LeaveOverview");
        overviewGone();
    }
    // The red, green and blue of the pixel at `at` as the shell shows it; none when it does not tell.
    std::optional<std::array<int, 3>> colorAt(Point at) {
        const QDBusMessage reply = probe_.call("PickColor", int(at.x), int(at.y));
        const QList<QVariant> channels = reply.arguments();
        if (reply.type() != QDBusMessage::ReplyMessage || channels.size() != 3)
            return std::nullopt;
        return std::array{int(channels[0].toUInt()), int(channels[1].toUInt()), int(channels[2].toUInt())};
    }
    void minimize(qint64 pid) { probe_.call("Minimize", uint(pid)); }
    void clearNotifications() { probe_.call("ClearNotifications"); }
    // The texts of the notifications in the shell's message tray.
    QStringList notifications() {
        QStringList texts;
        for (const QJsonValue& text : probed()["notifications"].toArray())
            texts << text.toString();
        return texts;
    }

  private:
    // As GNOME's display settings do, for the time being (method 1), through Mutter's display configuration,
    // which takes a change only with the serial of the state it was made from. The session's virtual monitors
    // are named Meta-0, Meta-1... from the left, all 1600x1000; the first one on is the primary. The
    // configuration is written as gdbus reads nested structures, which QtDBus would need a type of its own
    // for each to send.
    void applyOutputs(bool first, bool second) {
        QDBusInterface config("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                              "org.gnome.Mutter.DisplayConfig");
        const QDBusMessage state = config.call("GetCurrentState");
        ASSERT_EQ(state.type(), QDBusMessage::ReplyMessage) << state.errorMessage().toStdString();
        QStringList monitors;
        if (first)
            monitors << "(0, 0, 1.0, 0, true, [('Meta-0', '1600x1000@60.000', {})])";
        if (second)
            monitors << QString("(%1, 0, 1.0, 0, %2, [('Meta-1', '1600x1000@60.000', {})])")
                            .arg(first ? 1600 : 0)
                            .arg(first ? "false" : "true");
        const auto failure = failureRunning("gdbus",
                                            {"call", "--session", "--dest", "org.gnome.Mutter.DisplayConfig",
                                             "--object-path", "/org/gnome/Mutter/DisplayConfig", "--method",
                                             "org.gnome.Mutter.DisplayConfig.ApplyMonitorsConfig",
                                             QString::number(state.arguments().value(0).toUInt()), "1",
                                             "[" + monitors.join(", ") + "]", "{}"},
                                            QProcessEnvironment::systemEnvironment());
        EXPECT_FALSE(failure) << failure->toStdString();
    }

    void overviewGone() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !probed()["overview"].toBool(); }, patience))
            << "the overview stays shown";
    }

    QJsonObject probed() {
        const QDBusReply<QString> reply = probe_.call("Read");
        return QJsonDocument::fromJson(reply.value().toUtf8()).object();
    }

    QDBusInterface probe_{"com.brenvald.QuillmereTest.Probe", "/Probe", "com.brenvald.QuillmereTest.Probe"};
};

class GnomeTiling : public WaylandTilingStories {
  protected:
    void SetUp() override {
        WaylandTilingStories::SetUp();
        ASSERT_TRUE(waitFor([&] { return probe.answers(); })) << "the probe extension does not answer";
    }
    // A story that turned the extension off leaves it on for the next, whatever became of it.
    void TearDown() override {
        turnExtension(true);
        WaylandTilingStories::TearDown();
    }

    // Turns Quillmere's extension off or on as the Extensions app does; whether the shell did.
    bool turnExtension(bool on) {
        return QDBusReply<bool>(extensions.call(on ? "EnableExtension" : "DisableExtension", extensionUuid))
            .value();
    }

    DesktopUnderTest& desktop() override { return probe; }
    PointerHand& hand() override { return probe; }
    // Through a keyboard of the shell's own seat, whose keys the shell handles as a keyboard's.
    void typeChord(const QString& keys) override { probe.press(keys); }

    // Another program of the user's takes GNOME Shell's name from it, which the shell allows, and does what
    // `arguments` say under it; once it said `done`, a window opened while it holds the name and one opened
    // after the shell has it back are both tiled by the shell's own bridge. What it said.
    QString tiledWhileAnotherProgramHoldsTheShellsName(const QStringList& arguments, const QString& done) {
        auto clients = open(2);
        const auto app = start();
        EXPECT_TRUE(tiledInColumns(clients, 2)) << told(leftToRight(frames(clients)));
        QProcess stranger;
        stranger.start(buildPaths::busStranger,
                       QStringList{"--own", "org.gnome.Shell", "--replace"} + arguments);
        QString said;
        EXPECT_TRUE(waitFor([&] {
            said += QString::fromUtf8(stranger.readAllStandardOutput());
            return said.contains(done);
        })) << "the other program did not get so far: "
            << said.toStdString();
        EXPECT_TRUE(said.contains("owns org.gnome.Shell")) << said.toStdString();
        clients.push_back(wayland.openResizable("Opened while the name is taken"));
        EXPECT_TRUE(tiledInColumns(clients, 3)) << told(leftToRight(frames(clients)));
        EXPECT_TRUE(waitFor([&] { return stranger.state() == QProcess::NotRunning; }));
        clients.push_back(wayland.openResizable("Opened once the shell has its name back"));
        EXPECT_TRUE(tiledInColumns(clients, 4)) << told(leftToRight(frames(clients)));
        return said;
    }

    GnomeProbe probe;
    QDBusInterface extensions{"org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell.Extensions"};
    const QString extensionUuid = "quillmere-bridge@brenvald.com";
};

TEST_F(GnomeTiling, ThreeWindowsOpenAndAreTiledInColumnsWithTheConfiguredSpacing) {
    threeWindowsOpenAndAreTiledInColumns();
}

TEST_F(GnomeTiling, ThreeTerminalsAreTiledWithinTheirColumns) {
    threeTerminalsAreTiledWithinTheirColumns();
}

TEST_F(GnomeTiling, ARestartLeavesTheTerminalsStandingInTheirTiles) {
    aRestartLeavesTheTerminalsStandingInTheirTiles();
}

// In a session of its own: the shell's bridge asks the frame again for half a minute before it gives up.
class GnomeWholeCells : public GnomeTiling {};

TEST_F(GnomeWholeCells, ATerminalsSameAnswerToItsTileIsKept) {
    aTerminalsSameAnswerToItsTileIsKept();
}

// The Linux desktop's own key bindings pressed on a keyboard of the shell's seat.
TEST_F(GnomeTiling, EachKindOfChordActsAndTypesNothing) {
    eachKindOfChordActsAndTypesNothing();
}

// Past the shell's ping of a silent client, which it does not answer.
TEST_F(GnomeTiling, AStoppedClientWhoseTileShrinksEndsInItsTile) {
    aStoppedClientWhoseTileShrinksEndsInItsTile(std::chrono::seconds(8));
}

TEST_F(GnomeTiling, AMaximizeAfterRetileTeachesNothing) {
    aMaximizeAfterRetileTeachesNothing();
}

TEST_F(GnomeTiling, AHandSqueezeLeavesTheNeighbourItsSmallestFrame) {
    aHandSqueezeLeavesTheNeighbourItsSmallestFrame();
}

// In a session whose keyboard layout is German, where keys sit elsewhere than on a US keyboard.
class GnomeGermanKeyboard : public GnomeTiling {};

// Each chord is the key at its place on a US keyboard: Super+Y the German Z key, Ctrl+Super+` (the last
// desktop) the German dead circumflex, which the shell would refuse by its name, pressed as the keyboard
// sends it. Shift+Super+2, whose Shift types a quote there, still sends. None types anything.
TEST_F(GnomeGermanKeyboard, EachChordIsTheKeyAtItsPlaceOnAUsKeyboard) {
    const Scene scene = typingWindowAndAnother();
    typeChord("super+z");
    EXPECT_TRUE(waitFor([&] { return scene.app->logged().contains("command mirror horizontal"); }))
        << "the German Z did not mirror";
    EXPECT_FALSE(scene.app->logged().contains("command zoom")) << "the German Z zoomed";
    sends(scene, "shift+super+2", 2);
    shows(scene, "ctrl+alt+super+2", 2);
    sends(scene, "shift+super+1", 1);
    constexpr uint keyLeftOfOne = 49;
    probe.pressAt("ctrl+super", keyLeftOfOne);
    EXPECT_TRUE(waitFor([&] { return desktop().read().workspace == 1; }))
        << "Ctrl+Super and the dead key left of 1 did not show the last desktop";
    typedOnlyAPlainKey(scene);
}

TEST_F(GnomeTiling, ZenitysTextWindowAndAGtk4WindowAreTiledSideBySide) {
    zenitysTextWindowAndAGtk4WindowAreTiledSideBySide();
}

// Windows that cannot shrink to the tiles they would get, about 700 points wide each: Quillmere learns the
// smallest frame each keeps (GNOME 50 tells it before) and fits them to it in one more layout, its neighbours
// shrinking, or stacked where no columns hold them all. None is left running past the screen or over a
// neighbour. Mutter keeps such a window at its smallest size, and must still move it.
struct Crowd {
    const char* name;
    // Windows that shrink as far as a text field, tiled before the others open.
    int resizable = 0;
    // Windows that cannot shrink, opened before Quillmere starts and after it tiled the others.
    int unshrinkableBefore = 0, unshrinkableAfter = 0;
};

void PrintTo(const Crowd& crowd, std::ostream* out) {
    *out << crowd.name;
}

class GnomeUnshrinkable : public GnomeTiling, public testing::WithParamInterface<Crowd> {
  protected:
    // Inside the padded work area, each window in a tile of its own or stacked in one with others, the
    // tiles side by side with the configured gap.
    bool fittedWithin(const std::map<qint64, Rect>& at, std::size_t count, const Rect& area) {
        const Rect inside = area.insetBy(padding, padding);
        std::vector<Rect> tiles;
        for (const auto& [pid, frame] : at) {
            if (frame.intersection(inside) != frame)
                return false;
            if (std::ranges::find(tiles, frame) != tiles.end())
                continue;
            for (const Rect& tile : tiles)
                if (tile.intersection(frame).area() > 0)
                    return false;
            tiles.push_back(frame);
        }
        double covered = 0;
        for (const Rect& tile : tiles)
            covered += tile.area();
        return at.size() == count && covered >= inside.area() - double(tiles.size()) * gap * inside.height();
    }
};

TEST_P(GnomeUnshrinkable, WindowsThatCannotShrinkToTheirTilesAreFittedInsideTheScreen) {
    const Crowd crowd = GetParam();
    std::vector<qint64> clients = open(crowd.resizable);
    for (int i = 0; i < crowd.unshrinkableBefore; ++i)
        clients.push_back(wayland.openUnshrinkable(QStringLiteral("Unshrinkable %1").arg(i + 1)));
    const auto app = start();
    if (crowd.unshrinkableAfter > 0) {
        ASSERT_TRUE(tiledInColumns(clients, clients.size())) << told(leftToRight(frames(clients)));
        for (int i = 0; i < crowd.unshrinkableAfter; ++i)
            clients.push_back(wayland.openUnshrinkable(QStringLiteral("Opened later %1").arg(i + 1)));
    }

    Rect area;
    EXPECT_TRUE(waitFor([&] {
        area = probe.read().workArea;
        return fittedWithin(frames(clients), clients.size(), area);
    })) << "the windows were not fitted inside"
        << told({area}) << ":" << told(leftToRight(frames(clients)));
}

INSTANTIATE_TEST_SUITE_P(
    Crowds, GnomeUnshrinkable,
    testing::Values(Crowd{.name = "OneAmongThreeTiled", .resizable = 3, .unshrinkableAfter = 1},
                    Crowd{.name = "ThreeInThreeColumns", .unshrinkableBefore = 3}),
    [](const testing::TestParamInfo<Crowd>& info) { return std::string(info.param.name); });

class GnomeSwapEast : public GnomeTiling, public testing::WithParamInterface<bool> {};

TEST_P(GnomeSwapEast, ExchangesTheFocusedWindowWithItsEasternNeighbour) {
    swapEastExchangesTheFocusedWindowWithItsEasternNeighbour(GetParam());
}

INSTANTIATE_TEST_SUITE_P(ByCommandOrHotKey, GnomeSwapEast, testing::Bool(), byCommandOrHotKey);

TEST_F(GnomeTiling, SpaceTwoIsTheSecondWorkspaceAndAWindowSentThereLeavesTheOthersTiled) {
    spaceTwoIsTheSecondWorkspaceAndAWindowSentThereLeavesTheOthersTiled();
}

TEST_F(GnomeTiling, TheUsersOwnWorkspaceSwitchRightAfterQuillmeresStays) {
    theUsersOwnSwitchRightAfterQuillmeresStays();
}

class GnomeFocusFeedback : public GnomeTiling, public testing::WithParamInterface<FocusFeedback> {};

TEST_P(GnomeFocusFeedback, AWorkspaceSwitchStays) {
    aDesktopSwitchStaysWithTheFocusFeedbackOn(GetParam());
}

INSTANTIATE_TEST_SUITE_P(BorderOrDimming, GnomeFocusFeedback,
                         testing::Values(FocusFeedback::border, FocusFeedback::dimming), byFeedback);

TEST_F(GnomeTiling, TheShadeLiesUnderTheFocusedWindowAndOverTheOther) {
    theShadeLiesUnderTheFocusedWindowAndOverTheOther();
}

// The shade darkens the windows without focus by its opacity (30 %) once, whatever shows it again: turned on,
// a switch to the second workspace and back, the focus moved to the other window. Each window is read low in
// the middle, where its text lies blank, first undimmed; each reading must hold for a second, as a second
// coat of the shade came moments after the first. On the desktop, which the overview the session starts in
// covers with previews of the windows laid out otherwise; left before the story moves the focus, which the
// shell would hand back as it goes.
TEST_F(GnomeTiling, TheShadeDarkensTheOtherWindowByItsOpacityOnce) {
    probe.leaveOverview();
    const auto clients = open(2);
    const auto app = startShowingItsWindows();
    const auto tiled = tiledInColumns(clients, 2);
    ASSERT_TRUE(tiled) << told(leftToRight(frames(clients)));
    const auto blank = [&](std::size_t column) {
        const Rect& slot = tiled->slots[column];
        return Point{slot.midX(), slot.minY() + slot.height() * 3 / 4};
    };
    std::array<std::optional<std::array<int, 3>>, 2> undimmed;
    // Each without focus, as GTK draws a window without focus a little darker, once it has faded to that: the
    // same for a second. Once the client has drawn its window in its tile: its blank text light enough that a
    // second coat of the shade shows.
    for (std::size_t column : {0, 1}) {
        focus(tiled->windows[1 - column]);
        QElapsedTimer still;
        ASSERT_TRUE(waitFor([&] {
            const auto now = probe.colorAt(blank(column));
            if (now != undimmed[column] || !still.isValid()) {
                undimmed[column] = now;
                still.start();
            }
            return now && (*now)[1] >= 150 && still.elapsed() >= 1000;
        })) << "the window's blank text does not show light: "
            << (undimmed[column] ? std::to_string((*undimmed[column])[1]) + " in green"
                                 : "the shell tells nothing");
    }
    // Within a few levels of the shade's rounding.
    const auto dimmedOnce = [&](std::size_t column) {
        const auto now = probe.colorAt(blank(column));
        return now && std::ranges::all_of(std::array{0, 1, 2}, [&](int channel) {
                   return std::abs((*now)[channel] - 0.7 * (*undimmed[column])[channel]) <= 4;
               });
    };
    const auto reads = [&](std::size_t column) {
        const auto now = probe.colorAt(blank(column));
        const auto focused = probe.read().windows[tiled->windows[1 - column]].focused;
        return " the window reads " + (now ? std::to_string((*now)[1]) : std::string("nothing")) +
               " in green, undimmed " + std::to_string((*undimmed[column])[1]) + "; the other window is " +
               (focused ? "" : "not ") + "focused; bottom to top:" + stacked(app->pid(), clients);
    };
    // As the shade is shown anew, the shell may show a frame or two of it before its picture.
    const auto staysDimmedOnce = [&](std::size_t column, const char* after) {
        QElapsedTimer held;
        EXPECT_TRUE(waitFor([&] {
            if (!dimmedOnce(column))
                held.invalidate();
            else if (!held.isValid())
                held.start();
            return held.isValid() && held.elapsed() >= 1000;
        })) << after
            << reads(column);
    };

    ASSERT_EQ(command({"toggle", "dim"}), 0);
    staysDimmedOnce(1, "dimming turned on:");
    ASSERT_EQ(command({"space", "2"}), 0);
    ASSERT_TRUE(waitFor([&] { return probe.read().workspace == 2; }));
    ASSERT_EQ(command({"space", "1"}), 0);
    ASSERT_TRUE(waitFor([&] { return probe.read().workspace == 1; }));
    staysDimmedOnce(1, "back from the second workspace:");
    focus(tiled->windows[1]);
    staysDimmedOnce(0, "the other window focused:");
    ASSERT_EQ(command({"toggle", "dim"}), 0);
    EXPECT_TRUE(waitFor([&] { return probe.colorAt(blank(0)) == undimmed[0]; }))
        << "dimming turned off:" << reads(0);
    ASSERT_EQ(command({"toggle", "dim"}), 0);
    staysDimmedOnce(0, "dimming turned off and on again:");
}

TEST_F(GnomeTiling, TheBorderGoesRoundAWindowThatFillsTheDesktop) {
    theBorderGoesRoundAWindowThatFillsTheDesktop();
}

// Mutter asks attention for a new window it did not focus that lies over the focused one, as each panel does
// that the border shows anew; the shell would tell of it as of an application that is ready. Asked for
// Quillmere's windows, attention brings no notification, where asked for an application's minimized window
// it does.
TEST_F(GnomeTiling, QuillmeresPanelsAskNoAttention) {
    const auto clients = open(2);
    turnOn(FocusFeedback::border);
    const auto app = startShowingItsWindows();
    ASSERT_TRUE(tiledInColumns(clients, 2)) << told(leftToRight(frames(clients)));
    focus(clients[0]);
    ASSERT_TRUE(waitFor([&] { return bordered(app->pid(), clients[0]); }))
        << "no border round the focused window; bottom to top:" << stacked(app->pid(), clients);

    probe.askAttention(app->pid());
    probe.minimize(clients[1]);
    probe.askAttention(clients[1]);
    // The session's own notifications (of a session run by root) stand beside them.
    QStringList ready;
    ASSERT_TRUE(waitFor([&] {
        ready = probe.notifications().filter("is ready");
        return !ready.isEmpty();
    })) << "the shell told of no window asking attention: "
        << probe.notifications().join("; ").toStdString();
    EXPECT_EQ(ready.size(), 1) << ready.join("; ").toStdString();
    EXPECT_FALSE(ready.join("; ").contains("Quillmere")) << ready.join("; ").toStdString();
}

TEST_F(GnomeTiling, AClosedWindowLeavesTheOthersTiled) {
    aClosedWindowLeavesTheOthersTiled();
}

TEST_F(GnomeTiling, ShortLivedWindowsLeaveTheOthersOnTheirTiles) {
    shortLivedWindowsLeaveTheOthersOnTheirTiles();
}

// The user turns the extension off while Quillmere runs and on again, as an update of it does too: Quillmere
// hears of it at once and waits, leaving the extension off, and takes up again with what the shell tells
// when it is back, tiling the window opened while it was off and the one opened after beside those it had
// tiled. When each came is told for comparison with Quillmere's log.
TEST_F(GnomeTiling, TheExtensionTurnedOffAndOnAgainIsTakenUpAgain) {
    auto clients = open(2);
    const auto app = start();
    ASSERT_TRUE(tiledInColumns(clients, 2)) << told(leftToRight(frames(clients)));
    const auto running = [&] {
        const QDBusReply<QVariantMap> info = extensions.call("GetExtensionInfo", extensionUuid);
        return info.value().value("state").toDouble() == 1;
    };

    const QTime offAt = QTime::currentTime();
    QElapsedTimer sinceOff;
    sinceOff.start();
    ASSERT_TRUE(turnExtension(false));
    clients.push_back(open(1).front());
    ASSERT_TRUE(waitFor([&] { return probe.read().windows.contains(clients.back()); }))
        << "the window did not open while the extension was off";
    EXPECT_FALSE(running()) << "Quillmere turned the extension on again";
    ASSERT_TRUE(turnExtension(true));
    const qint64 onAfter = sinceOff.elapsed();
    clients.push_back(wayland.openResizable("Opened once the extension was back"));

    EXPECT_TRUE(tiledInColumns(clients, 4))
        << "the windows opened while the extension was off and after were not tiled once it was back:"
        << told(leftToRight(frames(clients)));
    std::cout << "the extension was turned off at " << offAt.toString("hh:mm:ss.zzz").toStdString()
              << ", on again after " << onAfter << " ms, and the windows were tiled after "
              << sinceOff.elapsed() << " ms\n";
}

// The extension turned off with the border shown, as at every screen lock, and the user focuses the other
// window: the border is hidden, where it stayed round the window that had the focus, and once the extension
// is back it goes round the window focused then.
TEST_F(GnomeTiling, WhileTheExtensionIsOffTheBorderIsHiddenAndOnceBackGoesRoundTheFocusedWindow) {
    theBorderIsHiddenWhileTheBridgeIsOutAndComesBackRoundTheFocusedWindow(
        [&] { ASSERT_TRUE(turnExtension(false)); }, [&] { ASSERT_TRUE(turnExtension(true)); }, true);
}

// The extension turned off while Quillmere runs, as at every screen lock: a command on the windows does
// nothing and says why, the windows staying as they are, while a setting switched meanwhile is Quillmere's
// own and is taken. Once the extension is back the windows follow the layout Quillmere holds, the setting in
// it and no swap, and commands act on them again.
TEST_F(GnomeTiling, WhileTheExtensionIsOffCommandsOnTheWindowsSayWhyAndOnceBackTheyFollowTheLayout) {
    const auto clients = open(2);
    const auto app = start();
    const auto tiled = tiledInColumns(clients, 2);
    ASSERT_TRUE(tiled) << told(leftToRight(frames(clients)));
    focus(tiled->windows[0]);
    const auto standWithoutSpacing = [&](const std::vector<qint64>& order) {
        const DesktopUnderTest::Reading reading = probe.read();
        const std::map<qint64, Rect> at = framesIn(reading, clients);
        return Columns<qint64>::of(at).windows == order &&
               inColumns(leftToRight(at), 2, reading.workArea, 0, 0);
    };

    ASSERT_TRUE(turnExtension(false));
    SessionProgram swap(quillmere(), {"swap", "east"}, QProcessEnvironment::systemEnvironment(),
                        SessionProgram::Log::kept);
    EXPECT_EQ(swap.wait(), 1);
    EXPECT_EQ(
        swap.logged().trimmed().toStdString(),
        "quillmere: GNOME Shell's bridge does not answer (Quillmere's extension is not turned on in GNOME "
        "Shell)");
    EXPECT_EQ(command({"toggle", "spacing"}), 0);

    ASSERT_TRUE(turnExtension(true));
    EXPECT_TRUE(waitFor([&] { return standWithoutSpacing(tiled->windows); }))
        << "the windows do not stand without spacing in the order they had:"
        << told(leftToRight(frames(clients)));
    EXPECT_EQ(command({"swap", "east"}), 0);
    EXPECT_TRUE(waitFor([&] {
        return standWithoutSpacing({tiled->windows[1], tiled->windows[0]});
    })) << "the focused window did not trade places with its eastern neighbour:"
        << told(leftToRight(frames(clients)));
}

// It says Hello as the shell's bridge would: Quillmere refuses it.
TEST_F(GnomeTiling, AProgramThatTakesTheShellsNameIsRefusedAndTheShellKeepsTiling) {
    const QString snapshot = R"({"windows":[],"activeWindow":null,"desktops":[{"id":"1","name":""}],)"
                             R"("currentDesktop":"1","outputs":[],"pointer":{"x":0,"y":0}})";
    const QString said = tiledWhileAnotherProgramHoldsTheShellsName(
        {"--wait", "10", "--call", "Hello", "2", "gnome-shell 43.9", snapshot, QString(64, 'f')}, " Hello ");
    EXPECT_TRUE(said.contains("error Hello org.freedesktop.DBus.Error.AccessDenied")) << said.toStdString();
}

// It says, as the shell would, that Quillmere's extension stopped: only the shell's own process is heard,
// and the extension that never stopped goes on.
TEST_F(GnomeTiling, AStateChangeSaidUnderTheShellsNameByAnotherProgramEndsNothing) {
    tiledWhileAnotherProgramHoldsTheShellsName(
        {"--extension-state", "quillmere-bridge@brenvald.com", "2", "--wait", "3"}, "signalled");
}

// Quillmere upgraded while it runs, its program's files replaced, and then the extension turned off and on,
// as GNOME Shell does to every extension when the screen locks and unlocks: nothing names Quillmere's
// program, so the extension greets the Quillmere that runs, and a window opened then is tiled.
TEST_F(GnomeTiling, AfterQuillmereIsUpgradedTheExtensionTurnedOffAndOnGreetsItAgain) {
    auto clients = open(2);
    const auto app = start();
    ASSERT_TRUE(tiledInColumns(clients, 2)) << told(leftToRight(frames(clients)));
    for (const char* program : {"quillmere", "quillmere-app"})
        replaceAsAnUpgradeDoes(std::filesystem::path(buildPaths::programs) / program);
    for (const char* method : {"DisableExtension", "EnableExtension"}) {
        QDBusMessage call = QDBusMessage::createMethodCall("org.gnome.Shell", "/org/gnome/Shell",
                                                           "org.gnome.Shell.Extensions", method);
        call << QString("quillmere-bridge@brenvald.com");
        const QDBusMessage answer = QDBusConnection::sessionBus().call(call);
        ASSERT_EQ(answer.type(), QDBusMessage::ReplyMessage)
            << method << ": " << answer.errorMessage().toStdString();
    }
    clients.push_back(wayland.openResizable("Opened after the extension came back"));
    EXPECT_TRUE(tiledInColumns(clients, 3)) << told(leftToRight(frames(clients)));
}

// What stands in the run file's place before Quillmere starts, a link to a file of the user's or a folder
// open to others with a file planted in it, is neither written through nor trusted: the extension is told
// whom to call all the same, a window opened then is tiled, and the link's target keeps what it held.
TEST_F(GnomeTiling, ALinkOrAnOpenFolderInTheRunFilesPlaceKeepsNothingFromTiling) {
    namespace fs = std::filesystem;
    const fs::path run = fs::path(std::getenv("WAYLAND_DISPLAY")).parent_path() / "quillmere";
    const fs::path target = folder / "kept.json";
    std::ofstream(target) << "kept";
    const std::vector<std::pair<const char*, std::function<void()>>> plantings{
        {"a link to a file of the user's",
         [&] {
             fs::remove(run / "bridge.json");
             fs::create_symlink(target, run / "bridge.json");
         }},
        {"a folder open to others", [&] {
             std::ofstream(run / "bridge.json")
                 << R"({"connection": ":1.1", "token": ")" << std::string(64, 'e') << "\"}\n";
             fs::permissions(run, fs::perms::all);
         }}};
    auto clients = open(1);
    for (const auto& [name, plant] : plantings) {
        SCOPED_TRACE(name);
        plant();
        const auto app = start();
        clients.push_back(wayland.openResizable(QString("Opened after the start with ") + name));
        EXPECT_TRUE(tiledInColumns(clients, clients.size())) << told(leftToRight(frames(clients)));
        std::ifstream kept(target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
        EXPECT_EQ(fs::symlink_status(run).permissions(), fs::perms::owner_all);
    }
}

TEST_F(GnomeTiling, AProgramHoldingQuillmeresNameKeepsNothingFromTiling) {
    aProgramHoldingQuillmeresNameKeepsNothingFromTiling();
}

TEST_F(GnomeTiling, LargeCallsOfAnotherProgramLeaveQuillmereHearingTheBus) {
    largeCallsOfAnotherProgramLeaveQuillmereHearingTheBus();
}

TEST_F(GnomeTiling, TheGuideStaysInFrontOfAWindowThatOpensAfterIt) {
    theGuideStaysInFrontOfAWindowThatOpensAfterIt();
}

TEST_F(GnomeTiling, ARestartFindsTheArrangementItLeft) {
    aRestartFindsTheArrangementItLeft();
}

// A user's day drawn from a seed, in which the user also turns the extension off and on again, as every
// screen lock does: while it is off, a command on the windows says why, and the border does not stay round a
// window the user took the focus from.
class GnomeDay : public WaylandDayStory<GnomeTiling> {
  protected:
    // GNOME holds back the focus from a window opened without a startup notice and announces it with a banner
    // at the top of the screen, over the title bars, which stays while the pointer rests on it: the user
    // clicks the window, as one opened from the dash has the focus.
    qint64 openDayWindow(const QString& title) override {
        const qint64 pid = WaylandDayStory::openDayWindow(title);
        EXPECT_TRUE(waitFor([&] {
            const DesktopUnderTest::Reading reading = probe.read();
            return reading.windows.contains(pid) && reading.windows.at(pid).shown;
        })) << "the window of process "
            << pid << " was not shown";
        focused(pid);
        return pid;
    }
    void type(const QString& keys) override { probe.press(keys); }
    // The notifications' banners stand over the title bars at the top of the screen, and stay while the
    // pointer rests on them: the user clears them before taking a window by its title bar.
    Point titleBarOf(qint64 pid, const Rect& frame) override {
        probe.clearNotifications();
        return WaylandDayStory::titleBarOf(pid, frame);
    }
    bool hasStepOfItsOwn() const override { return true; }
    std::string stepOfItsOwn(std::mt19937& random) override {
        EXPECT_TRUE(turnExtension(false)) << "the shell did not turn the extension off";
        std::string said = "turned the extension off";
        if (const std::vector<qint64> here = shownWindows(); !here.empty()) {
            const qint64 pid = here[std::uniform_int_distribution<std::size_t>(0, here.size() - 1)(random)];
            if (focused(pid))
                said += ", focused process " + std::to_string(pid) + "'s window";
        }
        EXPECT_TRUE(waitFor([&] { return !borderRoundAnUnfocusedWindow(app_->pid(), clients_); }))
            << "the border stays round a window without the focus while the extension is off";
        EXPECT_EQ(command({"swap", "east"}), 1) << "swap east while the extension is off";
        EXPECT_TRUE(turnExtension(true)) << "the shell did not turn the extension on";
        return said + ", swap east, turned it on again";
    }
};

TEST_F(GnomeDay, EveryWindowStaysInATileThroughADayOfOrdinaryEvents) {
    liveADay(1, 12);
}

class GnomeTitleBarDrag : public GnomeTiling, public testing::WithParamInterface<TitleBarDrag> {};

TEST_P(GnomeTitleBarDrag, EndsSwappedOrBackInItsTile) {
    aTitleBarDragEndsSwappedOrBackInItsTile(GetParam());
}

// The quick drags are a terminal's. GTK 3 asks GNOME Shell 43 for no move from a press and a single motion,
// and after earlier stories now and then for none from a brisk drag either.
INSTANTIATE_TEST_SUITE_P(
    Paces, GnomeTitleBarDrag,
    testing::Values(TitleBarDrag{true, DragPace::handsPace, false},
                    TitleBarDrag{false, DragPace::handsPace, false},
                    TitleBarDrag{true, DragPace::brisk, true}, TitleBarDrag{false, DragPace::brisk, true},
                    TitleBarDrag{true, DragPace::oneMotion, true},
                    TitleBarDrag{true, DragPace::handsPace, false, FocusFeedback::border},
                    TitleBarDrag{true, DragPace::handsPace, false, FocusFeedback::dimming}),
    [](const auto& info) { return named(info.param); });

class GnomeClickWithFeedback : public GnomeTiling, public testing::WithParamInterface<FocusFeedback> {};

TEST_P(GnomeClickWithFeedback, MovesTheFocus) {
    aClickMovesTheFocusWithTheFeedbackOn(GetParam());
}

INSTANTIATE_TEST_SUITE_P(BorderOrDimming, GnomeClickWithFeedback,
                         testing::Values(FocusFeedback::border, FocusFeedback::dimming), byFeedback);

// GNOME's own way with workspaces, its default: one empty workspace stays at the end, another comes when a
// window lands there, and an empty one goes once another is shown, those after it moving up a number.
// Quillmere's Spaces are the workspaces as they stand, and what it arranged on one stays with it.
class GnomeDynamicWorkspaces : public GnomeTiling {
  protected:
    // Each story starts on the first workspace without windows, which GNOME follows with at most the empty
    // one it keeps at the end.
    void SetUp() override {
        GnomeTiling::SetUp();
        ASSERT_TRUE(waitFor([&] { return probe.read().windows.empty() && probe.workspaces() <= 2; }))
            << "GNOME has " << probe.workspaces() << " workspaces before the story";
    }

    int workspaceOf(qint64 pid) {
        const DesktopUnderTest::Reading reading = probe.read();
        const auto window = reading.windows.find(pid);
        return window == reading.windows.end() ? 0 : window->second.workspace;
    }

    bool shows(int workspace) {
        return waitFor([&] { return probe.read().workspace == workspace; });
    }

    // GNOME may add the workspace only after the window that makes it needed.
    std::vector<qint64> openOn(int workspace, int count) {
        EXPECT_TRUE(waitFor([&] {
            probe.showWorkspace(workspace);
            return probe.read().workspace == workspace;
        })) << "workspace "
            << workspace << " is not shown";
        const auto opened = open(count);
        EXPECT_TRUE(waitFor([&] {
            return std::ranges::all_of(opened, [&](qint64 pid) { return workspaceOf(pid) == workspace; });
        })) << "the windows did not open on workspace "
            << workspace;
        return opened;
    }

    // The focused window's Space, by its number, as the user changes it on the command line.
    void send(qint64 pid, int space) {
        focus(pid);
        ASSERT_EQ(command({"send", QString::number(space)}), 0);
    }

    // Side by side across the work area, with the configured spacing, whatever their widths.
    bool sideBySide(const std::vector<Rect>& sorted) {
        const Rect area = probe.read().workArea;
        for (std::size_t i = 0; i < sorted.size(); ++i)
            if (sorted[i].minY() != area.minY() + padding || sorted[i].maxY() != area.maxY() - padding ||
                sorted[i].minX() != (i == 0 ? area.minX() + padding : sorted[i - 1].maxX() + gap))
                return false;
        return !sorted.empty() && sorted.back().maxX() == area.maxX() - padding;
    }

    // One window alone on the first workspace, three on the second that Quillmere tiles and the user
    // rearranges (the first column grown); then the user sends the lone window to GNOME's empty workspace
    // at the end and follows it there, and GNOME removes the first workspace, left empty: the three move up
    // to the first workspace, the lone window to the second.
    struct Spread {
        qint64 alone = 0;
        std::vector<qint64> three;
        Columns<qint64> arranged;
    };
    std::optional<Spread> spreadAndRemoveTheFirstWorkspace() {
        Spread spread{.alone = openOn(1, 1).front(), .three = openOn(2, 3)};
        app = start();
        const auto tiled = tiledInColumns(spread.three, 3);
        if (!tiled)
            return std::nullopt;
        focus(tiled->windows[0]);
        EXPECT_EQ(command({"grow"}), 0);
        std::map<qint64, Rect> at;
        if (!waitFor([&] {
                at = frames(spread.three);
                return at[tiled->windows[0]].width() > tiled->slots[0].width() && sideBySide(leftToRight(at));
            }))
            return std::nullopt;
        spread.arranged = Columns<qint64>::of(at);
        EXPECT_EQ(command({"space", "1"}), 0);
        EXPECT_TRUE(shows(1)) << "the first workspace is not shown";
        send(spread.alone, 3);

        EXPECT_TRUE(waitFor([&] { return probe.workspaces() == 3 && workspaceOf(spread.alone) == 2; }))
            << "GNOME did not remove the workspace left empty: " << probe.workspaces()
            << " workspaces, the window sent on workspace " << workspaceOf(spread.alone);
        EXPECT_TRUE(shows(2)) << "the sent window was not followed to its workspace";
        for (const qint64 pid : spread.three)
            EXPECT_EQ(workspaceOf(pid), 1) << "a window that stayed did not move up to the first workspace";
        return spread;
    }

    // Shows Space 1 and swaps its two western windows there: they trade the columns they had, widths
    // and all, only if Quillmere still holds the arrangement the user made. The swap is the hot key's
    // (alt-shift-h), which reaches Quillmere after the focus change it follows, as a user's keys do; and
    // the window is focused only once a window of the Space has the focus the switch gave, which would
    // otherwise land after it.
    void swapWithinTheArrangementOnSpaceOne(const Spread& spread, const std::string& when) {
        ASSERT_EQ(command({"space", "1"}), 0);
        ASSERT_TRUE(shows(1)) << "Space 1 is not the first workspace";
        const std::vector<qint64>& order = spread.arranged.windows;
        ASSERT_TRUE(waitFor([&] {
            const DesktopUnderTest::Reading reading = probe.read();
            return std::ranges::any_of(order, [&](qint64 pid) {
                const auto window = reading.windows.find(pid);
                return window != reading.windows.end() && window->second.focused;
            });
        })) << "no window of Space 1 has the focus";
        focus(order[1]);
        probe.press("Alt+Shift+H");
        EXPECT_TRUE(waitFor([&] {
            return standIn(spread.three, spread.arranged.slots, {order[1], order[0], order[2]});
        })) << when
            << " the windows did not keep their columns:" << told(leftToRight(frames(spread.three)))
            << " where they stood in:" << told(spread.arranged.slots);
    }

    std::unique_ptr<SessionProgram> app;
};

TEST_F(GnomeDynamicWorkspaces, SpaceTwoIsGnomesEmptyWorkspaceAndAWindowSentThereBringsAnother) {
    configure([](Settings& settings) { settings.followAfterSending = false; });
    const auto clients = open(3);
    app = start();
    const auto tiled = tiledInColumns(clients, 3);
    ASSERT_TRUE(tiled) << told(leftToRight(frames(clients)));
    ASSERT_TRUE(waitFor([&] { return probe.workspaces() == 2; }))
        << "GNOME does not follow the workspace in use with one empty workspace";
    const qint64 sent = tiled->windows[2];

    send(sent, 2);
    EXPECT_TRUE(waitFor([&] { return workspaceOf(sent) == 2; }))
        << "the window is not on the second workspace";
    EXPECT_TRUE(waitFor([&] { return probe.workspaces() == 3; }))
        << "GNOME added no empty workspace after the one the window was sent to";
    const std::vector<qint64> stayed{tiled->windows[0], tiled->windows[1]};
    EXPECT_TRUE(tiledInColumns(stayed, 2))
        << "the windows left behind were not tiled again:" << told(leftToRight(frames(stayed)));

    ASSERT_EQ(command({"space", "2"}), 0);
    EXPECT_TRUE(shows(2)) << "the second workspace is not shown";
    EXPECT_TRUE(tiledInColumns({sent}, 1))
        << "the window alone on the second workspace does not fill it:" << told(leftToRight(frames({sent})));
}

TEST_F(GnomeDynamicWorkspaces, TheWorkspacesAfterOneGnomeRemovedKeepTheirArrangements) {
    const auto spread = spreadAndRemoveTheFirstWorkspace();
    ASSERT_TRUE(spread) << "the windows were not arranged on the second workspace";

    EXPECT_TRUE(tiledInColumns({spread->alone}, 1))
        << "the window sent does not fill its workspace:" << told(leftToRight(frames({spread->alone})));
    swapWithinTheArrangementOnSpaceOne(*spread, "after GNOME removed a workspace");
    ASSERT_EQ(command({"space", "2"}), 0);
    EXPECT_TRUE(shows(2)) << "Space 2 is not the second workspace";
}

TEST_F(GnomeDynamicWorkspaces, ARestartAfterGnomeRemovedAWorkspaceFindsEachArrangement) {
    const auto spread = spreadAndRemoveTheFirstWorkspace();
    ASSERT_TRUE(spread) << "the windows were not arranged on the second workspace";
    EXPECT_EQ(app->stop(), 0);

    app = start();
    swapWithinTheArrangementOnSpaceOne(*spread, "after the restart");
    EXPECT_EQ(workspaceOf(spread->alone), 2) << "the window sent left its workspace";
}

// GNOME Shell killed outright, as in a crash: Quillmere saves the arrangement it had and ends with status 1.
// It ends the session for good, so it runs in a session of its own, and there is no workspace to put back.
TEST_F(GnomeTiling, StartedAgainAfterACrashItTakesOverFromTheExtensionLeftRunning) {
    startedAgainAfterACrashItTakesOverFromTheBridgeLeftRunning();
}

// On a session of two monitors side by side, of its own.
using GnomeTwoMonitors = GnomeTiling;

TEST_F(GnomeTwoMonitors, AMonitorTurnedOffAndOnAgainGetsItsLayoutBack) {
    anOutputTurnedOffAndOnAgainGetsItsLayoutBack();
}

TEST_F(GnomeTwoMonitors, AWindowOnEveryWorkspaceIsTiledOnTheMonitorItStandsOn) {
    aWindowOnEveryWorkspaceIsTiledOnTheOutputItStandsOn();
}

// GNOME's own way on a session of two monitors: workspaces only on the first, so that the windows on the
// second are on every workspace and it has no workspaces of its own. Three windows already on each monitor
// when Quillmere starts are tiled where they are.
class GnomeWorkspacesOnlyOnPrimary : public GnomeTiling {
  protected:
    struct Monitors {
        std::vector<qint64> first, second, all;
    };

    Monitors threeWindowsTiledOnEach() {
        Monitors monitors{.first = open(3), .second = open(3)};
        // Each moved once the shell shows it, and there only once shown there: a place given before is lost
        // where the shell places it.
        EXPECT_TRUE(waitFor([&] {
            const DesktopUnderTest::Reading reading = probe.read();
            bool there = reading.workAreas.size() == 2;
            for (const qint64 pid : monitors.second) {
                const auto window = reading.windows.find(pid);
                const bool shown = window != reading.windows.end() && window->second.shown &&
                                   window->second.frame.size.width > 0;
                if (shown && there && reading.workAreas[1].contains(window->second.frame.center()))
                    continue;
                there = false;
                if (shown)
                    probe.moveToMonitor(pid, 1);
            }
            return there;
        })) << "the windows did not go to the second monitor:"
            << told(leftToRight(frames(monitors.second)));
        monitors.all = monitors.first;
        monitors.all.insert(monitors.all.end(), monitors.second.begin(), monitors.second.end());
        app = start();
        EXPECT_TRUE(waitFor([&] { return tiledOn(monitors.first, 3, 0) && tiledOn(monitors.second, 3, 1); }))
            << "the windows were not tiled on their monitors:" << told(leftToRight(frames(monitors.all)));
        return monitors;
    }

    std::unique_ptr<SessionProgram> app;
};

// The second monitor keeps its one arrangement whichever workspace is shown: a window sent there from the
// second workspace joins the three. Turned off and on again, it gets that arrangement back, and the first
// workspace keeps its own.
TEST_F(GnomeWorkspacesOnlyOnPrimary, TheSecondMonitorKeepsOneArrangementOfItsWindowsAndGetsItBack) {
    auto [first, second, all] = threeWindowsTiledOnEach();
    ASSERT_FALSE(HasFailure());

    ASSERT_EQ(command({"space", "2"}), 0);
    ASSERT_TRUE(waitFor([&] { return probe.read().workspace == 2; })) << "the second workspace is not shown";
    const qint64 sent = openWindow("Sent");
    ASSERT_TRUE(waitFor([&] { return tiledOn({sent}, 1, 0); })) << told(leftToRight(frames({sent})));
    focus(sent);
    ASSERT_EQ(command({"send", "display", "next"}), 0);
    second.push_back(sent);
    all.push_back(sent);
    ASSERT_TRUE(waitFor([&] { return tiledOn(second, 4, 1); }))
        << "the window sent did not join the second monitor's three:" << told(leftToRight(frames(second)));
    const std::map<qint64, Rect> arranged = frames(second);

    probe.turnSecondOutput(false);
    EXPECT_TRUE(waitFor([&] { return probe.read().workAreas.size() == 1 && tiledOn(second, 4, 0); }))
        << "the second monitor's windows were not tiled on the workspace shown:"
        << told(leftToRight(frames(all)));

    probe.turnSecondOutput(true);
    EXPECT_TRUE(waitFor([&] { return frames(second) == arranged; }))
        << "the second monitor's arrangement was not given back:" << told(leftToRight(frames(second)))
        << " instead of" << told(leftToRight(arranged));

    // The clients of a workspace not shown draw no frame asked of them until it is shown again.
    ASSERT_EQ(command({"space", "1"}), 0);
    EXPECT_TRUE(waitFor([&] {
        return probe.read().workspace == 1 && tiledOn(first, 3, 0) && frames(second) == arranged;
    })) << "the first workspace's windows are not tiled as before:"
        << told(leftToRight(frames(all)));
}

// The primary monitor turned off leaves the second alone as the primary, with the workspaces: all six windows
// are tiled on the first one. Turned on again, it takes the workspaces back, and each monitor gets its own
// windows and arrangement back.
TEST_F(GnomeWorkspacesOnlyOnPrimary, ThePrimaryMonitorTurnedOffAndOnGivesEachMonitorItsArrangementBack) {
    const auto [first, second, all] = threeWindowsTiledOnEach();
    ASSERT_FALSE(HasFailure());
    const std::map<qint64, Rect> arranged = frames(all);

    probe.turnFirstOutput(false);
    EXPECT_TRUE(waitFor([&] { return probe.read().workAreas.size() == 1 && tiledOn(all, 6, 0); }))
        << "the windows were not tiled on the one monitor left:" << told(leftToRight(frames(all)));

    probe.turnFirstOutput(true);
    EXPECT_TRUE(waitFor([&] { return probe.read().workAreas.size() == 2 && frames(all) == arranged; }))
        << "the arrangements were not given back:" << told(leftToRight(frames(all))) << " instead of"
        << told(leftToRight(arranged));

    // The second monitor's windows are on every workspace again.
    ASSERT_EQ(command({"space", "2"}), 0);
    EXPECT_TRUE(waitFor([&] { return probe.read().workspace == 2 && tiledOn(second, 3, 1); }))
        << "the second monitor's windows left it with the first workspace:" << told(leftToRight(frames(all)));
}

// GNOME Shell running the extension of an older Quillmere, as it does after an update until the next login:
// a session of its own, whose shell loaded that extension.
using GnomeOlderExtension = GnomeTiling;

// The older extension says Hello in its own protocol and is refused; turning it off and on would only run it
// again, so what Quillmere tells is to log out and in.
TEST_F(GnomeOlderExtension, QuillmereSaysToLogOutAndIn) {
    const auto app = start({}, SessionProgram::Log::kept);
    const QString advice =
        QString("the bridge inside GNOME Shell speaks protocol 1 where this Quillmere speaks ") +
        bridge::protocolVersion.data() + "; log out and in again";
    EXPECT_TRUE(waitFor([&] { return app->logged().contains(advice); })) << app->logged().toStdString();
}

// The story ends the session, so it has one of its own, and no workspace to put back after it.
// Stopped for longer than the extension may be silent: a session of its own, since it takes a while.
using GnomeStall = GnomeTiling;

TEST_F(GnomeStall, GnomeShellStoppedPastTheSilenceLimitComesBack) {
    aCompositorStoppedPastTheSilenceLimitComesBack();
}

// A program of the user's churns the run file, in a session of its own.
class GnomeRunFileChurn : public GnomeTiling {
  protected:
    // How long the bridge may take to come back after the churn: its watchdog gives a lost answer 10 s,
    // and a command given meanwhile is refused once it had 5 s to be carried out.
    static constexpr int comebackPatience = 30000;

    // The lines GNOME Shell has said since it started.
    static std::vector<std::string> shellLog() {
        std::ifstream file(std::getenv("GNOME_SESSION_LOG"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    static std::string lastOf(const std::vector<std::string>& lines, std::size_t from) {
        std::string last;
        for (std::size_t line = std::max(from, lines.size() - std::min<std::size_t>(lines.size(), 20));
             line < lines.size(); ++line)
            last += "\n" + lines[line];
        return last;
    }
};

// For 10 s a program of the user's puts something else in the run file's place 800 times a second, in turn a
// link to it, a FIFO and a hard link of it. None is trusted or waited on, the shell says so a few times
// rather than thousands, and once the program is done a command works again within moments: the focused
// window trades places with its neighbour. A command that Quillmere holds until the shell has caught up
// (status 4) is carried out or refused later, which its log says: only then is it given again, so that a
// swap is never made twice. How long after the churn a command worked is told.
TEST_F(GnomeRunFileChurn, CommandsWorkAgainAfterAProgramChurnedTheRunFile) {
    namespace fs = std::filesystem;
    ASSERT_NE(std::getenv("GNOME_SESSION_LOG"), nullptr) << "the session does not name the shell's log";
    const fs::path run = fs::path(std::getenv("WAYLAND_DISPLAY")).parent_path() / "quillmere";
    const auto clients = open(2);
    const auto app = start({"--verbose"}, SessionProgram::Log::kept);
    const auto tiled = tiledInColumns(clients, 2);
    ASSERT_TRUE(tiled) << told(leftToRight(frames(clients)));
    focus(tiled->windows[0]);
    const std::size_t linesBefore = shellLog().size();

    QProcess churner;
    churner.setProcessChannelMode(QProcess::ForwardedChannels);
    churner.start(QString(buildPaths::testSources) + "/gnome/churn-run-file",
                  {QString::fromStdString(run.string()), "10", "800"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return churner.state() == QProcess::NotRunning; }, 60000))
        << "the churn did not end";
    ASSERT_EQ(churner.exitCode(), 0);
    QElapsedTimer sinceChurn;
    sinceChurn.start();

    const auto swapped = [&] { return standInOrder(clients, {tiled->windows[1], tiled->windows[0]}); };
    const auto refusals = [&] { return app->logged().count("bridge does not answer"); };
    std::vector<int> statuses;
    while (statuses.empty() || (statuses.back() != 0 && sinceChurn.elapsed() < comebackPatience)) {
        const qsizetype refusedBefore = refusals();
        SessionProgram swap(quillmere(), {"swap", "east"}, QProcessEnvironment::systemEnvironment(),
                            SessionProgram::Log::kept);
        statuses.push_back(swap.wait());
        if (statuses.back() == 4 &&
            QTest::qWaitFor([&] { return swapped() || refusals() > refusedBefore; }, comebackPatience) &&
            swapped())
            statuses.back() = 0;
    }
    const qint64 workedAfter = sinceChurn.elapsed();
    std::string toldStatuses;
    for (const int status : statuses)
        toldStatuses += " " + std::to_string(status);
    EXPECT_EQ(statuses.back(), 0) << "no command worked after the churn; their statuses:" << toldStatuses
                                  << "; Quillmere said:\n"
                                  << app->logged().toStdString();
    EXPECT_TRUE(waitFor(swapped)) << "the focused window did not trade places with its eastern neighbour:"
                                  << told(leftToRight(frames(clients)));
    const std::vector<std::string> lines = shellLog();
    const std::size_t said = lines.size() - linesBefore;
    std::cout << "a command worked " << workedAfter << " ms after the churn (statuses:" << toldStatuses
              << "); the shell said " << said << " lines from the churn on\n";
    EXPECT_LE(said, 100u) << "the shell said too much, last:" << lastOf(lines, linesBefore);
}

class GnomeShellGone : public GnomeTiling {
  protected:
    void TearDown() override {}
};

TEST_F(GnomeShellGone, TheSessionIsSavedAndQuillmereEnds) {
    theSessionIsSavedAndQuillmereEndsWhenTheCompositorIsGone();
}

} // namespace
} // namespace quillmere
