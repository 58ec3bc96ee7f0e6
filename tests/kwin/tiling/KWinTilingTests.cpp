// The real application on a KDE Plasma Wayland session, told as a user's story: it tiles real Wayland
// clients through its bridge inside KWin, and commands and hot keys rearrange them and switch desktops.
// What stands where is read from KWin itself, by a probe script of the test's own.

#include "kwin/support/KWinProbe.h"
#include "kwin/support/TilingStories.h"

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

TEST_F(KWinTiling, ThreeTerminalsAreTiledWithinTheirColumns) {
    threeTerminalsAreTiledWithinTheirColumns();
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

TEST_F(KWinTiling, StartedAgainAfterACrashItTakesOverFromTheBridgeLeftLoaded) {
    startedAgainAfterACrashItTakesOverFromTheBridgeLeftRunning();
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
