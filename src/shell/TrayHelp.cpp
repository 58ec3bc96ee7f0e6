#include "shell/TrayHelp.h"

namespace quillmere {

std::optional<std::string> trayHelp(DesktopWords words, bool trayShown,
                                    std::optional<DesktopEnvironment> environment) {
    if (words == DesktopWords::mac || trayShown)
        return std::nullopt;
    // GNOME Shell shows tray icons only through an extension; other desktops through a tray in their panel.
    const std::string gettingOne =
        environment == DesktopEnvironment::gnome
            ? "GNOME shows no tray icons by itself: Quillmere's icon and its menu appear with an extension that "
              "shows them, such as Debian's gnome-shell-extension-appindicator."
            : "Your desktop shows no tray: Quillmere's icon and its menu appear once its panel has one.";
    return gettingOne +
           " Until then, start Quillmere again from your applications to open Settings, and use the quillmere "
           "command for the rest (quillmere --help lists what it does).";
}

} // namespace quillmere
