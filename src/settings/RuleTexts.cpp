/*
 * Composes the Rules pane's user-facing texts from typed and stored values, picking the Mac or
 * Linux wording through DesktopText. nameNote checks three cases in order (blank text, a duplicate
 * in the list, then an unknown app), and the first that applies decides the note.
 */
#include "settings/RuleTexts.h"

#include "core/Trimming.h"

#include <algorithm>

namespace quillmere {
namespace {

// Where the user sees the name an app goes by: a Mac app's menu bar, the application menu of a Linux
// desktop, which shows the names of the desktop entries.
constexpr DesktopText whereAppsAreNamed{"in the app's menu bar", "in your desktop's application menu"};

// Copies the chosen wording into a std::string so it can be joined to other strings with +.
std::string namedWhere(DesktopWords words) {
    return std::string(whereAppsAreNamed.in(words));
}

} // namespace

std::optional<NameNote> nameNote(std::string_view typed, const std::vector<std::string>& listed,
                                 const std::function<bool(std::string_view)>& knowsApp, DesktopWords words) {
    // Trimming comes first. A name padded with spaces or tabs therefore still counts as a
    // duplicate, and text made only of them gives no note.
    const std::string name(trimmingSpacesAndTabs(typed));
    if (name.empty())
        return std::nullopt;
    // A duplicate blocks adding. An unknown name only warns.
    if (std::find(listed.begin(), listed.end(), name) != listed.end())
        return NameNote{"“" + name + "” is already in this list.", true};
    if (!knowsApp(name))
        return NameNote{"No running or installed app is called “" + name + "”. Rules match the name " +
                            namedWhere(words) + ".",
                        false};
    return std::nullopt;
}

// A count of 0 reads "no" and takes the plural, so 1 is the only count with the singular "window".
std::string matchText(std::size_t count) {
    return "matches " + (count == 0 ? std::string("no") : std::to_string(count)) + " open window" +
           (count == 1 ? "" : "s");
}

// For example, hidden 2 and spaceCount 4 on Linux give a line break and then "2 rules for Desktops
// beyond 4 are kept but hidden until you create those Desktops.".
std::string hiddenNote(std::size_t hidden, int spaceCount, DesktopWords words) {
    if (hidden == 0)
        return "";
    const std::string spaces(DesktopText{"Spaces", "Desktops"}.in(words));
    return "\n" + std::to_string(hidden) + " rule" + (hidden == 1 ? "" : "s") + " for " + spaces + " beyond " +
           std::to_string(spaceCount) + " " + (hidden == 1 ? "is" : "are") + " kept but hidden until you create those " +
           spaces + ".";
}

// When the settings give no shortcut text for the float command, the sentence names "(no
// shortcut)" instead.
std::string rulesIntroduction(const Settings& settings, DesktopWords words) {
    return "Rules decide how Quillmere treats an app's windows, matched by the app's name as shown " +
           namedWhere(words) + ". Changes apply to windows that open from now on; use " +
           settings.shortcutText({"float"}, words).value_or("(no shortcut)") +
           " to float or tile an open window.";
}

std::string unknownAppTooltip(std::string_view name, DesktopWords words) {
    return "No running or installed app is called “" + std::string(name) +
           "”. The rule applies once one is; rules match the name " + namedWhere(words) + ".";
}

} // namespace quillmere
