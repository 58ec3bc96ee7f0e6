/*
 * Checks the table of chords that Linux desktops and applications use, through the functions that
 * look it up, along with the built-in keys and the reading of a session's desktop name. Each chord
 * is read from text with KeyChord::parse and then handed to linuxUse, applicationUse or
 * desktopUse, which return the text the Keys pane shows, or none. The Linux built-in keys must
 * each read back as written and meet no use on any desktop. Under GNOME Shell, 33 of the Mac keys
 * must meet a use.
 */
#include "core/DefaultKeys.h"
#include "core/TakenChords.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

constexpr auto gnomeShell = DesktopEnvironment::gnome;
constexpr auto kdePlasma = DesktopEnvironment::kdePlasma;
constexpr auto xfceDesktop = DesktopEnvironment::xfce;

// One row of the table: the chord as KeyChord::parse reads it, the running desktop (none when no
// known desktop runs), and the text expected back.
struct UseCase {
    const char* chord;
    std::optional<DesktopEnvironment> environment;
    // What the Keys pane says of the chord there; none for a chord nothing uses.
    std::optional<std::string> use;
};

// The desktop's own use wins over the applications'; a window manager of no known desktop adds nothing.
TEST(TakenChordsTest, SayWhoUsesAChordOnTheRunningDesktop) {
    // The same chord can give different texts on different desktops. Ctrl+Alt+T gives the general
    // text under GNOME Shell but Xfce's own under Xfce, and Ctrl+Alt+Up gives nothing with no
    // desktop.
    const UseCase cases[] = {
        {"cmd-l", gnomeShell, "GNOME Shell locks the screen with Super+L."},
        {"cmd-l", kdePlasma, "KDE Plasma locks the screen with Super+L."},
        {"cmd-l", xfceDesktop, std::nullopt},
        {"cmd-3", gnomeShell, "GNOME Shell opens the app at that place in the dash with Super+3."},
        {"cmd-h", gnomeShell, "GNOME Shell hides the window with Super+H."},
        {"cmd-h", kdePlasma, std::nullopt},
        {"cmd-left", kdePlasma, "KDE Plasma tiles the window to that side of the screen with Super+Left."},
        {"cmd-e", xfceDesktop, "Xfce opens Thunar with Super+E."},
        {"cmd-s", gnomeShell,
         "GNOME Shell opens the quick settings (the overview before GNOME 44) with Super+S."},
        {"cmd-.", kdePlasma, "KDE Plasma opens the emoji selector with Super+.."},
        {"ctrl-cmd-5", gnomeShell,
         "GNOME Shell opens a new window of the app at that place in the dash (GNOME 48 and later) with "
         "Ctrl+Super+5."},
        {"alt-`", gnomeShell, "GNOME Shell switches between the windows of an app with Alt+`."},
        {"ctrl-alt-up", gnomeShell, "GNOME Shell switches workspaces with Ctrl+Alt+Up."},
        {"ctrl-alt-up", xfceDesktop, "Xfce switches workspaces with Ctrl+Alt+Up."},
        {"ctrl-alt-up", std::nullopt, std::nullopt},
        {"alt-cmd-k", kdePlasma, "KDE Plasma switches the keyboard layout with Alt+Super+K."},
        // The applications', whichever desktop runs.
        {"alt-f", std::nullopt, "GTK and Qt applications open a menu with Alt+F, as Alt+F opens File."},
        {"alt-e", kdePlasma, "GTK and Qt applications open a menu with Alt+E, as Alt+F opens File."},
        {"alt-1", gnomeShell, "Terminals and browsers switch tabs with Alt+1…9."},
        {"alt-7", std::nullopt, "Terminals and browsers switch tabs with Alt+1…9."},
        {"alt-0", std::nullopt, "GNOME Terminal switches to its tenth tab with Alt+0."},
        {"alt-left", std::nullopt, "Browsers and file managers go back and forward with Alt+Left."},
        {"ctrl-shift-j", gnomeShell, "Applications use Ctrl+Shift+J for their own commands."},
        {"ctrl-w", std::nullopt, "Applications use Ctrl+W for their own commands."},
        {"shift-a", std::nullopt, "Applications need Shift+A for typing and moving around."},
        {"ctrl-alt-t", gnomeShell, "Most Linux desktops open a terminal with Ctrl+Alt+T."},
        {"ctrl-alt-t", xfceDesktop, "Xfce opens a terminal with Ctrl+Alt+T."},
        {"ctrl-alt-l", kdePlasma, "Many Linux desktops lock the screen with Ctrl+Alt+L."},
        {"cmd-delete", kdePlasma, "KDE Plasma restores the window's size (Plasma 6) with Super+Backspace."},
        // Free everywhere.
        {"alt-shift-h", gnomeShell, std::nullopt},
        {"ctrl-cmd-h", kdePlasma, std::nullopt},
        {"cmd-z", xfceDesktop, std::nullopt},
    };
    // value() throws if a chord fails to parse, so a bad row fails the whole test rather than just
    // its own check. Otherwise the chord text names the failing row.
    for (const UseCase& test : cases)
        EXPECT_EQ(linuxUse(KeyChord::parse(test.chord).value(), test.environment), test.use) << test.chord;
}

// The built-in keys of a Linux desktop leave every chord that a desktop or applications use out of the box
// alone, whichever desktop runs, and each is written as it is stored.
TEST(TakenChordsTest, TheLinuxDefaultKeysTakeNoneOfThem) {
    const auto keys = defaultKeys(DesktopWords::linuxDesktop);
    for (const auto& [text, command] : keys) {
        const auto chord = KeyChord::parse(text);
        ASSERT_TRUE(chord) << text;
        // The text must come back exactly as stored, so a key whose modifiers are written in
        // another order or spelling fails here.
        EXPECT_EQ(chord->text(), text);
        // Application uses are checked once, and desktop uses once for each environment in
        // allDesktopEnvironments, so a key passes only if it is free whichever desktop runs.
        EXPECT_EQ(applicationUse(*chord), std::nullopt) << text;
        for (const DesktopEnvironment environment : allDesktopEnvironments)
            EXPECT_EQ(desktopUse(*chord, environment), std::nullopt) << text;
    }
}

// The Mac's keys, as the report found them on Linux: most of them belong to applications or the desktop.
TEST(TakenChordsTest, TheMacKeysWouldTakeTheApplicationsKeys) {
    // Counts the Mac keys that have any use under GNOME Shell. The message on the check names the
    // groups that make up the 33.
    int taken = 0;
    for (const auto& [text, command] : defaultKeys(DesktopWords::mac))
        if (linuxUse(KeyChord::parse(text).value(), gnomeShell))
            ++taken;
    EXPECT_EQ(taken, 33) << "Alt with letters and digits, Alt+`, Ctrl+Shift's joins, Ctrl+Alt+Up and Ctrl+Alt+L";
}

TEST(TakenChordsTest, TheSessionNamesItsDesktop) {
    // The name is a colon-separated list, and any known entry selects its desktop, as in
    // "ubuntu:GNOME". Matching is case-sensitive ("gnome" gives none), empty entries in ":KDE:"
    // are passed over, and an unknown or empty name gives none.
    const std::pair<const char*, std::optional<DesktopEnvironment>> cases[] = {
        {"GNOME", gnomeShell},       {"ubuntu:GNOME", gnomeShell}, {"GNOME-Classic:GNOME", gnomeShell},
        {"KDE", kdePlasma},          {"XFCE", xfceDesktop},        {"X-Cinnamon", std::nullopt},
        {"", std::nullopt},          {"gnome", std::nullopt},      {":KDE:", kdePlasma},
    };
    for (const auto& [named, environment] : cases)
        EXPECT_EQ(desktopEnvironmentNamed(named), environment) << named;
}

} // namespace
} // namespace quillmere
