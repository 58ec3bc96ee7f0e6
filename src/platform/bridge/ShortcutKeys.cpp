/*
 * Turns a chord, given as a Mac key code and Carbon modifier flags, into the shortcut sent to the
 * compositor, in one of two ways: by the key's fixed name together with its X key code, or by what
 * the given keyboard layout types at that key. Both ways build the modifier prefix by walking
 * allModifiers, each modifier followed by "+". Both name the shortcut after the resulting keys
 * string, so equal keys always give the same name. The title always names the chord as recorded,
 * whatever the layout types.
 */
#include "platform/bridge/ShortcutKeys.h"

#include "core/KeyChord.h"
#include "core/KeyNames.h"
#include "platform/linux/XKeyCodes.h"

#include <QChar>
#include <QKeySequence>
#include <QString>
#include <array>
#include <utility>
#include <xkbcommon/xkbcommon.h>

namespace quillmere {

namespace {

// Qt's names for the modifiers; cmd maps to Qt's Meta.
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

KeyChord::Modifiers modifiersOf(std::uint32_t carbonModifiers) {
    KeyChord::Modifiers modifiers;
    // A modifier is added when its Carbon flag is set; flags that belong to no modifier are
    // ignored.
    for (KeyChord::Modifier modifier : allModifiers)
        if (carbonModifiers & carbonFlag(modifier))
            modifiers.insert(modifier);
    return modifiers;
}

std::string qtModifiers(KeyChord::Modifiers modifiers) {
    std::string keys;
    // Walking allModifiers rather than the set fixes the order of the prefix, so the same
    // modifiers always give the same string, and therefore the same name.
    for (KeyChord::Modifier modifier : allModifiers)
        if (modifiers.contains(modifier))
            keys += std::string(qtModifier(modifier)) + "+";
    return keys;
}

BridgeMessages::Shortcut shortcut(const std::string& keys, const KeyChord& chord) {
    // The name embeds the keys, so keys "Ctrl+Alt+Left" give the name "quillmere-Ctrl+Alt+Left".
    return {.name = "quillmere-" + keys,
            .title = "Quillmere: " + chordName(chord, DesktopWords::linuxDesktop),
            .keys = keys};
}

// The keys that type no character, by the names Qt reads.
constexpr std::array<std::pair<xkb_keysym_t, std::string_view>, 11> namedKeysyms{{
    {XKB_KEY_Left, "Left"},
    {XKB_KEY_Right, "Right"},
    {XKB_KEY_Up, "Up"},
    {XKB_KEY_Down, "Down"},
    {XKB_KEY_Return, "Return"},
    {XKB_KEY_KP_Enter, "Enter"},
    {XKB_KEY_Tab, "Tab"},
    {XKB_KEY_ISO_Left_Tab, "Backtab"},
    {XKB_KEY_space, "Space"},
    {XKB_KEY_BackSpace, "Backspace"},
    {XKB_KEY_Escape, "Esc"},
}};

// Qt's key for what the key types, as KWin takes it: a character upper-cased, or a key of its own; zero when
// Qt has none (a dead key).
char32_t qtKey(xkb_keysym_t keysym) {
    const char32_t character = xkb_keysym_to_utf32(keysym);
    // Only characters above space, other than DEL, count. Control characters, space itself and
    // keysyms with no character (for which xkb_keysym_to_utf32 gives 0) all give 0. A character is
    // upper-cased, so 'w' becomes 'W'.
    return character > U' ' && character != 0x7f ? QChar::toUpper(character) : 0;
}

// The Qt name of what the key types; none for what Qt has no name for.
std::optional<std::string> qtKeyName(xkb_keysym_t keysym) {
    // The named keys are looked up first, so Space, Tab and the other keys that qtKey rejects
    // still get a name.
    for (const auto& [named, name] : namedKeysyms)
        if (named == keysym)
            return std::string(name);
    const char32_t key = qtKey(keysym);
    if (!key)
        return std::nullopt;
    // PortableText gives Qt's own name for the key; '@', for example, reads "@".
    return QKeySequence(QKeyCombination(Qt::Key(key))).toString(QKeySequence::PortableText).toStdString();
}

std::string keysymName(xkb_keysym_t keysym) {
    std::array<char, 64> name{};
    // The buffer starts zeroed and holds 64 bytes, so a name that xkbcommon writes is cut to fit.
    xkb_keysym_get_name(keysym, name.data(), name.size());
    return name.data();
}

} // namespace

std::optional<BridgeMessages::Shortcut> shortcutOf(std::uint32_t macKeyCode, std::uint32_t carbonModifiers) {
    // With no chord for the key code, there is no shortcut.
    const auto chord = KeyChord::fromKeyCode(macKeyCode, modifiersOf(carbonModifiers));
    if (!chord)
        return std::nullopt;
    auto keys =
        shortcut(qtModifiers(chord->modifiers) + keyName(chord->key, DesktopWords::linuxDesktop), *chord);
    // keyCode takes whatever xKeyCode answers, none included.
    keys.keyCode = xKeyCode(static_cast<std::uint16_t>(macKeyCode));
    return keys;
}

std::optional<Result<BridgeMessages::Shortcut, std::string>>
shortcutWithShiftApplied(std::uint32_t macKeyCode, std::uint32_t carbonModifiers,
                         const KeyboardLayoutKeys& layout) {
    const auto chord = KeyChord::fromKeyCode(macKeyCode, modifiersOf(carbonModifiers));
    if (!chord)
        return std::nullopt;
    const auto xKey = xKeyCode(static_cast<std::uint16_t>(macKeyCode));
    // This is a copy, because Shift may be dropped from it below while the chord keeps Shift for
    // the title.
    KeyChord::Modifiers modifiers = chord->modifiers;
    const bool shift = modifiers.contains(KeyChord::Modifier::shift);
    // Without an X key code there is nothing to ask the layout, and that reads as no key of the
    // layout making the chord.
    const auto typed = xKey ? layout.typed(*xKey, shift) : std::nullopt;
    if (!typed)
        return "No key of the keyboard layout " + layout.described() + " makes this chord";
    const auto key = qtKeyName(typed->keysym);
    if (!key)
        return "KWin has no name for what this key types on the keyboard layout " + layout.described() +
               " (" + keysymName(typed->keysym) + ")";
    // KWin keeps Shift with a letter, so that Shift+W stays apart from W.
    if (typed->shiftConsumed && !QChar::isLetter(qtKey(typed->keysym)))
        modifiers.erase(KeyChord::Modifier::shift);
    // Only the keys follow the layout; the title still names the recorded chord, and no X key code
    // is attached here.
    return shortcut(qtModifiers(modifiers) + *key, *chord);
}

} // namespace quillmere
