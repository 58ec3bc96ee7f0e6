#pragma once

#include "platform/WindowManagerFacts.h"
#include "platform/x11/X11Atoms.h"
#include "platform/x11/X11Connection.h"

#include <array>
#include <string>

namespace quillmere {

// The window manager of the X11 session as the setup checks see it: the EWMH window manager that names
// itself on the root, the hints it announces in _NET_SUPPORTED, its desktops, and whether a compositing
// manager holds the screen's _NET_WM_CM_S<n> selection. Every read asks the server afresh.
class X11WindowManagerReader final : public WindowManagerReader {
  public:
    // The hints every move, close, focus and desktop switch of the X11 desktop is asked through, none of
    // which it can do without.
    static constexpr std::array neededHints{
        X11Atom::netClientList,     X11Atom::netActiveWindow, X11Atom::netMoveresizeWindow,
        X11Atom::netFrameExtents,   X11Atom::netCloseWindow,  X11Atom::netNumberOfDesktops,
        X11Atom::netCurrentDesktop, X11Atom::netWmDesktop,
    };

    explicit X11WindowManagerReader(X11Connection& connection) : connection_(connection) {}

    WindowManagerFacts read() override;
    // The name the window manager gives itself; none when none announces itself.
    std::optional<std::string> name();

  private:
    std::optional<XWindow> supportingWindow();
    std::vector<std::string> missingHints();
    int desktops();

    X11Connection& connection_;
};

} // namespace quillmere
