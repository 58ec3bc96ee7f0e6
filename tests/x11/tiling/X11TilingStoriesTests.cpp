// The stories every desktop tells, on a real X11 session beside its window manager: the real application
// tiles the test client's windows, and commands and hot keys rearrange them and switch desktops.

#include "x11/tiling/X11Stories.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST_F(X11Stories, ThreeWindowsOpenAndAreTiledInColumnsWithTheConfiguredSpacing) {
    threeWindowsOpenAndAreTiledInColumns();
}

class X11SwapEast : public X11Stories, public testing::WithParamInterface<bool> {};

TEST_P(X11SwapEast, ExchangesTheFocusedWindowWithItsEasternNeighbour) {
    swapEastExchangesTheFocusedWindowWithItsEasternNeighbour(GetParam());
}

INSTANTIATE_TEST_SUITE_P(ByCommandOrHotKey, X11SwapEast, testing::Bool(), byCommandOrHotKey);

TEST_F(X11Stories, SpaceTwoIsTheSecondDesktopAndAWindowSentThereLeavesTheOthersTiled) {
    spaceTwoIsTheSecondWorkspaceAndAWindowSentThereLeavesTheOthersTiled();
}

TEST_F(X11Stories, TheGuideStaysInFrontOfAWindowThatOpensAfterIt) {
    theGuideStaysInFrontOfAWindowThatOpensAfterIt();
}

class X11FocusFeedback : public X11Stories, public testing::WithParamInterface<FocusFeedback> {};

TEST_P(X11FocusFeedback, ADesktopSwitchStays) {
    aDesktopSwitchStaysWithTheFocusFeedbackOn(GetParam());
}

INSTANTIATE_TEST_SUITE_P(BorderOrDimming, X11FocusFeedback,
                         testing::Values(FocusFeedback::border, FocusFeedback::dimming), byFeedback);

TEST_F(X11Stories, TheUsersOwnDesktopSwitchRightAfterQuillmeresStays) {
    theUsersOwnSwitchRightAfterQuillmeresStays();
}

TEST_F(X11Stories, ARestartFindsTheArrangementItLeft) {
    aRestartFindsTheArrangementItLeft();
}

// Two monitors side by side, made of the one screen of a server of its own: they stay defined after the
// story.
class X11TwoMonitors : public X11Stories {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(X11Stories::SetUp());
        x11.makeTwoMonitors();
    }
};

TEST_F(X11TwoMonitors, AMonitorUnpluggedAndPluggedBackGetsItsLayoutBack) {
    anOutputTurnedOffAndOnAgainGetsItsLayoutBack();
}

TEST_F(X11TwoMonitors, AWindowOnEveryDesktopIsTiledOnTheMonitorItStandsOn) {
    aWindowOnEveryWorkspaceIsTiledOnTheOutputItStandsOn();
}

} // namespace
} // namespace quillmere
