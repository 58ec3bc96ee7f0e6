#include "core/TakenChords.h"

#include "core/KeyNames.h"
#include "core/Words.h"

#include <map>
#include <utility>

namespace quillmere {
namespace {

// Chords one desktop binds to one action out of the box.
struct DesktopShortcuts {
    DesktopEnvironment desktop;
    // Chord texts, separated by spaces.
    std::string_view chords;
    // What the desktop does, as it ends "<desktop> ... with <chord>."
    std::string_view does;
};

constexpr DesktopEnvironment gnome = DesktopEnvironment::gnome;
constexpr DesktopEnvironment plasma = DesktopEnvironment::kdePlasma;
constexpr DesktopEnvironment xfce = DesktopEnvironment::xfce;

// GNOME's from the key binding schemas of GNOME Shell, Mutter and the settings daemon (43, 48 and 50);
// KDE Plasma's from the global shortcuts KWin, the screen locker and the layout switcher register (5.27 and
// 6) and those of Plasma's shell and its own applications; Xfce's from its default keyboard shortcuts. Only
// keys a chord can name are listed: function keys, Page Up, Home and the forward Delete (Ctrl+Alt+Delete)
// are never Quillmere's; its "delete" is the Backspace key.
constexpr DesktopShortcuts desktopShortcuts[] = {
    {gnome, "cmd-1 cmd-2 cmd-3 cmd-4 cmd-5 cmd-6 cmd-7 cmd-8 cmd-9", "opens the app at that place in the dash"},
    {gnome, "ctrl-cmd-1 ctrl-cmd-2 ctrl-cmd-3 ctrl-cmd-4 ctrl-cmd-5 ctrl-cmd-6 ctrl-cmd-7 ctrl-cmd-8 ctrl-cmd-9",
     "opens a new window of the app at that place in the dash (GNOME 48 and later)"},
    {gnome, "cmd-a", "shows the apps"},
    {gnome, "cmd-s", "opens the quick settings (the overview before GNOME 44)"},
    {gnome, "cmd-v cmd-m", "shows the notifications"},
    {gnome, "cmd-n", "focuses the newest notification"},
    {gnome, "cmd-h", "hides the window"},
    {gnome, "cmd-l", "locks the screen"},
    {gnome, "cmd-p", "switches the display arrangement"},
    {gnome, "cmd-o", "locks the screen rotation"},
    {gnome, "cmd-up", "maximizes the window"},
    {gnome, "cmd-down", "restores the window's size"},
    {gnome, "cmd-left cmd-right", "tiles the window to that half of the screen"},
    {gnome, "shift-cmd-left shift-cmd-right shift-cmd-up shift-cmd-down", "moves the window to another display"},
    {gnome, "cmd-tab shift-cmd-tab alt-tab alt-shift-tab", "switches between apps"},
    {gnome, "cmd-` shift-cmd-` alt-` alt-shift-`", "switches between the windows of an app"},
    {gnome, "alt-escape alt-shift-escape", "switches windows at once"},
    {gnome, "cmd-space shift-cmd-space", "switches the input source"},
    {gnome, "cmd-escape", "gives back the shortcuts an app had taken over"},
    {gnome, "shift-cmd-escape", "ends an app's input capture (GNOME 48 and later)"},
    {gnome, "alt-cmd-left alt-cmd-right ctrl-alt-left ctrl-alt-right ctrl-alt-up ctrl-alt-down",
     "switches workspaces"},
    {gnome,
     "alt-shift-cmd-left alt-shift-cmd-right ctrl-alt-shift-left ctrl-alt-shift-right ctrl-alt-shift-up "
     "ctrl-alt-shift-down",
     "moves the window to another workspace"},
    {gnome, "alt-cmd-up alt-cmd-down", "moves through the overview"},
    {gnome, "ctrl-alt-tab ctrl-alt-shift-tab ctrl-alt-escape ctrl-alt-shift-escape",
     "moves the keyboard focus to the top bar and back"},
    {gnome, "alt-space", "opens the window menu"},
    {gnome, "ctrl-alt-shift-r", "records the screen"},
    {gnome, "alt-cmd-s", "turns the screen reader on or off"},
    {gnome, "alt-cmd-8", "turns the magnifier on or off"},
    {gnome, "alt-cmd-= alt-cmd--", "zooms the magnifier"},

    {plasma, "cmd-1 cmd-2 cmd-3 cmd-4 cmd-5 cmd-6 cmd-7 cmd-8 cmd-9",
     "opens the app at that place in the task manager"},
    {plasma, "cmd-l", "locks the screen"},
    {plasma, "cmd-d", "shows the desktop"},
    {plasma, "cmd-e", "opens Dolphin"},
    {plasma, "cmd-w", "opens the overview"},
    {plasma, "cmd-g", "shows the desktops in a grid (Plasma 6)"},
    {plasma, "cmd-t", "opens the tile editor"},
    {plasma, "cmd-p", "switches the display arrangement"},
    {plasma, "cmd-q", "switches activities"},
    {plasma, "cmd-v", "shows the clipboard history"},
    {plasma, "cmd-.", "opens the emoji selector"},
    {plasma, "cmd-= cmd-- cmd-0", "zooms the screen"},
    {plasma, "cmd-delete", "restores the window's size (Plasma 6)"},
    {plasma, "cmd-up cmd-down cmd-left cmd-right", "tiles the window to that side of the screen"},
    {plasma, "alt-cmd-up alt-cmd-down alt-cmd-left alt-cmd-right", "focuses the window on that side"},
    {plasma, "ctrl-cmd-up ctrl-cmd-down ctrl-cmd-left ctrl-cmd-right", "switches virtual desktops"},
    {plasma, "ctrl-shift-cmd-up ctrl-shift-cmd-down ctrl-shift-cmd-left ctrl-shift-cmd-right",
     "moves the window to another virtual desktop"},
    {plasma, "shift-cmd-left shift-cmd-right", "moves the window to another screen"},
    {plasma, "alt-tab alt-shift-tab", "switches windows"},
    {plasma, "cmd-tab shift-cmd-tab", "switches windows (activities before Plasma 6)"},
    {plasma, "alt-` alt-shift-` cmd-` shift-cmd-`", "switches between the windows of an app"},
    {plasma, "ctrl-cmd-a", "brings up the window that asks for attention"},
    {plasma, "ctrl-cmd-escape", "kills the window you click next"},
    {plasma, "shift-cmd-escape", "ends an app's input capture (Plasma 6)"},
    {plasma, "alt-cmd-k alt-cmd-l", "switches the keyboard layout"},
    {plasma, "alt-cmd-s", "turns the screen reader on or off"},
    {plasma, "alt-space", "opens KRunner"},
    {plasma, "ctrl-escape", "shows the running programs"},

    {xfce, "cmd-p", "switches the display arrangement"},
    {xfce, "cmd-e ctrl-alt-f", "opens Thunar"},
    {xfce, "cmd-r", "opens the application finder"},
    {xfce, "cmd-tab", "switches windows"},
    {xfce, "alt-cmd-s", "starts the Orca screen reader"},
    {xfce, "alt-tab alt-shift-tab", "cycles through the windows"},
    {xfce, "alt-space", "opens the window menu"},
    {xfce, "ctrl-alt-left ctrl-alt-right ctrl-alt-up ctrl-alt-down", "switches workspaces"},
    {xfce, "ctrl-alt-shift-left ctrl-alt-shift-right ctrl-alt-shift-up", "moves the window to another workspace"},
    {xfce, "ctrl-alt-d", "shows the desktop"},
    {xfce, "ctrl-alt-escape", "kills the window you click next"},
    {xfce, "ctrl-shift-escape", "opens the task manager"},
    {xfce, "ctrl-escape", "opens the desktop menu"},
    {xfce, "ctrl-alt-l", "locks the screen"},
    {xfce, "ctrl-alt-t", "opens a terminal"},
};

// What Linux desktops at large do with a few chords, whichever runs.
struct CommonShortcut {
    std::string_view chord;
    std::string_view who;
    std::string_view does;
};

constexpr CommonShortcut commonShortcuts[] = {
    {"ctrl-alt-t", "Most Linux desktops", "open a terminal"},
    {"ctrl-alt-l", "Many Linux desktops", "lock the screen"},
};

std::string sentence(std::string_view who, std::string_view does, const KeyChord& chord) {
    return std::string(who) + " " + std::string(does) + " with " + chordName(chord, DesktopWords::linuxDesktop) +
           ".";
}

// By desktop and the chord's text.
const std::map<std::pair<DesktopEnvironment, std::string>, std::string_view>& desktopUses() {
    static const auto uses = [] {
        std::map<std::pair<DesktopEnvironment, std::string>, std::string_view> byChord;
        for (const auto& [desktop, chords, does] : desktopShortcuts)
            for (const std::string_view text : splitDroppingEmpty(chords, ' '))
                byChord.emplace(std::pair(desktop, KeyChord::parse(text).value().text()), does);
        return byChord;
    }();
    return uses;
}

bool isLetter(std::string_view key) { return key.size() == 1 && key[0] >= 'a' && key[0] <= 'z'; }

bool isDigit(std::string_view key) { return key.size() == 1 && key[0] >= '0' && key[0] <= '9'; }

} // namespace

std::optional<std::string> desktopUse(const KeyChord& chord, DesktopEnvironment environment) {
    const auto& uses = desktopUses();
    const auto found = uses.find({environment, chord.text()});
    if (found == uses.end())
        return std::nullopt;
    return sentence(name(environment), found->second, chord);
}

std::optional<std::string> applicationUse(const KeyChord& chord) {
    using Modifier = KeyChord::Modifier;
    const std::string text = chord.text();
    for (const auto& [common, who, does] : commonShortcuts)
        if (text == common)
            return sentence(who, does, chord);
    const std::string named = chordName(chord, DesktopWords::linuxDesktop);
    const KeyChord::Modifiers modifiers = chord.modifiers;
    if (modifiers == KeyChord::Modifiers{} || modifiers == KeyChord::Modifiers{Modifier::shift})
        return "Applications need " + named + " for typing and moving around.";
    if (modifiers == KeyChord::Modifiers{Modifier::ctrl} ||
        modifiers == KeyChord::Modifiers{Modifier::ctrl, Modifier::shift})
        return "Applications use " + named + " for their own commands.";
    if (modifiers != KeyChord::Modifiers{Modifier::alt})
        return std::nullopt;
    if (isLetter(chord.key))
        return "GTK and Qt applications open a menu with " + named + ", as Alt+F opens File.";
    // Tabs answer Alt+1 to Alt+9 as one run; only GNOME Terminal goes on to a tenth with Alt+0.
    if (chord.key == "0")
        return "GNOME Terminal switches to its tenth tab with " + named + ".";
    if (isDigit(chord.key))
        return "Terminals and browsers switch tabs with " +
               chordName(KeyChord{"1", chord.modifiers}, DesktopWords::linuxDesktop) + "…9.";
    if (chord.key == "left" || chord.key == "right")
        return "Browsers and file managers go back and forward with " + named + ".";
    if (chord.key == "up")
        return "File managers open the folder above with " + named + ".";
    return std::nullopt;
}

std::optional<std::string> linuxUse(const KeyChord& chord, std::optional<DesktopEnvironment> environment) {
    if (environment)
        if (auto use = desktopUse(chord, *environment))
            return use;
    return applicationUse(chord);
}

} // namespace quillmere
