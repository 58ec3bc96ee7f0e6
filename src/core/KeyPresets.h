#pragma once

#include "core/DesktopWords.h"

#include <map>
#include <string>
#include <vector>

namespace quillmere {

// A built-in set of key bindings copied from another window manager, so that its users keep the chords
// their hands know. Applying one replaces the configuration's key map by `settingsKeys`. Each desktop offers
// the programs its users come from: a Mac's tilers on the simulated desktop; on Linux the tilers and the
// desktops' own window keys, which the desktop they come from keeps for itself until the user frees them.
struct KeyPreset {
    // Chord text to command text.
    using KeyMap = std::map<std::string, std::string>;

    std::string id;
    std::string name;
    // What the preset binds, its chords in braces as `withChordNames` writes them in the desktop's words.
    std::string note;
    KeyMap keys;
    // The other program's features without a counterpart, as shown to the user in each desktop's words;
    // chords as in the note. Literal texts: they are not owned.
    std::vector<DesktopText> unmatched;
    // Chords for default commands whose default chord the preset takes.
    KeyMap fallbacks;
    // The desktop the preset is offered on, whose default bindings it is merged over.
    DesktopWords words = DesktopWords::mac;

    // A Mac's: Rectangle, Spectacle, AeroSpace, Amethyst, BetterStage and ShiftPlus. A Linux desktop's: i3
    // with Alt and with Super, Pop Shell, KDE Plasma and GNOME. In that order.
    static const std::vector<KeyPreset>& all(DesktopWords words);
    static const KeyPreset& rectangle();
    static const KeyPreset& spectacle();
    static const KeyPreset& aerospace();
    static const KeyPreset& amethyst();
    static const KeyPreset& betterStage();
    static const KeyPreset& shiftPlus();
    // i3's default config, which sway reads too, with Alt (i3's first choice) or Super as $mod.
    static const KeyPreset& i3Alt();
    static const KeyPreset& i3Super();
    static const KeyPreset& popShell();
    static const KeyPreset& plasma();
    static const KeyPreset& gnome();

    // The default bindings that share neither chord nor command with the preset, the preset's own, and each
    // fallback whose chord is still free and whose command is not bound yet.
    KeyMap settingsKeys() const;
    // Commands bound by default that the preset's own keys do not bind, sorted.
    std::vector<std::string> quillmereOnly() const;
    // Commands bound by default that applying the preset leaves without any chord, sorted.
    std::vector<std::string> displaced() const;

    friend bool operator==(const KeyPreset&, const KeyPreset&) = default;
};

} // namespace quillmere
