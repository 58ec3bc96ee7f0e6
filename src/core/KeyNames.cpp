/*
 * Turns chords and modifier sets into the text a user reads: a Mac's glyphs or a Linux desktop's
 * words, chosen by the DesktopWords value every call takes. Each name is built from smaller ones.
 * modifierName feeds modifiersName, leading adds the joiner to that, and chordName puts keyName
 * after it. chordsName shortens lists whose chords share modifiers. withChordNames scans free text
 * for brace pairs and passes what each holds to nameInBraces. That tries a full chord, then
 * leading modifiers, then modifiers alone, and leaves the braces as written when none fits.
 */
#include "core/KeyNames.h"

#include "core/Joined.h"
#include "core/Words.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace quillmere {
namespace {

// Pairs a key name of the chord text with its shown names: the Mac's form first, the Linux
// desktop's second, as DesktopText::in picks them.
struct NamedKey {
    std::string_view key;
    DesktopText name;
};

// Only these keys have names of their own; any other key is upper-cased by keyName. On a Mac
// delete and escape show as glyphs, on Linux as Backspace and Esc.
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
    // Any value other than mac counts as a Linux desktop here.
    return words == DesktopWords::mac ? "" : "+";
}

// The modifiers before the keys they lead: "⌃⌥", or "Ctrl+Alt+"; nothing for none.
std::string leading(KeyChord::Modifiers modifiers, DesktopWords words) {
    // The joiner follows only a non-empty name, so a chord without modifiers starts with its key;
    // ctrl and alt give "⌃⌥" or "Ctrl+Alt+".
    std::string name = modifiersName(modifiers, words);
    if (!name.empty())
        name += joiner(words);
    return name;
}

// The modifiers of "ctrl-alt", none when a word is not a modifier.
std::optional<KeyChord::Modifiers> modifiersOf(std::string_view text) {
    // An empty text is refused, so "{}" is never read as an empty modifier set.
    if (text.empty())
        return std::nullopt;
    KeyChord::Modifiers modifiers;
    // Only the four words text() writes are accepted, so "opt" works in a full chord but not in
    // modifiers alone. A repeated word, as in "alt-alt", sets the same bit again.
    for (const std::string_view word : splitDroppingEmpty(text, '-')) {
        const auto modifier = parseModifier(word);
        if (!modifier)
            return std::nullopt;
        modifiers.insert(*modifier);
    }
    return modifiers;
}

// The name of what one pair of braces holds, none when it holds no chord or modifiers.
std::optional<std::string> nameInBraces(std::string_view inside, DesktopWords words) {
    // A full chord is tried first: "cmd-;" gives "⌘;" or "Super+;".
    if (const auto chord = KeyChord::parse(inside))
        return chordName(*chord, words);
    // A text ending in "--" ends in the minus key, so it is not stripped to modifiers here.
    if (inside.ends_with('-') && !inside.ends_with("--"))
        if (const auto modifiers = modifiersOf(inside.substr(0, inside.size() - 1)))
            return leading(*modifiers, words);
    // Modifiers alone get no trailing joiner. A text holding "--" names the minus key and is never
    // read as modifiers.
    if (inside.find("--") == std::string_view::npos)
        if (const auto modifiers = modifiersOf(inside))
            return modifiersName(*modifiers, words);
    return std::nullopt;
}

} // namespace

// The lambda lets each case give both forms and have DesktopText pick one; cmd is Super on Linux.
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
    // Walking allModifiers rather than the set gives the fixed order, however the set was filled.
    // The joiner goes before every name but the first, so ctrl and cmd give "⌃⌘" or "Ctrl+Super".
    for (KeyChord::Modifier modifier : allModifiers)
        if (modifiers.contains(modifier))
            name.append(name.empty() ? "" : joiner(words)).append(modifierName(modifier, words));
    return name;
}

std::string keyName(std::string_view key, DesktopWords words) {
    // Named keys match exactly, so "Left" is not the arrow and is upper-cased instead.
    for (const auto& [named, name] : namedKeys)
        if (named == key)
            return std::string(name.in(words));
    // Any text may arrive here, so upper-case it by Unicode's rules, not the process locale's.
    std::string upper;
    // Characters without an upper case, such as ";" or "=", come back unchanged.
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
    // On an empty list all_of never calls the lambda, so front() is not reached; the size check
    // then sends that list to the first branch.
    const bool shared = std::ranges::all_of(
        chords, [&](const KeyChord& chord) { return chord.modifiers == chords.front().modifiers; });
    // A single chord also goes this way, so it never takes the shared form with a space after the
    // Mac modifiers.
    if (chords.size() < 2 || !shared) {
        std::vector<std::string> names;
        for (const KeyChord& chord : chords)
            names.push_back(chordName(chord, words));
        return joined(names, mac ? " " : ", ");
    }
    // A Mac sets the keys apart from the modifiers they share; a Linux desktop joins them as in one chord.
    const std::string modifiers =
        mac ? modifiersName(chords.front().modifiers, words) + " " : leading(chords.front().modifiers, words);
    // From five keys on, only the first and last are named, whatever lies between, so the chords
    // must come in their run's order. alt-1 to alt-9 give "⌥ 1…9" or "Alt+1…9".
    if (chords.size() >= 5)
        return modifiers + keyName(chords.front().key, words) + "…" + keyName(chords.back().key, words);
    std::vector<std::string> keys;
    for (const KeyChord& chord : chords)
        keys.push_back(keyName(chord.key, words));
    // The Mac prefix already ends in a space and the Linux one in "+", so the keys follow straight
    // on.
    return modifiers + joined(keys, mac ? " " : "/");
}

std::string withChordNames(std::string_view text, DesktopWords words) {
    std::string result;
    while (!text.empty()) {
        const auto open = text.find('{');
        // A '}' is searched for only after a '{'. When either is missing the loop stops, and the
        // rest is copied unchanged by the final append.
        const auto close = open == std::string_view::npos ? open : text.find('}', open + 1);
        if (close == std::string_view::npos)
            break;
        result += text.substr(0, open);
        const std::string_view inside = text.substr(open + 1, close - open - 1);
        // Braces that name nothing are written back around the same text, so unknown words pass
        // through.
        result += nameInBraces(inside, words).value_or("{" + std::string(inside) + "}");
        // Dropping everything through the '}' makes the next search start after this pair. Text
        // after it, such as "1–9" after "{alt-}", is copied by the next round or the final append.
        text.remove_prefix(close + 1);
    }
    return result + std::string(text);
}

} // namespace quillmere
