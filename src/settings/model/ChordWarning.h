#pragma once

#include "core/DesktopEnvironment.h"
#include "core/DesktopWords.h"
#include "core/KeyPresets.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillmere {

// What the Keys pane and the first-run guide say of a bound chord: on a Linux desktop what the desktop or
// its applications use it for, then why the hot keys could not register it; none when neither. A Mac's own
// chords are refused before they are bound, so there only the registration speaks.
std::optional<std::string> chordWarning(const std::string& chord, DesktopWords words,
                                        std::optional<DesktopEnvironment> environment,
                                        const std::optional<std::string>& registrationProblem);

// The preset's own chords that a Linux desktop or its applications use, in chord-text order, each with what
// uses it; none for a Mac's presets.
std::vector<std::pair<std::string, std::string>> takenChords(const KeyPreset& preset,
                                                             std::optional<DesktopEnvironment> environment);

// What uses most of the taken chords (of equal ones the first in order) and how many keys more are taken, in
// a sentence or two; empty for none.
std::string takenSummary(const std::vector<std::pair<std::string, std::string>>& taken);

} // namespace quillmere
