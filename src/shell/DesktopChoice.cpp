/*
 * Picks the desktop to run on from the session's display facts and the launch options, or returns
 * the one line that says why none is possible.
 */
#include "shell/DesktopChoice.h"

namespace quillmere {

Result<DesktopKind, std::string> chooseDesktop(const LaunchOptions& options, const DisplayFacts& facts) {
    const bool simulatedAsked = options.simulated || options.scenario;
    const std::string unreachableWayland =
        "quillmere: cannot open Wayland display \"" + facts.waylandDisplay.value_or("") + "\"";
    // A set Wayland display takes precedence over X11 unless simulation is asked for; with KWin
    // answering, the result is kwin even when a reachable X server has an EWMH window manager.
    if (facts.waylandDisplay && !simulatedAsked) {
        if (!facts.waylandReached)
            return unreachableWayland;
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
    // Simulation, whether asked for or chosen as fallback, needs only one reachable display.
    if (facts.x11Reached || facts.waylandReached)
        return DesktopKind::simulated;
    // The errors follow the same precedence: an unreachable Wayland display is reported before
    // X11.
    if (facts.waylandDisplay)
        return unreachableWayland;
    if (facts.x11Display)
        return "quillmere: cannot open display \"" + *facts.x11Display + "\"";
    return std::string("quillmere: no display to show Quillmere on (DISPLAY is not set)");
}

} // namespace quillmere
