#pragma once

#include "core/DisplayIdentity.h"
#include "core/Geometry.h"
#include "core/WindowId.h"
#include "platform/Accessibility.h"
#include "platform/MainQueue.h"
#include "platform/RunningApplications.h"
#include "platform/sim/SimulatedFeedbackModel.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What a script asks the simulated desktop to make: displays, applications, windows and menus as they are set
// up, before the desktop keeps them as records of its own.
namespace quillmere::sim {

enum class SpaceListForm {
    // Each display has its own Spaces.
    perDisplay,
    // All displays show one Space list, which the window server names "Main".
    shared,
};

struct DisplaySetup {
    std::string name = "Display";
    // Global points, origin top left.
    Rect bounds{0, 0, 1920, 1080};
    std::uint32_t vendor = 0;
    std::uint32_t model = 0;
    std::uint32_t serial = 0;
    bool builtIn = false;
    // Made up from the display number when none.
    std::optional<std::string> uuid;
    // With a shared Space list only the first display's count counts.
    int desktops = 1;
    // The ids of its first Desktops, as a desktop carried over from another copy keeps them; the others
    // get new ones. An id in use is a mistake.
    std::vector<SpaceId> spaceIds;
    // A display that was plugged in before gets its Desktops back with their ids, unless the window
    // server numbers them anew, as after it restarted.
    bool newSpaceIds = false;
};

struct AppSetup {
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> name;
    ActivationPolicy policy = ActivationPolicy::regular;
    std::optional<std::chrono::system_clock::time_point> launchDate;
};

struct WindowSetup {
    std::string title;
    Rect frame{100, 100, 800, 600};
    std::string role = "AXWindow";
    std::optional<std::string> subrole = "AXStandardWindow";
    Size minimumSize;
    std::optional<Size> maximumSize;
    // Answers its minimum and maximum size attributes, as an X11 window's size hints do.
    bool publishesLimits = false;
    // Attributes the application does not let others set, for example the size of a fixed-size window.
    std::vector<AXAttribute> unsettable;
    // None: the current Space of the display that holds the frame's centre.
    std::optional<SpaceId> space;
    bool onAllSpaces = false;
    // None: the next free number.
    std::optional<WindowId> number;
    int layer = 0;
    // Without one, nothing but its application closes the window.
    bool closeButton = true;
};

struct InstalledAppSetup {
    std::string bundleIdentifier;
    std::string name;
    // The windows the application opens once launched, each this long after the launch.
    std::vector<std::pair<MainQueue::Duration, WindowSetup>> windows;
};

// One request to open an application, with the URLs it was to open.
struct OpenRequest {
    std::string app;
    std::vector<std::string> urls;
    bool activates = true;
    friend bool operator==(const OpenRequest&, const OpenRequest&) = default;
};

// One element of a menu bar and what lies below it.
struct MenuSetup {
    std::string role = "AXMenuItem";
    std::optional<std::string> title;
    std::optional<std::string> identifier;
    // None: the item does not say.
    std::optional<bool> enabled = true;
    MenuEffect effect = MenuEffect::none;
    std::vector<MenuSetup> children;
};

} // namespace quillmere::sim
