#pragma once

#include "platform/Alerts.h"
#include "platform/EventMonitors.h"
#include "platform/Events.h"
#include "platform/MainQueue.h"
#include "platform/Preferences.h"
#include "platform/SpaceLists.h"
#include "platform/WindowList.h"
#include "platform/WindowServer.h"
#include "platform/sim/SimulatedFeedbackModel.h"
#include "platform/sim/SimulatedHotKeyModel.h"
#include "platform/sim/SimulatedModel.h"
#include "platform/sim/SimulatedPointerModel.h"
#include "platform/sim/SimulatedSetups.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace quillmere::sim {

// Everything the simulated desktop knows of its world, as plain records: displays and Spaces, applications,
// windows and their elements, menus, panels, the pointer, hot keys, preferences and what the script set up
// or asked for. The desktop's interface families read and change it and keep it consistent.
struct World {
    World(SpaceListForm form, MainQueue::Instant began) : form(form), began(began) {}

    // Lookups. The ones that throw are for the script, whose mistakes they are.
    SpaceList& listOf(Display& display);
    const SpaceList& listOf(const Display& display) const;
    Display* display(DisplayId number);
    const Display* display(DisplayId number) const;
    Display& displayOrThrow(DisplayId number);
    Display* displayAt(Point point);
    // The display whose Space holds the window; else the one under its frame's centre.
    const Display* displayShowing(const Window& window);
    // Where the system lets the pointer be.
    Point confined(Point point) const;
    // The display whose Space list holds the Space; with a shared list, the first display.
    Display* displayHolding(SpaceId space);
    SpaceList* listHolding(SpaceId space);
    std::vector<SpaceId> everyDesktop() const;
    Window* window(WindowId number);
    const Window* window(WindowId number) const;
    Window& windowOrThrow(WindowId number);
    Application* app(std::int32_t pid);
    const Application* app(std::int32_t pid) const;
    Application& appOrThrow(std::int32_t pid);
    bool isShown(const Window& window) const;
    std::optional<SpaceId> fullScreenSpace(const Window& window) const;
    std::vector<const Display*> displaysInScreenOrder() const;
    std::vector<WindowId> windowsOf(std::int32_t pid) const;
    // The size the window's application takes when asked for this one.
    Size acceptedSize(const Window& window, Size size) const;
    WindowDescription description(const Window& window) const;
    SpaceId newSpaceId() { return nextSpace++; }
    std::uint64_t newElement(ElementTarget target);

    // Displays and Spaces.
    SpaceListForm form;
    std::vector<Display> displays;
    SpaceList sharedSpaces;
    // The Desktops of each display that was unplugged, by its UUID, for when it returns.
    std::map<std::string, SpaceList> unpluggedSpaces;
    std::optional<DisplayId> activeDisplay;
    DisplayId nextDisplay = 1;
    SpaceId nextSpace = 1;
    std::optional<SpaceLists> spaceListOverride;
    bool bridgedMoveAvailable = true;
    // What the one lookup of the process found.
    std::optional<bool> bridgedMoveFound;
    int bridgedMoveLookups = 0;

    // Applications and windows.
    std::map<std::int32_t, Application> apps;
    std::map<WindowId, Window> windows;
    // Front to back.
    std::vector<WindowId> stacking;
    std::optional<std::int32_t> front;
    WindowId nextWindow = 100;
    std::int32_t nextPid = 500;
    std::optional<std::int32_t> ownApplication;
    bool frontProcessFails = false;
    std::vector<FrontProcessRequest> frontProcessRequests;
    std::vector<KeyWindowRequest> keyWindowRequests;

    // Accessibility.
    std::vector<ElementTarget> elements;
    std::uint64_t systemWideElement = 0;
    std::map<std::int32_t, std::uint64_t> appElements;
    bool trusted = true;
    double messagingTimeout = 6.0;
    MainQueue::Duration blockedTime{};
    std::set<std::int32_t> observerRefusals;
    bool tracing = false;
    std::vector<std::string> trace;
    // Index 0 of each application's nodes is its menu bar.
    std::map<std::int32_t, std::vector<MenuNode>> menus;
    std::map<WindowId, std::uint64_t> fullScreenButtons;
    std::map<WindowId, std::uint64_t> closeButtons;
    std::optional<TilePicker> picker;
    std::uint64_t nextPicker = 1;

    // Events, swipes and the system's shortcuts.
    MainQueue::Instant began;
    Point pointer;
    std::map<EventType, MainQueue::Instant> lastInput;
    std::vector<PostedEvent> postedEvents;
    bool swipeBegan = false;
    bool swipesIgnored = false;
    MainQueue::Duration spaceChangeDelay{};
    int bounces = 0;
    MainQueue::Duration bounceAfter{};
    EventFault eventFault = EventFault::none;
    // The system's defaults: control with the left or right arrow.
    std::map<int, SymbolicHotKey> symbolicHotKeys{{79, {123, 0x40000}}, {81, {124, 0x40000}}};
    std::vector<MouseEvent> mouseEvents;

    // Pointer: event taps, mouse-moved monitors and the buttons.
    std::map<std::uint64_t, Tap> taps;
    // Front first: the order in which taps see events.
    std::vector<std::uint64_t> tapOrder;
    std::uint64_t nextTap = 1;
    bool tapsRefused = false;
    std::map<EventMonitorToken, Monitor> monitors;
    EventMonitorToken nextMonitor = 1;
    EventFlags heldFlags = 0;
    std::optional<WindowGrab> grab;
    std::vector<MouseEvent> applicationMouseEvents;
    std::uint32_t pressedButtons = 0;

    // Hot keys.
    HotKeyTable hotKeys;

    // Panels.
    std::map<std::uint64_t, Panel> panels;
    std::uint64_t nextPanel = 1;
    std::uint64_t nextFade = 1;
    std::uint64_t nextOrderAnimation = 1;

    // Pictures and screen capture.
    std::map<std::string, PictureFile> pictureFiles;
    std::map<DisplayId, std::string> desktopPictures;
    int pictureDecodes = 0;
    bool captureAccess = true;
    int captureAccessRequests = 0;
    bool shareableContentFails = false;
    std::set<WindowId> failingCaptures;
    MainQueue::Duration captureDelay{};
    std::vector<CaptureRequest> captureRequests;
    int shareableContentRequests = 0;

    // Preferences and user defaults.
    std::map<std::tuple<PreferencesApplication, PreferencesUser, PreferencesHost, std::string>, PropertyList>
        preferences;
    // By application identifier, then key.
    std::map<std::pair<std::string, std::string>, PropertyList, std::less<>> appPreferences;
    bool reduceMotion = false;
    std::map<std::string, std::variant<std::string, bool>, std::less<>> userDefaults;

    // Installed applications, opening and alerts.
    std::map<std::string, InstalledAppSetup, std::less<>> installed;
    std::vector<OpenRequest> openRequests;
    std::vector<std::int32_t> terminateRequests;
    std::set<std::int32_t> refusesTermination;
    std::deque<AlertAnswer> alertAnswers;
    std::vector<Alert> alerts;
};

} // namespace quillmere::sim
