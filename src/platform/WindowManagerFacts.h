#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// How the bridge stands that Quillmere runs inside a window manager that arranges the windows only from
// within (KWin on Wayland).
struct BridgeFacts {
    // The window manager took it.
    bool loaded = false;
    // It reported the windows and takes requests.
    bool answering = false;
    // What it speaks, once it answered: "protocol 1, KWin script API 6".
    std::string version;
    // Why it is not loaded or not answering, in a sentence; empty while it answers.
    std::string problem;

    friend bool operator==(const BridgeFacts&, const BridgeFacts&) = default;
};

// What the setup checks need to know of a window manager that runs beside Quillmere (on X11, where the
// user's own window manager frames and moves the windows and Quillmere only asks it to).
struct WindowManagerFacts {
    // The name it gives itself, empty when it gives none; none when no window manager announces itself.
    std::optional<std::string> name;
    // The hints Quillmere asks it through that it does not announce, in a fixed order; empty when it
    // announces them all.
    std::vector<std::string> missingHints;
    int desktops = 0;
    // A compositing manager runs, which is what dimming and fades need.
    bool compositing = false;
    // Where Quillmere works through a bridge inside the window manager, how it stands; none elsewhere.
    std::optional<BridgeFacts> bridge;

    friend bool operator==(const WindowManagerFacts&, const WindowManagerFacts&) = default;
};

// Reads the facts afresh on every call, so that a window manager replaced while Quillmere runs is seen.
class WindowManagerReader {
  public:
    virtual ~WindowManagerReader() = default;

    virtual WindowManagerFacts read() = 0;
};

} // namespace quillmere
