#pragma once

#include "core/DisplayIdentity.h"
#include "core/Geometry.h"
#include "core/WindowId.h"
#include "platform/Accessibility.h"
#include "platform/Displays.h"
#include "platform/Events.h"
#include "platform/MainQueue.h"
#include "platform/RunningApplications.h"
#include "platform/WindowServer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The state of the simulated desktop: plain records that SimulatedDesktop keeps consistent.
namespace quillmere::sim {

using Attributes = std::set<AXAttribute>;

struct Space {
    SpaceId id = 0;
    bool fullScreen = false;
    // The windows of a full-screen Space, left to right, and the area they share.
    std::vector<WindowId> tiles;
    Rect area;
};

// The Spaces of one display, or of every display when they share one list.
struct SpaceList {
    // As Mission Control shows them, Desktops and full-screen Spaces mixed.
    std::vector<Space> spaces;
    SpaceId current = 0;

    Space* find(SpaceId id);
    const Space* find(SpaceId id) const;
    std::vector<SpaceId> desktops() const;
    // The current Space when it is a Desktop, else the nearest Desktop before it in the order.
    SpaceId homeDesktop() const;
    void remove(SpaceId id);
};

struct Display {
    DisplayId number = 0;
    std::string uuid;
    DisplayIdentity identity;
    // Global points, origin top left.
    Rect bounds;
    // Empty while all displays share one list.
    SpaceList spaces;
};

enum class WindowNumberAnswer { number, zero, error };

struct Window {
    WindowId number = 0;
    std::int32_t pid = 0;
    std::uint64_t element = 0;
    std::string title;
    std::string role;
    std::optional<std::string> subrole;
    Rect frame;
    Size minimumSize;
    std::optional<Size> maximumSize;
    bool publishesLimits = false;
    Attributes unsettable;
    bool minimized = false;
    // None, one, or several Spaces; onAllSpaces stands for every Desktop.
    std::vector<SpaceId> spaces;
    bool onAllSpaces = false;
    int layer = 0;
    // Where the window returns when it leaves full screen.
    Rect frameBeforeFullScreen;
    SpaceId spaceBeforeFullScreen = 0;
    Attributes failingAttributes;
    WindowNumberAnswer numberAnswer = WindowNumberAnswer::number;
    // Size writes the application has taken but not applied yet, and the size it last gave the window itself.
    int sizeWritesUnderway = 0;
    Size sizeBeforeWrites;
    // The desktop gave up waiting for the application's answer and shows the window as it was.
    bool frameUnanswered = false;
    // Size writes asked so far, which tells the latest one.
    int sizeWritesAsked = 0;
    bool hasCloseButton = true;

    // The size the application makes of a size asked for: within its minimum and maximum.
    Size accepted(Size size) const;
};

// How an application answers writes of its windows' position and size. The default takes every write at
// once, as asked, within the window's minimum and maximum.
struct WriteBehaviour {
    // Sizes come out as whole multiples of it, rounded down, as a terminal's character cells; zero in a
    // dimension leaves that dimension as asked.
    Size sizeStep;
    // A position written while a size write is underway fails.
    bool refusesMoveWhileResizing = false;
    // Position and size writes succeed at once but take effect, with their notifications, this much later.
    MainQueue::Duration delay{};
    // As a compositor tells a frame it asks of a Wayland client: the window stands in the frame written at
    // once, and in the application's answer to the size only once `delay` has passed, so that even an answer
    // of the size it had is seen. A window on a Space not shown answers with the size it had, as a client
    // that draws nothing there.
    bool showsFrameAsked = false;
    // With `showsFrameAsked`, as a compositor's bridge that stops waiting for a busy client: when the answer
    // has not come this long after a size write, the window is shown in the size it had, and its frame
    // answers nothing until the client answers. Zero waits for ever.
    MainQueue::Duration givesUpAfter{};
};

struct Application {
    RunningApplication info;
    std::optional<WindowId> focusedWindow;
    bool responding = true;
    WriteBehaviour writes;
    // Its windows are off screen but stay its windows.
    bool hidden = false;
    // The enhanced user interface attribute of the application element; none when the application does not
    // have it.
    std::optional<bool> enhancedUserInterface;
};

// What an accessibility element handle stands for.
struct ElementTarget {
    enum class Kind { systemWide, application, window, menu, fullScreenButton, closeButton };
    Kind kind = Kind::systemWide;
    std::int32_t pid = 0;
    WindowId window = 0;
    // The place in the application's menu nodes.
    std::size_t menuNode = 0;
};

// How the making of events fails.
enum class EventFault {
    none,
    // No event can be made at all.
    noEvent,
    // An event gives no serialized bytes.
    noData,
    // An event's bytes are of another format than the one the system builds on.
    otherDataFormat,
    // No event can be made from bytes.
    unreadableData,
};

struct PostedEvent {
    EventTapLocation tap = EventTapLocation::hid;
    Event event;
};

// One call asking to make a running process the front process, whatever it answered.
struct FrontProcessRequest {
    std::int32_t pid = 0;
    WindowId window = 0;
    FrontProcessOptions options = FrontProcessOptions::bringForward;
    friend bool operator==(const FrontProcessRequest&, const FrontProcessRequest&) = default;
};

// One change of key window told to a running process.
struct KeyWindowRequest {
    std::int32_t pid = 0;
    WindowId window = 0;
    KeyWindowChange change = KeyWindowChange::makeKey;
    friend bool operator==(const KeyWindowRequest&, const KeyWindowRequest&) = default;
};

} // namespace quillmere::sim
