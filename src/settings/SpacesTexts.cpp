/*
 * Builds the Spaces pane's explanation from the user's own layout shortcuts, and gives how many
 * Desktops the pane lists.
 */
#include "settings/SpacesTexts.h"

#include <algorithm>

namespace quillmere {
namespace {

// How the system numbers Desktops and where the user adds them: a Mac's Mission Control, a Linux desktop's
// window manager.
constexpr DesktopText numbering{"Desktops are numbered as Mission Control labels them, without full-screen "
                                "apps, so each keeps its label and layout when a full-screen app opens "
                                "before it.",
                                "Desktops are numbered as your window manager numbers them."};
constexpr DesktopText whereToAdd{"in Mission Control", "in your window manager"};

} // namespace

std::string spacesExplanation(const Settings& settings, int spaceCount, DesktopWords words) {
    std::string text = std::string(numbering.in(words)) +
                       " Layouts apply to Desktops laid out after the change: switch to one and use ";
    // A command with no bound chord reads "(no shortcut)".
    text += settings.shortcutText({"layout stack"}, words).value_or("(no shortcut)");
    text += " (stack) or ";
    text += settings.shortcutText({"layout bsp"}, words).value_or("(no shortcut)");
    text += " (tile) to change it now.";
    // A negative count is treated as 0 before the comparison. With 2 Desktops and 3 entries this
    // adds "Showing your 2 Desktops; settings for the others are kept…".
    if (static_cast<std::size_t>(std::max(spaceCount, 0)) < settings.spaces.size())
        text += " Showing your " + std::to_string(spaceCount) + " Desktop" + (spaceCount == 1 ? "" : "s") +
                "; settings for the others are kept for when you add them " +
                std::string(whereToAdd.in(words)) + ".";
    return text;
}

// 0 or a negative count gives 1; 3 gives 3.
int listedDesktops(int spaceCount) { return std::max(1, spaceCount); }

} // namespace quillmere
