#include "core/DefaultKeys.h"

#include <array>
#include <string_view>
#include <utility>

namespace quillmere {

namespace {

using KeyMap = std::map<std::string, std::string>;
using Binding = std::pair<std::string_view, std::string_view>;

constexpr std::array<Binding, 4> directionKeys{{{"h", "west"}, {"j", "south"}, {"k", "north"}, {"l", "east"}}};

// The modifiers that lead each group of bindings, as chord text.
struct Prefixes {
    std::string_view space;
    std::string_view send;
    std::string_view focus;
    std::string_view swap;
    std::string_view join;
};

constexpr Prefixes macPrefixes{"alt-", "alt-shift-", "alt-", "alt-shift-", "ctrl-shift-"};

constexpr std::array<Binding, 39> macBindings{{
    {"ctrl-alt-h", "place left"},
    {"ctrl-alt-j", "place bottom"},
    {"ctrl-alt-k", "place top"},
    {"ctrl-alt-l", "place right"},
    {"ctrl-alt-y", "place top-left"},
    {"ctrl-alt-u", "place top-right"},
    {"ctrl-alt-b", "place bottom-left"},
    {"ctrl-alt-n", "place bottom-right"},
    {"ctrl-alt-c", "place center"},
    {"ctrl-alt-up", "place column"},
    {"ctrl-alt-=", "grow"},
    {"ctrl-alt--", "shrink"},
    {"ctrl-alt-r", "restore"},
    {"alt-shift-.", "send next"},
    {"alt-shift-,", "send prev"},
    {"alt-z", "zoom"},
    {"alt-m", "zoom"},
    {"alt-f", "float"},
    {"alt-s", "layout stack"},
    {"alt-d", "layout bsp"},
    {"alt-b", "balance"},
    {"alt-=", "balance"},
    {"alt-]", "balance"},
    {"alt-x", "mirror vertical"},
    {"alt-y", "mirror horizontal"},
    {"alt-r", "rotate 270"},
    {"alt-n", "stack next"},
    {"alt-p", "stack prev"},
    {"ctrl-alt-shift-h", "preselect west"},
    {"ctrl-alt-shift-j", "preselect south"},
    {"ctrl-alt-shift-k", "preselect north"},
    {"ctrl-alt-shift-l", "preselect east"},
    {"alt-e", "split"},
    {"alt-.", "space next"},
    {"alt-,", "space prev"},
    {"alt-`", "space last"},
    {"alt-shift-f", "fullscreen"},
    {"alt-shift-o", "pop out"},
    {"alt-shift-i", "pop in"},
}};

// The Mac's bindings with Super where the Mac has ⌥, and Super added to its ⌃⌥, ⌃⇧ and ⌃⌥⇧ chords, which
// applications and desktops use on Linux (Ctrl+Alt+arrows switch workspaces, Ctrl+Alt+L locks the
// screen, Ctrl+Shift+J and K open a browser's tools). Where a desktop keeps Super with the Mac's key,
// Ctrl+Super takes it instead: Super+H hides the window on GNOME and Super+L locks the screen everywhere, so
// the four focus keys move together to Ctrl+Super; Super+S (GNOME's quick settings), Super+D (Plasma's
// desktop), Super+R (Xfce's application finder), Super+N and Super+P (GNOME's notifications and displays),
// Super+E (Dolphin and Thunar), Super+. (Plasma's emoji) and Super+` (GNOME's and Plasma's window switching)
// likewise. Super+1…0 open the dash's and the task manager's apps and Ctrl+Super+1…9 (GNOME 48) their new
// windows, so the Desktops are Ctrl+Alt+Super+1…0; sending there stays Shift+Super+1…0. Zoom and balance
// keep Super+Z, Super+B and Super+] and leave out Super+M (GNOME's notifications) and Super+= (Plasma's
// zoom).
constexpr Prefixes linuxPrefixes{"ctrl-alt-cmd-", "shift-cmd-", "ctrl-cmd-", "shift-cmd-", "ctrl-shift-cmd-"};

constexpr std::array<Binding, 37> linuxBindings{{
    {"ctrl-alt-cmd-h", "place left"},
    {"ctrl-alt-cmd-j", "place bottom"},
    {"ctrl-alt-cmd-k", "place top"},
    {"ctrl-alt-cmd-l", "place right"},
    {"ctrl-alt-cmd-y", "place top-left"},
    {"ctrl-alt-cmd-u", "place top-right"},
    {"ctrl-alt-cmd-b", "place bottom-left"},
    {"ctrl-alt-cmd-n", "place bottom-right"},
    {"ctrl-alt-cmd-c", "place center"},
    {"ctrl-alt-cmd-up", "place column"},
    {"ctrl-alt-cmd-=", "grow"},
    {"ctrl-alt-cmd--", "shrink"},
    {"ctrl-alt-cmd-r", "restore"},
    {"shift-cmd-.", "send next"},
    {"shift-cmd-,", "send prev"},
    {"cmd-z", "zoom"},
    {"cmd-f", "float"},
    {"ctrl-cmd-s", "layout stack"},
    {"ctrl-cmd-d", "layout bsp"},
    {"cmd-b", "balance"},
    {"cmd-]", "balance"},
    {"cmd-x", "mirror vertical"},
    {"cmd-y", "mirror horizontal"},
    {"ctrl-cmd-r", "rotate 270"},
    {"ctrl-cmd-n", "stack next"},
    {"ctrl-cmd-p", "stack prev"},
    {"ctrl-alt-shift-cmd-h", "preselect west"},
    {"ctrl-alt-shift-cmd-j", "preselect south"},
    {"ctrl-alt-shift-cmd-k", "preselect north"},
    {"ctrl-alt-shift-cmd-l", "preselect east"},
    {"ctrl-cmd-e", "split"},
    {"ctrl-cmd-.", "space next"},
    {"ctrl-cmd-,", "space prev"},
    {"ctrl-cmd-`", "space last"},
    {"shift-cmd-f", "fullscreen"},
    {"shift-cmd-o", "pop out"},
    {"shift-cmd-i", "pop in"},
}};

template <std::size_t count> KeyMap keys(const Prefixes& prefixes, const std::array<Binding, count>& fixed) {
    KeyMap keys;
    for (int number = 1; number <= 10; ++number) {
        // Desktop 10 sits on the 0 key, after 9, as on the keyboard.
        const std::string digit = std::to_string(number % 10);
        keys[std::string(prefixes.space) + digit] = "space " + std::to_string(number);
        keys[std::string(prefixes.send) + digit] = "send " + std::to_string(number);
    }
    for (const auto& [key, direction] : directionKeys) {
        keys[std::string(prefixes.focus) + std::string(key)] = "focus " + std::string(direction);
        keys[std::string(prefixes.swap) + std::string(key)] = "swap " + std::string(direction);
        keys[std::string(prefixes.join) + std::string(key)] = "join " + std::string(direction);
    }
    for (const auto& [chord, command] : fixed)
        keys.insert_or_assign(std::string(chord), std::string(command));
    return keys;
}

} // namespace

KeyMap defaultKeys(DesktopWords words) {
    return words == DesktopWords::mac ? keys(macPrefixes, macBindings) : keys(linuxPrefixes, linuxBindings);
}

} // namespace quillmere
