/*
 * Builds the texts and buttons of the three profile alerts, choosing each wording between its Mac
 * and Linux form with DesktopText and the desktop words, and setting profile names in curly
 * quotes. saveTarget also looks up the profile's symbol, and unplaced groups the missing Desktop
 * numbers by display.
 */
#include "shell/ProfileAlerts.h"

#include "stores/ProfileSymbol.h"

#include <algorithm>
#include <map>
#include <string>

namespace quillmere::ProfileAlerts {
namespace {

std::string quoted(const std::string& text) { return "\u201C" + text + "\u201D"; }

// A placement without a display was meant for the main one, which has no name to give.
std::string displayName(const ProfilePlacement& placement) {
    return placement.display ? placement.display->identity.name : "the display";
}

// Where the user adds Desktops: a Mac's Mission Control (Control-Up, then +), a Linux desktop's window
// manager.
constexpr DesktopText whereToAddDesktops{"in Mission Control (\u2303\u2191, then +)",
                                         "in your window manager"};

} // namespace

Alert saveTarget(const Profile& profile, const SymbolImages& symbols) {
    const std::string& name = profile.name;
    Alert alert{
        .message = "Save to " + quoted(name) + "?",
        .informativeText = quoted(name) + " is the profile applied last. Saving to it replaces its windows and "
                           "layouts with how every Desktop looks now; its icon, shortcut and other settings stay. "
                           "Or save the layout as a new profile.",
        .buttons = {"Save to " + quoted(name), "New Profile\u2026", "Cancel"},
    };
    if (std::string icon = symbol(profile, symbols); symbols.hasSymbol(icon))
        alert.icon = AlertIcon{std::move(icon), name};
    return alert;
}

Alert modeMismatch(const Profile& profile, bool spansNow, DesktopWords words) {
    // The captured text below always names the opposite of the present mode that spansNow picks
    // here.
    const DesktopText mode =
        spansNow ? DesktopText{"Spaces span displays now (Displays have separate Spaces is off).",
                               "Desktops span displays now."}
                 : DesktopText{"Each display has its own Spaces now (Displays have separate Spaces is on).",
                               "Each display has its own Desktops now."};
    const DesktopText captured = spansNow ? DesktopText{"each display having its own Spaces",
                                                        "each display having its own Desktops"}
                                          : DesktopText{"Spaces spanning displays", "Desktops spanning displays"};
    // On a Mac a Space lands on a numbered Desktop; on Linux the Desktop is the thing itself.
    const DesktopText landing{
        " Its Spaces may land on different Desktops than when it was captured, and any whose Desktop "
        "doesn't exist are skipped.",
        " Its Desktops may land on different numbers than when it was captured, and any whose number "
        "doesn't exist are skipped."};
    // Example with Mac words and spansNow true: the message is "“Work” was captured with each
    // display having its own Spaces", followed by the Spaces-span sentence and the landing
    // sentence.
    return {
        .message = quoted(profile.name) + " was captured with " + std::string(captured.in(words)),
        .informativeText = std::string(mode.in(words)) + std::string(landing.in(words)),
        .buttons = {"Apply Anyway", "Cancel"},
    };
}

Alert unplaced(const Profile& profile, const std::vector<ProfilePlacement>& placements, DesktopWords words) {
    std::map<std::string, std::string> numbersByDisplay;
    for (const ProfilePlacement& placement : placements) {
        // Placements are grouped by display name, so two displays sharing a name share one line;
        // the numbers keep the order in which the placements came.
        std::string& numbers = numbersByDisplay[displayName(placement)];
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(placement.number);
    }
    std::vector<std::string> lines;
    for (const auto& [display, numbers] : numbersByDisplay)
        lines.push_back(display + " has no Desktop " + numbers + ".");
    // Sorting the finished lines can differ from the map's key order: "A B has…" sorts before "A
    // has…" because 'B' comes before 'h'.
    std::ranges::sort(lines);
    std::string list;
    for (const std::string& line : lines)
        list += (list.empty() ? "" : "\n") + line;
    // The count is of placements, not of distinct numbers. Example: (Studio, 3), (no display, 4),
    // (Studio, 5) gives "Studio has no Desktop 3, 5." and "the display has no Desktop 4." and,
    // with Mac words, "couldn't place 3 Spaces".
    const std::size_t count = placements.size();
    return {
        .message = quoted(profile.name) + " couldn't place " + std::to_string(count) + " " +
                   std::string(DesktopText{"Space", "Desktop"}.in(words)) + (count == 1 ? "" : "s"),
        .informativeText = list + "\n\nThose windows stay where they are. Add Desktops " +
                           std::string(whereToAddDesktops.in(words)) + " and apply the profile again.",
    };
}

} // namespace quillmere::ProfileAlerts
