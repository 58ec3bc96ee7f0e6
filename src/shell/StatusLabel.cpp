/*
 * Builds the tooltip text and the fallback title for the status item from a WindowManagerStatus.
 */
#include "shell/StatusLabel.h"

#include <vector>

namespace quillmere {

std::string statusLabel(const WindowManagerStatus& status, bool accessibilityLost, bool configError,
                        DesktopWords words) {
    std::vector<std::string> parts{"Quillmere"};
    if (accessibilityLost)
        parts.emplace_back("needs Accessibility permission");
    if (status.paused)
        parts.emplace_back("paused");
    // Each optional part is added only when the status holds a value, in this fixed order.
    if (status.space)
        parts.push_back(std::string(DesktopText{"Space", "Desktop"}.in(words)) + " " + std::to_string(*status.space));
    if (status.label)
        parts.push_back(*status.label);
    if (status.profile)
        parts.push_back("profile " + *status.profile);
    if (configError)
        parts.emplace_back("config.json has an error");
    std::string label;
    for (const std::string& part : parts)
        label += (label.empty() ? "" : ", ") + part;
    return label;
}

std::string statusTitle(const WindowManagerStatus& status) {
    return status.space ? std::to_string(*status.space) : "\u00B7";
}

} // namespace quillmere
