/*
 * Builds the desktop of a Wayland session around one bridge: open serves the bridge first and
 * constructs the desktop only once that works. Every part is built on that one bridge, and the
 * parts that post workspace changes share one notification center. The constructor wires output
 * and desktop changes into posted notifications and the host's input into the pointer. bundle
 * hands out references to the desktop's own members, so the desktop must outlive whatever holds
 * the bundle. read reports the bridge's status, as the host describes it, for setup checks.
 */
#include "platform/bridge/BridgedDesktop.h"

#include "platform/WorkspaceNotifications.h"

namespace quillmere {

std::unique_ptr<BridgedDesktop> BridgedDesktop::open(MainQueue& queue, QDBusConnection connection,
                                                     std::unique_ptr<Bridge::Host> host, std::int32_t ownPid,
                                                     const PanelDrawings& drawings, Bridge::Timing timing) {
    // The bridge is given *host before host is moved into the desktop; moving the unique_ptr does
    // not move the Host itself, so any reference the bridge keeps still names the same object.
    auto bridge = Bridge::open(queue, std::move(connection), *host, timing);
    if (!bridge)
        return nullptr;
    // Plain new rather than make_unique, because the constructor is private.
    return std::unique_ptr<BridgedDesktop>(
        new BridgedDesktop(queue, std::move(host), std::move(bridge), ownPid, drawings));
}

// Members are built in the order the header declares them, not the order listed here: host_ and
// bridge_ come first, so *host_ and *bridge_ are already set when each part is built, and windows_
// exists before capture_ takes it. Moving a part's field above bridge_ or host_ in the header
// would build it from an empty pointer.
BridgedDesktop::BridgedDesktop(MainQueue& queue, std::unique_ptr<Bridge::Host> host,
                               std::unique_ptr<Bridge> bridge, std::int32_t ownPid,
                               const PanelDrawings& drawings)
    : host_(std::move(host)), bridge_(std::move(bridge)), notifications_(queue), windows_(*bridge_),
      displays_(*bridge_), spaces_(*bridge_), applications_(*bridge_, notifications_, ownPid),
      pointer_(*bridge_), hotKeys_(*bridge_, *host_), capture_(*bridge_, windows_, host_->withoutPictures()),
      panels_(*bridge_, drawings, ownPid), ownWindows_(*bridge_, ownPid) {
    // notifications_ is declared before displays_ and spaces_, so it is destroyed after them and
    // is still there for any callback they run.
    displays_.onChange([this] { notifications_.post(WorkspaceNotificationName::screenParametersDidChange); });
    spaces_.onChange([this] { notifications_.post(WorkspaceNotificationName::activeSpaceDidChange); });
    host_->watchInput([this](EventType type) { pointer_.inputCame(type); });
}

BridgedDesktop::~BridgedDesktop() = default;

Desktop BridgedDesktop::bundle(ApplicationWindows& ownWindows) {
    return Desktop{
        .accessibility = windows_,
        .accessibilityDisplay = preferences_,
        .windowServer = spaces_,
        .windowList = windows_,
        .displays = displays_,
        .applications = applications_,
        .activationPolicy = applications_,
        .notifications = notifications_,
        .workspace = applications_,
        .installed = applications_,
        .preferences = preferences_,
        .events = pointer_,
        .eventTaps = pointer_,
        .eventMonitors = pointer_,
        .mouseButtons = pointer_,
        .hotKeys = hotKeys_,
        .panels = panels_,
        .applicationWindows = ownWindows,
        .screenCapture = capture_,
        .desktopPictures = capture_,
        .images = images_,
        .directSpaceSwitching = &spaces_,
        .learnedMinimumSizes = &windows_,
        .windowManager = this,
        .systemTiling = false,
        .fullScreenSpaces = false,
        .enhancedUserInterface = false,
        .pointer = {.moves = host_->movesPointer(), .followed = false},
        .words = DesktopWords::linuxDesktop,
        .environment = host_->environment(),
    };
}

// The bridge's status is copied out, and the host adds its own description before it is moved into
// the answer.
WindowManagerFacts BridgedDesktop::read() {
    BridgeFacts bridge = bridge_->status();
    host_->describe(bridge);
    return {.name = host_->compositor(),
            .missingHints = {},
            .desktops = static_cast<int>(bridge_->mirror().desktops().size()),
            .compositing = true,
            .bridge = std::move(bridge)};
}

void BridgedDesktop::quitOwnApplication() {
    notifications_.post(WorkspaceNotificationName::applicationWillTerminate);
}

// Unlike quitOwnApplication, which posts to run on a later turn of the main queue, this delivers
// before returning.
void BridgedDesktop::quitOwnApplicationNow() {
    notifications_.deliverNow(WorkspaceNotificationName::applicationWillTerminate);
}

} // namespace quillmere
