/*
 * Builds the X11 desktop on one X11Connection. open returns null when connecting fails; the
 * constructor wires every part to the shared connection and to one another. bundle hands those
 * parts out as the Desktop interfaces, with one object often answering several of them. Monitor
 * and desktop changes become workspace notifications here, and quitting and server loss are passed
 * on to the notification center and the connection.
 */
#include "platform/x11/X11Desktop.h"

#include "platform/WorkspaceNotifications.h"
#include "platform/linux/RuntimeLaunchScripts.h"

#include <cstdlib>

namespace quillmere {

namespace {

// The desktop of the session, whose own shortcuts its daemons keep beside the window manager, as the
// session names it.
std::optional<DesktopEnvironment> sessionDesktop() {
    // An unset variable gives no environment; what a set value means is left to
    // desktopEnvironmentNamed.
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    return desktops ? desktopEnvironmentNamed(desktops) : std::nullopt;
}

// Desktop pictures are written where the session keeps its other short-lived files.
std::optional<std::filesystem::path> picturesFolder() {
    // Without a runtime directory the folder is none, and X11DesktopPictures then answers no
    // picture at all.
    const auto runtime = RuntimeLaunchScripts::runtimeDirectoryFromEnvironment();
    return runtime ? std::optional(*runtime / "quillmere") : std::nullopt;
}

} // namespace

std::unique_ptr<X11Desktop> X11Desktop::open(MainQueue& queue, std::int32_t ownPid,
                                             const PanelDrawings& drawings) {
    auto connection = X11Connection::open(queue);
    if (!connection)
        return nullptr;
    return std::unique_ptr<X11Desktop>(new X11Desktop(queue, std::move(connection), ownPid, drawings));
}

// Members are built in the order the header declares them, not the order listed here. connection_
// comes first, and each part built from another must be declared after it; they are destroyed in
// reverse, with the connection last.
X11Desktop::X11Desktop(MainQueue& queue, std::unique_ptr<X11Connection> connection, std::int32_t ownPid,
                       const PanelDrawings& drawings)
    : connection_(std::move(connection)), notifications_(queue), windows_(*connection_),
      displays_(*connection_), gathering_(displays_, windows_, windows_), spaces_(*connection_),
      applications_(*connection_, notifications_, ownPid), pointer_(*connection_, input_),
      rawPointer_(*connection_, pointer_, input_), monitors_(rawPointer_), taps_(*connection_, rawPointer_),
      hotKeys_(*connection_), capture_(*connection_, windows_),
      desktopPictures_(*connection_, displays_, picturesFolder()), panels_(*connection_, drawings),
      windowManager_(*connection_) {
    displays_.onChange([this] {
        // gathering_ is told synchronously, and only then is the change posted for observers.
        gathering_.monitorsChanged();
        notifications_.post(WorkspaceNotificationName::screenParametersDidChange);
    });
    spaces_.onChange([this] { notifications_.post(WorkspaceNotificationName::activeSpaceDidChange); });
}

Desktop X11Desktop::bundle(ApplicationWindows& ownWindows) {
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
        .eventTaps = taps_,
        .eventMonitors = monitors_,
        .mouseButtons = pointer_,
        .hotKeys = hotKeys_,
        .panels = panels_,
        .applicationWindows = ownWindows,
        .screenCapture = capture_,
        .desktopPictures = desktopPictures_,
        .images = images_,
        .directSpaceSwitching = &spaces_,
        .windowManager = &windowManager_,
        .systemTiling = false,
        .fullScreenSpaces = false,
        .enhancedUserInterface = false,
        .words = DesktopWords::linuxDesktop,
        .environment = sessionDesktop(),
    };
}

std::string X11Desktop::windowManagerName() {
    return windowManager_.name().value_or(std::string());
}

void X11Desktop::quitOwnApplication() {
    // Posted, so observers hear of it on a later turn of the main queue; quitOwnApplicationNow
    // delivers the same name at once.
    notifications_.post(WorkspaceNotificationName::applicationWillTerminate);
}

void X11Desktop::quitOwnApplicationNow() {
    notifications_.deliverNow(WorkspaceNotificationName::applicationWillTerminate);
}

void X11Desktop::onServerGone(std::function<void()> handler) {
    connection_->onDisconnect(std::move(handler));
}

} // namespace quillmere
