#pragma once

#include "core/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillmere {

// KWin's state as the bridge reports it, field for field as BridgeProtocol.h describes it, with frames
// rounded to whole pixels.
struct BridgeWindow {
    std::string id;
    std::int32_t pid = 0;
    std::string resourceClass;
    std::string resourceName;
    std::string desktopFile;
    std::string caption;
    Rect frame;
    Size minSize;
    // minSize is what the bridge learned of the client, not what it declared.
    bool minSizeLearned = false;
    bool normal = false;
    bool dialog = false;
    bool transient = false;
    bool special = false;
    bool minimized = false;
    bool fullScreen = false;
    bool keepAbove = false;
    bool closeable = false;
    bool moveable = false;
    bool resizeable = false;
    // Empty: on every desktop.
    std::vector<std::string> desktops;
    std::string output;
    friend bool operator==(const BridgeWindow&, const BridgeWindow&) = default;
};

struct BridgeDesktop {
    std::string id;
    std::string name;
    friend bool operator==(const BridgeDesktop&, const BridgeDesktop&) = default;
};

// Which desktops an output shows.
enum class OutputDesktops {
    // Every desktop, switching with the other outputs.
    shared,
    // Every desktop, which no other output shows.
    own,
    // None: the windows on it are on every desktop and shown whichever is current.
    none,
};

struct BridgeOutput {
    std::string id;
    std::string manufacturer;
    std::string model;
    std::string serial;
    Rect geometry;
    Rect workArea;
    double scale = 1;
    OutputDesktops desktops = OutputDesktops::shared;
    friend bool operator==(const BridgeOutput&, const BridgeOutput&) = default;
};

struct BridgeSnapshot {
    // Bottom to top.
    std::vector<BridgeWindow> windows;
    std::optional<std::string> activeWindow;
    std::vector<BridgeDesktop> desktops;
    std::string currentDesktop;
    std::vector<BridgeOutput> outputs;
    Point pointer;
    friend bool operator==(const BridgeSnapshot&, const BridgeSnapshot&) = default;
};

namespace BridgeEvent {
struct WindowAdded {
    BridgeWindow window;
};
struct WindowChanged {
    BridgeWindow window;
};
struct WindowRemoved {
    std::string id;
};
struct Stacking {
    std::vector<std::string> order;
};
struct ActiveWindow {
    std::optional<std::string> id;
};
struct Desktops {
    std::vector<BridgeDesktop> desktops;
    std::string currentDesktop;
    // How long the user had given the compositor no input, in milliseconds, where the bridge tells it.
    std::optional<double> idle;
};
struct Outputs {
    std::vector<BridgeOutput> outputs;
};
struct Pointer {
    Point position;
};
struct MoveResize {
    enum class Phase { start, step, finish };
    std::string id;
    Phase phase = Phase::start;
    Rect frame;
    Point pointer;
};
struct Shortcut {
    std::string name;
};
using Any = std::variant<WindowAdded, WindowChanged, WindowRemoved, Stacking, ActiveWindow, Desktops, Outputs,
                         Pointer, MoveResize, Shortcut>;
} // namespace BridgeEvent

} // namespace quillmere
