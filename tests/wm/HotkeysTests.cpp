/*
 * Checks Hotkeys, which turns the key map in Settings into hot key registrations on a
 * HotKeyRegistrar and runs the parsed command when a registered chord is pressed. The fixture runs
 * it on a SimulatedDesktop driven by a ManualMainQueue, so a press is delivered only when the
 * queue is advanced. Its handler toggles pause and rebinds with the current settings, as the
 * application does. Tests cover the per-binding records of chord, command and problem, ids that
 * follow sorted chord order, pausing, unregistering and destruction. A registrar that refuses
 * later covers late refusals and keyboard layout changes.
 */
#include "core/KeyChord.h"
#include "core/Settings.h"
#include "platform/ManualMainQueue.h"
#include "platform/sim/SimulatedDesktop.h"
#include "support/Printers.h"
#include "wm/Hotkeys.h"

#include <chrono>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// The keys a chord text stands for, as the system tells hot keys apart.
sim::HotKeyChord keysOf(std::string_view chordText) {
    // The parse result is dereferenced, so only chords that parse may be passed.
    const KeyChord chord = *KeyChord::parse(chordText);
    return {*chord.keyCode(), chord.carbonModifiers()};
}

// Default-constructed Settings with only the key map replaced.
Settings withKeys(Settings::KeyMap keys) {
    Settings settings;
    settings.keys = std::move(keys);
    return settings;
}

// Hot keys on the simulated desktop, with a handler that notes each command and, like the application,
// pauses or resumes and rebinds on the pause command.
class HotkeysTest : public testing::Test {
  protected:
    // As the user would: the chord's keys down together, then whatever the main queue delivers.
    void press(std::string_view chordText) {
        const sim::HotKeyChord keys = keysOf(chordText);
        // The press only queues the event; advancing by zero delivers it without moving time.
        desktop.pressKey(keys.keyCode, keys.modifiers);
        queue.advance(0s);
    }

    // The commands each chord runs, pressed one after the other.
    std::vector<std::string> pressEach(const std::vector<std::string>& chords) {
        // Cleared first, so the result holds only the commands from these presses.
        ran.clear();
        for (const std::string& chord : chords)
            press(chord);
        return ran;
    }

    // Notes the command last, so that it must still be whole after the rebind.
    void run(const Command& command) {
        // The pause state flips before the rebind, so the rebind registers what the new state
        // allows, and the command text is recorded after it.
        if (std::holds_alternative<Command::TogglePause>(command.value)) {
            hotkeys.paused = !hotkeys.paused;
            hotkeys.rebind(hotkeys.current());
        }
        ran.push_back(command.text());
    }

    ManualMainQueue queue;
    SimulatedDesktop desktop{queue};
    std::vector<std::string> ran;
    // Declared after desktop and ran, so hotkeys is constructed after them and destroyed first,
    // while both still exist.
    Hotkeys hotkeys{desktop, [this](const Command& command) { run(command); }};
};

// Four bindings, the last being the pause command the fixture handler reacts to.
const Settings::KeyMap everyday{
    {"alt-h", "focus west"}, {"alt-l", "focus east"}, {"alt-b", "balance"}, {"alt-p", "pause"}};
const std::vector<std::string> everydayChords{"alt-h", "alt-l", "alt-b", "alt-p"};

TEST_F(HotkeysTest, EachBindingIsRegisteredOrSaysWhyNotAndOnlyRegisteredOnesFire) {
    struct Row {
        std::string chord;
        std::string command;
        std::optional<std::string> problem;
        // What pressing the chord runs, none when nothing of ours does.
        std::optional<std::string> fires;
    };
    // Rows are in sorted chord order, the order in which the index loop below expects
    // registrations() to come back.
    const std::vector<Row> rows{
        {"alt-a", "frobnicate west", "Unknown command “frobnicate west”", std::nullopt},
        {"alt-cmd-k", "balance", std::nullopt, "balance"},
        {"alt-h", "focus west", std::nullopt, "focus west"},
        {"alt-j", "focus south", "Already used by another app", std::nullopt},
        {"alt-l", "focus east", std::nullopt, "focus east"},
        {"cmd-alt-k", "focus north", "Same keys as “alt-cmd-k”", "balance"},
        {"hyper-h", "focus east", "Unknown key or modifier", std::nullopt},
        {"opt-h", "focus east", "Same keys as “alt-h”", "focus west"},
    };
    // Another application holds alt-j before the rebind, so its registration is refused with
    // "Already used by another app".
    desktop.holdHotKey(keysOf("alt-j").keyCode, keysOf("alt-j").modifiers);
    Settings::KeyMap keys;
    for (const Row& row : rows)
        keys.emplace(row.chord, row.command);

    hotkeys.rebind(withKeys(keys));

    ASSERT_EQ(hotkeys.registrations().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].chord);
        const Hotkeys::Registration& registration = hotkeys.registrations()[i];
        EXPECT_EQ(registration.chord, rows[i].chord);
        EXPECT_EQ(registration.command,
                  KeyChord::parse(rows[i].chord) ? Command::parse(rows[i].command) : std::nullopt);
        EXPECT_EQ(registration.problem, rows[i].problem);
        // An unparsable chord cannot be turned into keys to press, so the press check is skipped
        // for it.
        if (!KeyChord::parse(rows[i].chord))
            continue;
        // A chord with the same keys as an earlier one fires that earlier chord's command, as
        // cmd-alt-k runs balance.
        EXPECT_EQ(pressEach({rows[i].chord}),
                  rows[i].fires ? std::vector{*rows[i].fires} : std::vector<std::string>{});
    }
}

TEST_F(HotkeysTest, ASystemThatRefusesIsReportedWithItsStatusAndTheNextRebindTriesAgain) {
    // A refusal is reported with its status number, zero included.
    for (const HotKeyStatus status : {-50, 0}) {
        SCOPED_TRACE(status);
        desktop.failHotKeyRegistrations(status);
        hotkeys.rebind(withKeys({{"alt-h", "focus west"}, {"alt-x", "nonsense"}}));
        EXPECT_EQ(hotkeys.registrations()[0].problem, "Couldn't register (" + std::to_string(status) + ")");
        EXPECT_EQ(hotkeys.registrations()[1].problem, "Unknown command “nonsense”");
        EXPECT_THAT(pressEach({"alt-h"}), IsEmpty());

        desktop.failHotKeyRegistrations(std::nullopt);
        // Rebinding with the current settings retries every binding once registrations succeed
        // again.
        hotkeys.rebind(hotkeys.current());
        EXPECT_EQ(hotkeys.registrations()[0].problem, std::nullopt);
        EXPECT_THAT(pressEach({"alt-h"}), ElementsAre("focus west"));
    }
}

TEST_F(HotkeysTest, WithShortcutsOffNothingIsRegisteredAndNothingIsAProblem) {
    Settings settings = withKeys(everyday);
    settings.shortcuts = false;

    hotkeys.rebind(settings);

    EXPECT_THAT(desktop.registeredHotKeys(), IsEmpty());
    for (const Hotkeys::Registration& registration : hotkeys.registrations()) {
        // With shortcuts off, commands are still parsed and no binding is reported as a problem,
        // though nothing is registered.
        EXPECT_TRUE(registration.command) << registration.chord;
        EXPECT_EQ(registration.problem, std::nullopt) << registration.chord;
    }
    EXPECT_THAT(pressEach(everydayChords), IsEmpty());
}

TEST_F(HotkeysTest, WhilePausedOnlyThePauseKeyFiresAndResumingBringsEveryKeyBack) {
    hotkeys.paused = true;
    hotkeys.rebind(withKeys(everyday));
    // While paused, only the pause chord is registered, with no problem reported for the others.
    EXPECT_EQ(desktop.registeredHotKeys().size(), 1u);
    for (const Hotkeys::Registration& registration : hotkeys.registrations())
        EXPECT_EQ(registration.problem, std::nullopt) << registration.chord;
    EXPECT_THAT(pressEach({"alt-h", "alt-l", "alt-b"}), IsEmpty());

    // The pause key resumes, and the handler rebinds while the press is still being handled.
    EXPECT_THAT(pressEach({"alt-p"}), ElementsAre("pause"));
    EXPECT_FALSE(hotkeys.paused);
    EXPECT_THAT(pressEach({"alt-h", "alt-l", "alt-b"}), ElementsAre("focus west", "focus east", "balance"));

    // Pausing again stops alt-h in the same run of presses.
    EXPECT_THAT(pressEach({"alt-p", "alt-h"}), ElementsAre("pause"));
}

TEST_F(HotkeysTest, UnregisteringKeepsTheRecordsButSilencesEveryKeyEvenOnePressedJustBefore) {
    hotkeys.rebind(withKeys(everyday));
    const std::vector<Hotkeys::Registration> before = hotkeys.registrations();
    const sim::HotKeyChord keys = keysOf("alt-h");
    // This press is queued but not delivered before unregisterAll; pressEach then advances the
    // queue and nothing runs.
    desktop.pressKey(keys.keyCode, keys.modifiers);

    hotkeys.unregisterAll();

    EXPECT_THAT(pressEach(everydayChords), IsEmpty());
    // Unregistering keeps the records exactly as they were.
    EXPECT_EQ(hotkeys.registrations(), before);
    EXPECT_THAT(desktop.registeredHotKeys(), IsEmpty());
    // The keys are free again for whoever wants them.
    EXPECT_NO_THROW(desktop.holdHotKey(keys.keyCode, keys.modifiers));
}

TEST_F(HotkeysTest, AChordSortingFirstShiftsTheIdsAndEveryKeyStillRunsItsCommand) {
    hotkeys.rebind(withKeys({{"alt-h", "focus west"}, {"alt-l", "focus east"}}));
    const sim::HotKeyChord hKeys = keysOf("alt-h");
    const sim::HotKeyChord lKeys = keysOf("alt-l");
    // Ids are assigned in sorted chord order, starting at 0 under the Hotkeys signature.
    EXPECT_THAT(desktop.registeredHotKeys(),
                ElementsAre(sim::RegisteredHotKey{hKeys, {Hotkeys::signature, 0}},
                            sim::RegisteredHotKey{lKeys, {Hotkeys::signature, 1}}));

    Settings settings = hotkeys.current();
    // alt-a sorts before alt-h, so it takes id 0 and shifts the ids of the other two up by one.
    settings.keys.emplace("alt-a", "balance");
    hotkeys.rebind(settings);

    EXPECT_THAT(desktop.registeredHotKeys(),
                ElementsAre(testing::_, sim::RegisteredHotKey{hKeys, {Hotkeys::signature, 1}},
                            sim::RegisteredHotKey{lKeys, {Hotkeys::signature, 2}}));
    // After the shift every chord still runs its own command.
    EXPECT_THAT(pressEach({"alt-l", "alt-a", "alt-h"}), ElementsAre("focus east", "balance", "focus west"));
}

TEST_F(HotkeysTest, TheDefaultBindingsAllRegister) {
    hotkeys.rebind(Settings::default_(DesktopWords::mac));

    // Every default binding registers, one hot key each.
    EXPECT_EQ(desktop.registeredHotKeys().size(), Settings::default_(DesktopWords::mac).keys.size());
    for (const Hotkeys::Registration& registration : hotkeys.registrations())
        EXPECT_EQ(registration.problem, std::nullopt) << registration.chord;
}

TEST(HotkeysLifetimeTest, HotKeysGoneLeaveTheirKeysFreeAndPressesUnanswered) {
    ManualMainQueue queue;
    SimulatedDesktop desktop{queue};
    int ran = 0;
    {
        // Destroyed at the end of this block, before the checks below.
        Hotkeys hotkeys{desktop, [&ran](const Command&) { ++ran; }};
        hotkeys.rebind(withKeys(everyday));
    }
    EXPECT_THAT(desktop.registeredHotKeys(), IsEmpty());
    // The press comes after the hot keys are gone, so advancing the queue runs nothing.
    desktop.pressKey(keysOf("alt-h").keyCode, keysOf("alt-h").modifiers);
    queue.advance(0s);
    EXPECT_EQ(ran, 0);
}

// A registrar that takes every hot key at once and refuses some later, as a compositor answers.
class LateRefusals final : public HotKeyRegistrar {
  public:
    // The pressed handler is dropped, so no press is ever delivered through this registrar.
    HotKeyHandlerToken installHotKeyHandler(PressedHandler) override { return {1}; }
    void removeHotKeyHandler(HotKeyHandlerToken) override {}
    // Every registration succeeds at once with a fresh reference, kept in held in registration
    // order.
    Result<HotKeyRef, HotKeyStatus> registerHotKey(std::uint32_t, std::uint32_t, HotKeyId) override {
        held.push_back(HotKeyRef{nextRef++});
        return held.back();
    }
    // Unregistering removes the reference from held, so held lists what is still registered.
    void unregisterHotKey(HotKeyRef ref) override { std::erase(held, ref); }
    void setRefusedHandler(RefusedHandler handler) override { refuse = std::move(handler); }
    void setKeysChangedHandler(std::function<void()> handler) override { keysChanged = std::move(handler); }

    std::vector<HotKeyRef> held;
    RefusedHandler refuse;
    std::function<void()> keysChanged;

  private:
    std::uint64_t nextRef = 1;
};

TEST(HotkeysRefusalTest, ALateRefusalIsTheBindingsProblemUntilTheNextRebind) {
    LateRefusals registrar;
    int told = 0;
    {
        Hotkeys hotkeys{registrar, [](const Command&) {}};
        hotkeys.onRefused = [&told] { ++told; };
        hotkeys.rebind(withKeys({{"alt-h", "focus west"}, {"alt-l", "focus east"}}));
        ASSERT_EQ(registrar.held.size(), 2u);
        // The second reference held belongs to alt-l, which sorts after alt-h.
        const HotKeyRef altL = registrar.held[1];

        // A refusal marks only the binding it names and calls onRefused once.
        registrar.refuse(altL, "GNOME Shell did not take these keys: the shell refused the shortcut");
        EXPECT_EQ(told, 1);
        EXPECT_EQ(hotkeys.registrations()[0].problem, std::nullopt);
        EXPECT_EQ(hotkeys.registrations()[1].problem,
                  "GNOME Shell did not take these keys: the shell refused the shortcut");

        // The rebind registers anew with fresh references, so a later refusal of the old alt-l
        // reference matches no binding and is ignored.
        hotkeys.rebind(hotkeys.current());
        EXPECT_EQ(hotkeys.registrations()[1].problem, std::nullopt) << "tried again";
        registrar.refuse(altL, "late");
        EXPECT_EQ(told, 1) << "an answer for a hot key of an earlier rebind";
        EXPECT_EQ(hotkeys.registrations()[1].problem, std::nullopt);
    }
    // Destroying Hotkeys leaves the registrar's refused handler empty.
    EXPECT_FALSE(registrar.refuse) << "the handler goes with the hot keys";
}

// The user switched keyboard layouts where the compositor looks hot keys up by what the keys type: every
// binding is registered again, a refusal of the old keys goes with them, and the Keys pane is told.
TEST(HotkeysRefusalTest, KeysThatChangedAreRegisteredAgainAndToldOnlyOnceBound) {
    LateRefusals registrar;
    int told = 0;
    {
        Hotkeys hotkeys{registrar, [](const Command&) {}};
        hotkeys.onRefused = [&told] { ++told; };
        // A layout change before any rebind registers nothing and tells no one.
        registrar.keysChanged();
        EXPECT_TRUE(registrar.held.empty()) << "nothing bound yet";
        EXPECT_EQ(told, 0);

        hotkeys.rebind(withKeys({{"alt-h", "focus west"}, {"alt-l", "focus east"}}));
        registrar.refuse(registrar.held[1], "No key of the keyboard layout de makes this chord");
        const std::vector<HotKeyRef> before = registrar.held;
        registrar.keysChanged();
        // The refusal told once and the layout change told again, two in all, and the fresh
        // registrations clear the refused binding's problem.
        EXPECT_EQ(told, 2);
        ASSERT_EQ(registrar.held.size(), 2u);
        EXPECT_NE(registrar.held, before) << "registered anew";
        EXPECT_EQ(hotkeys.registrations()[1].problem, std::nullopt);
    }
    // Destroying Hotkeys also leaves the keys-changed handler empty.
    EXPECT_FALSE(registrar.keysChanged) << "the handler goes with the hot keys";
}

} // namespace
} // namespace quillmere
