#include "settings/model/ChordWarning.h"

#include "core/KeyChord.h"
#include "core/TakenChords.h"

namespace quillmere {

std::optional<std::string> chordWarning(const std::string& chord, DesktopWords words,
                                        std::optional<DesktopEnvironment> environment,
                                        const std::optional<std::string>& registrationProblem) {
    const auto parsed = KeyChord::parse(chord);
    const auto use = parsed && words == DesktopWords::linuxDesktop ? linuxUse(*parsed, environment) : std::nullopt;
    if (!use || !registrationProblem)
        return use ? use : registrationProblem;
    return *use + " " + *registrationProblem + (registrationProblem->ends_with('.') ? "" : ".");
}

std::vector<std::pair<std::string, std::string>> takenChords(const KeyPreset& preset,
                                                             std::optional<DesktopEnvironment> environment) {
    std::vector<std::pair<std::string, std::string>> taken;
    for (const auto& [chord, command] : preset.keys)
        if (auto use = chordWarning(chord, preset.words, environment, std::nullopt))
            taken.emplace_back(chord, std::move(*use));
    return taken;
}

std::string takenSummary(const std::vector<std::pair<std::string, std::string>>& taken) {
    if (taken.empty())
        return "";
    if (taken.size() == 1)
        return taken.front().second;
    return taken.front().second + " " + std::to_string(taken.size() - 1) + " more of its keys are in use here too.";
}

} // namespace quillmere
