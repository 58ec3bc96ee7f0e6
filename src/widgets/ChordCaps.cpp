/*
 * Turns a stored chord text, or the modifiers a group of commands shares, into the caps a chord
 * control shows. Modifier caps always follow the order of allModifiers, whatever order the set
 * holds them in, and are never dimmed.
 */
#include "widgets/ChordCaps.h"

#include "core/KeyNames.h"

namespace quillmere {

namespace {

void addModifierCaps(std::vector<Cap>& caps, KeyChord::Modifiers modifiers, DesktopWords words) {
    for (KeyChord::Modifier modifier : allModifiers)
        if (modifiers.contains(modifier))
            caps.push_back({std::string(modifierName(modifier, words)), false});
}

} // namespace

std::vector<Cap> chordCaps(std::string_view chord, DesktopWords words) {
    const auto parsed = KeyChord::parse(chord);
    // A chord that fails to parse still shows, as its raw text in one dimmed cap, so it can be
    // seen and replaced.
    if (!parsed)
        return {{std::string(chord), true}};
    std::vector<Cap> caps;
    addModifierCaps(caps, parsed->modifiers, words);
    caps.push_back({keyName(parsed->key, words), false});
    return caps;
}

std::vector<Cap> prefixCaps(const std::optional<KeyChord::Modifiers>& shared, DesktopWords words) {
    if (!shared)
        return {{"Mixed", true}};
    std::vector<Cap> caps;
    addModifierCaps(caps, *shared, words);
    return caps;
}

} // namespace quillmere
