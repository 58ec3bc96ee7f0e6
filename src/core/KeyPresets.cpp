/*
 * Defines the built-in Mac presets and the merge that turns any preset into a complete key map.
 * Each preset is built once, on the first call of its accessor, into a function-local static.
 * all() copies them into per-desktop vectors, each also built once. settingsKeys draws on three
 * sources in a fixed order: the desktop's default bindings from Settings, minus those whose chord
 * or command the preset takes; then the preset's own keys; then its fallbacks. quillmereOnly and
 * displaced compare the defaults' command set with the preset's keys or with that merged map.
 */
#include "core/KeyPresets.h"

#include "core/Settings.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace quillmere {

namespace {

using KeyMap = KeyPreset::KeyMap;

// Binds prefix followed by n to command words followed by n, for the digits 1 to 9.
void addDigits(KeyMap& keys, const std::string& chordPrefix, const std::string& commandPrefix) {
    // std::map::emplace leaves an existing entry alone, so a digit chord the preset already lists
    // keeps its command. "alt-" with "space " gives alt-1 → space 1 through alt-9 → space 9.
    for (int n = 1; n <= 9; ++n)
        keys.emplace(chordPrefix + std::to_string(n), commandPrefix + std::to_string(n));
}

// A command bound to several chords appears once, so two chords for "place center" count as one
// command.
std::set<std::string> commandsOf(const KeyMap& keys) {
    std::set<std::string> commands;
    for (const auto& binding : keys)
        commands.insert(binding.second);
    return commands;
}

// set_difference needs sorted inputs, which std::set gives, and its output comes out sorted too.
std::vector<std::string> difference(const std::set<std::string>& from, const std::set<std::string>& without) {
    std::vector<std::string> result;
    std::ranges::set_difference(from, without, std::back_inserter(result));
    return result;
}

KeyPreset makeAerospace() {
    // The fallback gives "space prev" the chord alt-[ whenever the merge leaves that default
    // command without a chord.
    KeyPreset preset{
        "aerospace",
        "AeroSpace",
        "AeroSpace's default config: {alt} HJKL to focus, {alt-shift} HJKL to move, {alt-}1–9 for "
        "workspaces, {alt-}Tab for the last one.",
        {
            {"alt-h", "focus west"},
            {"alt-j", "focus south"},
            {"alt-k", "focus north"},
            {"alt-l", "focus east"},
            {"alt-shift-h", "swap west"},
            {"alt-shift-j", "swap south"},
            {"alt-shift-k", "swap north"},
            {"alt-shift-l", "swap east"},
            {"alt-/", "layout bsp"},
            {"alt-,", "layout stack"},
            {"alt--", "shrink"},
            {"alt-=", "grow"},
            {"alt-tab", "space last"},
        },
        {"Workspaces A–Z", "Move workspace to another monitor",
         "Service mode (join, float and flatten have direct shortcuts here)",
         "Toggling tile orientation with {alt-/} ({alt-e} splits the other way here)"},
        {{"alt-[", "space prev"}},
    };
    // Added after construction. None of the listed keys uses a digit, so every emplace here adds a
    // chord.
    addDigits(preset.keys, "alt-", "space ");
    addDigits(preset.keys, "alt-shift-", "send ");
    return preset;
}

KeyPreset makeAmethyst() {
    KeyPreset preset{
        "amethyst",
        "Amethyst",
        "Amethyst's defaults, with mod1 as {alt-shift} and mod2 as {ctrl-alt-shift}.",
        {
            {"alt-shift-d", "layout stack"},
            {"alt-shift-h", "shrink"},
            {"alt-shift-l", "grow"},
            {"alt-shift-p", "display prev"},
            {"alt-shift-n", "display next"},
            {"ctrl-alt-shift-h", "send display prev"},
            {"ctrl-alt-shift-l", "send display next"},
            {"ctrl-alt-shift-left", "send prev"},
            {"ctrl-alt-shift-right", "send next"},
            {"alt-shift-t", "float"},
            {"ctrl-alt-shift-t", "pause"},
            {"alt-shift-z", "retile"},
            {"ctrl-alt-shift-0", "send 10"},
            {"alt-shift-return", "pop out"},
        },
        {"Cycling layouts", "Tall, wide and column layouts", "Main pane count",
         "Focus and swap round the layout (ccw, cw)", "Focus main", "Focus or throw to screen 1–5",
         "Show current layout", "Relaunch", "Toggling focus follows mouse"},
        {{"alt-shift-left", "swap west"},
         {"alt-shift-right", "swap east"},
         {"ctrl-alt-shift-,", "preselect west"},
         {"ctrl-alt-shift-.", "preselect east"}},
    };
    // Only 1 to 9 are covered here; ctrl-alt-shift-0 → send 10 is listed by hand above.
    addDigits(preset.keys, "ctrl-alt-shift-", "send ");
    return preset;
}

KeyPreset makeBetterStage() {
    // alt-tab and alt-right both bind space next, and ctrl-alt-c and ctrl-alt-s both bind place
    // center. The command sets count each of these once. The second unmatched entry gives one text
    // on a Mac and another on Linux.
    KeyPreset preset{
        "betterstage",
        "BetterStage",
        "BetterStage's Standard set: {alt-}1–9 for stages, {alt-cmd} IJKL to focus, {ctrl-alt} for halves, "
        "quarters and thirds.",
        {
            {"alt-down", "retile"},
            {"alt-left", "space prev"},
            {"alt-right", "space next"},
            {"alt-tab", "space next"},
            {"alt-shift-tab", "space prev"},
            {"alt-cmd-j", "focus west"},
            {"alt-cmd-k", "focus south"},
            {"alt-cmd-i", "focus north"},
            {"alt-cmd-l", "focus east"},
            {"ctrl-alt-left", "place left 1/2"},
            {"ctrl-alt-right", "place right 1/2"},
            {"ctrl-alt-up", "place top 1/2"},
            {"ctrl-alt-down", "place bottom 1/2"},
            {"ctrl-alt-c", "place center"},
            {"ctrl-alt-return", "zoom"},
            {"ctrl-alt-u", "place top-left"},
            {"ctrl-alt-i", "place top-right"},
            {"ctrl-alt-j", "place bottom-left"},
            {"ctrl-alt-k", "place bottom-right"},
            {"ctrl-alt-a", "place left 1/3"},
            {"ctrl-alt-s", "place center"},
            {"ctrl-alt-d", "place right 1/3"},
            {"ctrl-alt-q", "place left 2/3"},
            {"ctrl-alt-w", "place right 2/3"},
        },
        {"Stages Bar",
         {"New and close stage (macOS adds and removes Spaces in Mission Control)",
          "New and close stage (your window manager adds and removes desktops)"},
         "Cycle window mode",
         "Center two-thirds"},
        {{"ctrl-alt-cmd-up", "place top"},
         {"ctrl-alt-cmd-down", "place bottom"},
         {"ctrl-alt-shift-up", "place column"}},
    };
    // alt-1 to alt-9 pick stages through the same "space" commands AeroSpace uses for workspaces.
    addDigits(preset.keys, "alt-", "space ");
    addDigits(preset.keys, "alt-shift-", "send ");
    return preset;
}

} // namespace

// The static is built on the first call; C++ runs that initialization only once, even with
// concurrent callers, and later calls return the same object.
const KeyPreset& KeyPreset::rectangle() {
    static const KeyPreset preset{
        "rectangle",
        "Rectangle",
        "Rectangle's Recommended set: {ctrl-alt} with arrows for halves, U I J K for quarters, D F G and E T "
        "for "
        "thirds.",
        {
            {"ctrl-alt-left", "place left 1/2"},
            {"ctrl-alt-right", "place right 1/2"},
            {"ctrl-alt-up", "place top 1/2"},
            {"ctrl-alt-down", "place bottom 1/2"},
            {"ctrl-alt-u", "place top-left"},
            {"ctrl-alt-i", "place top-right"},
            {"ctrl-alt-j", "place bottom-left"},
            {"ctrl-alt-k", "place bottom-right"},
            {"ctrl-alt-return", "zoom"},
            {"ctrl-alt-c", "place center"},
            {"ctrl-alt-=", "grow"},
            {"ctrl-alt--", "shrink"},
            {"ctrl-alt-delete", "restore"},
            {"ctrl-alt-cmd-left", "send display prev"},
            {"ctrl-alt-cmd-right", "send display next"},
            {"ctrl-alt-d", "place left 1/3"},
            {"ctrl-alt-f", "place center"},
            {"ctrl-alt-g", "place right 1/3"},
            {"ctrl-alt-e", "place left 2/3"},
            {"ctrl-alt-t", "place right 2/3"},
            {"ctrl-alt-shift-up", "place column"},
        },
        {"Center Two Thirds", "Center keeping the window's size"},
        {{"ctrl-alt-cmd-up", "place top"}, {"ctrl-alt-cmd-down", "place bottom"}},
    };
    return preset;
}

const KeyPreset& KeyPreset::spectacle() {
    // The fallbacks are empty, so settingsKeys adds only the surviving defaults and the preset's
    // keys.
    static const KeyPreset preset{
        "spectacle",
        "Spectacle",
        "Spectacle's defaults, also Rectangle's Spectacle set: {alt-cmd} with arrows for halves that cycle ½ "
        "→ ⅔ → "
        "⅓.",
        {
            {"alt-cmd-left", "place left"},
            {"alt-cmd-right", "place right"},
            {"alt-cmd-up", "place top"},
            {"alt-cmd-down", "place bottom"},
            {"ctrl-cmd-left", "place top-left"},
            {"ctrl-cmd-right", "place top-right"},
            {"ctrl-shift-cmd-left", "place bottom-left"},
            {"ctrl-shift-cmd-right", "place bottom-right"},
            {"alt-cmd-f", "zoom"},
            {"alt-cmd-c", "place center"},
            {"ctrl-alt-shift-right", "grow"},
            {"ctrl-alt-shift-left", "shrink"},
            {"ctrl-alt-delete", "restore"},
            {"ctrl-alt-cmd-left", "send display prev"},
            {"ctrl-alt-cmd-right", "send display next"},
            {"ctrl-alt-shift-up", "place column"},
        },
        {"Undo and Redo", "Center keeping the window's size"},
        {},
    };
    return preset;
}

const KeyPreset& KeyPreset::aerospace() {
    // makeAerospace runs only on the first call.
    static const KeyPreset preset = makeAerospace();
    return preset;
}

const KeyPreset& KeyPreset::amethyst() {
    static const KeyPreset preset = makeAmethyst();
    return preset;
}

const KeyPreset& KeyPreset::betterStage() {
    static const KeyPreset preset = makeBetterStage();
    return preset;
}

const KeyPreset& KeyPreset::shiftPlus() {
    // The single unmatched entry gives one text on a Mac and another on Linux.
    static const KeyPreset preset{
        "shiftplus",
        "ShiftPlus",
        "ShiftPlus's two default shortcuts: {cmd-;} for the previous workspace and {ctrl-cmd-right} to "
        "cycle.",
        {{"cmd-;", "space last"}, {"ctrl-cmd-right", "space next"}},
        {{"Capturing a workspace by shortcut (Save Layout as Profile… in the menu bar)",
          "Capturing a workspace by shortcut (Save Current Layout… under the tray icon)"}},
        {},
    };
    return preset;
}

// Any words other than mac get the Linux list. Each vector holds copies of the presets and is
// built once, on the first call for its desktop.
const std::vector<KeyPreset>& KeyPreset::all(DesktopWords words) {
    if (words == DesktopWords::mac) {
        static const std::vector<KeyPreset> mac{rectangle(), spectacle(),   aerospace(),
                                                amethyst(),  betterStage(), shiftPlus()};
        return mac;
    }
    static const std::vector<KeyPreset> linuxDesktop{i3Alt(), i3Super(), popShell(), plasma(), gnome()};
    return linuxDesktop;
}

// Example: say the defaults bind alt-tab to some command. AeroSpace's alt-tab → space last takes
// that chord, so the first loop drops the default. If that command is space prev, the fallback
// then gives it alt-[.
KeyMap KeyPreset::settingsKeys() const {
    // Every command the preset binds drops its default chords, so a command never keeps both its
    // default chord and the preset's.
    const std::set<std::string> presetCommands = commandsOf(keys);
    KeyMap result;
    for (const auto& [chord, command] : Settings::default_(words).keys)
        if (!keys.contains(chord) && !presetCommands.contains(command))
            result.emplace(chord, command);
    // The first loop kept every preset chord out, so this only inserts. insert_or_assign would
    // still let the preset win if a chord were present.
    for (const auto& binding : keys)
        result.insert_or_assign(binding.first, binding.second);
    // Taken before any fallback is added, so the fallbacks' order cannot change the result.
    const std::set<std::string> bound = commandsOf(result);
    // A fallback fills a hole the first loop left: a default command whose chord the preset took.
    // Its chord is added only if nothing holds it yet. Two fallbacks for the same unbound command
    // would both be added, because bound is not updated inside this loop.
    for (const auto& [chord, command] : fallbacks)
        if (!result.contains(chord) && !bound.contains(command))
            result.emplace(chord, command);
    return result;
}

std::vector<std::string> KeyPreset::quillmereOnly() const {
    // Only the preset's own keys are subtracted. A command listed here may still keep its default
    // chord or gain a fallback in settingsKeys; displaced lists only those that do not.
    return difference(commandsOf(Settings::default_(words).keys), commandsOf(keys));
}

std::vector<std::string> KeyPreset::displaced() const {
    // Recomputes settingsKeys on every call. A command is displaced when the preset took its chord
    // and no fallback gave it another.
    return difference(commandsOf(Settings::default_(words).keys), commandsOf(settingsKeys()));
}

} // namespace quillmere
