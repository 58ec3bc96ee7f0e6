#pragma once

#include "core/Settings.h"

#include <filesystem>
#include <optional>
#include <string>

namespace quillmere {

// The texts of the General pane that follow the settings.

// Names the send shortcuts the user has bound, else says what to bind, and the other ways of sending.
std::string followAfterSendingCaption(const Settings& settings, DesktopWords words);

// Describes the tiling algorithm and stacking style in force, in the desktop's words.
std::string layoutAlgorithmsFooter(const Settings& settings, DesktopWords words);

// What padding and gap come to while left empty, on wide displays and on narrow ones.
std::string automaticSpacingFooter(DesktopWords words);

// What padding and gap come to while left empty, on a main screen that many points wide (none without
// a main screen).
std::string automaticSpacingPlaceholder(std::optional<double> mainScreenWidth, DesktopWords words);

std::string splitRatioPlaceholder(const Settings& settings);

// Where the configuration file is, as a shell writes it: "~" for the home folder when the file lies in it,
// else the full path (as when $XDG_CONFIG_HOME names a folder elsewhere).
std::string configFileText(const std::filesystem::path& file, const std::filesystem::path& home);

} // namespace quillmere
