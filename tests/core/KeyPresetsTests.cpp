/*
 * Tests the key presets, each a map from chord text to command text plus fallback bindings, and
 * how settingsKeys merges a preset over the Mac or Linux default keys. The checks cover binding
 * counts, which fallbacks are used, and that the other default bindings survive unchanged. They
 * also check that notes render with no leftover braces and no Mac-only words on Linux, the exact
 * Mac notes, and the preset order on each desktop. The rest cover which chords the Linux presets
 * take from the desktop, and the rules for adding a fallback and for listing displaced or
 * untouched commands.
 */
#include "core/KeyNames.h"
#include "core/KeyPresets.h"
#include "core/Settings.h"
#include "core/TakenChords.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using KeyMap = KeyPreset::KeyMap;

// The default map's bindings of a command.
std::vector<std::string> chordsOf(const KeyMap& keys, std::string_view command) {
    // Returns every chord bound to command; a command may have several chords or none.
    std::vector<std::string> chords;
    for (const auto& [chord, bound] : keys)
        if (bound == command)
            chords.push_back(chord);
    return chords;
}

// One merge case: bindings is the expected size of settingsKeys(), and fallbacksUsed holds the
// fallbacks expected to appear in it.
struct PresetCase {
    const KeyPreset& preset;
    std::size_t bindings;
    KeyMap fallbacksUsed;
};

TEST(KeyPresetTest, SettingsKeysMergeThePresetOverTheDefaults) {
    // A case uses all of its preset's fallbacks, none of them, or a subset, as in the third case,
    // where one fallback is used.
    const PresetCase cases[] = {
        {KeyPreset::rectangle(), 81, KeyPreset::rectangle().fallbacks},
        {KeyPreset::spectacle(), 72, {}},
        {KeyPreset::aerospace(), 70, {{"alt-[", "space prev"}}},
        {KeyPreset::amethyst(), 77, KeyPreset::amethyst().fallbacks},
        {KeyPreset::betterStage(), 82, KeyPreset::betterStage().fallbacks},
        {KeyPreset::shiftPlus(), 71, {}},
    };
    // The Mac defaults are the base every Mac preset merges over.
    const KeyMap& defaults = Settings::default_(DesktopWords::mac).keys;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset.id);
        const KeyMap keys = c.preset.settingsKeys();
        EXPECT_EQ(keys.size(), c.bindings);
        // Every chord the preset binds keeps the preset's command, ahead of both the defaults and
        // the fallbacks.
        for (const auto& [chord, command] : c.preset.keys)
            EXPECT_EQ(keys.at(chord), command);
        for (const auto& [chord, command] : c.preset.fallbacks) {
            const auto bound = keys.find(chord);
            // A fallback counts as used only when its chord carries its command and the preset
            // does not bind that chord itself.
            const bool used =
                bound != keys.end() && bound->second == command && !c.preset.keys.contains(chord);
            EXPECT_EQ(used, c.fallbacksUsed.contains(chord)) << chord;
        }
        // Whatever is neither the preset's own nor a fallback is a default binding left untouched.
        for (const auto& [chord, command] : keys) {
            // A merge may drop a default binding, but any binding it keeps must match the default
            // exactly.
            if (!c.preset.keys.contains(chord) && !c.fallbacksUsed.contains(chord)) {
                EXPECT_EQ(defaults.at(chord), command) << chord;
            }
        }
        // No default command loses all of its chords to these presets.
        EXPECT_TRUE(c.preset.displaced().empty());
    }
}

// Every chord of a note is in braces and names real keys, so that each desktop writes it in its own words,
// and on Linux nothing names what only a Mac has.
TEST(KeyPresetTest, NotesSpeakEitherDesktopsWords) {
    // The note and every unmatched text are checked, each in the text for each desktop.
    for (const auto& preset : KeyPreset::all(DesktopWords::mac)) {
        std::vector<DesktopText> texts = preset.unmatched;
        texts.emplace_back(preset.note);
        for (const DesktopText& text : texts) {
            for (const DesktopWords words : {DesktopWords::mac, DesktopWords::linuxDesktop})
                EXPECT_EQ(withChordNames(text.in(words), words).find('{'), std::string::npos) << text.mac;
            const std::string onLinux = withChordNames(text.linuxDesktop, DesktopWords::linuxDesktop);
            // After naming, the Linux text must contain no Mac modifier symbol and none of the
            // listed Mac-only terms.
            for (const char* mac : {"⌃", "⌥", "⇧", "⌘", "macOS", "Mission Control", "menu bar"})
                EXPECT_EQ(onLinux.find(mac), std::string::npos) << onLinux;
        }
    }
    // The same braced note renders once with Linux names and once with Mac symbols.
    EXPECT_EQ(withChordNames(KeyPreset::shiftPlus().note, DesktopWords::linuxDesktop),
              "ShiftPlus's two default shortcuts: Super+; for the previous workspace and Ctrl+Super+Right to "
              "cycle.");
    EXPECT_EQ(withChordNames(KeyPreset::shiftPlus().note, DesktopWords::mac),
              "ShiftPlus's two default shortcuts: ⌘; for the previous workspace and ⌃⌘→ to cycle.");
}

// The notes as a Mac shows them, the modifiers set apart from letter keys they lead.
TEST(KeyPresetTest, TheMacNotesReadAsWritten) {
    // Each preset's note rendered with the Mac words must read exactly as given here.
    const std::pair<const KeyPreset&, std::string> notes[] = {
        {KeyPreset::rectangle(), "Rectangle's Recommended set: ⌃⌥ with arrows for halves, U I J K for quarters, D F "
                                 "G and E T for thirds."},
        {KeyPreset::spectacle(), "Spectacle's defaults, also Rectangle's Spectacle set: ⌥⌘ with arrows for halves "
                                 "that cycle ½ → ⅔ → ⅓."},
        {KeyPreset::aerospace(), "AeroSpace's default config: ⌥ HJKL to focus, ⌥⇧ HJKL to move, ⌥1–9 for "
                                 "workspaces, ⌥Tab for the last one."},
        {KeyPreset::amethyst(), "Amethyst's defaults, with mod1 as ⌥⇧ and mod2 as ⌃⌥⇧."},
        {KeyPreset::betterStage(), "BetterStage's Standard set: ⌥1–9 for stages, ⌥⌘ IJKL to focus, ⌃⌥ for halves, "
                                   "quarters and thirds."},
        {KeyPreset::shiftPlus(), "ShiftPlus's two default shortcuts: ⌘; for the previous workspace and ⌃⌘→ to "
                                 "cycle."},
    };
    for (const auto& [preset, note] : notes)
        EXPECT_EQ(withChordNames(preset.note, DesktopWords::mac), note);
}

// What a Linux user comes from: i3 with either modifier, Pop Shell and the desktops' own window keys, merged
// over the Linux defaults so that every default command keeps a chord.
TEST(KeyPresetTest, ALinuxDesktopOffersTheLinuxTilersAndDesktopsOverItsOwnDefaults) {
    std::vector<std::string> ids;
    for (const KeyPreset& preset : KeyPreset::all(DesktopWords::linuxDesktop)) {
        SCOPED_TRACE(preset.id);
        ids.push_back(preset.id);
        EXPECT_EQ(preset.words, DesktopWords::linuxDesktop);
        EXPECT_FALSE(preset.name.empty());
        EXPECT_FALSE(preset.unmatched.empty());
        for (const KeyMap* map : {&preset.keys, &preset.fallbacks})
            for (const auto& [chord, command] : *map) {
                // Printing each parsed chord gives back its stored text, so every stored chord is
                // already in canonical form.
                EXPECT_EQ(KeyChord::parse(chord).value().text(), chord);
                EXPECT_TRUE(Command::parse(command)) << command;
            }
        for (const auto& [chord, command] : preset.fallbacks)
            EXPECT_EQ(linuxUse(KeyChord::parse(chord).value(), std::nullopt), std::nullopt) << chord;
        const std::string note = withChordNames(preset.note, DesktopWords::linuxDesktop);
        for (const DesktopText& text : preset.unmatched)
            EXPECT_EQ(withChordNames(text.linuxDesktop, DesktopWords::linuxDesktop).find('{'), std::string::npos);
        EXPECT_EQ(note.find('{'), std::string::npos) << note;
        EXPECT_TRUE(preset.displaced().empty());
        // Every default binding the preset neither rebinds nor takes the chord of is kept as it is.
        const KeyMap keys = preset.settingsKeys();
        for (const auto& [chord, command] : Settings::default_(DesktopWords::linuxDesktop).keys) {
            // A default command counts as rebound when the preset binds it to any chord, and its
            // default chord may then be dropped.
            const bool rebound =
                std::ranges::find(preset.keys, command, &KeyMap::value_type::second) != preset.keys.end();
            if (!preset.keys.contains(chord) && !rebound) {
                EXPECT_EQ(keys.at(chord), command) << chord;
            }
        }
    }
    // all() must return the Linux presets in exactly this order.
    EXPECT_EQ(ids, (std::vector<std::string>{"i3-alt", "i3-super", "popshell", "plasma", "gnome"}));
    EXPECT_EQ(KeyPreset::i3Alt().keys.size(), 43u);
    EXPECT_EQ(KeyPreset::i3Super().keys.size(), 43u);
    EXPECT_EQ(KeyPreset::i3Super().keys.at("shift-cmd-;"), "swap east");
    EXPECT_EQ(KeyPreset::i3Alt().keys.at("alt-0"), "space 10");
    EXPECT_EQ(withChordNames(KeyPreset::i3Super().note, DesktopWords::linuxDesktop),
              "i3's default config with Super as $mod, which sway reads too: Super+J K L ; and the arrows to "
              "focus, Shift+Super+ with them to move, Super+1–0 for workspaces, Shift+Super+1–0 to move there. "
              "GNOME and KDE Plasma keep some of these, such as Super+L and Super+1–9, until you free them in "
              "their keyboard settings.");
}

// A desktop's own window keys are the desktop's; i3 with Alt takes the applications' Alt keys, as i3 does.
TEST(KeyPresetTest, TheLinuxPresetsTakeTheKeysTheirNotesSayTheyTake) {
    // takes counts the preset's bindings whose chord linuxUse reports in use under the given
    // environment; nullopt stands for no particular desktop.
    const auto takes = [](const KeyPreset& preset, std::optional<DesktopEnvironment> environment) {
        return std::ranges::count_if(preset.keys, [&](const auto& binding) {
            return linuxUse(KeyChord::parse(binding.first).value(), environment).has_value();
        });
    };
    // Every chord of the gnome preset is one that linuxUse reports in use under the gnome
    // environment.
    EXPECT_EQ(takes(KeyPreset::gnome(), DesktopEnvironment::gnome), std::ssize(KeyPreset::gnome().keys));
    for (const auto& [text, command] : KeyPreset::i3Alt().keys) {
        const KeyChord chord = KeyChord::parse(text).value();
        // Only Alt with a single letter or digit is checked; linuxUse must report these as used
        // even with no desktop given.
        if (chord.modifiers == KeyChord::Modifiers{KeyChord::Modifier::alt} && chord.key.size() == 1 &&
            std::isalnum(static_cast<unsigned char>(chord.key[0]))) {
            EXPECT_TRUE(linuxUse(chord, std::nullopt)) << text;
        }
    }
    // The Super preset takes none of the chords linuxUse reports without an environment, and
    // popShell takes none of those reported under xfce.
    EXPECT_EQ(takes(KeyPreset::i3Super(), std::nullopt), 0);
    EXPECT_EQ(takes(KeyPreset::plasma(), DesktopEnvironment::kdePlasma), std::ssize(KeyPreset::plasma().keys));
    EXPECT_EQ(takes(KeyPreset::popShell(), DesktopEnvironment::xfce), 0);
}

TEST(KeyPresetTest, AllSixInOrderWithParsableChordsAndCommands) {
    std::vector<std::string> ids;
    for (const auto& preset : KeyPreset::all(DesktopWords::mac)) {
        ids.push_back(preset.id);
        EXPECT_FALSE(preset.name.empty());
        EXPECT_FALSE(preset.note.empty());
        EXPECT_FALSE(preset.unmatched.empty());
        for (const KeyMap* map : {&preset.keys, &preset.fallbacks})
            for (const auto& [chord, command] : *map) {
                EXPECT_TRUE(KeyChord::parse(chord)) << preset.id << " " << chord;
                EXPECT_TRUE(Command::parse(command)) << preset.id << " " << command;
            }
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"rectangle", "spectacle", "aerospace", "amethyst", "betterstage",
                                             "shiftplus"}));
    // all() hands back the same storage on each call, so references to its presets stay valid.
    EXPECT_EQ(&KeyPreset::all(DesktopWords::mac).front(), &KeyPreset::all(DesktopWords::mac).front());
    EXPECT_EQ(KeyPreset::aerospace().keys.size(), 31u);
    EXPECT_EQ(KeyPreset::amethyst().keys.size(), 23u);
    EXPECT_EQ(KeyPreset::betterStage().keys.size(), 42u);
}

TEST(KeyPresetTest, ACommandThePresetBindsKeepsOnlyThePresetsChords) {
    const KeyMap rectangle = KeyPreset::rectangle().settingsKeys();
    // Binding a command drops its default chords, so the merged map holds only the preset's chord
    // for each command the preset binds.
    EXPECT_EQ(chordsOf(rectangle, "zoom"), std::vector<std::string>{"ctrl-alt-return"});
    EXPECT_EQ(chordsOf(rectangle, "place top-right"), std::vector<std::string>{"ctrl-alt-i"});
    EXPECT_EQ(chordsOf(rectangle, "place column"), std::vector<std::string>{"ctrl-alt-shift-up"});
    EXPECT_EQ(chordsOf(rectangle, "place top"), std::vector<std::string>{"ctrl-alt-cmd-up"});

    const KeyMap aerospace = KeyPreset::aerospace().settingsKeys();
    EXPECT_EQ(aerospace.at("alt-,"), "layout stack");
    EXPECT_EQ(chordsOf(aerospace, "space prev"), std::vector<std::string>{"alt-["});
    EXPECT_EQ(chordsOf(aerospace, "balance"), (std::vector<std::string>{"alt-]", "alt-b"}));

    const KeyMap shiftPlus = KeyPreset::shiftPlus().settingsKeys();
    EXPECT_EQ(chordsOf(shiftPlus, "space last"), std::vector<std::string>{"cmd-;"});
    EXPECT_EQ(chordsOf(shiftPlus, "space next"), std::vector<std::string>{"ctrl-cmd-right"});
    EXPECT_FALSE(shiftPlus.contains("alt-`"));
}

TEST(KeyPresetTest, QuillmereOnlyListsTheDefaultCommandsThePresetLeavesAlone) {
    // The result is sorted. "space last", which the preset binds, is absent, while "space prev",
    // which it leaves alone, appears once.
    const auto only = KeyPreset::shiftPlus().quillmereOnly();
    EXPECT_TRUE(std::ranges::is_sorted(only));
    EXPECT_EQ(only.size(), 66u);
    EXPECT_EQ(std::ranges::count(only, "space last"), 0);
    EXPECT_EQ(std::ranges::count(only, "space prev"), 1);
    const auto rectangleOnly = KeyPreset::rectangle().quillmereOnly();
    EXPECT_EQ(std::ranges::count(rectangleOnly, "place top"), 1);
    EXPECT_EQ(std::ranges::count(rectangleOnly, "zoom"), 0);
}

TEST(KeyPresetTest, AFallbackIsAddedOnlyForAFreeChordAndAnUnboundCommand) {
    KeyPreset preset;
    preset.keys = {{"alt-h", "zoom"}, {"ctrl-alt-k", "place left"}, {"alt-`", "grow"}};
    // Fallback rules as traced below: a chord the preset binds is skipped, and so is a command
    // already bound. Otherwise the fallback is added, even when an earlier fallback already bound
    // the same command, since the bound set is computed before any fallback.
    preset.fallbacks = {
        {"alt-h", "focus west"},  // the preset binds the chord
        {"ctrl-alt-h", "zoom"},   // the command is still bound
        {"cmd-f1", "place top"},  // taken by the preset and free: added
        {"cmd-f2", "space last"}, // added
        {"cmd-f3", "place top"},  // the set of bound commands is taken before any fallback: added too
    };
    const KeyMap keys = preset.settingsKeys();
    // Absent because its fallback was skipped: zoom is already bound through "alt-h".
    EXPECT_FALSE(keys.contains("ctrl-alt-h"));
    // The preset's own binding wins over the "focus west" fallback on the same chord.
    EXPECT_EQ(keys.at("alt-h"), "zoom");
    EXPECT_EQ(keys.at("cmd-f1"), "place top");
    EXPECT_EQ(keys.at("cmd-f3"), "place top");
    EXPECT_EQ(keys.at("cmd-f2"), "space last");
    // "alt-h" took the only chord of "focus west", and its fallback was not free.
    EXPECT_EQ(preset.displaced(), std::vector<std::string>{"focus west"});
}

} // namespace
} // namespace quillmere
