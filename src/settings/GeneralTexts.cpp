/*
 * Builds the General pane's explanatory strings from the current settings and the desktop's
 * wording. Each function stands alone and returns a whole sentence or placeholder, while the
 * DesktopText pairs pick one wording or the other through in(words).
 */
#include "settings/GeneralTexts.h"

#include "core/LengthUnit.h"
#include "core/Spacing.h"

#include <cmath>

namespace quillmere {
namespace {

// Gives "send 1" through "send 10", the numbered send commands whose shortcuts the caption names.
std::vector<std::string> sendCommands() {
    std::vector<std::string> commands;
    for (int space = 1; space <= 10; ++space)
        commands.push_back("send " + std::to_string(space));
    return commands;
}

// The gesture and the panel that also send: X has no fn key, so Super stands in for it.
constexpr DesktopText otherSends{
    " or fn + drag to a screen edge. Dragging in the menu-bar mini-map never follows.",
    " or Super + drag to a screen edge. Dragging in the tray icon's mini-map never follows."};

} // namespace

std::string followAfterSendingCaption(const Settings& settings, DesktopWords words) {
    // When shortcutText yields nothing, the caption asks for a send shortcut instead, and says
    // "(no shortcut)" for next and previous.
    const std::string numbered = settings.shortcutText(sendCommands(), words).value_or("a send shortcut");
    const std::string stepping =
        settings.shortcutText({"send next", "send prev"}, words).value_or("(no shortcut)");
    return "Switch to the destination " + std::string(DesktopText{"Space", "Desktop"}.in(words)) +
           " after sending a window there with " + numbered + ", " + stepping +
           std::string(otherSends.in(words));
}

std::string layoutAlgorithmsFooter(const Settings& settings, DesktopWords words) {
    return "Tile: " + std::string(detail(settings.tileAlgorithm())) + " Stack: " +
           std::string(detail(settings.stackAlgorithm(), words)) + " Every " +
           std::string(DesktopText{"Space", "Desktop"}.in(words)) + " uses these.";
}

std::string automaticSpacingFooter(DesktopWords words) {
    const std::string unit(lengthUnit.in(words));
    const auto rounded = [](double length) { return std::to_string(std::lround(length)); };
    // 1601 and 0 are sample widths that this text calls wide and narrow; lround prints a padding
    // of 7.6 as 8.
    return "Leave padding and gap empty for automatic spacing: " + rounded(Spacing::forDisplay(1601).padding) + " " +
           unit + " on wide displays, " + rounded(Spacing::forDisplay(0).padding) + " " + unit + " on narrow ones.";
}

std::string automaticSpacingPlaceholder(std::optional<double> mainScreenWidth, DesktopWords words) {
    // Without a main screen the width falls back to 0, so the placeholder shows the narrow-display
    // padding.
    const double automatic = Spacing::forDisplay(mainScreenWidth.value_or(0)).padding;
    return "Auto (" + std::to_string(std::lround(automatic)) + " " + std::string(lengthUnit.in(words)) +
           " on this display)";
}

std::string splitRatioPlaceholder(const Settings& settings) {
    // Only master-stack gives the ratio to the main window; any other tiling describes the share
    // kept on a split.
    if (settings.tiling == TileAlgorithm::masterStack)
        return "0.5: the main window's share";
    return "0.5: the share a window keeps when a new one splits it";
}

std::string configFileText(const std::filesystem::path& file, const std::filesystem::path& home) {
    // A home written with a trailing slash ends in an empty name, which would match nothing in the file's path.
    const std::filesystem::path inHome = file.lexically_relative(home.has_filename() ? home : home.parent_path());
    // Example: /home/me/.config/q.toml with home /home/me gives ~/.config/q.toml, while a file
    // under /etc relates as ../../etc/… and prints in full, as does an empty relation from mixing
    // relative and absolute paths.
    if (home.empty() || inHome.empty() || *inHome.begin() == "..")
        return file.string();
    return (std::filesystem::path("~") / inHome).string();
}

} // namespace quillmere
