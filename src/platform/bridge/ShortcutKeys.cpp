#include "platform/bridge/ShortcutKeys.h"

#include "core/KeyChord.h"
#include "core/KeyNames.h"

namespace quillmere {

namespace {

std::string_view qtModifier(KeyChord::Modifier modifier) {
    switch (modifier) {
    case KeyChord::Modifier::ctrl:
        return "Ctrl";
    case KeyChord::Modifier::alt:
        return "Alt";
    case KeyChord::Modifier::shift:
        return "Shift";
    case KeyChord::Modifier::cmd:
        return "Meta";
    }
    return "";
}

} // namespace

std::optional<BridgeMessages::Shortcut> shortcutOf(std::uint32_t macKeyCode, std::uint32_t carbonModifiers) {
    KeyChord::Modifiers modifiers;
    for (KeyChord::Modifier modifier : allModifiers)
        if (carbonModifiers & carbonFlag(modifier))
            modifiers.insert(modifier);
    const auto chord = KeyChord::fromKeyCode(macKeyCode, modifiers);
    if (!chord)
        return std::nullopt;
    std::string keys;
    for (KeyChord::Modifier modifier : allModifiers)
        if (modifiers.contains(modifier))
            keys += std::string(qtModifier(modifier)) + "+";
    keys += keyName(chord->key, DesktopWords::linuxDesktop);
    return BridgeMessages::Shortcut{.name = "quillmere-" + keys,
                                    .title = "Quillmere: " + chordName(*chord, DesktopWords::linuxDesktop),
                                    .keys = keys};
}

} // namespace quillmere
