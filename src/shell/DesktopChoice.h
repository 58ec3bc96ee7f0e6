#pragma once

#include "core/Result.h"
#include "shell/LaunchOptions.h"

#include <optional>
#include <string>

namespace quillmere {

// The desktops the application can run on.
enum class DesktopKind {
    // The user's own X11 session, beside its window manager.
    x11,
    // KDE Plasma's Wayland session, through our bridge inside KWin.
    kwin,
    // GNOME's Wayland session, through our extension inside GNOME Shell.
    gnome,
    // The simulated desktop, shown in its own window.
    simulated,
};

// What the session offers to run on, as found at start.
struct DisplayFacts {
    // The X server DISPLAY names, if it is set.
    std::optional<std::string> x11Display;
    // That server answered.
    bool x11Reached = false;
    // Its window manager publishes _NET_SUPPORTING_WM_CHECK, as every EWMH window manager does.
    bool ewmhWindowManager = false;
    // The Wayland compositor WAYLAND_DISPLAY names, if it is set.
    std::optional<std::string> waylandDisplay;
    // That compositor takes connections, so the simulated desktop's window can be shown there.
    bool waylandReached = false;
    // KWin answers on the session bus: the Wayland session is KDE Plasma's.
    bool kwin = false;
    // GNOME Shell answers on the session bus: the Wayland session is GNOME's.
    bool gnomeShell = false;
};

// Unless the simulated desktop is asked for (--simulated or --scenario): on a Wayland session the KWin
// desktop where KWin runs, the GNOME desktop where GNOME Shell runs, and none under another compositor,
// whose windows no client may arrange, nor where the compositor cannot be reached; else
// the X11 desktop on an X server with an EWMH window manager. The simulated desktop on any other display.
// The error is the one line that tells why there is nothing to run on.
Result<DesktopKind, std::string> chooseDesktop(const LaunchOptions& options, const DisplayFacts& facts);

} // namespace quillmere
