/*
 * Checks the default Settings for a Mac and for a Linux desktop. For each it checks the key
 * bindings, float rules and spaces, the JSON written by encodeSettings and read back by
 * decodeSettings, and the text that shortcutText builds from the chords bound to a list of
 * commands. Each binding's chord must parse, print back to the same text and, on the Mac, not be
 * reserved. Each command must parse too. Settings::default_ is expected to hand back the same
 * object on repeated calls for one desktop, which the tests check by comparing addresses.
 */
#include "core/Settings.h"
#include "core/SettingsCoding.h"
#include "support/Printers.h"

#include <gtest/gtest.h>
#include <set>

namespace quillmere {
namespace {

// Because each chord's text() must equal its map key, every default key is already written in
// canonical chord form. The ruled pairs spot-check the numbering and direction rules: digit 0
// stands for space or send 10, h is west, l is east and j is south.
TEST(DefaultSettingsTest, SeventyOneBindingsThatAllParseAndNoneIsReserved) {
    const auto& keys = Settings::default_(DesktopWords::mac).keys;
    EXPECT_EQ(keys.size(), 71u);
    std::vector<std::string> arrows;
    for (const auto& [chordText, commandText] : keys) {
        const auto chord = KeyChord::parse(chordText);
        ASSERT_TRUE(chord) << chordText;
        EXPECT_EQ(chord->text(), chordText);
        EXPECT_FALSE(chord->reservedReason(DesktopWords::mac)) << chordText;
        EXPECT_TRUE(Command::parse(commandText)) << commandText;
        if (chord->key == "up" || chord->key == "down" || chord->key == "left" || chord->key == "right")
            arrows.push_back(chordText);
    }
    // Only one default binding uses an arrow key.
    EXPECT_EQ(arrows, std::vector<std::string>{"ctrl-alt-up"});
    const std::pair<const char*, const char*> ruled[] = {
        {"alt-0", "space 10"},         {"alt-1", "space 1"},    {"alt-shift-3", "send 3"},
        {"alt-shift-0", "send 10"},    {"alt-h", "focus west"}, {"alt-shift-l", "swap east"},
        {"ctrl-shift-j", "join south"}};
    for (const auto& [chord, command] : ruled)
        EXPECT_EQ(keys.at(chord), command) << chord;
}

TEST(DefaultSettingsTest, RulesComeFromTheRuleDefaultsAndEveryOptionalIsAbsent) {
    const Settings& settings = Settings::default_(DesktopWords::mac);
    // The same address on a second call shows that default_ returns one shared object rather than
    // building a new one.
    EXPECT_EQ(&settings, &Settings::default_(DesktopWords::mac));
    EXPECT_TRUE(settings.focusFollowsMouse);
    EXPECT_TRUE(settings.mouseFollowsFocus);
    EXPECT_EQ(settings.floatApps,
              (std::vector<std::string>{"Activity Monitor", "App Store", "Archive Utility", "Calculator",
                                        "Dictionary", "FaceTime", "Photo Booth", "Screen Sharing",
                                        "Software Update", "System Information", "System Settings"}));
    EXPECT_EQ(settings.floatTitles, (std::vector<TitleRule>{{"Finder", "Co(py|nnect)|Move|Info|Pref"}}));
    // The float rules built from the defaults must equal the stand-alone FloatRules defaults for
    // the same desktop.
    EXPECT_EQ(settings.floatRules(), FloatRules::default_(DesktopWords::mac));
    ASSERT_EQ(settings.spaces.size(), 10u);
    for (std::size_t index = 0; index < 10; ++index)
        EXPECT_EQ(settings.spaces[index], (Settings::SpaceSettings{static_cast<std::int64_t>(index + 1)}));
    EXPECT_TRUE(settings.appSpaces.empty());

    // Every optional field absent: the record equals one that holds only the required fields.
    Settings requiredOnly;
    requiredOnly.keys = settings.keys;
    requiredOnly.focusFollowsMouse = requiredOnly.mouseFollowsFocus = true;
    requiredOnly.floatApps = settings.floatApps;
    requiredOnly.floatTitles = settings.floatTitles;
    requiredOnly.spaces = settings.spaces;
    EXPECT_EQ(settings, requiredOnly);
}

// The written object holds exactly seven keys in sorted order; appSpaces is written even though it
// is empty. The text then reads back to a record equal to the defaults.
TEST(DefaultSettingsTest, WrittenAsJsonItHoldsTheSevenRequiredKeysOnly) {
    const auto written = encodeSettings(Settings::default_(DesktopWords::mac));
    ASSERT_TRUE(written.ok());
    const auto json = nlohmann::json::parse(*written);
    std::vector<std::string> keys;
    for (const auto& member : json.items())
        keys.push_back(member.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"appSpaces", "floatApps", "floatTitles", "focusFollowsMouse",
                                              "keys", "mouseFollowsFocus", "spaces"}));
    EXPECT_EQ(json["keys"].size(), 71u);
    EXPECT_EQ(json["floatApps"].size(), 11u);
    EXPECT_EQ(json["spaces"][9], (nlohmann::json{{"space", 10}}));
    // No slash escaping in the configuration file.
    EXPECT_NE(written->find("\"alt-shift-.\" : \"send next\""), std::string::npos);

    const auto read = decodeSettings(*written);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, Settings::default_(DesktopWords::mac));
}

// Gathers the commands bound in a key map into a set, so duplicates collapse. Comparing two such
// sets checks that the same commands are reachable, however many chords each map has.
std::set<std::string> commandsOf(const Settings::KeyMap& keys) {
    std::set<std::string> commands;
    for (const auto& binding : keys)
        commands.insert(binding.second);
    return commands;
}

// On Linux every command the Mac binds keeps a chord, always with Super and with the Mac's keys where the
// desktops leave them free; the applications keep Alt, Ctrl and Ctrl+Shift.
TEST(DefaultSettingsTest, ALinuxDesktopBindsTheMacsCommandsWithSuper) {
    const Settings& linuxDefaults = Settings::default_(DesktopWords::linuxDesktop);
    const auto& keys = linuxDefaults.keys;
    // Two fewer chords than the Mac's 71, yet the same set of commands.
    EXPECT_EQ(keys.size(), 69u) << "Super+M and Super+= are left out, zoom and balance keep their others";
    EXPECT_EQ(commandsOf(keys), commandsOf(Settings::default_(DesktopWords::mac).keys));
    for (const auto& [chordText, commandText] : keys) {
        const auto chord = KeyChord::parse(chordText);
        ASSERT_TRUE(chord) << chordText;
        // KeyChord::Modifier::cmd is the modifier that the resolved chords below write as cmd, and
        // every Linux chord must include it.
        EXPECT_TRUE(chord->modifiers.contains(KeyChord::Modifier::cmd)) << chordText;
        EXPECT_TRUE(Command::parse(commandText)) << commandText;
    }
    // Mac chords move to Super-based ones. For example, Mac alt-h for focus west becomes
    // ctrl-cmd-h, alt-1 for space 1 becomes ctrl-alt-cmd-1, and zoom and float sit on cmd-z and
    // cmd-f.
    const std::pair<const char*, const char*> resolved[] = {
        {"ctrl-cmd-h", "focus west"},      {"ctrl-cmd-l", "focus east"},      {"shift-cmd-h", "swap west"},
        {"ctrl-shift-cmd-j", "join south"}, {"ctrl-alt-shift-cmd-k", "preselect north"},
        {"ctrl-alt-cmd-1", "space 1"},     {"ctrl-alt-cmd-0", "space 10"},    {"shift-cmd-0", "send 10"},
        {"ctrl-alt-cmd-up", "place column"}, {"ctrl-alt-cmd-l", "place right"}, {"cmd-z", "zoom"},
        {"cmd-f", "float"},                {"ctrl-cmd-s", "layout stack"},    {"ctrl-cmd-d", "layout bsp"},
        {"ctrl-cmd-.", "space next"},      {"ctrl-cmd-`", "space last"},      {"ctrl-cmd-e", "split"},
        {"shift-cmd-f", "fullscreen"}};
    for (const auto& [chord, command] : resolved)
        EXPECT_EQ(keys.at(chord), command) << chord;
    EXPECT_EQ(&linuxDefaults, &Settings::default_(DesktopWords::linuxDesktop));
}

// Each listed desktop utility floats whatever its title. A title that floats a Finder window on
// the Mac floats nothing here. Picture-in-Picture floats under the name Firefox ESR, but a page
// title that only begins with those words does not float under Firefox.
TEST(DefaultSettingsTest, ALinuxDesktopFloatsTheDesktopsUtilitiesByTheirEntriesNames) {
    const Settings& settings = Settings::default_(DesktopWords::linuxDesktop);
    EXPECT_EQ(settings.floatRules(), FloatRules::default_(DesktopWords::linuxDesktop));
    for (const char* app : {"Settings", "System Settings", "Settings Manager", "Calculator", "KCalc",
                            "System Monitor", "Task Manager", "Window Manager"})
        EXPECT_TRUE(settings.floatRules().floats(app, "any")) << app;
    for (const char* app : {"Activity Monitor", "System Information", "Finder", "Files", "Firefox"})
        EXPECT_FALSE(settings.floatRules().floats(app, "Copy")) << app;
    EXPECT_TRUE(settings.floatRules().floats("Firefox ESR", "Picture-in-Picture"));
    EXPECT_FALSE(settings.floatRules().floats("Firefox", "Picture-in-Picture tips - Mozilla Support"));
    EXPECT_TRUE(std::ranges::is_sorted(settings.floatApps));
    EXPECT_EQ(settings.spaces, Settings::default_(DesktopWords::mac).spaces);
}

// nullopt means no shortcut text is expected for that desktop.
struct ShortcutCase {
    std::vector<std::string> commands;
    // As a Mac and a Linux desktop write it.
    std::optional<std::string> mac;
    std::optional<std::string> linuxDesktop;
};

TEST(ShortcutTextTest, DefaultBindingsSummarise) {
    // Commands sharing modifiers and keyed H J K L collapse to one group, and runs of keys
    // collapse to a range such as 1…0 or H…Y. Chords with different modifiers are listed one by
    // one. Commands that contribute no chord, such as settings and close here, are skipped. If
    // none contributes, the result is nullopt, as it is for an empty list.
    const ShortcutCase cases[] = {
        {{"focus west", "focus south", "focus north", "focus east"}, "⌥ H J K L", "Alt+H/J/K/L"},
        {{"space 1", "space 2", "space 3", "space 4", "space 5", "space 6", "space 7", "space 8", "space 9",
          "space 10"},
         "⌥ 1…0",
         "Alt+1…0"},
        {{"focus west", "swap west"}, "⌥H ⌥⇧H", "Alt+H, Alt+Shift+H"},
        {{"balance"}, "⌥=", "Alt+="},
        {{"zoom"}, "⌥M", "Alt+M"},
        {{"place column"}, "⌃⌥↑", "Ctrl+Alt+Up"},
        {{"place left", "place bottom", "place top", "place right", "place top-left"},
         "⌃⌥ H…Y",
         "Ctrl+Alt+H…Y"},
        {{"place left", "place bottom", "place top", "place right"}, "⌃⌥ H J K L", "Ctrl+Alt+H/J/K/L"},
        {{"settings", "place left", "close"}, "⌃⌥H", "Ctrl+Alt+H"},
        {{"settings", "close"}, std::nullopt, std::nullopt},
        {{}, std::nullopt, std::nullopt},
    };
    const Settings& linuxDefaults = Settings::default_(DesktopWords::linuxDesktop);
    for (const auto& c : cases) {
        EXPECT_EQ(Settings::default_(DesktopWords::mac).shortcutText(c.commands, DesktopWords::mac), c.mac)
            << testing::PrintToString(c.commands);
        // The Mac defaults rendered in Linux words spell each modifier and key out with plus
        // signs.
        EXPECT_EQ(Settings::default_(DesktopWords::mac).shortcutText(c.commands, DesktopWords::linuxDesktop),
                  c.linuxDesktop)
            << testing::PrintToString(c.commands);
    }
    // What the guide and the menus show on Linux, of the Linux keys.
    EXPECT_EQ(linuxDefaults.shortcutText(cases[0].commands, DesktopWords::linuxDesktop), "Ctrl+Super+H/J/K/L");
    EXPECT_EQ(linuxDefaults.shortcutText(cases[1].commands, DesktopWords::linuxDesktop), "Ctrl+Alt+Super+1…0");
    EXPECT_EQ(linuxDefaults.shortcutText({"float"}, DesktopWords::linuxDesktop), "Super+F");
}

TEST(ShortcutTextTest, OnlyTheFirstChordInTextOrderIsTried) {
    Settings settings;
    // "alt-hyper" sorts before "alt-k" and does not parse, so the close command contributes nothing.
    settings.keys = {
        {"alt-hyper", "close"}, {"alt-k", "close"}, {"hyper-x", "zoom"}, {"cmd-return", "settings"}};
    EXPECT_EQ(settings.shortcutText({"close"}, DesktopWords::mac), std::nullopt);
    // hyper-x is zoom's only chord and it does not parse, so zoom contributes nothing either.
    EXPECT_EQ(settings.shortcutText({"zoom"}, DesktopWords::mac), std::nullopt);
    // With close and zoom contributing nothing, only the settings chord, cmd-return, remains.
    EXPECT_EQ(settings.shortcutText({"close", "zoom", "settings"}, DesktopWords::mac), "⌘↩");
    EXPECT_EQ(settings.shortcutText({"close", "zoom", "settings"}, DesktopWords::linuxDesktop),
              "Super+Return");
}

} // namespace
} // namespace quillmere
