/*
 * Builds the Linux desktop presets, each marked with linuxDesktop words and given no fallbacks.
 * Most chord texts are generated. chord writes a modifier set and a key through KeyChord::text, so
 * generated entries come out in the fixed modifier order and match literal entries written that
 * way. addDirections pairs four keys with the four directions by index. makeI3 builds both i3
 * variants from one modifier. Pop Shell, Plasma and GNOME are each built once in a function-local
 * static; the first two use a lambda that fills the map before passing it to linuxPreset.
 */
#include "core/KeyPresets.h"

#include "core/KeyChord.h"

#include <array>
#include <string_view>
#include <utility>

namespace quillmere {

namespace {

using KeyMap = KeyPreset::KeyMap;
using Modifier = KeyChord::Modifier;

// The four directions as Quillmere's commands name them, in the order each program lists its keys.
constexpr std::array<std::string_view, 4> directions{"west", "south", "north", "east"};
// arrows[i] goes with directions[i]: left is west, down south, up north, right east. Any key list
// passed to addDirections must keep that order.
constexpr std::array<std::string_view, 4> arrows{"left", "down", "up", "right"};

// Going through text() writes the modifiers as ctrl, alt, shift, cmd, whatever set was passed.
// Shift and cmd with "j" give "shift-cmd-j", the only form that matches a hand-written key of the
// map, since keys compare as strings.
std::string chord(KeyChord::Modifiers modifiers, std::string_view key) {
    return KeyChord{std::string(key), modifiers}.text();
}

// The set is taken by value, so the caller's copy stays unchanged and can be used again without
// the added modifier.
KeyChord::Modifiers with(KeyChord::Modifiers modifiers, Modifier added) {
    modifiers.insert(added);
    return modifiers;
}

// Binds the four keys, in direction order, to the verb and each direction.
void addDirections(KeyMap& keys, KeyChord::Modifiers modifiers, const std::array<std::string_view, 4>& keyNames,
                   std::string_view verb) {
    // emplace keeps the first command for a chord, so a later call naming the same chord changes
    // nothing.
    for (std::size_t index = 0; index < keyNames.size(); ++index)
        keys.emplace(chord(modifiers, keyNames[index]), std::string(verb) + " " + std::string(directions[index]));
}

KeyPreset linuxPreset(std::string id, std::string name, std::string note, KeyMap keys,
                      std::vector<DesktopText> unmatched) {
    // The fallbacks are left empty, so settingsKeys adds no fallback chords for these presets.
    // Setting words makes Settings::default_ supply the Linux defaults for the merge.
    KeyPreset preset{std::move(id), std::move(name), std::move(note), std::move(keys), std::move(unmatched), {}};
    preset.words = DesktopWords::linuxDesktop;
    return preset;
}

// From the i3 User's Guide: the home row J K L ; (one to the right of vi's) and the arrows move the focus,
// with Shift the window; the digits pick a workspace; F is full screen, E turns the split, S stacks, V and H
// split below and beside for the next window, Shift+Space floats and Shift+Q closes.
KeyPreset makeI3(Modifier mod, std::string id, std::string name, std::string note) {
    // The plain set holds mod alone, and shifted adds Shift; for cmd its chords read
    // "shift-cmd-…".
    const KeyChord::Modifiers plain{mod};
    const KeyChord::Modifiers shifted = with(plain, Modifier::shift);
    KeyMap keys;
    // i3's home-row keys sit one to the right of vi's: j is west, k south, l north, ; east.
    addDirections(keys, plain, {"j", "k", "l", ";"}, "focus");
    addDirections(keys, plain, arrows, "focus");
    addDirections(keys, shifted, {"j", "k", "l", ";"}, "swap");
    addDirections(keys, shifted, arrows, "swap");
    // Ten workspaces on the digit row. 1 to 9 take their own digit, and 10 takes 0 because 10 % 10
    // is 0, so alt-0 → space 10 and alt-shift-0 → send 10.
    for (int number = 1; number <= 10; ++number) {
        const std::string digit = std::to_string(number % 10);
        keys.emplace(chord(plain, digit), "space " + std::to_string(number));
        keys.emplace(chord(shifted, digit), "send " + std::to_string(number));
    }
    // None of these letters is used above, so every emplace adds a chord. The map ends with 43: 23
    // plain and 20 with Shift.
    keys.emplace(chord(plain, "f"), "fullscreen");
    keys.emplace(chord(plain, "e"), "split");
    keys.emplace(chord(plain, "s"), "layout stack");
    keys.emplace(chord(plain, "v"), "preselect south");
    keys.emplace(chord(plain, "h"), "preselect east");
    keys.emplace(chord(shifted, "space"), "float");
    keys.emplace(chord(shifted, "q"), "close");
    return linuxPreset(std::move(id), std::move(name), std::move(note), std::move(keys),
                       {"Tabbed containers", "Focusing the parent container, and the tiling/floating focus toggle",
                        "Resize mode (grow and shrink have shortcuts of their own here)",
                        "Opening a terminal and dmenu", "Reloading, restarting and leaving i3"});
}

} // namespace

const KeyPreset& KeyPreset::i3Alt() {
    // With Alt as $mod the chords read "alt-j" and "alt-shift-j".
    static const KeyPreset preset =
        makeI3(Modifier::alt, "i3-alt", "i3 (Alt)",
               "i3's default config with Alt as $mod, which sway reads too: {alt-}J K L ; and the arrows to "
               "focus, {alt-shift-} with them to move, {alt-}1–0 for workspaces, {alt-shift-}1–0 to move "
               "there. As in i3, Alt then no longer opens the menus of applications, nor switches their tabs.");
    return preset;
}

const KeyPreset& KeyPreset::i3Super() {
    // Modifier::cmd is shown as Super on Linux, so "cmd-j" appears as Super+J.
    static const KeyPreset preset =
        makeI3(Modifier::cmd, "i3-super", "i3 (Super)",
               "i3's default config with Super as $mod, which sway reads too: {cmd-}J K L ; and the arrows "
               "to focus, {shift-cmd-} with them to move, {cmd-}1–0 for workspaces, {shift-cmd-}1–0 to move "
               "there. GNOME and KDE Plasma keep some of these, such as {cmd-l} and {cmd-}1–9, until you free "
               "them in their keyboard settings.");
    return preset;
}

// From Pop Shell's README: its direction keys, orientation and floating toggles, and the GNOME shortcuts it
// replaces with its own.
const KeyPreset& KeyPreset::popShell() {
    // The lambda runs once, on the first call, and fills the map before the static is made.
    static const KeyPreset preset = [] {
        const KeyChord::Modifiers super{Modifier::cmd};
        KeyMap keys;
        // Unlike i3, Pop Shell uses vi's row: h west, j south, k north, l east.
        addDirections(keys, super, {"h", "j", "k", "l"}, "focus");
        addDirections(keys, super, arrows, "focus");
        keys.emplace(chord(super, "o"), "split");
        keys.emplace(chord(super, "g"), "float");
        keys.emplace(chord(super, "m"), "zoom");
        keys.emplace(chord(super, "q"), "close");
        return linuxPreset(
            "popshell", "Pop Shell",
            "Pop Shell's keys: {cmd-}H J K L and the arrows to focus, {cmd-o} to turn the split, {cmd-g} to "
            "float, {cmd-m} to maximize, {cmd-q} to close. Pop Shell takes these from GNOME when it is "
            "installed; without it GNOME Shell keeps {cmd-h}, {cmd-l}, {cmd-m} and the arrows.",
            std::move(keys),
            {"Window management mode ({cmd-return}) with its grid",
             "The launcher ({cmd-/})",
             "Minimizing with {cmd-,}",
             "Locking the screen with {cmd-escape}",
             "Opening Files, Email, the web browser and a terminal ({cmd-f}, {cmd-e}, {cmd-b}, {cmd-t})"});
    }();
    return preset;
}

// KDE Plasma's own window keys, as KWin sets them out of the box (5.27 and 6), where Quillmere has the
// action.
const KeyPreset& KeyPreset::plasma() {
    static const KeyPreset preset = [] {
        const KeyChord::Modifiers super{Modifier::cmd};
        // The hand-written chords already keep the fixed order (ctrl, shift, cmd), so they match
        // what chord() writes.
        KeyMap keys{
            {"cmd-left", "place left 1/2"},
            {"cmd-right", "place right 1/2"},
            {"cmd-up", "place top 1/2"},
            {"cmd-down", "place bottom 1/2"},
            {"ctrl-cmd-left", "space prev"},
            {"ctrl-cmd-right", "space next"},
            {"ctrl-shift-cmd-left", "send prev"},
            {"ctrl-shift-cmd-right", "send next"},
            {"shift-cmd-left", "send display prev"},
            {"shift-cmd-right", "send display next"},
        };
        // Adds alt-cmd with each arrow for focus; the literal list uses none of these chords.
        addDirections(keys, with(super, Modifier::alt), arrows, "focus");
        return linuxPreset(
            "plasma", "KDE Plasma",
            "KDE Plasma's own window keys: {cmd} with the arrows to tile to a side, {alt-cmd} with them to "
            "focus, {ctrl-cmd} with Left and Right to switch desktops, {ctrl-shift-cmd} to take the window "
            "along, {shift-cmd} to send it to the next screen. On Plasma itself KWin keeps them until you "
            "clear them in Plasma's Shortcuts settings.",
            std::move(keys),
            {"Maximizing and minimizing with Super+Page Up and Page Down",
             "Desktops by number with Ctrl+F1 to F4 (function keys are the desktop's)",
             "The overview, the desktop grid and peeking at the desktop", "The tile editor", "Activities"});
    }();
    return preset;
}

// GNOME's own window keys, from the key binding schemas of Mutter and GNOME Shell, where Quillmere has the
// action.
const KeyPreset& KeyPreset::gnome() {
    // Two chord families lead to the same workspace commands. commandsOf counts each command once,
    // so quillmereOnly and displaced see no duplicates.
    static const KeyPreset preset = linuxPreset(
        "gnome", "GNOME",
        "GNOME's own window keys: {cmd} with Left and Right to tile a half, Up to maximize, Down to restore; "
        "{alt-cmd} or {ctrl-alt} with Left and Right to switch workspaces, with {shift} to take the window "
        "along; {shift-cmd} with Left and Right to send it to another display. On GNOME itself GNOME Shell "
        "keeps them until you clear them in Settings › Keyboard › Keyboard Shortcuts.",
        {
            {"cmd-left", "place left 1/2"},
            {"cmd-right", "place right 1/2"},
            {"cmd-up", "zoom"},
            {"cmd-down", "restore"},
            {"alt-cmd-left", "space prev"},
            {"alt-cmd-right", "space next"},
            {"ctrl-alt-left", "space prev"},
            {"ctrl-alt-right", "space next"},
            {"alt-shift-cmd-left", "send prev"},
            {"alt-shift-cmd-right", "send next"},
            {"ctrl-alt-shift-left", "send prev"},
            {"ctrl-alt-shift-right", "send next"},
            {"shift-cmd-left", "send display prev"},
            {"shift-cmd-right", "send display next"},
        },
        {"Hiding the window with {cmd-h}",
         "The first and last workspace with Super+Home and Super+End, and workspaces by Super+Page Up and "
         "Page Down",
         "Closing with Alt+F4 and the window menu with {alt-space}"});
    return preset;
}

} // namespace quillmere
