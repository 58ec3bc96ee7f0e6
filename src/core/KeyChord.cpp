/*
 * Converts between chord texts made of dash-separated modifiers and a key name, macOS virtual key
 * codes and Carbon modifier flags, and says why a chord that the Mac system keeps for itself is
 * refused. One name table drives both directions: parse and keyCode look names up through a map
 * built on first use, while fromKeyCode scans the table for the first entry with the code. Text
 * and flags list modifiers in allModifiers order, whatever order the chord was written in.
 */
#include "core/KeyChord.h"

#include <unordered_map>
#include <vector>

namespace quillmere {
namespace {

// Key positions of the ANSI layout in the macOS virtual key code set.
constexpr std::array<KeyChord::Key, 56> keyTable{{
    {"a", 0},      {"s", 1},       {"d", 2},       {"f", 3},      {"h", 4},       {"g", 5},       {"z", 6},
    {"x", 7},      {"c", 8},       {"v", 9},       {"b", 11},     {"q", 12},      {"w", 13},      {"e", 14},
    {"r", 15},     {"y", 16},      {"t", 17},      {"1", 18},     {"2", 19},      {"3", 20},      {"4", 21},
    {"6", 22},     {"5", 23},      {"=", 24},      {"9", 25},     {"7", 26},      {"-", 27},      {"8", 28},
    {"0", 29},     {"]", 30},      {"o", 31},      {"u", 32},     {"[", 33},      {"i", 34},      {"p", 35},
    {"l", 37},     {"j", 38},      {"'", 39},      {"k", 40},     {";", 41},      {"\\", 42},     {",", 43},
    {"/", 44},     {"n", 45},      {"m", 46},      {".", 47},     {"`", 50},      {"return", 36}, {"tab", 48},
    {"space", 49}, {"delete", 51}, {"escape", 53}, {"left", 123}, {"right", 124}, {"down", 125},  {"up", 126},
}};

// Built once, on first use, and only read after that; a function-local static is safe to build from
// several threads at once.
const std::unordered_map<std::string_view, std::uint32_t>& codesByName() {
    // The names are string literals, so the string_view keys stay valid for the program's life;
    // emplace does not overwrite, so a repeated name would keep its first code.
    static const auto table = [] {
        std::unordered_map<std::string_view, std::uint32_t> byName;
        for (const auto& key : keyTable)
            byName.emplace(key.name, key.code);
        return byName;
    }();
    return table;
}

// Every "-" separates, empty pieces included, so that "ctrl--h" is refused for its empty modifier.
std::vector<std::string_view> splitKeepingEmpty(std::string_view text) {
    std::vector<std::string_view> pieces;
    // Each pass cuts off the text before the next dash and drops the dash; the rest, possibly
    // empty, becomes the last piece, so n dashes always give n + 1 pieces.
    for (auto end = text.find('-'); end != std::string_view::npos; end = text.find('-')) {
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    pieces.push_back(text);
    return pieces;
}

// A reservation names one or two keys; one key is written twice.
struct Reservation {
    KeyChord::Modifiers modifiers;
    std::array<std::string_view, 2> keys;
    std::string_view reason;
};

// Checked only in Mac words; a chord matches only when its modifiers equal the listed ones
// exactly, so shift added to ctrl-left leaves it free.
constexpr std::array<Reservation, 5> reservations{{
    {{KeyChord::Modifier::ctrl},
     {"left", "right"},
     "⌃← and ⌃→ move between Spaces in macOS, and Quillmere uses them itself when instant switching fails."},
    {{KeyChord::Modifier::ctrl}, {"up", "down"}, "⌃↑ and ⌃↓ open Mission Control and App Exposé."},
    {{KeyChord::Modifier::cmd}, {"q", "q"}, "⌘Q quits the app in front."},
    {{KeyChord::Modifier::cmd}, {"tab", "tab"}, "⌘Tab switches between apps."},
    {{KeyChord::Modifier::cmd}, {"space", "space"}, "⌘Space opens Spotlight."},
}};

} // namespace

const std::array<KeyChord::Key, 56>& KeyChord::keyCodes() {
    return keyTable;
}

// The last piece is the key and must be in the key table; every piece before it must be a
// modifier, "opt" being read as "alt".
std::optional<KeyChord> KeyChord::parse(std::string_view text) {
    auto pieces = splitKeepingEmpty(text);
    // A text ending in "--" binds the minus key: "cmd--" splits into "cmd", "" and "", and the two
    // trailing empty pieces give way to "-". A text with no dash yields one piece, so back is
    // always valid.
    if (text.ends_with("--")) {
        pieces.resize(pieces.size() - 2);
        pieces.push_back("-");
    }
    const auto key = pieces.back();
    if (!codesByName().contains(key))
        return std::nullopt;
    pieces.pop_back();
    Modifiers modifiers;
    for (auto word : pieces) {
        const auto modifier = parseModifier(word == "opt" ? "alt" : word);
        if (!modifier)
            return std::nullopt;
        modifiers.insert(*modifier);
    }
    // The key is kept as written and the modifiers as a collection, so text may list the modifiers
    // in another order than the input did.
    return KeyChord{std::string(key), modifiers};
}

std::optional<KeyChord> KeyChord::fromKeyCode(std::uint32_t code, Modifiers modifiers) {
    for (const auto& key : keyTable)
        if (key.code == code)
            return KeyChord{std::string(key.name), modifiers};
    return std::nullopt;
}

// Each present modifier is written followed by a dash, in allModifiers order, and the key comes
// last.
std::string KeyChord::text() const {
    std::string result;
    for (Modifier modifier : allModifiers)
        if (modifiers.contains(modifier))
            result.append(quillmere::text(modifier)).append("-");
    return result + key;
}

// None only for a key name that is not in the table, which parse never gives but a chord built
// directly can hold.
std::optional<std::uint32_t> KeyChord::keyCode() const {
    const auto& table = codesByName();
    const auto entry = table.find(key);
    if (entry == table.end())
        return std::nullopt;
    return entry->second;
}

// ORs together the Carbon flag of each modifier present; a chord without modifiers gives 0.
std::uint32_t KeyChord::carbonModifiers() const {
    std::uint32_t flags = 0;
    for (Modifier modifier : allModifiers)
        if (modifiers.contains(modifier))
            flags |= carbonFlag(modifier);
    return flags;
}

// Only Mac words reserve chords; a reservation applies when the modifiers match exactly and the
// key is either of its two, a single key being written twice.
std::optional<std::string_view> KeyChord::reservedReason(DesktopWords words) const {
    if (words != DesktopWords::mac)
        return std::nullopt;
    for (const auto& reservation : reservations)
        if (reservation.modifiers == modifiers && (reservation.keys[0] == key || reservation.keys[1] == key))
            return reservation.reason;
    return std::nullopt;
}

} // namespace quillmere
