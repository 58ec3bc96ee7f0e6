#include "platform/bridge/AskedFrames.h"

#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace quillmere {
namespace {

using Outcome = AskedFrames::Outcome;
using namespace std::chrono_literals;

// One window, standing at `standing`, told as the compositor would tell it; the clock moves when the story
// says.
class AskedFramesTest : public testing::Test {
  protected:
    void ask(const Rect& frame) { asks.ask(frame, standing, now); }
    Outcome tell(const Rect& frame) { return asks.told(frame, std::exchange(standing, frame), declared); }
    // Time passes until the window is due to be looked at again.
    Outcome lapse() {
        now = asks.due().value_or(now);
        return asks.lapse(standing, declared, now);
    }
    std::optional<Rect> read() const { return asks.owed(declared); }

    AskedFrames asks;
    Rect standing{0, 0, 800, 600};
    Size declared;
    MainQueue::Instant now{};
};

// The layout with a fourth window asked for a narrower frame; the fourth gone, the layout without it asked
// for the frame the window stands in, which the compositor carried out at once; the client's answer to the
// narrower one comes last.
TEST_F(AskedFramesTest, AnEarlierFrameAnsweredLateHasTheLatestAskedAgain) {
    const Rect narrow{0, 0, 600, 600}, wide{0, 0, 800, 600};
    ask(narrow);
    ask(wide);
    EXPECT_EQ(tell(Rect(0, 0, 800, 600)), Outcome::none) << "nothing changed yet";
    EXPECT_EQ(tell(narrow), Outcome::askAgain);
    EXPECT_EQ(read(), wide);

    ask(wide);
    EXPECT_EQ(tell(wide), Outcome::none);
    EXPECT_EQ(read(), std::nullopt) << "answered";
}

TEST_F(AskedFramesTest, AMoveCarriedOutAtOnceAwaitsAnEarlierResizeStillOwed) {
    standing = Rect(0, 0, 800, 600);
    ask(Rect(0, 0, 600, 600));
    ask(Rect(100, 0, 800, 600));
    EXPECT_EQ(tell(Rect(100, 0, 800, 600)), Outcome::none);
    EXPECT_EQ(read(), Rect(100, 0, 800, 600)) << "still owed";
    EXPECT_EQ(tell(Rect(0, 0, 600, 600)), Outcome::askAgain);
}

// The layout of many windows asked for a small tile, the layout once the short-lived ones were gone for a
// large one, which the compositor told first; the client's late answer to the small one comes after: the
// large one is asked again, whatever came between, unless the window was looked at again since: then the
// small frame told is someone else's.
TEST_F(AskedFramesTest, AnEarlierFrameAnsweredAfterTheLatestHasTheLatestAskedAgain) {
    const Rect small{0, 0, 195, 120}, tile{0, 0, 793, 493};
    const struct {
        const char* between;
        std::function<void()> happen;
        bool askedAgain;
    } cases[] = {
        {"nothing", [] {}, true},
        {"the same layout written again", [&] { ask(tile); }, true},
        {"a move told at the tile's size", [&] { tell(Rect(4, 4, 793, 493)); }, true},
        {"a look once due", [&] { lapse(); }, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.between);
        asks = {};
        standing = Rect(0, 0, 800, 600);
        ask(small);
        ask(tile);
        EXPECT_EQ(tell(tile), Outcome::none);
        EXPECT_EQ(read(), std::nullopt) << "answered";
        each.happen();
        EXPECT_EQ(tell(small), each.askedAgain ? Outcome::askAgain : Outcome::none);
        EXPECT_EQ(read(), each.askedAgain ? std::optional(tile) : std::nullopt);
    }
}

// Two layouts before the latest, each answered late after it: each late answer has the latest asked again.
TEST_F(AskedFramesTest, EveryLateAnswerHasTheLatestAskedAgain) {
    const Rect smallest{0, 0, 195, 120}, smaller{0, 0, 390, 493}, tile{0, 0, 793, 493};
    ask(smallest);
    ask(smaller);
    ask(tile);
    EXPECT_EQ(tell(tile), Outcome::none);
    EXPECT_EQ(tell(smallest), Outcome::askAgain);
    EXPECT_EQ(tell(tile), Outcome::none);
    EXPECT_EQ(tell(smaller), Outcome::askAgain);
    EXPECT_EQ(read(), tile);
    EXPECT_EQ(tell(tile), Outcome::none);
    EXPECT_EQ(read(), std::nullopt);
}

// A window out of a short-lived one's layout back to its own frame: the compositor tells it moved at once
// where the short-lived layout put it before it carries out the way back, then back, then the client's late
// answer to the short-lived layout.
TEST_F(AskedFramesTest, AMoveToAnEarlierFrameAwaitsItsResizeAndTheLatestIsAskedAgain) {
    const struct {
        const char* name;
        Rect standing, earlier, latest;
    } cases[] = {
        {"back where it stood", {541, 42, 522, 948}, {331, 42, 313, 948}, {541, 42, 522, 948}},
        {"on to a third frame", {0, 469, 300, 437}, {803, 42, 787, 948}, {541, 42, 522, 948}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asks = AskedFrames();
        standing = c.standing;
        ask(c.earlier);
        ask(c.latest);
        EXPECT_EQ(tell(Rect(c.earlier.origin, c.standing.size)), Outcome::none);
        EXPECT_EQ(read(), c.latest) << "still owed";
        EXPECT_EQ(tell(Rect(c.latest.origin, c.standing.size)), Outcome::none);
        EXPECT_EQ(tell(c.earlier), Outcome::askAgain);
        EXPECT_EQ(read(), c.latest);
    }
}

// Where one ask puts it with the size another asked: both still being carried out.
TEST_F(AskedFramesTest, AFrameMadeOfTwoAsksHasTheLatestAskedAgain) {
    standing = Rect(1069, 42, 311, 948);
    ask(Rect(807, 42, 389, 948));
    ask(Rect(1069, 42, 521, 948));
    EXPECT_EQ(tell(Rect(807, 42, 521, 948)), Outcome::askAgain);
    EXPECT_EQ(read(), Rect(1069, 42, 521, 948));
}

// Asked nothing like it, the window was moved by someone else.
TEST_F(AskedFramesTest, AFrameNoAskMadeGivesTheAsksUp) {
    standing = Rect(1069, 42, 311, 948);
    ask(Rect(807, 42, 389, 948));
    ask(Rect(1069, 42, 521, 948));
    EXPECT_EQ(tell(Rect(807, 42, 700, 500)), Outcome::givenUp) << "placed as asked, sized as nothing asked";
    EXPECT_EQ(read(), std::nullopt);
}

TEST_F(AskedFramesTest, AClientThatShrankTowardTheFrameButStoppedTeachesWhatItKept) {
    standing = Rect(0, 0, 300, 200);
    ask(Rect(0, 0, 200, 125));
    EXPECT_EQ(tell(Rect(0, 0, 200, 180)), Outcome::none);
    EXPECT_EQ(asks.knownSmallest({}), Size(0, 180));
    EXPECT_EQ(read(), std::nullopt);

    ask(Rect(400, 0, 200, 125));
    EXPECT_EQ(read(), Rect(400, 0, 200, 180)) << "reads answer what the client will keep";
    EXPECT_EQ(tell(Rect(400, 0, 200, 180)), Outcome::none);
    EXPECT_EQ(read(), std::nullopt) << "the clamped frame answers the ask";

    tell(Rect(400, 0, 200, 150));
    EXPECT_EQ(asks.knownSmallest({}), Size(0, 150)) << "seen smaller than learned";
}

TEST_F(AskedFramesTest, AClientThatGrewTeachesNothing) {
    standing = Rect(0, 0, 100, 100);
    ask(Rect(0, 0, 200, 125));
    EXPECT_EQ(tell(Rect(0, 0, 640, 480)), Outcome::givenUp) << "its own doing";
    EXPECT_EQ(asks.knownSmallest({}), Size());
}

// A window moved at once where asked that then says nothing may merely be slow: it is asked again at longer
// and longer lapses, then given up, and its silence teaches nothing, even from a client that answered before.
TEST_F(AskedFramesTest, ASilentWindowIsAskedAgainAndTeachesNothing) {
    const auto askUntilGivenUp = [&](const Rect& frame) {
        MainQueue::Duration lapsed{};
        for (int again = 0; again < AskedFrames::mostAsksAgain; ++again) {
            const MainQueue::Instant asked = now;
            ASSERT_EQ(lapse(), Outcome::askAgain) << again;
            EXPECT_GT(now - asked, lapsed) << "each lapse is longer";
            lapsed = now - asked;
            ask(frame);
        }
        EXPECT_EQ(lapse(), Outcome::givenUp);
    };
    standing = Rect(0, 0, 800, 600);
    ask(Rect(100, 0, 400, 600));
    tell(Rect(100, 0, 800, 600));
    askUntilGivenUp(Rect(100, 0, 400, 600));
    EXPECT_EQ(read(), std::nullopt);

    // It answers after all, and later stays silent again.
    ask(Rect(100, 0, 400, 600));
    tell(Rect(100, 0, 400, 600));
    ask(Rect(0, 0, 200, 600));
    tell(Rect(0, 0, 400, 600));
    askUntilGivenUp(Rect(0, 0, 200, 600));
    EXPECT_EQ(asks.knownSmallest({}), Size());
}

// A stopped client, asked until the frame is given up: the frame where it stands answers nothing, until the
// compositor tells another (the client goes on) or another is asked.
TEST_F(AskedFramesTest, AFrameGivenUpStandsUnansweredUntilAnotherIsToldOrAsked) {
    standing = Rect(0, 0, 1580, 980);
    ask(Rect(0, 0, 785, 980));
    EXPECT_FALSE(asks.unanswered());
    while (lapse() == Outcome::askAgain)
        ask(Rect(0, 0, 785, 980));
    EXPECT_TRUE(asks.unanswered());
    EXPECT_EQ(read(), std::nullopt) << "reads answer where it stands";
    tell(Rect(0, 0, 785, 980));
    EXPECT_FALSE(asks.unanswered()) << "its client went on";

    ask(Rect(0, 0, 400, 980));
    EXPECT_EQ(tell(Rect(0, 0, 1000, 700)), Outcome::givenUp) << "someone else's doing";
    EXPECT_TRUE(asks.unanswered());
    ask(Rect(0, 0, 400, 980));
    EXPECT_FALSE(asks.unanswered());
}

// The user drags the window's bottom edge; the compositor tells the last sizes of the drag after the frame
// asked once it ended: they teach nothing, and the window stands unanswered until it is told standing as
// asked.
TEST_F(AskedFramesTest, SizesOfTheUsersHandsTeachNothingUntilTheWindowStandsAsAsked) {
    standing = Rect(0, 0, 800, 500);
    asks.forget();
    EXPECT_TRUE(asks.unanswered());
    ask(Rect(0, 0, 800, 700));
    EXPECT_FALSE(asks.unanswered()) << "reads answer the frame asked";
    tell(Rect(0, 0, 800, 740));
    tell(Rect(0, 0, 800, 763));
    EXPECT_EQ(asks.knownSmallest({}), Size());

    ask(Rect(0, 0, 800, 700));
    tell(Rect(0, 0, 800, 700));
    ask(Rect(0, 0, 800, 300));
    tell(Rect(0, 0, 800, 400));
    EXPECT_EQ(asks.knownSmallest({}), Size(0, 400)) << "its client's answer teaches again";
}

// A narrower frame asked, then a wider one where the window stands; the client's answer to the narrower one,
// short of the wider, is no refusal of it.
TEST_F(AskedFramesTest, AShortAnswerWhileAnEarlierFrameIsOwedTeachesNothing) {
    standing = Rect(0, 0, 800, 600);
    ask(Rect(0, 0, 300, 600));
    ask(Rect(0, 0, 500, 600));
    tell(Rect(0, 0, 600, 600));
    EXPECT_EQ(asks.knownSmallest({}), Size());
}

TEST_F(AskedFramesTest, ATellingThatLeavesTheFrameAsItWasEndsNothing) {
    ask(Rect(0, 0, 400, 600));
    EXPECT_EQ(tell(standing), Outcome::none);
    EXPECT_EQ(read(), Rect(0, 0, 400, 600));
}

// A terminal kept whole character cells of the tile asked; the same tile written again (another window
// came, or the layout was applied anew) changes nothing on screen, so nothing is owed: reads never jump
// from the tile to the kept frame half a second later, which would look like someone else's move.
TEST_F(AskedFramesTest, TheFrameAClientAnsweredWithItsOwnSizeAskedAgainIsNotOwed) {
    const Rect tile{0, 0, 793, 990}, cells{0, 0, 787, 987};
    ask(tile);
    EXPECT_EQ(tell(cells), Outcome::none);
    EXPECT_EQ(read(), std::nullopt) << "answered in whole cells";

    ask(tile);
    EXPECT_EQ(read(), std::nullopt);
    EXPECT_EQ(asks.due(), std::nullopt);

    ask(Rect(0, 0, 600, 990));
    EXPECT_EQ(read(), Rect(0, 0, 600, 990)) << "a tile it does not stand in is owed as ever";
}

// A window a little larger than the frame asked may be one that cannot shrink so far: that is learned from
// what its client answers, so the frame is owed.
TEST_F(AskedFramesTest, AFrameALittleSmallerThanTheWindowIsOwed) {
    standing = Rect(0, 0, 800, 600);
    ask(Rect(0, 0, 790, 600));
    EXPECT_EQ(read(), Rect(0, 0, 790, 600));
}

TEST_F(AskedFramesTest, AFrameStandingAsAskedWhenLookedAtIsAnswered) {
    ask(standing);
    EXPECT_EQ(lapse(), Outcome::none);
    EXPECT_EQ(asks.due(), std::nullopt);
}

} // namespace
} // namespace quillmere
