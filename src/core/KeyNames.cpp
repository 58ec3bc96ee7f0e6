#include "core/KeyNames.h"

#include <algorithm>
#include <array>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace quillmere {
namespace {

struct NamedKey {
    std::string_view key;
    DesktopText name;
};

constexpr std::array<NamedKey, 9> namedKeys{{
    {"left", {"←", "Left"}},
    {"right", {"→", "Right"}},
    {"up", {"↑", "Up"}},
    {"down", {"↓", "Down"}},
    {"space", {"Space", "Space"}},
    {"return", {"↩", "Return"}},
    {"tab", {"⇥", "Tab"}},
    {"delete", {"⌫", "Backspace"}},
    {"escape", {"⎋", "Esc"}},
}};

// What comes between the modifiers and the key.
std::string_view joiner(DesktopWords words) {
    return words == DesktopWords::mac ? "" : "+";
}

// The modifiers before the keys they lead: "⌃⌥", or "Ctrl+Alt+"; nothing for none.
std::string leading(KeyChord::Modifiers modifiers, DesktopWords words) {
    std::string name = modifiersName(modifiers, words);
    if (!name.empty())
        name += joiner(words);
    return name;
}

std::string joined(const std::vector<std::string>& names, std::string_view separator) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : std::string(separator)) + name;
    return text;
}

} // namespace

std::string_view modifierName(KeyChord::Modifier modifier, DesktopWords words) {
    const auto said = [words](DesktopText text) { return text.in(words); };
    switch (modifier) {
    case KeyChord::Modifier::ctrl:
        return said({"⌃", "Ctrl"});
    case KeyChord::Modifier::alt:
        return said({"⌥", "Alt"});
    case KeyChord::Modifier::shift:
        return said({"⇧", "Shift"});
    case KeyChord::Modifier::cmd:
        return said({"⌘", "Super"});
    }
    return "";
}

std::string modifiersName(KeyChord::Modifiers modifiers, DesktopWords words) {
    std::string name;
    for (KeyChord::Modifier modifier : allModifiers)
        if (modifiers.contains(modifier))
            name.append(name.empty() ? "" : joiner(words)).append(modifierName(modifier, words));
    return name;
}

std::string keyName(std::string_view key, DesktopWords words) {
    for (const auto& [named, name] : namedKeys)
        if (named == key)
            return std::string(name.in(words));
    // Any text may arrive here, so upper-case it by Unicode's rules, not the process locale's.
    std::string upper;
    icu::UnicodeString::fromUTF8(icu::StringPiece(key.data(), static_cast<std::int32_t>(key.size())))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(upper);
    return upper;
}

std::string chordName(const KeyChord& chord, DesktopWords words) {
    return leading(chord.modifiers, words) + keyName(chord.key, words);
}

std::string chordsName(const std::vector<KeyChord>& chords, DesktopWords words) {
    const bool mac = words == DesktopWords::mac;
    const bool shared = std::ranges::all_of(
        chords, [&](const KeyChord& chord) { return chord.modifiers == chords.front().modifiers; });
    if (chords.size() < 2 || !shared) {
        std::vector<std::string> names;
        for (const KeyChord& chord : chords)
            names.push_back(chordName(chord, words));
        return joined(names, mac ? " " : ", ");
    }
    // A Mac sets the keys apart from the modifiers they share; a Linux desktop joins them as in one chord.
    const std::string modifiers =
        mac ? modifiersName(chords.front().modifiers, words) + " " : leading(chords.front().modifiers, words);
    if (chords.size() >= 5)
        return modifiers + keyName(chords.front().key, words) + "…" + keyName(chords.back().key, words);
    std::vector<std::string> keys;
    for (const KeyChord& chord : chords)
        keys.push_back(keyName(chord.key, words));
    return modifiers + joined(keys, mac ? " " : "/");
}

} // namespace quillmere
