#include "core/KeyNames.h"
#include "core/Settings.h"

#include <algorithm>

namespace quillmere {

namespace {

std::optional<KeyChord> firstChord(const Settings::KeyMap& keys, const std::string& command) {
    // The map is ordered by chord text, so the first match is the first in text order.
    const auto bound =
        std::ranges::find_if(keys, [&](const auto& binding) { return binding.second == command; });
    if (bound == keys.end())
        return std::nullopt;
    return KeyChord::parse(bound->first);
}

} // namespace

std::optional<std::string> Settings::shortcutText(const std::vector<std::string>& commands,
                                                  DesktopWords words) const {
    std::vector<KeyChord> chords;
    for (const auto& command : commands)
        if (auto chord = firstChord(keys, command))
            chords.push_back(std::move(*chord));
    if (chords.empty())
        return std::nullopt;
    return chordsName(chords, words);
}

} // namespace quillmere
