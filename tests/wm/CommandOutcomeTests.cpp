/*
 * Tests how window manager commands report their outcome. Each command run against a TwoEditors
 * world either is done or returns a Refusal. When it is refused, the world must look the same as
 * before the run, and the log must gain exactly one line for the refusal. A second table checks
 * the exact log line and level for each refused command, and the answer the command line shows,
 * which is that line with an optional hint after it. Two more tests check the refusal sentences
 * themselves, including how they name a Space under the Mac and Linux word sets.
 */
#include "core/ProfileEditing.h"
#include "core/RefusalReport.h"
#include "support/CommandedDesktop.h"
#include "support/Files.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {
namespace {

// What the desktop is like before the window manager starts on it.
struct DesktopShape {
    // The number of Desktops the single display starts with; 4 is what the NoSuchSpace cases
    // expect as the display's count.
    int desktops = 4;
    // False stands for a Linux desktop, where full screen keeps a window on its Desktop.
    bool fullScreenSpaces = true;
};

// One display with its Desktops, two editor windows side by side on the first, the western one focused.
struct TwoEditors : CommandedDesktop {
    // Members are initialised in declaration order, so the display is added, the editor launched
    // and both windows opened before start() runs in the body.
    explicit TwoEditors(DesktopShape shape)
        : main(desktop.addDisplay({.name = "Main", .bounds = {0, 0, 1440, 900}, .desktops = shape.desktops})) {
        managed.fullScreenSpaces = shape.fullScreenSpaces;
        start();
        // The swap makes western name whichever window has the smaller left edge once the manager
        // has laid them out, whatever their opening frames were.
        if (desktop.frame(withoutButton)->minX() < desktop.frame(withButton)->minX())
            std::swap(western, eastern);
        // Clicking gives the western window focus, which the direction cases (nothing north or
        // west of it) rely on.
        click(western);
    }

    // What a command that did nothing must leave as it was, down to the layout nobody sees until it is
    // written.
    struct Seen {
        SpaceId shown = 0;
        std::optional<Rect> western;
        std::optional<Rect> eastern;
        std::optional<WindowId> focused;
        std::optional<SpaceLayout> layout;
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    // Captures the shown Space of the main display, both frames, the editor's key window, and a
    // copy of the stored layout for the shown Space (nullopt if none is stored), so that a
    // comparison also catches layout changes that have not yet been written to windows.
    Seen seen() {
        const SpaceLayout* layout = snapshot().layouts.storedLayout(desktop.currentSpace(main));
        return {desktop.currentSpace(main), desktop.frame(western), desktop.frame(eastern), keyWindowOf(editor),
                layout ? std::optional(*layout) : std::nullopt};
    }

    const DisplayId main;
    const std::int32_t editor = launch("Editor");
    const WindowId withButton = open(editor, {.frame = {100, 100, 500, 400}});
    // Opened without a close button, so clicking it sets up the NoCloseButton case.
    const WindowId withoutButton = open(editor, {.frame = {700, 100, 500, 400}, .closeButton = false});
    WindowId western = withButton;
    WindowId eastern = withoutButton;
};

// Reduces an outcome to "done" or its refusal's text, so that a mismatch prints readable words.
std::string said(const CommandOutcome& outcome) {
    return outcome.done() ? "done" : outcome.refusal()->text();
}

// Every kind of command that cannot be carried out says why, changes nothing and logs the reason once with
// the command; the commands beside them are carried out.
TEST(CommandOutcomes, ACommandThatCannotBeCarriedOutSaysWhyAndChangesNothing) {
    struct Case {
        const char* name;
        std::string command;
        std::optional<Refusal> refusal;
        // An optional set-up step run on the fresh world before the state is recorded; null means
        // none.
        std::function<void(TwoEditors&)> before = nullptr;
        DesktopShape shape = {};
    };
    // Saves a "Work" profile in the given Spaces mode; the assertion expects save to return
    // nothing on success. The confirmation hook then answers false, so loading a profile from the
    // other mode is declined.
    const auto storeWork = [](bool spansDisplays) {
        return [spansDisplays](TwoEditors& d) {
            ASSERT_FALSE(d.managed.profiles.save({.name = "Work", .spansDisplays = spansDisplays}));
            d.manager().confirmModeMismatch = [](const Profile&, bool) { return false; };
        };
    };
    // The western editor is left the only tile on its Space.
    const auto floatTheEastern = [](TwoEditors& d) {
        d.click(d.eastern);
        d.run("float");
        d.click(d.western);
    };
    // A window with the floating-window subrole is one tiling leaves alone; clicking it gives that
    // window focus.
    const auto focusPalette = [](TwoEditors& d) {
        d.click(d.open(d.launch("Panel"), {.subrole = "AXFloatingWindow"}));
    };
    // In NoSuchSpace{9, 4}, the first number is the Space asked for and the second is the
    // display's count. Cases with a nullopt refusal are the neighbouring commands that succeed, so
    // the table also shows where the refusal stops applying.
    const std::vector<Case> cases{
        {"a Space there is", "space 2", std::nullopt},
        {"the Space shown", "space 1", std::nullopt},
        {"a Space beyond the display's", "space 9", Refusal::NoSuchSpace{9, 4}},
        {"Space 0", "space 0", Refusal::NoSuchSpace{0, 4}},
        {"a send beyond the display's Spaces", "send 7", Refusal::NoSuchSpace{7, 4}},
        {"a send to the window's own Space", "send 1", std::nullopt},
        {"the next Space of a display with one", "space next", Refusal::NoOtherSpace{}, {}, {.desktops = 1}},
        {"a send to the next Space of a display with one",
         "send next",
         Refusal::NoOtherSpace{},
         {},
         {.desktops = 1}},
        {"back when no other Space was shown", "space last", Refusal::NoEarlierSpace{}},
        {"no app in full screen", "space fullscreen next", Refusal::NoFullScreenSpace{}},
        {"the next display of one", "display next", Refusal::NoOtherDisplay{1}},
        {"a send to the next display of one", "send display next", Refusal::NoOtherDisplay{1}},
        {"a profile that does not exist", "load nosuch", Refusal::NoSuchProfile{"nosuch"}},
        {"a profile whose file does not decode", "load mine",
         Refusal::ProfileUnreadable{"mine", "The given data was not valid JSON at line 1, column 4."},
         [](TwoEditors& d) {
             // A file that is not valid JSON makes "mine" exist but fail to decode, which gives
             // ProfileUnreadable rather than NoSuchProfile.
             std::filesystem::create_directories(d.managed.profiles.directory());
             files::write(d.managed.profiles.directory() / "mine.json", "{ not json");
         }},
        {"a profile of the other Spaces mode, declined", "load Work", Refusal::LoadCancelled{"Work"},
         storeWork(true)},
        {"a profile of the same mode", "load Work", std::nullopt, storeWork(false)},
        {"a capture under another profile's name", "capture work",
         Refusal::ProfileNotSaved{"work", *profileNameProblem("work", std::nullopt, {"Work"})},
         storeWork(false)},
        {"a window there", "focus east", std::nullopt},
        {"no window north", "focus north", Refusal::NoWindowThere{Direction::north}},
        {"no window west", "focus west", Refusal::NoWindowThere{Direction::west}},
        {"no window south to swap with", "swap south", Refusal::NoWindowThere{Direction::south}},
        {"no window north to join", "join north", Refusal::NoWindowThere{Direction::north}},
        {"a floating window has no neighbours", "focus east", Refusal::NotTiled{},
         [](TwoEditors& d) { d.run("float"); }},
        {"nor a side to preselect", "preselect east", Refusal::NotTiled{},
         [](TwoEditors& d) { d.run("float"); }},
        {"a window alone in its tile", "stack next", Refusal::NotStacked{}},
        {"the border between the two columns", "border horizontal 100", std::nullopt},
        {"no border above or below a column as high as the screen", "border vertical 100",
         Refusal::NoBorderThere{Axis::vertical}},
        {"no border beside a row as wide as the screen", "border horizontal -100",
         Refusal::NoBorderThere{Axis::horizontal}, [](TwoEditors& d) { d.run("split"); }},
        {"no border beside the only tile", "border vertical 100", Refusal::OnlyTile{}, floatTheEastern},
        {"no split above the only tile", "split", Refusal::OnlyTile{}, floatTheEastern},
        {"no size to take from the only tile", "grow", Refusal::OnlyTile{}, floatTheEastern},
        {"nor a border beside a floating window", "border vertical 100", Refusal::NotTiled{},
         [](TwoEditors& d) { d.run("float"); }},
        {"nothing popped out", "pop in", Refusal::NothingPoppedOut{}},
        {"nothing to restore", "restore", Refusal::NothingToRestore{}},
        {"a window without a close button", "close", Refusal::NoCloseButton{},
         [](TwoEditors& d) { d.click(d.withoutButton); }},
        {"a window tiling leaves alone has focus", "balance", Refusal::FocusedWindowUntracked{},
         focusPalette},
        {"paused", "swap east", Refusal::Paused{}, [](TwoEditors& d) { d.run("pause"); }},
        {"full-screen Spaces on a Linux desktop",
         "space fullscreen next",
         Refusal::NoFullScreenSpacesHere{},
         {},
         {.fullScreenSpaces = false}},
        {"side-by-side full screen on a Linux desktop",
         "fullscreen pair",
         Refusal::NoFullScreenPairHere{},
         {},
         {.fullScreenSpaces = false}},
    };
    // Each case builds a fresh world, so no set-up or command leaks into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoEditors d(c.shape);
        if (c.before)
            c.before(d);
        const TwoEditors::Seen before = d.seen();
        // The log size is taken after the set-up step, so only entries written by the command
        // itself are counted.
        const std::size_t logged = d.managed.log.entries().size();

        const CommandOutcome outcome = d.run(c.command);

        // Checks the text and the whole outcome; the second comparison also needs the refusal's
        // own fields to match.
        EXPECT_EQ(said(outcome), c.refusal ? c.refusal->text() : "done");
        EXPECT_EQ(outcome, c.refusal ? CommandOutcome(*c.refusal) : CommandOutcome());
        // A command that was done is allowed to change the world, so the no-change check and the
        // log check apply only to refusals.
        if (!c.refusal)
            continue;
        EXPECT_EQ(d.seen(), before) << "nothing changed";
        // Its words are the refusal's own (the table of lines below); here, that it is logged, once.
        const std::string line = reportRefusal(*c.refusal, *Command::parse(c.command)).line;
        const auto& entries = d.managed.log.entries();
        EXPECT_EQ(std::count_if(entries.begin() + static_cast<std::ptrdiff_t>(logged), entries.end(),
                                [&](const LogEntry& entry) { return entry.message == line; }),
                  1)
            << line;
    }
}

// The window manager's own lines for the commands it refuses stay word for word at their level, whichever
// the desktop; the command line's answer is that line, with a hint after it where one helps. "{focused}"
// stands for the focused window's number.
TEST(CommandOutcomes, TheWindowManagersOwnLinesAreLoggedAsTheyAreAndBeginTheAnswer) {
    struct Case {
        std::string command;
        std::function<void(TwoEditors&)> before;
        std::string line;
        // The level the line must carry; most cases keep the default.
        LogLevel level = LogLevel::default_;
        // Empty: the line alone.
        std::string answer = "";
    };
    const auto nothing = [](TwoEditors&) {};
    // Builds a set-up step that runs the given command first, for example "pause" before "swap
    // east".
    const auto run = [](std::string command) { return [command](TwoEditors& d) { d.run(command); }; };
    // Opens a Player window at the given frame, puts it into full screen, lets the manager settle,
    // and then gives focus back to the western editor.
    const auto fullScreenPlayer = [](TwoEditors& d, Rect frame) {
        const WindowId player = d.open(d.launch("Player"), {.frame = frame});
        d.desktop.enterFullScreen({player});
        d.managed.settle();
        d.click(d.western);
    };
    const std::vector<Case> cases{
        {"swap east", run("pause"), "swap east: paused", LogLevel::default_,
         "swap east: paused; \"quillmere pause\" resumes tiling"},
        {"balance",
         [](TwoEditors& d) { d.click(d.open(d.launch("Panel"), {.subrole = "AXFloatingWindow"})); },
         "balance: no tracked window has focus", LogLevel::default_, "the focused window is not tiled"},
        {"fullscreen",
         [](TwoEditors& d) {
             d.desktop.activate(d.launch("Empty"));
             d.managed.settle();
         },
         "fullscreen: no window has focus"},
        {"fullscreen",
         [](TwoEditors& d) {
             // The window's fullScreen attribute cannot be set and reading its full-screen button
             // fails, so "fullscreen" has no way in and the line is logged as an error.
             const WindowId stuck =
                 d.open(d.editor, {.frame = {300, 300, 400, 300}, .unsettable = {AXAttribute::fullScreen}});
             d.desktop.failAttribute(stuck, AXAttribute::fullScreenButton);
             d.click(stuck);
         },
         "fullscreen: Editor refused", LogLevel::error},
        {"fullscreen pair", run("float"), "fullscreen pair: no tiled window has focus", LogLevel::default_,
         "fullscreen pair: no tiled window has focus; the focused window is not tiled"},
        {"fullscreen pair",
         [](TwoEditors& d) {
             d.click(d.eastern);
             d.run("float");
             d.click(d.western);
         },
         "fullscreen pair: {focused} has no neighbour to pair with", LogLevel::default_,
         "fullscreen pair: {focused} has no neighbour to pair with; the focused window has no neighbour to "
         "share the screen with"},
        {"fullscreen pair", nothing, "fullscreen pair: Editor has no Full Screen Tile menu item",
         LogLevel::default_,
         "fullscreen pair: Editor has no Full Screen Tile menu item; Editor can't go full screen beside "
         "another window"},
        {"space fullscreen next", nothing, "space fullscreen: no full-screen apps on this display"},
        {"send 2",
         [&](TwoEditors& d) {
             fullScreenPlayer(d, {200, 200, 600, 400});
             // Asserts that the full-screen app went to the main display's second Space, so "send
             // 2" targets that Space.
             ASSERT_TRUE(d.managed.spaces.desktops().isFullScreen(d.desktop.spaceOrder(d.main).at(1)));
         },
         "send 2: a full-screen app's Space, can't take windows"},
        {"send display next",
         [&](TwoEditors& d) {
             // A second display is added before the player opens inside its bounds, so "display
             // next" reaches the display showing the full-screen app.
             d.desktop.addDisplay({.name = "Side", .bounds = {1440, 0, 1280, 800}});
             d.managed.settle();
             fullScreenPlayer(d, {1500, 100, 600, 400});
         },
         "send display: Side is showing a full-screen app"},
        {"display next", nothing, "focus display: nothing to do, 1 display(s)", LogLevel::default_,
         "focus display: nothing to do, 1 display(s); there is no other display"},
        {"load nosuch", nothing, "no profile nosuch", LogLevel::error},
        {"load mine",
         [](TwoEditors& d) {
             std::filesystem::create_directories(d.managed.profiles.directory());
             files::write(d.managed.profiles.directory() / "mine.json", "{ not json");
         },
         "no profile mine", LogLevel::error,
         "no profile mine; the profile \"mine\" could not be read: The given data was not valid JSON at "
         "line 1, column 4."},
        {"load Work",
         [](TwoEditors& d) {
             ASSERT_FALSE(d.managed.profiles.save({.name = "Work", .spansDisplays = true}));
             d.manager().confirmModeMismatch = [](const Profile&, bool) { return false; };
         },
         "load Work: cancelled, captured in the other Spaces mode"},
    };
    // Replaces the first "{focused}" with the number of the editor's key window. This must run
    // after the set-up step, because that step chooses which window has focus.
    const auto focusedIn = [](std::string text, const TwoEditors& d) {
        const std::string mark = "{focused}";
        if (const auto at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(), std::to_string(*d.keyWindowOf(d.editor)));
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TwoEditors d({});
        c.before(d);
        // Entries already in the log are skipped, so set-up steps that log lines do not count
        // toward the single match.
        const std::size_t logged = d.managed.log.entries().size();
        const std::string line = focusedIn(c.line, d);

        const CommandOutcome outcome = d.run(c.command);

        // Every case in this table is a refusal; the test stops here if the command was done.
        ASSERT_FALSE(outcome.done());
        const auto& entries = d.managed.log.entries();
        // Exactly one new entry must match both the message and the level.
        EXPECT_EQ(std::count_if(
                      entries.begin() + static_cast<std::ptrdiff_t>(logged), entries.end(),
                      [&](const LogEntry& entry) { return entry.message == line && entry.level == c.level; }),
                  1);
        // Each of these lines and answers is checked to be word for word the same under the Mac
        // and Linux word sets.
        for (const DesktopWords words : {DesktopWords::mac, DesktopWords::linuxDesktop}) {
            const RefusalReport report = reportRefusal(*outcome.refusal(), *Command::parse(c.command), words);
            EXPECT_EQ(report.line, line);
            // An empty answer in the table means the answer is the log line alone.
            EXPECT_EQ(report.answer, c.answer.empty() ? line : focusedIn(c.answer, d));
        }
    }
}

// The refusal's text is written in terms the user sees, and a profile's read error is quoted after
// the profile name.
TEST(CommandOutcomes, TheReasonsSpeakOfWhatTheUserSees) {
    EXPECT_EQ(Refusal(Refusal::NoSuchSpace{9, 4}).text(), "there is no Space 9 (this display has 4)");
    EXPECT_EQ(Refusal(Refusal::NoSuchProfile{"nosuch"}).text(), "there is no profile \"nosuch\"");
    EXPECT_EQ(Refusal(Refusal::ProfileUnreadable{"mine", "/home/ada/.config/quillmere/profiles/mine.json: Permission denied"})
                  .text(),
              "the profile \"mine\" could not be read: /home/ada/.config/quillmere/profiles/mine.json: Permission denied");
    EXPECT_EQ(Refusal(Refusal::NoWindowThere{Direction::north}).text(), "there is no window north of the focused one");
    EXPECT_EQ(Refusal(Refusal::NoCompositor{}).text(),
              "dimming needs a compositing manager, and none runs on this display");
}

// A Space on the Mac is a Desktop on Linux; whatever else a sentence says is the same on both.
TEST(CommandOutcomes, TheReasonsNameWhatTheDesktopCallsASpace) {
    // Each pair differs only in "Space" against "Desktop"; NoFocusedWindow names neither, so both
    // its sentences are the same.
    const struct {
        Refusal refusal;
        std::string mac;
        std::string linuxDesktop;
    } cases[] = {
        {Refusal::NoSuchSpace{9, 4}, "there is no Space 9 (this display has 4)",
         "there is no Desktop 9 (this display has 4)"},
        {Refusal::NoOtherSpace{}, "this display has no other Space", "this display has no other Desktop"},
        {Refusal::NoEarlierSpace{}, "no other Space was shown on this display before this one",
         "no other Desktop was shown on this display before this one"},
        {Refusal::SpaceNotShown{2}, "Space 2 was not shown: the switch to it did not arrive",
         "Desktop 2 was not shown: the switch to it did not arrive"},
        {Refusal::FullScreenSpace{3}, "Space 3 holds an app in full screen and takes no other window",
         "Desktop 3 holds an app in full screen and takes no other window"},
        {Refusal::LoadCancelled{"work"},
         "the profile \"work\" was captured in the other Spaces mode, and loading it was cancelled",
         "the profile \"work\" was captured in the other Desktops mode, and loading it was cancelled"},
        {Refusal::FocusedWindowOnNoSpace{}, "the focused window is on no Space", "the focused window is on no Desktop"},
        {Refusal::NoFullScreenSpacesHere{}, "this desktop gives full-screen windows no Spaces of their own",
         "this desktop gives full-screen windows no Desktops of their own"},
        {Refusal::NoFocusedWindow{}, "no window has focus", "no window has focus"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.refusal.text(DesktopWords::mac), c.mac);
        EXPECT_EQ(c.refusal.text(DesktopWords::linuxDesktop), c.linuxDesktop);
        // text() with no argument uses the Mac words, which is what the simulated desktop uses.
        EXPECT_EQ(c.refusal.text(), c.mac) << "the simulated desktop speaks the Mac's words";
    }
}

} // namespace
} // namespace quillmere
