/*
 * Tests the functions that turn chords into display text for each desktop. The Mac words use
 * symbols written with no separator, and the Linux words use names joined by "+". withChordNames
 * replaces each well-formed braced chord inside free text and keeps the rest. Each case pairs both
 * renderings and runs them through expectNames.
 */
#include "core/KeyNames.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace quillmere {
namespace {

using M = KeyChord::Modifier;

// How a Mac and a Linux desktop write the same thing.
struct Named {
    std::string mac;
    std::string linuxDesktop;
};

// Calls the naming function once per desktop and tags a failure with what, so the broken case is
// shown.
void expectNames(const std::function<std::string(DesktopWords)>& name, const Named& expected,
                 const std::string& what) {
    EXPECT_EQ(name(DesktopWords::mac), expected.mac) << what;
    EXPECT_EQ(name(DesktopWords::linuxDesktop), expected.linuxDesktop) << what;
}

TEST(KeyNamesTest, ModifiersFollowTheFixedOrder) {
    // Modifiers print in ctrl, alt, shift, cmd order whatever order the set was built in; an empty
    // set prints as empty text.
    const std::pair<KeyChord::Modifiers, Named> cases[] = {
        {{M::cmd, M::ctrl}, {"⌃⌘", "Ctrl+Super"}},
        {{M::shift, M::cmd, M::alt, M::ctrl}, {"⌃⌥⇧⌘", "Ctrl+Alt+Shift+Super"}},
        {{M::alt}, {"⌥", "Alt"}},
        {{}, {"", ""}},
    };
    for (const auto& [modifiers, named] : cases)
        expectNames([&](DesktopWords words) { return modifiersName(modifiers, words); }, named,
                    std::to_string(modifiers.rawBits()));
}

TEST(KeyNamesTest, NamedKeysHaveTheirOwnNamesAndOthersAreUpperCased) {
    // Named keys map to words per desktop; any other key is upper-cased by full Unicode rules, so
    // "ß" becomes the two letters "SS", and an empty key stays empty.
    const std::pair<std::string, Named> cases[] = {
        {"left", {"←", "Left"}},
        {"right", {"→", "Right"}},
        {"up", {"↑", "Up"}},
        {"down", {"↓", "Down"}},
        {"space", {"Space", "Space"}},
        {"return", {"↩", "Return"}},
        {"tab", {"⇥", "Tab"}},
        {"delete", {"⌫", "Backspace"}},
        {"escape", {"⎋", "Esc"}},
        {"h", {"H", "H"}},
        {"-", {"-", "-"}},
        {"1", {"1", "1"}},
        {"é", {"É", "É"}},
        {"ß", {"SS", "SS"}},
        {"", {"", ""}},
    };
    for (const auto& [key, named] : cases)
        expectNames([&](DesktopWords words) { return keyName(key, words); }, named, key);
}

TEST(KeyNamesTest, ChordsAreWrittenAsEachDesktopWritesThem) {
    const std::pair<std::string, Named> cases[] = {
        {"alt-shift-left", {"⌥⇧←", "Alt+Shift+Left"}},
        {"cmd-space", {"⌘Space", "Super+Space"}},
        {"shift-cmd-alt-ctrl-l", {"⌃⌥⇧⌘L", "Ctrl+Alt+Shift+Super+L"}},
        {"alt--", {"⌥-", "Alt+-"}},
        {"escape", {"⎋", "Esc"}},
    };
    // value() throws when a text fails to parse, so every case here must be a valid chord.
    for (const auto& [text, named] : cases)
        expectNames([&](DesktopWords words) { return chordName(KeyChord::parse(text).value(), words); },
                    named, text);
}

TEST(KeyNamesTest, ChordsInBracesAreNamedAndTheRestKept) {
    // A brace pair is replaced only when it holds a chord or a modifier prefix ending in a minus.
    // Braces holding unknown names, nothing, or a malformed chord are kept verbatim, and so is an
    // unclosed brace.
    const std::pair<std::string, Named> cases[] = {
        {"{cmd-;} for the previous workspace",
         {"⌘; for the previous workspace", "Super+; for the previous workspace"}},
        {"{ctrl-cmd-right} to cycle", {"⌃⌘→ to cycle", "Ctrl+Super+Right to cycle"}},
        {"mod2 as {ctrl-alt-shift}.", {"mod2 as ⌃⌥⇧.", "mod2 as Ctrl+Alt+Shift."}},
        {"{alt-}1–9 for stages, {alt-cmd-}IJKL",
         {"⌥1–9 for stages, ⌥⌘IJKL", "Alt+1–9 for stages, Alt+Super+IJKL"}},
        {"{alt-}Tab and {alt-tab}", {"⌥Tab and ⌥⇥", "Alt+Tab and Alt+Tab"}},
        {"{alt--}", {"⌥-", "Alt+-"}},
        {"{hyper-h} {} {alt-hyper-} {ctrl--alt}",
         {"{hyper-h} {} {alt-hyper-} {ctrl--alt}", "{hyper-h} {} {alt-hyper-} {ctrl--alt}"}},
        {"an open {alt brace", {"an open {alt brace", "an open {alt brace"}},
        {"no chords at all", {"no chords at all", "no chords at all"}},
    };
    for (const auto& [text, named] : cases)
        expectNames([&](DesktopWords words) { return withChordNames(text, words); }, named, text);
}

} // namespace
} // namespace quillmere
