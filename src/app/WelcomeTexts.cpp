/*
 * Picks the guide's strings from its state: the page, the trust, whether the checks belong to a
 * window manager, and the desktop's words.
 */
#include "app/WelcomeTexts.h"

namespace quillmere {
namespace {

// Gives the nine numbered commands for a verb; for example, "space" gives "space 1" through "space
// 9".
std::vector<std::string> numbered(const std::string& verb) {
    std::vector<std::string> commands;
    for (int number = 1; number <= 9; ++number)
        commands.push_back(verb + " " + std::to_string(number));
    return commands;
}

} // namespace

std::string_view accessibilityStatusText(bool trusted) {
    return trusted ? "Accessibility is on" : "Waiting for Accessibility permission…";
}

SetupPageTexts setupPageTexts(bool checksWindowManager) {
    if (checksWindowManager)
        return {"Check your desktop",
                "Quillmere works beside your window manager and asks it to move, resize and close windows. "
                "Fix anything marked here; you can see it again in Settings › Setup."};
    return {"Check your macOS settings",
            "A few macOS settings change how Spaces behave. Fix any marked here; you "
            "can change them later in Settings › Permissions."};
}

// Only the permission page's title depends on trust; while untrusted, it names the settings that
// the press opens.
std::string_view mainButtonTitle(WelcomeModel::Page page, bool trusted) {
    switch (page) {
    case WelcomeModel::Page::permission:
        return trusted ? "Continue" : "Open Accessibility Settings…";
    case WelcomeModel::Page::macOS:
    case WelcomeModel::Page::presets:
        return "Continue";
    case WelcomeModel::Page::keys:
        return "Done";
    }
    // Reached only for a value outside the enum's four pages.
    return "Continue";
}

bool offersSkip(WelcomeModel::Page page) { return page != WelcomeModel::Page::keys; }

std::string keysPageFooter(DesktopWords words, const std::optional<std::string>& trayHelp) {
    const std::string keys = "Every action and its keys are in Settings › Keys.";
    // Where no tray shows the icon, its help takes the place of the sentence about the status
    // item.
    if (trayHelp)
        return keys + " " + *trayHelp;
    // The first text is the Mac's and the second a Linux desktop's.
    const DesktopText statusItem{"Click the menu-bar item for a map of your Spaces and the rest of Quillmere's "
                                 "actions.",
                                 "Click the tray icon for a map of your Desktops and the rest of Quillmere's "
                                 "actions."};
    return keys + " " + std::string(statusItem.in(words));
}

std::string_view skipHelp(bool trusted) {
    return trusted ? "Close this guide" : "Close this guide; Quillmere starts as soon as Accessibility is on";
}

const std::vector<WelcomeShortcut>& welcomeShortcuts() {
    // Built once, on the first call. Each row's commands are the ones whose bound chords the keys
    // page shows, and whose warnings WelcomeView collects by the row's index.
    static const std::vector<WelcomeShortcut> shortcuts{
        {"Focus the window to the left, below, above or right",
         {"focus west", "focus south", "focus north", "focus east"}},
        {{"Switch to a Space", "Switch to a Desktop"}, numbered("space")},
        {{"Send the focused window to a Space", "Send the focused window to a Desktop"}, numbered("send")},
        {"Float or tile the focused window", {"float"}},
        {"Pause or resume tiling", {"pause"}},
    };
    return shortcuts;
}

} // namespace quillmere
