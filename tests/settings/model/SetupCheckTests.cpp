/*
 * Tests how SetupCheck judges the desktop's state. With no window manager, SetupCheck::all reads a
 * permission flag and stored preferences from a SimulatedDesktop and returns six checks in a fixed
 * order: permission, Spaces rearranging, Spaces count, Stage Manager, edge tiling and trackpad
 * swipe. Beside a window manager it returns the three checks of SetupCheck::ofWindowManager
 * instead. Each case stores values, calls all or ofWindowManager, and compares the resulting
 * states, ids, texts or details. The facts are read at each call, so a test may change them
 * between two calls and see the new verdict.
 */
#include "platform/ManualMainQueue.h"
#include "platform/sim/SimulatedDesktop.h"
#include "settings/model/SetupCheck.h"
#include "support/FixedWindowManager.h"

#include <functional>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using State = SetupCheck::State;

// One preference to put into the simulated desktop before the checks read it. The PropertyList may
// be built from an int, bool, double or string, and which of these it is changes the verdict.
struct Stored {
    // Empty: the value every application sees.
    std::string applicationId;
    std::string key;
    PropertyList value;
};

// One parameterised case: whether the desktop reports the permission as granted, the preferences
// to store, the Spaces count handed to all, and the states expected back.
struct Case {
    std::string name;
    bool trusted;
    std::vector<Stored> stored;
    int spaceCount;
    // Expected in the order all returns the checks: permission, rearrange Spaces, Spaces count,
    // Stage Manager, edge tiling, trackpad swipe.
    std::vector<State> states;
};

class SetupChecks : public testing::TestWithParam<Case> {};

TEST_P(SetupChecks, judgeTheStoredValues) {
    // The queue is only handed to the desktop's constructor; nothing in this test drains it.
    ManualMainQueue queue;
    SimulatedDesktop desktop(queue);
    desktop.setTrusted(GetParam().trusted);
    // A non-empty applicationId stores the value in that application's own domain. As
    // theApplicationsOwnValueComesFirst shows, that value wins over one stored for all
    // applications.
    for (const Stored& stored : GetParam().stored)
        if (stored.applicationId.empty())
            desktop.setPreference(stored.key, stored.value);
        else
            desktop.setAppPreference(stored.applicationId, stored.key, stored.value);
    std::vector<State> states;
    // The desktop fills both desktop parameters of all, and the null window manager selects the
    // six Mac checks.
    for (const SetupCheck& check : SetupCheck::all(GetParam().spaceCount, desktop, desktop, nullptr))
        states.push_back(check.state);
    // Comparing whole vectors also catches a check that is missing, added or moved.
    EXPECT_EQ(states, GetParam().states);
}

// The domains the checks read: the Dock holds mru-spaces, the window manager domain holds
// GloballyEnabled and EnableTilingByEdgeDrag, and the trackpad domain holds the swipe gestures.
const std::string dock = "com.apple.dock";
const std::string windowManager = "com.apple.WindowManager";
const std::string trackpad = "com.apple.AppleMultitouchTrackpad";
// Verdicts the cases bear out: mru-spaces and EnableTilingByEdgeDrag pass only at 0 or false, and
// warn when absent, 3, 7 or true. GloballyEnabled warns only at 1 or true, and passes when absent,
// 0, 2 or 1.0. The swipe passes when the three-finger gesture is 2, or when it is 0 or absent and
// the four-finger one is 2. Fewer than two Spaces is a suggestion.
constexpr auto ok = State::ok;
constexpr auto warning = State::warning;
constexpr auto suggestion = State::suggestion;

// Doubles and strings count as absent: in otherTypesCountAsAbsent the string "0" leaves
// rearranging at its warning, 1.0 for Stage Manager passes like an unset value, and a four-finger
// 2.0 still warns. The last lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    SetupCheck, SetupChecks,
    testing::Values(
        Case{"freshInstallation", true, {}, 4, {ok, warning, ok, ok, warning, warning}},
        Case{"untrusted", false, {}, 4, {warning, warning, ok, ok, warning, warning}},
        Case{"everythingSetUp",
             true,
             {{dock, "mru-spaces", 0},
              {windowManager, "GloballyEnabled", 0},
              {windowManager, "EnableTilingByEdgeDrag", 0},
              {trackpad, "TrackpadThreeFingerHorizSwipeGesture", 2}},
             3,
             {ok, ok, ok, ok, ok, ok}},
        Case{"booleansCountAsNumbers",
             true,
             {{dock, "mru-spaces", false}, {windowManager, "GloballyEnabled", true},
              {windowManager, "EnableTilingByEdgeDrag", false}},
             2,
             {ok, ok, ok, warning, ok, warning}},
        Case{"trueRearrangesSpaces", true, {{dock, "mru-spaces", true}}, 2, {ok, warning, ok, ok, warning, warning}},
        Case{"otherTypesCountAsAbsent",
             true,
             {{dock, "mru-spaces", "0"}, {windowManager, "GloballyEnabled", 1.0},
              {trackpad, "TrackpadFourFingerHorizSwipeGesture", 2.0}},
             2,
             {ok, warning, ok, ok, warning, warning}},
        Case{"otherNumbers",
             true,
             {{dock, "mru-spaces", 3}, {windowManager, "GloballyEnabled", 2},
              {windowManager, "EnableTilingByEdgeDrag", 7}},
             2,
             {ok, warning, ok, ok, warning, warning}},
        Case{"fourFingersAloneSwipe",
             true,
             {{trackpad, "TrackpadThreeFingerHorizSwipeGesture", 0},
              {trackpad, "TrackpadFourFingerHorizSwipeGesture", 2}},
             2,
             {ok, warning, ok, ok, warning, ok}},
        Case{"noFingersSwipe",
             true,
             {{trackpad, "TrackpadThreeFingerHorizSwipeGesture", 1},
              {trackpad, "TrackpadFourFingerHorizSwipeGesture", 0}},
             2,
             {ok, warning, ok, ok, warning, warning}},
        Case{"valuesForEveryApplication",
             true,
             {{"", "mru-spaces", 0},
              {"", "GloballyEnabled", 1},
              {"", "EnableTilingByEdgeDrag", 0},
              {"", "TrackpadFourFingerHorizSwipeGesture", 2}},
             2,
             {ok, ok, ok, warning, ok, ok}},
        Case{"theApplicationsOwnValueComesFirst",
             true,
             {{"", "mru-spaces", 0}, {dock, "mru-spaces", 1}, {"", "GloballyEnabled", 1},
              {windowManager, "GloballyEnabled", 0}},
             2,
             {ok, warning, ok, ok, warning, warning}},
        Case{"oneSpaceIsOnlyASuggestion", true, {}, 1, {ok, warning, suggestion, ok, warning, warning}},
        Case{"noSpacesEither", true, {}, 0, {ok, warning, suggestion, ok, warning, warning}}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// spacesCheck builds the count check on its own. Three Spaces give the id "3 Spaces" with ok, and
// the detail quotes the range 1–3. One Space switches the id to a request for more.
TEST(SetupCheck, namesTheSpaceCount) {
    const SetupCheck three = SetupCheck::spacesCheck(3);
    EXPECT_EQ(three.id, "3 Spaces");
    EXPECT_EQ(three.state, State::ok);
    EXPECT_EQ(three.detail, "Settings show Spaces 1–3. Add or remove Spaces in Mission Control whenever you like.");
    EXPECT_EQ(SetupCheck::spacesCheck(1).id, "Add a few Spaces");
}

// Untrusted, Stage Manager on and one Space: each warning's text says where the setting stands now
// and which way to turn it, while the count check's suggestion reads only "Suggestion".
TEST(SetupCheck, aWarningSaysHowTheSettingStandsAgainstItsTitle) {
    ManualMainQueue queue;
    SimulatedDesktop desktop(queue);
    desktop.setTrusted(false);
    // Stored for every application, so the window manager domain sees it through the fallback, and
    // Stage Manager reads as on.
    desktop.setPreference("GloballyEnabled", 1);
    const std::vector<SetupCheck> checks = SetupCheck::all(1, desktop, desktop, nullptr);
    std::vector<std::string> texts;
    for (const SetupCheck& check : checks)
        texts.push_back(check.stateText());
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Needs attention: Quillmere doesn't have the Accessibility permission yet.",
                         "Needs attention: Automatically rearrange Spaces is on now. Turn it off in System Settings.",
                         "Suggestion",
                         "Needs attention: Stage Manager is on now. Turn it off in System Settings.",
                         "Needs attention: Drag windows to edges to tile is on now. Turn it off in System Settings.",
                         "Needs attention: Trackpad swipe between Spaces is off now. Turn it on in System Settings.",
                     }));
    // An ok check's text is simply "Done".
    EXPECT_EQ(SetupCheck::spacesCheck(3).stateText(), "Done");
}

TEST(SetupCheck, readsTheValuesAfreshOnEveryCall) {
    ManualMainQueue queue;
    SimulatedDesktop desktop(queue);
    // Nothing is stored yet, so mru-spaces is absent and the rearranging check warns.
    EXPECT_EQ(SetupCheck::all(2, desktop, desktop, nullptr)[1].state, State::warning);
    // Storing 0 in the Dock's domain after the first call is enough: the next call of all reads
    // it, and the same check passes.
    desktop.setAppPreference(dock, "mru-spaces", 0);
    const auto checks = SetupCheck::all(2, desktop, desktop, nullptr);
    EXPECT_EQ(checks[1].state, State::ok);
    // The check carries the System Settings pane it opens, as an x-apple.systempreferences URL.
    EXPECT_EQ(checks[1].pane, "x-apple.systempreferences:com.apple.Desktop-Settings.extension");
}

// One window manager case: the facts it reports and the ids and states expected of its three
// checks, which cover the window manager or its bridge, the desktops and the compositing manager.
struct WindowManagerCase {
    std::string name;
    WindowManagerFacts facts;
    std::vector<std::string> ids;
    std::vector<State> states;
    // What the first check says of the window manager.
    std::string windowManagerDetail;
};

class WindowManagerChecks : public testing::TestWithParam<WindowManagerCase> {};

// Beside an X11 window manager the checks are its own, and none points to another system's settings.
TEST_P(WindowManagerChecks, judgeTheWindowManager) {
    // ofWindowManager judges the facts it is handed, with no desktop or reading involved.
    const std::vector<SetupCheck> checks = SetupCheck::ofWindowManager(GetParam().facts);
    std::vector<std::string> ids;
    std::vector<State> states;
    for (const SetupCheck& check : checks) {
        ids.push_back(check.id);
        states.push_back(check.state);
        // None of these checks links to a settings pane; the streamed id names the check that
        // failed.
        EXPECT_EQ(check.pane, "") << check.id;
        // The id, the detail and the state text are each scanned for every Mac-only word.
        for (const std::string& text : {check.id, check.detail, check.stateText()})
            for (const char* foreign : {"mac", "Mac", "System Settings", "Mission Control", "Stage Manager"})
                EXPECT_EQ(text.find(foreign), std::string::npos) << text;
    }
    EXPECT_EQ(ids, GetParam().ids);
    EXPECT_EQ(states, GetParam().states);
    // ASSERT stops the test before front() could run on an empty vector.
    ASSERT_FALSE(checks.empty());
    EXPECT_EQ(checks.front().detail, GetParam().windowManagerDetail);
}

// GNOME Shell with Quillmere's extension as far as the steps say, on two workspaces.
WindowManagerFacts gnomeShell(const ExtensionFacts& extension, BridgeFacts bridge = {}) {
    // The extension's facts travel inside the bridge facts. The caller's bridge supplies loaded,
    // answering, version and problem, and the argument supplies the extension.
    bridge.extension = extension;
    // Two desktops and a running compositor keep the second and third checks ok in every GNOME
    // case, so only the first check varies.
    return {.name = "GNOME Shell", .desktops = 2, .compositing = true, .bridge = bridge};
}

// An extension that is installed, current, enabled and read by the shell. Each GNOME case starts
// from here and changes one fact through extensionWith.
const ExtensionFacts extensionRunning{.uuid = "quillmere-bridge@brenvald.com",
                                      .installed = true,
                                      .current = true,
                                      .enabled = true,
                                      .seenByShell = true,
                                      .installCommand = "quillmere --install-gnome-extension",
                                      .enableCommand =
                                          "gnome-extensions enable quillmere-bridge@brenvald.com"};

// Works on a copy, so extensionRunning itself is never changed by a case.
ExtensionFacts extensionWith(const std::function<void(ExtensionFacts&)>& change) {
    ExtensionFacts facts = extensionRunning;
    change(facts);
    return facts;
}

// The detail expected when the window manager lacks none of the hints.
const std::string everyHintSupported =
    "It supports every EWMH hint Quillmere uses to move, resize, close and focus "
    "windows and to switch desktops.";

// From the cases: missing hints, no window manager (name nullopt, shown as "none") or a bridge not
// running right makes the first check warn, and an empty name reads "unnamed". Fewer than two
// desktops, and no compositing manager, are suggestions. Where a bridge is given, the first id
// names the bridge and its condition instead of the window manager.
INSTANTIATE_TEST_SUITE_P(
    SetupCheck, WindowManagerChecks,
    testing::Values(
        WindowManagerCase{"openboxWithFourDesktops",
                          {.name = "Openbox", .missingHints = {}, .desktops = 4, .compositing = false},
                          {"Window manager: Openbox", "4 desktops", "Compositing manager: none"},
                          {ok, ok, suggestion},
                          everyHintSupported},
        WindowManagerCase{
            "twoHintsMissing",
            {.name = "Fenestra",
             .missingHints = {"_NET_FRAME_EXTENTS", "_NET_CLOSE_WINDOW"},
             .desktops = 2,
             .compositing = true},
            {"Window manager: Fenestra", "2 desktops", "Compositing manager: running"},
            {warning, ok, ok},
            "It doesn't support _NET_FRAME_EXTENTS and _NET_CLOSE_WINDOW, which Quillmere uses: "
            "windows may not move, close or change desktops as they should. Openbox, among others, "
            "supports them all."},
        WindowManagerCase{"oneDesktopIsOnlyASuggestion",
                          {.name = "Openbox", .missingHints = {}, .desktops = 1, .compositing = false},
                          {"Window manager: Openbox", "Add a few desktops", "Compositing manager: none"},
                          {ok, suggestion, suggestion},
                          everyHintSupported},
        WindowManagerCase{
            "aWindowManagerWithoutAName",
            {.name = "", .missingHints = {"_NET_WM_DESKTOP"}, .desktops = 3, .compositing = false},
            {"Window manager: unnamed", "3 desktops", "Compositing manager: none"},
            {warning, ok, suggestion},
            "It doesn't support _NET_WM_DESKTOP, which Quillmere uses: windows may not move, close "
            "or change desktops as they should. Openbox, among others, supports them all."},
        WindowManagerCase{
            "noWindowManagerAnyMore",
            {.name = std::nullopt, .missingHints = {}, .desktops = 0, .compositing = false},
            {"Window manager: none", "Add a few desktops", "Compositing manager: none"},
            {warning, suggestion, suggestion},
            "No window manager that follows the EWMH hints runs. Quillmere asks one, such as Openbox, "
            "to move, resize and close windows; start one and Quillmere sees it here."},
        WindowManagerCase{"kwinWithItsBridge",
                          {.name = "KWin",
                           .desktops = 4,
                           .compositing = true,
                           .bridge = BridgeFacts{.loaded = true,
                                                 .answering = true,
                                                 .version = "protocol 1, KWin script API 6"}},
                          {"KWin bridge: running", "4 desktops", "Compositing manager: running"},
                          {ok, ok, ok},
                          "Quillmere's script runs inside KWin (protocol 1, KWin script API 6) and moves, "
                          "resizes, closes and focuses the windows for it."},
        WindowManagerCase{
            "kwinRefusedTheBridge",
            {.name = "KWin",
             .desktops = 2,
             .compositing = true,
             .bridge = BridgeFacts{.problem = "KWin did not load the bridge from /opt/bridge.js"}},
            {"KWin bridge: not loaded", "2 desktops", "Compositing manager: running"},
            {warning, ok, ok},
            "Quillmere loads its script into KWin when it starts, and it is not there: KWin did not load the "
            "bridge from /opt/bridge.js. Quit Quillmere and start it again."},
        WindowManagerCase{
            "kwinsBridgeSilent",
            {.name = "KWin",
             .desktops = 2,
             .compositing = true,
             .bridge = BridgeFacts{.loaded = true, .problem = "the bridge stopped answering"}},
            {"KWin bridge: not answering", "2 desktops", "Compositing manager: running"},
            {warning, ok, ok},
            "Quillmere's script is loaded into KWin but does not answer: the bridge stopped answering. Quit "
            "Quillmere and start it again; if it stays so, KWin's log says why (journalctl --user -b)."},
        WindowManagerCase{
            "gnomeShellWithItsExtension",
            gnomeShell(extensionRunning,
                       {.loaded = true, .answering = true, .version = "protocol 1, GNOME Shell 43.9"}),
            {"GNOME Shell extension: running", "2 desktops", "Compositing manager: running"},
            {ok, ok, ok},
            "Quillmere's extension runs inside GNOME Shell (protocol 1, GNOME Shell 43.9) and moves, "
            "resizes, "
            "closes and focuses the windows for it."},
        WindowManagerCase{
            "gnomeShellWithoutTheExtension",
            gnomeShell(extensionWith([](ExtensionFacts& facts) {
                // Resets every field to its default except the two commands, so the extension
                // counts as not installed while the detail can still quote how to install and
                // enable it.
                facts = {.installCommand = facts.installCommand, .enableCommand = facts.enableCommand};
            })),
            {"GNOME Shell extension: not installed", "2 desktops", "Compositing manager: running"},
            {warning, ok, ok},
            "Quillmere moves GNOME's windows through an extension of its own inside GNOME Shell, and it is "
            "not "
            "in your extensions folder. Install it with \"quillmere --install-gnome-extension\", then turn "
            "it on "
            "with \"gnome-extensions enable quillmere-bridge@brenvald.com\"; on Wayland GNOME Shell reads it "
            "at "
            "the next login, so log out and in again."},
        WindowManagerCase{
            "gnomeShellWithAnOlderExtension",
            gnomeShell(extensionWith([](ExtensionFacts& facts) { facts.current = false; })),
            {"GNOME Shell extension: out of date", "2 desktops", "Compositing manager: running"},
            {warning, ok, ok},
            "The extension in your extensions folder is not this Quillmere's. Install it again with "
            "\"quillmere "
            "--install-gnome-extension\"; on Wayland GNOME Shell reads it at the next login, so log out and "
            "in "
            "again."},
        WindowManagerCase{
            "gnomeShellWithTheExtensionOff",
            gnomeShell(extensionWith([](ExtensionFacts& facts) { facts.enabled = false; })),
            {"GNOME Shell extension: not enabled", "2 desktops", "Compositing manager: running"},
            {warning, ok, ok},
            "The extension is installed but turned off. Turn it on with \"gnome-extensions enable "
            "quillmere-bridge@brenvald.com\" or in the Extensions app."},
        WindowManagerCase{
            "gnomeShellBeforeTheNextLogin",
            gnomeShell(extensionWith([](ExtensionFacts& facts) { facts.seenByShell = false; })),
            {"GNOME Shell extension: not running", "2 desktops", "Compositing manager: running"},
            {warning, ok, ok},
            "The extension is installed and turned on, but GNOME Shell has not read it yet: on Wayland it "
            "reads "
            "a newly installed extension only at login. Log out and in again."},
        WindowManagerCase{
            "gnomeShellStoppedTheExtension",
            gnomeShell(extensionWith([](ExtensionFacts& facts) {
                // An error reported by the shell outweighs installed, current, enabled and seen
                // all being true: the check says not running and advises reinstalling.
                facts.error = "TypeError: x is undefined";
            })),
            {"GNOME Shell extension: not running", "2 desktops", "Compositing manager: running"},
            {warning, ok, ok},
            "GNOME Shell stopped the extension: TypeError: x is undefined. Install it again with \"quillmere "
            "--install-gnome-extension\"; on Wayland GNOME Shell reads it at the next login, so log out and "
            "in "
            "again."},
        WindowManagerCase{
            "gnomeShellsExtensionSilent",
            gnomeShell(extensionRunning, {.loaded = true, .problem = "the bridge stopped answering"}),
            {"GNOME Shell extension: not answering", "2 desktops", "Compositing manager: running"},
            {warning, ok, ok},
            "The extension runs inside GNOME Shell but does not answer: the bridge stopped answering. Turn "
            "it off "
            "and on again (\"gnome-extensions disable quillmere-bridge@brenvald.com\", then "
            "\"gnome-extensions "
            "enable quillmere-bridge@brenvald.com\"); if it stays so, GNOME Shell's log says why (journalctl "
            "--user -b /usr/bin/gnome-shell)."},
        // After an update, until the next login: turning it off and on would run the same code again.
        WindowManagerCase{
            "gnomeShellRunsTheExtensionOfAnotherVersion",
            gnomeShell(extensionRunning, {.loaded = true,
                                          .problem = "the bridge inside GNOME Shell speaks protocol 1",
                                          .otherProtocol = "1"}),
            {"GNOME Shell extension: another version running", "2 desktops", "Compositing manager: running"},
            {warning, ok, ok},
            "GNOME Shell still runs the extension of another version of Quillmere, which speaks protocol 1 "
            "and which this one cannot work with: on Wayland GNOME Shell runs an updated extension only from "
            "the next login. Log out and in again."}),
    [](const testing::TestParamInfo<WindowManagerCase>& info) { return info.param.name; });

// Bridge facts left at their defaults (not loaded, no problem text) still warn. The text states
// what the script or extension must do, since there is no problem text to quote.
TEST(SetupCheck, aBridgeThatDoesNotRunNeedsAttentionForWhatItDoes) {
    const WindowManagerFacts facts{
        .name = "KWin", .desktops = 2, .compositing = true, .bridge = BridgeFacts{}};
    EXPECT_EQ(SetupCheck::ofWindowManager(facts).front().stateText(),
              "Needs attention: Quillmere's script must run inside the window manager to move its windows.");
    EXPECT_EQ(SetupCheck::ofWindowManager(gnomeShell(ExtensionFacts{})).front().stateText(),
              "Needs attention: Quillmere's extension must run inside GNOME Shell to move its windows.");
}

TEST(SetupCheck, theWindowManagersChecksReplaceTheSystemsAndAreReadAfresh) {
    ManualMainQueue queue;
    SimulatedDesktop desktop(queue);
    // Neither the Mac's permission nor its preferences count beside a window manager.
    desktop.setTrusted(false);
    desktop.setPreference("GloballyEnabled", 1);
    // FixedWindowManager counts how often its facts are read.
    FixedWindowManager windowManager;
    // With a window manager, all returns exactly ofWindowManager's checks for its facts: the count
    // 7, the missing permission and the Stage Manager value all drop out.
    EXPECT_EQ(SetupCheck::all(7, desktop, desktop, &windowManager),
              SetupCheck::ofWindowManager(windowManager.facts));

    // Changing the facts between calls is seen by the next call.
    windowManager.facts.missingHints = {"_NET_CLOSE_WINDOW", "_NET_ACTIVE_WINDOW", "_NET_WM_DESKTOP"};
    const std::vector<SetupCheck> checks = SetupCheck::all(7, desktop, desktop, &windowManager);
    EXPECT_EQ(checks.front().state, State::warning);
    // Three hints are joined with commas and a final "and"; two, as in twoHintsMissing, are joined
    // with "and" alone.
    EXPECT_NE(checks.front().detail.find("_NET_CLOSE_WINDOW, _NET_ACTIVE_WINDOW and _NET_WM_DESKTOP"),
              std::string::npos);
    EXPECT_EQ(checks.front().stateText(),
              "Needs attention: Quillmere needs a window manager that follows the EWMH hints.");
    // The range 1–4 comes from the window manager's desktops, not from the 7 passed to all.
    EXPECT_EQ(checks[1].detail,
              "Settings show Desktops 1–4, one for each. Add or remove desktops in your window manager "
              "whenever you like.");
    // Each of the two calls of all read the facts once; calling ofWindowManager with the field
    // directly counted no read.
    EXPECT_EQ(windowManager.reads, 2);
}

} // namespace
} // namespace quillmere
