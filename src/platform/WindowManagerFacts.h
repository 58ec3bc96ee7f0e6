#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// Where the bridge is an extension the user installs and turns on (GNOME Shell's), each step of that.
struct ExtensionFacts {
    std::string uuid;
    // Its files are in the user's extensions folder.
    bool installed = false;
    // They are the ones this Quillmere ships.
    bool current = false;
    // The user turned it on.
    bool enabled = false;
    // The shell has read it: on Wayland it sees an extension installed after it started only at the next
    // login.
    bool seenByShell = false;
    // What the shell says went wrong when it ran the extension; empty when nothing did.
    std::string error;
    // The command that puts this Quillmere's copy in place.
    std::string installCommand;
    // The command that turns it on.
    std::string enableCommand;

    friend bool operator==(const ExtensionFacts&, const ExtensionFacts&) = default;
};

// How the bridge stands that Quillmere runs inside a window manager that arranges the windows only from
// within (KWin and GNOME Shell on Wayland).
struct BridgeFacts {
    // The window manager took it.
    bool loaded = false;
    // It reported the windows and takes requests.
    bool answering = false;
    // What it speaks, once it answered: "protocol 1, KWin script API 6".
    std::string version;
    // Why it is not loaded or not answering, in a sentence; empty while it answers.
    std::string problem;
    // Where the user installs and turns on the bridge, how far that went; none where Quillmere loads it.
    std::optional<ExtensionFacts> extension;
    // The protocol a bridge of another version of Quillmere speaks inside the window manager, which was
    // refused ("?" when it named none that can be shown); empty when none spoke while this one's answers not.
    std::string otherProtocol;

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
