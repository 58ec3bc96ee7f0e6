// The real application on a GNOME Wayland session, told as a user's story: it tiles real Wayland clients
// through its extension inside GNOME Shell, and commands rearrange them and switch workspaces. What stands
// where is read from GNOME Shell itself, by a probe extension of the test's own.

#include "kwin/support/TilingStories.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

// GNOME Shell as the desktop under test, through the probe extension.
class GnomeProbe : public DesktopUnderTest {
  public:
    Reading read() override {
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
    void focus(qint64 pid) override { probe_.call("Focus", uint(pid)); }
    void close(qint64 pid) override { probe_.call("Close", uint(pid)); }
    void showWorkspace(int number) override { probe_.call("ShowWorkspace", uint(number)); }
    // By their key symbols, as one chord: a letter's is its own lower case.
    void press(const QString& keys) override {
        constexpr uint altL = 0xffe9, shiftL = 0xffe1;
        QList<uint> keyvals;
        for (const QString& key : keys.split('+'))
            keyvals << (key == "Alt" ? altL : key == "Shift" ? shiftL : key.toLower().front().unicode());
        press(keyvals);
    }
    void press(const QList<uint>& keyvals) { probe_.call("Press", QVariant::fromValue(keyvals)); }
    qint64 compositor() const override { return processNamedBy("GNOME_SESSION_PID"); }

  private:
    QDBusInterface probe_{"com.brenvald.QuillmereTest.Probe", "/Probe", "com.brenvald.QuillmereTest.Probe"};
};

class GnomeTiling : public TilingStories {
  protected:
    void SetUp() override {
        TilingStories::SetUp();
        ASSERT_TRUE(waitFor([&] { return probe.answers(); })) << "the probe extension does not answer";
    }

    DesktopUnderTest& desktop() override { return probe; }

    GnomeProbe probe;
};

TEST_F(GnomeTiling, ThreeWindowsOpenAndAreTiledInColumnsWithTheConfiguredSpacing) {
    threeWindowsOpenAndAreTiledInColumns();
}

TEST_F(GnomeTiling, ThreeTerminalsAreTiledWithinTheirColumns) {
    threeTerminalsAreTiledWithinTheirColumns();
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

class GnomeSwapEast : public GnomeTiling, public testing::WithParamInterface<bool> {};

TEST_P(GnomeSwapEast, ExchangesTheFocusedWindowWithItsEasternNeighbour) {
    swapEastExchangesTheFocusedWindowWithItsEasternNeighbour(GetParam());
}

INSTANTIATE_TEST_SUITE_P(ByCommandOrHotKey, GnomeSwapEast, testing::Bool(), byCommandOrHotKey);

TEST_F(GnomeTiling, SpaceTwoIsTheSecondWorkspaceAndAWindowSentThereLeavesTheOthersTiled) {
    spaceTwoIsTheSecondWorkspaceAndAWindowSentThereLeavesTheOthersTiled();
}

TEST_F(GnomeTiling, AClosedWindowLeavesTheOthersTiled) {
    aClosedWindowLeavesTheOthersTiled();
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
    aRestartFindsTheArrangementItLeft();
}

TEST_F(GnomeTiling, StartedAgainAfterACrashItTakesOverFromTheExtensionLeftRunning) {
    startedAgainAfterACrashItTakesOverFromTheBridgeLeftRunning();
}

// The story ends the session, so it has one of its own, and no workspace to put back after it.
class GnomeShellGone : public GnomeTiling {
  protected:
    void TearDown() override {}
};

TEST_F(GnomeShellGone, TheSessionIsSavedAndQuillmereEnds) {
    theSessionIsSavedAndQuillmereEndsWhenTheCompositorIsGone();
}

} // namespace
} // namespace quillmere
