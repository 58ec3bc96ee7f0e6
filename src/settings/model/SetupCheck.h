#pragma once

#include "platform/Accessibility.h"
#include "platform/Preferences.h"
#include "platform/WindowManagerFacts.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// One system setting the window manager depends on but never changes, how it stands, why it matters and the
// System Settings address where the user changes it (none where the system has no such place). Only a
// warning is a problem; a suggestion is advice.
struct SetupCheck {
    enum class State { ok, warning, suggestion };

    static constexpr std::string_view accessibilityId = "Accessibility permission";
    static constexpr std::string_view accessibilityPane =
        "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_Accessibility";

    // The title shown, also the check's identity in lists.
    std::string id;
    State state = State::ok;
    std::string detail;
    std::string pane;

    static constexpr std::string_view windowManagerPrefix = "Window manager: ";
    // Between the window manager's name and how its bridge stands: "KWin bridge: running".
    static constexpr std::string_view bridgeInfix = " bridge: ";
    // Before how the bridge stands where it is an extension the user installs: "GNOME Shell extension:
    // running".
    static constexpr std::string_view extensionPrefix = "GNOME Shell extension: ";

    // The checks of the desktop, every value read afresh. Where another window manager arranges the windows
    // (`windowManager`), the checks of that window manager; else the six of the system's own settings in
    // their fixed order: Accessibility permission, fixed Space order, the Space count, Stage Manager off,
    // edge-drag tiling off, trackpad swipe between Spaces on.
    static std::vector<SetupCheck> all(int spaceCount, const Accessibility& accessibility,
                                       Preferences& preferences, WindowManagerReader* windowManager);
    static SetupCheck spacesCheck(int count);
    // The checks of a window manager that runs beside Quillmere, in their fixed order: it follows the hints
    // Quillmere asks it through, more than one desktop, a compositing manager. None has a settings address:
    // each window manager keeps its settings its own way.
    static std::vector<SetupCheck> ofWindowManager(const WindowManagerFacts& facts);

    // What the mark of the state says about this check: the title names how the setting should stand, so a
    // warning says how it stands instead.
    std::string stateText() const;

    friend bool operator==(const SetupCheck&, const SetupCheck&) = default;
};

} // namespace quillmere
