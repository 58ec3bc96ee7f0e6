/*
 * Looks up settings panes by tag and decides which pane opens, which panes are remembered, how the
 * setup pane is labelled and how large a pane is on each desktop.
 */
#include "settings/SettingsPanes.h"

#include <algorithm>

namespace quillmere {

std::optional<std::size_t> paneIndex(std::string_view tag) {
    for (std::size_t index = 0; index < settingsPanes.size(); ++index)
        if (settingsPanes[index].tag == tag)
            return index;
    return std::nullopt;
}

// Any problem opens the setup pane, whatever was remembered. Otherwise the remembered pane opens,
// or General.
std::string openingPane(int problemCount, const std::optional<std::string>& remembered) {
    if (problemCount > 0)
        return std::string(setupPaneTag);
    return remembered.value_or("General");
}

bool remembersPane(std::string_view tag) { return tag != setupPaneTag; }

std::string permissionsLabel(int problemCount, DesktopWords words) {
    // setupPaneTag must be in settingsPanes, since paneIndex's result is dereferenced directly.
    // With 2 problems the label is the title followed by " (2)".
    const std::string title(settingsPanes[*paneIndex(setupPaneTag)].title.in(words));
    if (problemCount == 0)
        return title;
    return title + " (" + std::to_string(problemCount) + ")";
}

std::string_view permissionsSymbol(int problemCount) {
    return problemCount == 0 ? "checkmark.shield" : "exclamationmark.shield";
}

std::string settingsWindowTitle(std::string_view paneLabel, DesktopWords words) {
    return words == DesktopWords::mac ? std::string(paneLabel) : "Quillmere Settings";
}

// On a Mac each pane keeps its own size. Elsewhere every pane takes the largest width and the
// largest height in settingsPanes, which may come from different panes.
PaneSize paneSize(const SettingsPane& pane, DesktopWords words) {
    if (words == DesktopWords::mac)
        return {pane.width, pane.height};
    return {std::ranges::max(settingsPanes, {}, &SettingsPane::width).width,
            std::ranges::max(settingsPanes, {}, &SettingsPane::height).height};
}

} // namespace quillmere
