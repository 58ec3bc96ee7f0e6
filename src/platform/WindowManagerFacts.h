#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillmere {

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

    friend bool operator==(const WindowManagerFacts&, const WindowManagerFacts&) = default;
};

// Reads the facts afresh on every call, so that a window manager replaced while Quillmere runs is seen.
class WindowManagerReader {
  public:
    virtual ~WindowManagerReader() = default;

    virtual WindowManagerFacts read() = 0;
};

} // namespace quillmere
