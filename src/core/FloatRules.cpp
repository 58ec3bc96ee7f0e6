#include "core/FloatRules.h"

#include "core/TitlePattern.h"

namespace quillmere {

const FloatRules& FloatRules::default_(DesktopWords words) {
    if (words == DesktopWords::mac) {
        static const FloatRules mac{
            {"Activity Monitor", "App Store", "Archive Utility", "Calculator", "Dictionary", "FaceTime",
             "Photo Booth", "Screen Sharing", "Software Update", "System Information", "System Settings"},
            {{"Finder", "Co(py|nnect)|Move|Info|Pref"}},
        };
        return mac;
    }
    // By the names of their desktop entries, as the desktops list them: GNOME's Calculator, Characters,
    // Extensions, Screenshot, Settings, System Monitor and Tweaks; KDE's Info Center, KCalc, KCharSelect,
    // Spectacle, System Monitor and System Settings; Xfce's Application Finder, Appearance, Screenshot,
    // Settings Manager, Task Manager, Window Manager, Window Manager Tweaks and Workspaces. Their copy,
    // move and properties windows are dialogs, which float anyway; Firefox's picture-in-picture video is
    // a window of its own.
    static const FloatRules linuxDesktop{
        {"Appearance", "Application Finder", "Calculator", "Characters", "Extensions", "Info Center", "KCalc",
         "KCharSelect", "Screenshot", "Settings", "Settings Manager", "Spectacle", "System Monitor",
         "System Settings", "Task Manager", "Tweaks", "Window Manager", "Window Manager Tweaks", "Workspaces"},
        {{"Firefox", "^Picture-in-Picture$"}, {"Firefox ESR", "^Picture-in-Picture$"}},
    };
    return linuxDesktop;
}

bool FloatRules::floats(std::string_view app, std::string_view title) const {
    if (apps.contains(app))
        return true;
    for (const auto& rule : titles) {
        if (rule.app != app)
            continue;
        const auto pattern = TitlePattern::compile(rule.pattern);
        if (pattern && pattern->foundIn(title))
            return true;
    }
    return false;
}

} // namespace quillmere
