// The real application on a KDE Plasma Wayland session, told as a user's story: it tiles real Wayland
// clients through its bridge inside KWin, and commands and hot keys rearrange them and switch desktops.
// What stands where is read from KWin itself, by a probe script of the test's own.

#include "kwin/support/KWinProbe.h"
#include "kwin/support/TilingStories.h"

#include <cmath>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

class KWinTiling : public TilingStories {
  protected:
    // Once for every suite of stories: the probe keeps its name on the bus for the whole program.
    static void SetUpTestSuite() {
        if (probe_)
            return;
        probe_ = new KWinProbe;
        ASSERT_TRUE(probe_->registerOnBus()) << "the probe's name on the bus is taken";
    }

    DesktopUnderTest& desktop() override { return *probe_; }

  private:
    static inline KWinProbe* probe_ = nullptr;
};

TEST_F(KWinTiling, ThreeWindowsOpenAndAreTiledInColumnsWithTheConfiguredSpacing) {
    threeWindowsOpenAndAreTiledInColumns();
}

// A terminal takes whole cells only: its left and top edges stand exactly where its tile begins, and it
// stays within the tile.
TEST_F(KWinTiling, ThreeTerminalsAreTiledWithinTheirColumns) {
    std::vector<qint64> terminals;
    for (int i = 0; i < 3; ++i)
        terminals.push_back(wayland.open("weston-terminal"));
    const auto app = start();
    const Rect workArea = desktop().read().workArea;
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

class KWinSwapEast : public KWinTiling, public testing::WithParamInterface<bool> {};

TEST_P(KWinSwapEast, ExchangesTheFocusedWindowWithItsEasternNeighbour) {
    swapEastExchangesTheFocusedWindowWithItsEasternNeighbour(GetParam());
}

INSTANTIATE_TEST_SUITE_P(ByCommandOrHotKey, KWinSwapEast, testing::Bool(), byCommandOrHotKey);

TEST_F(KWinTiling, SpaceTwoIsTheSecondDesktopAndAWindowSentThereLeavesTheOthersTiled) {
    spaceTwoIsTheSecondWorkspaceAndAWindowSentThereLeavesTheOthersTiled();
}

TEST_F(KWinTiling, AClosedWindowLeavesTheOthersTiled) {
    aClosedWindowLeavesTheOthersTiled();
}

TEST_F(KWinTiling, ARestartFindsTheArrangementItLeft) {
    aRestartFindsTheArrangementItLeft();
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

// The story ends the session, so it has one of its own, and no workspace to put back after it.
class KWinCompositorGone : public KWinTiling {
  protected:
    void TearDown() override {}
};

TEST_F(KWinCompositorGone, TheSessionIsSavedAndQuillmereEnds) {
    theSessionIsSavedAndQuillmereEndsWhenTheCompositorIsGone();
}

} // namespace
} // namespace quillmere
