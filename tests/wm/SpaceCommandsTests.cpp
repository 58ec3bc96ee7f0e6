/*
 * Tests drive the space commands through SpacesDesktop and check which Space the display shows
 * afterwards and what the manager logs. The commands covered are "space N", "space next", "space
 * prev", "space last", "space fullscreen next", "load" and "fullscreen". Each case builds a fresh
 * fixture, moves to a starting place with show, captures the display's order, runs one command,
 * and compares the Space shown against that captured order. Some tests call manager().perform
 * directly, so that no settling happens between commands. Others pass a callback and advance the
 * simulated clock by commandSettleTime to see the answer that arrives once a switch ends.
 */
#include "support/CommandedDesktop.h"
#include "support/Printers.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {
namespace {

// One display with three Desktops and, when asked, a player in full screen right after the first.
struct SpacesDesktop : CommandedDesktop {
    // Both windows are opened before start(), so the manager finds them already present. With the
    // player in full screen the order has four places: Desktop 1, the player's Space, Desktop 2
    // and Desktop 3. Without it there are three places. After start the display is moved to the
    // first place and Notes is clicked, so every case begins from the same Space and focus.
    explicit SpacesDesktop(bool withFullScreen) {
        const WindowId notes = open(launch("Notes"), {.frame = {100, 100, 600, 400}});
        if (withFullScreen)
            desktop.enterFullScreen({open(launch("Player"), {.frame = {200, 200, 600, 400}})});
        start();
        show(order().front());
        click(notes);
    }
    std::vector<SpaceId> order() const { return desktop.spaceOrder(main); }
    // Settling after each switch lets the manager record it; "space last" depends on that record
    // of the Space shown before.
    void show(SpaceId space) {
        desktop.switchSpace(main, space);
        managed.settle();
    }
    SpaceId shown() const { return desktop.currentSpace(main); }

    // Member initialisers run before the constructor body, so the display already exists when the
    // constructor opens windows on it.
    const DisplayId main = desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1440, 900}, .desktops = 3});
};

// Command places are 1-based and count full-screen Spaces. For example, with the player present,
// "space 3" lands on index 2 (Desktop 2) and "space 2" on index 1 (the player). A refused place
// leaves the display where it started: "space 5" past four places, "space 0", and 2^32 + 3 or 2^32
// + 1, which must not wrap round to 3 or 1.
TEST(SpaceCommands, SwitchByPlaceInTheDisplaysOrderAndRefuseWhatIsNotThere) {
    struct Case {
        const char* name;
        bool withFullScreen;
        // Places in the display's order: where the display starts and where it ends.
        std::size_t start;
        std::string command;
        std::size_t shown;
        std::string logged = "";
        std::function<void(SpacesDesktop&)> before = [](SpacesDesktop&) {};
    };
    const std::vector<Case> cases{
        {"a full-screen Space counts as a place", true, 0, "space 3", 2},
        {"the full-screen Space itself", true, 0, "space 2", 1},
        {"past the last place", true, 0, "space 5", 0},
        {"place 0", true, 2, "space 0", 2},
        {"2^32 + 3 is not place 3", true, 0, "space 4294967299", 0},
        {"2^32 + 1 is not place 1", true, 2, "space 4294967297", 2},
        {"the next Desktop after the last is the first", true, 3, "space next", 0},
        {"stepping back skips the full-screen Space", true, 2, "space prev", 0},
        {"the next full-screen Space", true, 3, "space fullscreen next", 1},
        {"no full-screen Space to step to", false, 0, "space fullscreen next", 0,
         "space fullscreen: no full-screen apps on this display"},
        {"back to the Space shown before", false, 0, "space last", 2, "",
         [](SpacesDesktop& d) {
             // Showing index 2 and then index 0 makes index 2 the Space shown before, so "space
             // last" is expected to return there.
             d.show(d.order()[2]);
             d.show(d.order()[0]);
         }},
        {"the Space shown before was removed", false, 0, "space last", 0, "",
         [](SpacesDesktop& d) {
             // The Space shown before is removed after the display leaves it, so "space last" has
             // no target and the display stays at index 0.
             const SpaceId removed = d.order()[2];
             d.show(removed);
             d.show(d.order()[0]);
             d.desktop.removeDesktop(removed);
             d.managed.settle();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpacesDesktop desktop(c.withFullScreen);
        desktop.show(desktop.order()[c.start]);
        c.before(desktop);
        // The order is read after before() runs, because the removal case shrinks it and the
        // expected index refers to the shrunken order.
        const std::vector<SpaceId> order = desktop.order();

        desktop.run(c.command);

        EXPECT_EQ(desktop.shown(), order[c.shown]);
        // An empty logged string means the case checks only the Space shown, not the log.
        if (!c.logged.empty()) {
            EXPECT_TRUE(desktop.managed.logged(c.logged)) << c.logged;
        }
    }
}

// For each of places 0 and 1, the command names the Space already shown. The test expects no
// switch, a pointer that has not moved, and no new log entry containing "switch ".
TEST(SpaceCommands, SwitchingToTheSpaceShownDoesNothing) {
    for (const std::size_t place : {0, 1}) {
        SCOPED_TRACE(place);
        SpacesDesktop desktop(false);
        desktop.show(desktop.order()[place]);
        // The log length is recorded first, so only entries written by this command are examined.
        const std::size_t logged = desktop.managed.log.entries().size();
        const Point pointer = desktop.desktop.pointer();

        desktop.run("space " + std::to_string(place + 1));

        EXPECT_EQ(desktop.shown(), desktop.order()[place]);
        EXPECT_EQ(desktop.desktop.pointer(), pointer);
        const auto& entries = desktop.managed.log.entries();
        for (std::size_t i = logged; i < entries.size(); ++i)
            EXPECT_EQ(entries[i].message.find("switch "), std::string::npos) << entries[i].message;
    }
}

// A second command sent while the first switch is still under way: the display still shows the Space the
// second asks for, but is about to leave it.
TEST(SpaceCommands, TwoSwitchesInARowEndOnTheSpaceAskedLast) {
    SpacesDesktop desktop(false);
    const std::vector<SpaceId> order = desktop.order();

    // perform is called without run's settling, so the first switch is still under way when the
    // second command arrives. Both commands report success.
    EXPECT_EQ(desktop.manager().perform(*Command::parse("space 2")), CommandOutcome{});
    EXPECT_EQ(desktop.run("space 1"), CommandOutcome{});

    EXPECT_EQ(desktop.shown(), order[0]);
}

// A caller that waits for the command's work hears once the switch has ended whether the display shows the
// Space, the way a command line is answered; a command that needs no switch is answered at once.
TEST(SpaceCommands, ACallerThatWaitsHearsWhetherTheSwitchShowedTheSpace) {
    const struct {
        const char* name;
        std::string command;
        // Whether the system moves the display at all, by swipe or by key.
        bool moves;
        std::optional<CommandOutcome> atOnce;
        std::optional<CommandOutcome> settled;
    } cases[] = {
        {"shown", "space 2", true, std::nullopt, CommandOutcome{}},
        {"the display stayed", "space 2", false, std::nullopt, Refusal::SpaceNotShown{2}},
        {"the next, which stayed", "space next", false, std::nullopt, Refusal::SpaceNotShown{2}},
        {"the Space shown already", "space 1", false, CommandOutcome{}, std::nullopt},
        {"no such Space", "space 9", true, Refusal::NoSuchSpace{9, 3}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpacesDesktop desktop(false);
        desktop.desktop.ignoreSwipes(!c.moves);
        if (!c.moves)
            for (const int key : {SpaceSwitcher::moveLeftHotKey, SpaceSwitcher::moveRightHotKey})
                desktop.desktop.setSymbolicHotKey(key, std::nullopt);
        std::optional<CommandOutcome> settled;

        EXPECT_EQ(desktop.manager().perform(*Command::parse(c.command),
                                            [&](const CommandOutcome& outcome) { settled = outcome; }),
                  c.atOnce);
        desktop.managed.advance(CommandedDesktop::commandSettleTime);

        EXPECT_EQ(settled, c.settled);
        // Index 1 is expected only when the display can move and an answer came through the
        // callback. For "space 9" the display can move but no answer comes through the callback,
        // so index 0 is expected.
        EXPECT_EQ(desktop.shown(), desktop.order()[c.moves && c.settled ? 1 : 0]);
    }
}

// A profile's spansDisplays is compared with the current Spaces mode, and a missing value counts
// as separate Spaces. Only on a mismatch is confirmModeMismatch asked. When no callback is
// installed the load is cancelled without asking.
TEST(SpaceCommands, LoadingAProfileOfTheOtherSpacesModeAsksFirst) {
    struct Case {
        const char* name;
        std::optional<bool> spansDisplays;
        std::function<bool(const Profile&, bool)> confirm;
        bool asked;
        std::string logged;
    };
    const std::string cancelled = "load Work: cancelled, captured in the other Spaces mode";
    const std::string loading = "loaded profile Work; 0 windows to launch";
    const auto no = [](const Profile&, bool) { return false; };
    const std::vector<Case> cases{
        {"same mode", false, no, false, loading},
        {"absent counts as separate Spaces", std::nullopt, no, false, loading},
        {"other mode, confirmed", true, [](const Profile&, bool) { return true; }, true, loading},
        {"other mode, refused", true, no, true, cancelled},
        {"other mode, no one to ask", true, nullptr, false, cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpacesDesktop desktop(false);
        Profile profile{.name = "Work", .spansDisplays = c.spansDisplays};
        // save must report nothing for the profile to exist before "load Work" runs.
        ASSERT_FALSE(desktop.managed.profiles.save(profile));
        bool asked = false;
        // The supplied confirm is wrapped so the test can record that it was asked and check its
        // arguments. Without a confirm, an empty std::function is installed.
        desktop.manager().confirmModeMismatch = c.confirm ? [&](const Profile& asking, bool present) {
            asked = true;
            EXPECT_EQ(asking.name, "Work");
            EXPECT_FALSE(present);
            return c.confirm(asking, present);
        } : std::function<bool(const Profile&, bool)>();

        desktop.run("load Work");

        EXPECT_EQ(asked, c.asked);
        EXPECT_TRUE(desktop.managed.logged(c.logged)) << c.logged;
    }
}

TEST(SpaceCommands, LoadingAProfileThatIsNotThereSaysSo) {
    SpacesDesktop desktop(false);
    // A missing profile is refused with NoSuchProfile, and the last log entry is an error that
    // names the profile.
    EXPECT_EQ(desktop.run("load Nowhere"), CommandOutcome(Refusal::NoSuchProfile{"Nowhere"}));
    ASSERT_FALSE(desktop.managed.log.entries().empty());
    EXPECT_EQ(desktop.managed.log.entries().back().message, "no profile Nowhere");
    EXPECT_EQ(desktop.managed.log.entries().back().level, LogLevel::error);
}

TEST(SpaceCommands, FullScreenTogglesTheFocusedWindowWhetherTrackedOrNot) {
    SpacesDesktop desktop(false);
    const std::int32_t panel = desktop.launch("Panel");
    // A window with the AXFloatingWindow subrole is focused but not tracked. The fullscreen
    // command must still act on it because it acts on the focused window.
    const WindowId palette = desktop.open(panel, {.subrole = "AXFloatingWindow"});
    desktop.click(palette);
    ASSERT_FALSE(desktop.snapshot().tracked.contains(palette));

    desktop.run("fullscreen");
    EXPECT_TRUE(desktop.managed.logged("fullscreen on for " + std::to_string(palette) + " Panel"));
    // After the toggle, the window's first Space is the full-screen Space it entered, and the
    // display shows that Space.
    const SpaceId fullScreen = desktop.desktop.spaces(palette).front();
    EXPECT_EQ(desktop.shown(), fullScreen);

    desktop.run("fullscreen");
    EXPECT_TRUE(desktop.managed.logged("fullscreen off for " + std::to_string(palette) + " Panel"));
    // Turning full screen off removes the player's Space again, leaving the three Desktops.
    EXPECT_EQ(desktop.desktop.spaceOrder(desktop.main).size(), 3u) << "the full-screen Space is gone";
}

} // namespace
} // namespace quillmere
