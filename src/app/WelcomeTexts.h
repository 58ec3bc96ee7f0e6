#pragma once

#include "app/WelcomeModel.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The texts of the first-run guide that follow its state.

// One row of the keys page: what it does and the commands whose chords it shows.
struct WelcomeShortcut {
    DesktopText title;
    std::vector<std::string> commands;
};

inline constexpr std::string_view noShortcutYet = "No shortcut yet; set one in Settings › Keys";

// The heading and introduction of the page of setup checks.
struct SetupPageTexts {
    std::string_view heading;
    std::string_view introduction;
};

std::string_view accessibilityStatusText(bool trusted);
// Of the system's own settings, or of the window manager beside Quillmere.
SetupPageTexts setupPageTexts(bool checksWindowManager);
std::string_view mainButtonTitle(WelcomeModel::Page page, bool trusted);
// Every page but the last offers to skip the rest.
bool offersSkip(WelcomeModel::Page page);
std::string_view skipHelp(bool trusted);
// The five shortcuts a new user starts with.
const std::vector<WelcomeShortcut>& welcomeShortcuts();
// Below them, where the rest is: the status item is a menu-bar item on a Mac, a tray icon on Linux; where no
// tray shows it, what to do instead.
std::string keysPageFooter(DesktopWords words, const std::optional<std::string>& trayHelp);

} // namespace quillmere
