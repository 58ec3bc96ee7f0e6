/*
 * Words what a chord collides with: a Linux desktop's own use of it, joined with any hot-key
 * registration problem. It runs chordWarning over a whole preset and folds the results into one
 * summary.
 */
#include "settings/model/ChordWarning.h"

#include "core/KeyChord.h"
#include "core/TakenChords.h"

#include <map>
#include <string_view>

namespace quillmere {

std::optional<std::string> chordWarning(const std::string& chord, DesktopWords words,
                                        std::optional<DesktopEnvironment> environment,
                                        const std::optional<std::string>& registrationProblem) {
    const auto parsed = KeyChord::parse(chord);
    // A desktop use is looked up only for Linux words and a chord that parses; otherwise only the
    // registration problem can speak.
    const auto use = parsed && words == DesktopWords::linuxDesktop ? linuxUse(*parsed, environment) : std::nullopt;
    // With only one of the two present, that one is returned; with neither, none.
    if (!use || !registrationProblem)
        return use ? use : registrationProblem;
    // Both present: the use, a space, then the problem, with a full stop added when it lacks one.
    // "A." and "B" give "A. B.".
    return *use + " " + *registrationProblem + (registrationProblem->ends_with('.') ? "" : ".");
}

std::vector<std::pair<std::string, std::string>> takenChords(const KeyPreset& preset,
                                                             std::optional<DesktopEnvironment> environment) {
    std::vector<std::pair<std::string, std::string>> taken;
    // The registration problem is left out, so only desktop uses count as taken.
    for (const auto& [chord, command] : preset.keys)
        if (auto use = chordWarning(chord, preset.words, environment, std::nullopt))
            taken.emplace_back(chord, std::move(*use));
    return taken;
}

std::string takenSummary(const std::vector<std::pair<std::string, std::string>>& taken) {
    // The use most keys share leads, so that a run such as Alt+1…9 is named once and never by its odd one.
    std::map<std::string_view, std::size_t> keysOfUse;
    for (const auto& [chord, use] : taken)
        ++keysOfUse[use];
    const std::string* lead = nullptr;
    std::size_t most = 0;
    for (const auto& [chord, use] : taken)
        if (const std::size_t keys = keysOfUse.at(use); keys > most) {
            most = keys;
            lead = &use;
        }
    if (!lead)
        return "";
    // When every taken chord shares one use, only that use is said. Ten taken with nine sharing a
    // use gives the use, then "1 more of its keys…".
    if (most == taken.size())
        return *lead;
    return *lead + " " + std::to_string(taken.size() - most) + " more of its keys are in use here too.";
}

} // namespace quillmere
