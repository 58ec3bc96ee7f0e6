#pragma once

#include "platform/Alerts.h"
#include "platform/Desktop.h"
#include "platform/LifetimeGuard.h"
#include "platform/MainQueue.h"
#include "platform/QueuedNotificationCenter.h"
#include "platform/sim/SimulatedApplications.h"
#include "platform/sim/SimulatedDisplays.h"
#include "platform/sim/SimulatedFeedbackModel.h"
#include "platform/sim/SimulatedHotKeyModel.h"
#include "platform/sim/SimulatedHotKeys.h"
#include "platform/sim/SimulatedModel.h"
#include "platform/sim/SimulatedPanels.h"
#include "platform/sim/SimulatedPictures.h"
#include "platform/sim/SimulatedPointer.h"
#include "platform/sim/SimulatedPointerModel.h"
#include "platform/sim/SimulatedPreferences.h"
#include "platform/sim/SimulatedSpaces.h"
#include "platform/sim/SimulatedUserDefaults.h"
#include "platform/sim/SimulatedWindows.h"
#include "platform/sim/SpaceListDictionary.h"
#include "platform/sim/SimulatedWorld.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

struct SimulatedScenario;

// A Mac desktop in memory: displays with their Spaces, running applications and their windows, kept as plain
// records in one world. As the X11 desktop does, it bundles one class per interface family over that world
// (windows, displays, Spaces, applications, pointer, hot keys, panels, pictures, preferences), each
// answering as macOS does where the system depends on it; the changes that applications notice are the
// desktop's own, shared by every family. It is driven by a script of what users and applications do.
// Accessibility notifications and bridged moves take effect on the main queue, never inside the call that
// caused them. It must outlive the observers it hands out.
//
// Script calls with an unknown display, application, window or Space are mistakes of the script and throw
// std::invalid_argument.
class SimulatedDesktop final : public Alerts {
  public:
    using SpaceListForm = sim::SpaceListForm;
    using DisplaySetup = sim::DisplaySetup;
    using AppSetup = sim::AppSetup;
    using WindowSetup = sim::WindowSetup;
    using InstalledAppSetup = sim::InstalledAppSetup;
    using OpenRequest = sim::OpenRequest;
    using MenuSetup = sim::MenuSetup;

    explicit SimulatedDesktop(MainQueue& queue, SpaceListForm form = SpaceListForm::perDisplay);
    ~SimulatedDesktop() override;
    SimulatedDesktop(const SimulatedDesktop&) = delete;
    SimulatedDesktop& operator=(const SimulatedDesktop&) = delete;

    // This desktop as the interfaces the application runs on.
    Desktop bundle();

    // Scripts and tests hold the desktop itself, which stands for its families where one is asked for and
    // passes on the calls they make to them.
    operator Accessibility&() { return windows_; }
    operator WindowList&() { return windows_; }
    bool isTrusted() const { return windows_.isTrusted(); }
    AXElement systemWideElement() { return windows_.systemWideElement(); }
    AXElement applicationElement(std::int32_t pid) { return windows_.applicationElement(pid); }
    AXError setMessagingTimeout(AXElement element, double seconds) {
        return windows_.setMessagingTimeout(element, seconds);
    }
    AXResult<WindowFacts> windowFacts(AXElement window) { return windows_.windowFacts(window); }
    AXResult<AXAttributeValue> attribute(AXElement element, AXAttribute name) {
        return windows_.attribute(element, name);
    }
    AXResult<bool> isSettable(AXElement element, AXAttribute name) {
        return windows_.isSettable(element, name);
    }
    AXError setAttribute(AXElement element, AXAttribute name, const AXAttributeValue& value) {
        return windows_.setAttribute(element, name, value);
    }
    AXError setFrame(AXElement window, const Rect& frame) { return windows_.setFrame(window, frame); }
    AXError perform(AXElement element, AXAction action) { return windows_.perform(element, action); }
    AXResult<WindowId> windowNumber(AXElement element) { return windows_.windowNumber(element); }
    AXResult<std::unique_ptr<AXObserver>> observer(std::int32_t pid, Accessibility::Callback callback) {
        return windows_.observer(pid, std::move(callback));
    }
    std::vector<WindowDescription> onScreenWindows() { return windows_.onScreenWindows(); }
    std::vector<WindowDescription> allWindows() { return windows_.allWindows(); }
    std::vector<WindowDescription> describe(const std::vector<WindowId>& windows) {
        return windows_.describe(windows);
    }
    int windowLevel(WindowLevelKey key) { return windows_.windowLevel(key); }
    operator Displays&() { return displays_; }
    std::vector<DisplayId> activeDisplays() { return displays_.activeDisplays(); }
    DisplayId mainDisplay() { return displays_.mainDisplay(); }
    Rect bounds(DisplayId display) { return displays_.bounds(display); }
    DisplayHardware hardware(DisplayId display) { return displays_.hardware(display); }
    std::optional<std::string> uuid(DisplayId display) { return displays_.uuid(display); }
    std::optional<std::vector<DisplayId>> displaysWithPoint(Point point, std::uint32_t maxDisplays) {
        return displays_.displaysWithPoint(point, maxDisplays);
    }
    std::vector<Screen> screens() { return displays_.screens(); }
    std::optional<Screen> mainScreen() { return displays_.mainScreen(); }
    operator Preferences&() { return preferences_; }
    operator AccessibilityDisplay&() { return preferences_; }
    std::optional<PropertyList> copyValue(std::string_view key, PreferencesApplication application,
                                          PreferencesUser user, PreferencesHost host) {
        return preferences_.copyValue(key, application, user, host);
    }
    std::optional<PropertyList> appValue(std::string_view key, std::string_view applicationId) {
        return preferences_.appValue(key, applicationId);
    }
    bool shouldReduceMotion() { return preferences_.shouldReduceMotion(); }
    operator UserDefaults&() { return userDefaults_; }
    std::optional<std::string> string(std::string_view key) { return userDefaults_.string(key); }
    std::optional<bool> boolean(std::string_view key) { return userDefaults_.boolean(key); }
    void setString(std::string_view key, const std::string& value) { userDefaults_.setString(key, value); }
    void setBoolean(std::string_view key, bool value) { userDefaults_.setBoolean(key, value); }
    void remove(std::string_view key) { userDefaults_.remove(key); }
    operator ScreenCapture&() { return pictures_; }
    operator DesktopPictures&() { return pictures_; }
    operator ImageSource&() { return pictures_; }
    bool preflightAccess() { return pictures_.preflightAccess(); }
    void requestAccess() { pictures_.requestAccess(); }
    void shareableContent(const ShareableContentRequest& request,
                          ScreenCapture::ContentCompletion completion) {
        pictures_.shareableContent(request, std::move(completion));
    }
    void captureDesktopIndependentWindow(WindowId window, const ScreenshotConfiguration& configuration,
                                         ScreenCapture::ImageCompletion completion) {
        pictures_.captureDesktopIndependentWindow(window, configuration, std::move(completion));
    }
    std::optional<std::string> desktopImageURL(const Screen& screen) {
        return pictures_.desktopImageURL(screen);
    }
    std::optional<Image> thumbnail(const std::string& url, std::size_t index,
                                   const ThumbnailOptions& options) {
        return pictures_.thumbnail(url, index, options);
    }
    operator HotKeyRegistrar&() { return hotKeys_; }
    HotKeyHandlerToken installHotKeyHandler(HotKeyRegistrar::PressedHandler handler) {
        return hotKeys_.installHotKeyHandler(std::move(handler));
    }
    void removeHotKeyHandler(HotKeyHandlerToken token) { hotKeys_.removeHotKeyHandler(token); }
    Result<HotKeyRef, HotKeyStatus> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                   HotKeyId id) {
        return hotKeys_.registerHotKey(keyCode, modifiers, id);
    }
    void unregisterHotKey(HotKeyRef ref) { hotKeys_.unregisterHotKey(ref); }
    operator WindowServer&() { return spaces_; }
    std::optional<std::int32_t> processId() const { return spaces_.processId(); }
    ConnectionId mainConnection() { return spaces_.mainConnection(); }
    std::optional<SpaceLists> managedDisplaySpaces(ConnectionId connection) {
        return spaces_.managedDisplaySpaces(connection);
    }
    std::optional<std::string> activeMenuBarDisplayIdentifier(ConnectionId connection) {
        return spaces_.activeMenuBarDisplayIdentifier(connection);
    }
    std::optional<std::vector<SpaceId>> spacesForWindows(ConnectionId connection, int mask,
                                                         const std::vector<WindowId>& windows) {
        return spaces_.spacesForWindows(connection, mask, windows);
    }
    bool bridgedMoveIsAvailable() { return spaces_.bridgedMoveIsAvailable(); }
    bool moveWindowsToManagedSpace(const std::vector<WindowId>& windows, SpaceId space) {
        return spaces_.moveWindowsToManagedSpace(windows, space);
    }
    Result<std::int32_t, StatusCode> frontProcess() { return spaces_.frontProcess(); }
    StatusCode setFrontProcess(std::int32_t pid, WindowId window, FrontProcessOptions options) {
        return spaces_.setFrontProcess(pid, window, options);
    }
    StatusCode changeKeyWindow(std::int32_t pid, WindowId window, KeyWindowChange change) {
        return spaces_.changeKeyWindow(pid, window, change);
    }
    Result<SymbolicHotKey, StatusCode> symbolicHotKey(int hotKey) { return spaces_.symbolicHotKey(hotKey); }
    operator RunningApplications&() { return applications_; }
    operator ActivationPolicySwitch&() { return applications_; }
    operator Workspace&() { return applications_; }
    operator InstalledApplications&() { return applications_; }
    std::vector<RunningApplication> runningApplications() { return applications_.runningApplications(); }
    std::optional<RunningApplication> application(std::int32_t pid) { return applications_.application(pid); }
    std::optional<RunningApplication> frontmostApplication() { return applications_.frontmostApplication(); }
    bool activate(std::int32_t pid) { return applications_.activate(pid); }
    // The application's own switch between a Dock icon (regular) and none (accessory).
    void setActivationPolicy(std::int32_t pid, ActivationPolicy policy) {
        applications_.setActivationPolicy(pid, policy);
    }
    std::optional<std::string> urlForApplication(std::string_view bundleIdentifier) {
        return applications_.urlForApplication(bundleIdentifier);
    }
    void openApplication(const std::string& at, const OpenConfiguration& configuration) {
        applications_.openApplication(at, configuration);
    }
    void open(const std::vector<std::string>& urls, const std::string& withApplicationAt,
              const OpenConfiguration& configuration) {
        applications_.open(urls, withApplicationAt, configuration);
    }
    void hideApplication(std::int32_t pid) { applications_.hideApplication(pid); }
    bool terminateApplication(std::int32_t pid) { return applications_.terminateApplication(pid); }
    std::vector<InstalledApplication> installedApplications() {
        return applications_.installedApplications();
    }
    operator Events&() { return pointer_; }
    operator MouseButtons&() { return pointer_; }
    operator EventTaps&() { return pointer_; }
    operator EventMonitors&() { return pointer_; }
    std::optional<Event> create() { return pointer_.create(); }
    std::optional<Event> createKeyboardEvent(std::uint16_t keyCode, bool keyDown) {
        return pointer_.createKeyboardEvent(keyCode, keyDown);
    }
    std::optional<Event> createMouseEvent(EventType type, Point at) {
        return pointer_.createMouseEvent(type, at);
    }
    std::optional<std::vector<std::uint8_t>> createData(const Event& event) {
        return pointer_.createData(event);
    }
    std::optional<Event> createFromData(std::span<const std::uint8_t> data) {
        return pointer_.createFromData(data);
    }
    void post(EventTapLocation tap, const Event& event) { pointer_.post(tap, event); }
    std::uint64_t absoluteTime() { return pointer_.absoluteTime(); }
    double secondsSinceLastEventType(EventSourceStateID state, EventType type) {
        return pointer_.secondsSinceLastEventType(state, type);
    }
    void warpMouseCursorPosition(Point point) { pointer_.warpMouseCursorPosition(point); }
    std::uint32_t pressedMouseButtons() { return pointer_.pressedMouseButtons(); }
    std::unique_ptr<EventTap> createTap(EventTapLocation location, EventTapPlacement placement,
                                        EventTapOptions options, EventMask mask, EventTapCallback callback) {
        return pointer_.createTap(location, placement, options, mask, std::move(callback));
    }
    EventMonitorToken addGlobalMonitor(EventMask mask, std::function<void(const Event&)> handler) {
        return pointer_.addGlobalMonitor(mask, std::move(handler));
    }
    EventMonitorToken addLocalMonitor(EventMask mask, std::function<Event(const Event&)> handler) {
        return pointer_.addLocalMonitor(mask, std::move(handler));
    }
    void removeMonitor(EventMonitorToken token) { pointer_.removeMonitor(token); }
    operator Panels&() { return panels_; }
    operator ApplicationWindows&() { return panels_; }
    std::unique_ptr<Panel> makePanel(const PanelStyle& style) { return panels_.makePanel(style); }
    std::vector<ApplicationWindow> windows() { return panels_.windows(); }
    std::optional<std::int64_t> keyWindowNumber() { return panels_.keyWindowNumber(); }

    // Workspace notifications; every change of a Space shown posts activeSpaceDidChange.
    operator WorkspaceNotificationCenter&() { return notifications_; }
    ObserverToken addObserver(WorkspaceNotificationName name, std::function<void()> block) {
        return notifications_.addObserver(name, std::move(block));
    }
    ObserverToken addObserver(WorkspaceNotificationName name,
                              std::function<void(const WorkspaceNotification&)> block) {
        return notifications_.addObserver(name, std::move(block));
    }
    void removeObserver(ObserverToken token) { notifications_.removeObserver(token); }

    // Script: what users, applications and hardware do.
    DisplayId addDisplay(const DisplaySetup& setup);
    // Its windows go to the main display's current Desktop and stay there when it returns; when it was the
    // display at the origin, the first remaining display takes the origin and every frame moves with it.
    void removeDisplay(DisplayId display);
    // As the user rearranges displays: the display and the windows on it move to the origin given. The
    // display at the origin carries the menu bar and stays where it is.
    void moveDisplay(DisplayId display, Point origin);
    SpaceId addDesktop(DisplayId display);
    // As the user removes a Desktop in Mission Control: its windows go to the Desktop before it (after it,
    // for the first), which the display then shows if it showed the removed one. A display keeps at least
    // one Desktop.
    void removeDesktop(SpaceId space);
    std::int32_t launch(const AppSetup& setup);
    void quit(std::int32_t pid);
    WindowId openWindow(std::int32_t pid, const WindowSetup& setup);
    // As the application would: the size stays within the window's minimum and maximum. A window moved
    // onto another display goes to that display's current Desktop.
    void moveWindow(WindowId window, Point origin);
    void resizeWindow(WindowId window, Size size);
    // As an application whose content has come to fit a smaller window: sizes from now on keep to the new
    // minimum, and the frame stays as it is.
    void setMinimumSize(WindowId window, Size minimum);
    void closeWindow(WindowId window);
    void minimize(WindowId window, bool minimized);
    // As a click would: the application comes to the front with the window focused and raised. Whenever the
    // front application's key window changes, however it does, the menu bar goes to the display that holds
    // that window.
    void focus(WindowId window);
    // One window, or two side by side, get a new full-screen Space after the first one's Space; the
    // display shows it.
    SpaceId enterFullScreen(const std::vector<WindowId>& windows);
    void exitFullScreen(WindowId window);
    // As the user would, with Mission Control or a swipe.
    void switchSpace(DisplayId display, SpaceId space);
    // As the user drags a window onto another Desktop in Mission Control: nothing tells applications, the
    // window is simply on that Desktop, at the same place on its display.
    void moveWindowToSpace(WindowId window, SpaceId space);
    void setActiveDisplay(DisplayId display);
    // As the user hides an application: its windows leave the screen and the on-screen list but stay its
    // windows for accessibility. Focusing one of them unhides it.
    void hide(std::int32_t pid);
    void unhide(std::int32_t pid);
    // As a tabbed application opens a tab: a new window of the same application at the same frame on the
    // same Space; the old tab is on no Space from then on, and the new one has focus.
    WindowId openTab(WindowId of);
    // The machine sleeps and wakes, and its screens with it.
    void sleepAndWake();
    // The system's own application is about to quit.
    void quitOwnApplication();
    void setReduceMotion(bool reduce) { world_.reduceMotion = reduce; }
    // None: the application has no enhanced user interface attribute.
    void setEnhancedUserInterface(std::int32_t pid, std::optional<bool> on);
    std::optional<bool> enhancedUserInterface(std::int32_t pid) const;

    // As the user moves the mouse, within the displays; the mouse-moved monitors see it.
    void movePointer(Point point);
    // As the user holds a mouse button down and lets it go; 0 is the left button, 1 the right one.
    void pressButton(int button);
    void releaseButton(int button);
    // As the system's own tiling (edge drag, window menu, keyboard, fill) does: the windows glide to their
    // frames in `steps` even steps over the time given, each step moving and resizing them with the
    // notifications that go with it, every size kept within the window's minimum and maximum.
    void arrangeAsSystem(const std::map<WindowId, Rect>& frames, MainQueue::Duration over, int steps);
    // The user's hardware input of that type, now.
    void input(EventType type);
    // For any application, the current user and any host, where the system keeps its own settings; none
    // removes the value.
    void setPreference(const std::string& key, std::optional<PropertyList> value);
    // As another application keeps its own settings; none removes the value.
    void setAppPreference(const std::string& applicationId, const std::string& key,
                          std::optional<PropertyList> value);
    // As an application does with its own window: raised and made its key window; whether the application is
    // in front does not change.
    void orderFront(WindowId window);

    // Faults.
    // Every accessibility call about the attribute fails as a busy application's would.
    void failAttribute(WindowId window, AXAttribute attribute);
    void setWindowNumberAnswer(WindowId window, sim::WindowNumberAnswer answer);
    // An application that does not answer keeps every accessibility message to it waiting for the
    // messaging timeout, which then fails it with AXError::cannotComplete.
    void setResponding(std::int32_t pid, bool responding);
    // How the caller spends each such wait. The running program passes a wait that really holds its thread,
    // as on a Mac. Tests pass none: nothing runs inside the call and the manual clock stands still, while
    // blockedTime() shows what the waits cost.
    void setBlockingWait(std::function<void(MainQueue::Duration)> wait) {
        windows_.setBlockingWait(std::move(wait));
    }
    // Script: how the application answers writes of its windows' position and size, from now on.
    void setWriteBehaviour(std::int32_t pid, sim::WriteBehaviour behaviour);
    // The application the system itself runs as: its panels that hide on deactivation leave the screen
    // while another application is active.
    void setOwnApplication(std::int32_t pid);
    // Accessibility then refuses to make observers of the application.
    void refuseObservers(std::int32_t pid) { world_.observerRefusals.insert(pid); }
    // The window server answers the managed Space list with this value; none gives the real list again.
    void overrideSpaceList(std::optional<SpaceLists> answer) { world_.spaceListOverride = std::move(answer); }
    // The same, with the answer in the window server's own dictionary form, read as the system reads it.
    void overrideSpaceList(const PropertyList& answer) { overrideSpaceList(readSpaceListDictionary(answer)); }
    // Whether this system offers the bridged move. Only the first lookup reads it, as the system's own.
    void setBridgedMoveAvailable(bool available) { world_.bridgedMoveAvailable = available; }
    void setTrusted(bool trusted) {
        world_.trusted = trusted;
        changed();
    }
    // Swipes then move no display.
    void ignoreSwipes(bool ignored) { world_.swipesIgnored = ignored; }
    // How long after a swipe or a key press the display shows the next Space.
    void setSpaceChangeDelay(MainQueue::Duration delay) { world_.spaceChangeDelay = delay; }
    // Each of the next `count` steps made by a swipe is followed, `after` later, by a step back.
    void bounceBack(int count, MainQueue::Duration after);
    // None: the system reports no key for the shortcut.
    void setSymbolicHotKey(int hotKey, std::optional<SymbolicHotKey> key);
    void failEvents(sim::EventFault fault) { world_.eventFault = fault; }
    // The window server then refuses to tell or set the front process.
    void failFrontProcess(bool failing) { world_.frontProcessFails = failing; }

    // Inspection.
    std::optional<Rect> frame(WindowId window) const;
    std::vector<SpaceId> spaces(WindowId window) const;
    SpaceId currentSpace(DisplayId display) const;
    // Desktops and full-screen Spaces, in Mission Control's order.
    std::vector<SpaceId> spaceOrder(DisplayId display) const;
    double messagingTimeout() const { return world_.messagingTimeout; }
    // All the time accessibility callers have spent waiting for applications that do not answer.
    MainQueue::Duration blockedTime() const { return world_.blockedTime; }
    int bridgedMoveLookups() const { return world_.bridgedMoveLookups; }
    const std::vector<sim::KeyWindowRequest>& keyWindowRequests() const { return world_.keyWindowRequests; }
    Point pointer() const { return world_.pointer; }
    const std::vector<sim::PostedEvent>& postedEvents() const { return world_.postedEvents; }
    const std::vector<sim::FrontProcessRequest>& frontProcessRequests() const {
        return world_.frontProcessRequests;
    }
    std::optional<WindowId> keyWindow(std::int32_t pid) const;
    bool isHidden(std::int32_t pid) const;
    // While on, every accessibility call adds a line such as "write window 101 AXSize 800x600".
    void traceAccessibility(bool on);
    const std::vector<std::string>& accessibilityTrace() const { return world_.trace; }
    // The whole desktop as text, one line per display, Space, window and application.
    std::string dump() const;
    // Called inside every call that changes what the dump or the screens show, so that a viewer can
    // redraw; it must not change the desktop itself.
    void setChangeCallback(std::function<void()> callback) { changeCallback_ = std::move(callback); }

    static constexpr std::int32_t windowServerPid = SimulatedSpaces::windowServerPid;
    static constexpr ConnectionId connection = SimulatedSpaces::connection;
    static constexpr MainQueue::Duration panelOrderOutTime = SimulatedPanels::panelOrderOutTime;

    // Script: menus and pictures. A menu bar is set once per application. Pressing a tiling item puts the
    // application's focused window into its half of the display and offers the display's other windows
    // for the other half: they glide there over 0.2 s, and a click on one pairs the two in a split
    // full-screen Space; a click elsewhere ends the offer with every window back where it was.
    void setMenuBar(std::int32_t pid, const std::vector<MenuSetup>& barItems);
    void addPictureFile(const std::string& url, sim::PictureFile file);
    void setDesktopPicture(DisplayId display, const std::string& url);

    // Faults and pace of the screen-capture service and of events.
    void setScreenCaptureAccess(bool granted) { world_.captureAccess = granted; }
    // How often the application asked for screen recording.
    int captureAccessRequests() const { return world_.captureAccessRequests; }
    void failShareableContent(bool fail) { world_.shareableContentFails = fail; }
    void failCapture(WindowId window) { world_.failingCaptures.insert(window); }
    // Content and pictures arrive this long after they were asked for.
    void setCaptureDelay(MainQueue::Duration delay) { world_.captureDelay = delay; }

    // Inspection of panels, pointer and capture. The panels that exist, in the order they were made.
    std::vector<const sim::Panel*> panels() const;
    const std::vector<sim::MouseEvent>& postedMouseEvents() const { return world_.mouseEvents; }
    bool isPickingTile() const { return world_.picker.has_value(); }
    const std::vector<sim::CaptureRequest>& captureRequests() const { return world_.captureRequests; }
    int shareableContentRequests() const { return world_.shareableContentRequests; }
    int pictureDecodes() const { return world_.pictureDecodes; }

    // Script: the user presses a key with the modifiers of a Carbon mask. It goes to the system's own
    // shortcuts first, then to the application that registered it as a global hot key, whose handlers hear
    // of it through the main queue, and only then to the application in front.
    void pressKey(std::uint32_t keyCode, std::uint32_t modifiers);
    // Another application registers the chord; one this application holds cannot be given away.
    void holdHotKey(std::uint32_t keyCode, std::uint32_t modifiers);
    // Every registration from now on fails with the status; none lets them succeed again.
    void failHotKeyRegistrations(std::optional<HotKeyStatus> status) { world_.hotKeys.failure = status; }
    // This application's hot keys, in the order they were registered.
    std::vector<sim::RegisteredHotKey> registeredHotKeys() const;

    // ---- Pointer script ----
    static constexpr int popUpMenuLevel = 101;
    // Where an application takes a press as a drag of its window: the title bar, and the band along its edges.
    static constexpr double titleBarHeight = 28;
    static constexpr double resizeBand = 4;

    // Script: the user works the mouse; button 0 is the left one, 1 the right one. Every button event goes
    // through the taps first, and one a tap swallows reaches no application. A left press that reaches the
    // window under the pointer focuses it as a click does, and in its title bar drags it, near an edge
    // resizes it from there, as its application would until the release. Drags carry the press's flags.
    void mouseDown(int button, Point at, EventFlags flags = 0);
    // A drag of the left button while it is held, else of the right one.
    void mouseDrag(Point to);
    void mouseUp(int button);
    // The system switches every tap off and tells it so.
    void disableTap(bool byTimeout);
    // From now on the system refuses to make taps.
    void refuseEventTaps(bool refused) { world_.tapsRefused = refused; }
    // As an application opens a pop-up menu: a window at the pop-up menu level over the rectangle.
    WindowId openPopUpMenu(std::int32_t pid, Rect rect);
    // The button events that reached applications, in order.
    const std::vector<sim::MouseEvent>& applicationMouseEvents() const {
        return world_.applicationMouseEvents;
    }
    // Whether a tap that is not invalidated is switched on.
    bool tapEnabled() const;

  private:
    // The application's side of a button event no tap swallowed.
    void deliverToApplication(const Event& event);
    void dragGrabbed(Point to);

    // Captures the model records as they are, for a relaunched copy.
    friend struct SimulatedScenario;
    // The families change the world through the changes below, which every family shares.
    friend class SimulatedWindows;
    friend class SimulatedSpaces;
    friend class SimulatedApplications;
    friend class SimulatedPointer;
    friend class SimulatedPanels;

    // The Desktops of a display that returns, else new ones.
    sim::SpaceList returningSpaces(const std::string& uuid, const DisplaySetup& setup);
    void rememberSpaces(const sim::Display& unplugged);

    // Changes that applications notice.
    void setFrame(sim::Window& window, Rect frame);
    void followDisplay(sim::Window& window);
    void raise(WindowId window);
    void setFocusedWindow(sim::Application& app, std::optional<WindowId> window);
    // The application in front; a change is posted as an activation.
    void setFront(std::optional<std::int32_t> pid);
    void followKeyWindow(std::int32_t pid);
    void setMinimized(sim::Window& window, bool minimized);
    SpaceId makeFullScreen(const std::vector<WindowId>& windows);
    void leaveFullScreen(sim::Window& window);
    void forget(WindowId window);
    void moveToSpace(WindowId window, SpaceId space);

    // Event side.
    void readGesture(const Event& event);
    // Whether the key is one of the system's own shortcuts, which take it.
    bool readHotKey(const Event& event);
    bool readMouse(const Event& event);
    void takeKeyWindowChange(std::int32_t pid, WindowId window, KeyWindowChange change);
    void scheduleStep(DisplayId display, bool right, bool bySwipe);
    bool step(DisplayId display, bool right);
    void spaceChanged();
    void changed() {
        if (changeCallback_)
            changeCallback_();
    }
    // Delivers a workspace notification, carrying the application when it is about one.
    void post(WorkspaceNotificationName name, std::optional<RunningApplication> application = std::nullopt);
    // Menus and the tiling picker.
    std::size_t addMenuNode(std::int32_t pid, const MenuSetup& setup);
    void startTilePicker(std::int32_t pid, bool left);
    void moveCandidates(std::uint64_t picker, double share);
    void endTilePicker(Point clickedAt);

    MainQueue& queue_;
    std::function<void()> changeCallback_;
    // Lets queued work find out that the desktop is gone.
    LifetimeGuard lifetime_;
    sim::World world_;
    SimulatedWindows windows_;
    SimulatedDisplays displays_{world_};
    SimulatedPreferences preferences_{world_};
    SimulatedUserDefaults userDefaults_{world_};
    SimulatedPictures pictures_{world_, queue_};
    SimulatedHotKeys hotKeys_{world_, queue_};
    SimulatedSpaces spaces_{*this, world_, queue_};
    SimulatedApplications applications_{*this, world_, queue_};
    SimulatedPointer pointer_{*this, world_, queue_};
    SimulatedPanels panels_{*this, world_, queue_};
    QueuedNotificationCenter notifications_{queue_};

    // ---- Installed applications, opening and alerts ----
  public:
    // Answers the next scripted answer, else the last button without the box ticked.
    AlertAnswer run(const Alert& alert) override;

    // Script.
    void install(const InstalledAppSetup& setup);
    // The application stays when asked to quit, as after its user cancelled.
    void refuseTermination(std::int32_t pid) { world_.refusesTermination.insert(pid); }
    // What the user answers the next alert; answers are used in the order given.
    void answerAlert(AlertAnswer answer) { world_.alertAnswers.push_back(answer); }

    // Inspection.
    const std::vector<OpenRequest>& openRequests() const { return world_.openRequests; }
    // The URLs every request so far asked the application to open, in order.
    std::vector<std::string> openedURLs(std::string_view bundleIdentifier) const;
    const std::vector<std::int32_t>& terminateRequests() const { return world_.terminateRequests; }
    const std::vector<Alert>& alerts() const { return world_.alerts; }
};

} // namespace quillmere
