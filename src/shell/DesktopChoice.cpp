#include "shell/DesktopChoice.h"

namespace quillmere {

Result<DesktopKind, std::string> chooseDesktop(const LaunchOptions& options, const DisplayFacts& facts) {
    const bool simulatedAsked = options.simulated || options.scenario;
    if (facts.waylandDisplay && !simulatedAsked) {
        if (facts.kwin)
            return DesktopKind::kwin;
        if (facts.gnomeShell)
            return DesktopKind::gnome;
        return std::string(
            "quillmere: this Wayland compositor is not supported: Quillmere arranges windows on X11 "
            "with an EWMH window manager, on KDE Plasma and on GNOME (or try --simulated)");
    }
    if (facts.x11Reached && facts.ewmhWindowManager && !simulatedAsked)
        return DesktopKind::x11;
    if (facts.x11Reached || facts.waylandDisplay)
        return DesktopKind::simulated;
    if (facts.x11Display)
        return "quillmere: cannot open display \"" + *facts.x11Display + "\"";
    return std::string("quillmere: no display to show Quillmere on (DISPLAY is not set)");
}

} // namespace quillmere
