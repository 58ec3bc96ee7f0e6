#include "platform/kwin/KWinDesktop.h"

#include "platform/WorkspaceNotifications.h"

namespace quillmere {

std::filesystem::path KWinDesktop::scriptBeside(const std::filesystem::path& programFolder) {
    return (programFolder / ".." / "share" / "quillmere" / "kwin" / "quillmere-bridge.js").lexically_normal();
}

std::unique_ptr<KWinDesktop> KWinDesktop::open(MainQueue& queue, QDBusConnection connection,
                                               std::int32_t ownPid, const PanelDrawings& drawings,
                                               const std::filesystem::path& script,
                                               KWinBridge::Timing timing) {
    auto bridge = KWinBridge::open(queue, std::move(connection), script.string(), timing);
    if (!bridge)
        return nullptr;
    return std::unique_ptr<KWinDesktop>(new KWinDesktop(queue, std::move(bridge), ownPid, drawings));
}

KWinDesktop::KWinDesktop(MainQueue& queue, std::unique_ptr<KWinBridge> bridge, std::int32_t ownPid,
                         const PanelDrawings& drawings)
    : bridge_(std::move(bridge)), notifications_(queue), windows_(*bridge_), displays_(*bridge_),
      spaces_(*bridge_), applications_(*bridge_, notifications_, ownPid), pointer_(*bridge_),
      hotKeys_(*bridge_), capture_(queue, windows_), panels_(*bridge_, displays_, drawings, ownPid) {
    displays_.onChange([this] { notifications_.post(applicationDidChangeScreenParametersNotification); });
    spaces_.onChange([this] { notifications_.post(activeSpaceDidChangeNotification); });
}

KWinDesktop::~KWinDesktop() = default;

Desktop KWinDesktop::bundle(ApplicationWindows& ownWindows) {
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
        .windowManager = this,
        .systemTiling = false,
        .words = DesktopWords::linuxDesktop,
    };
}

WindowManagerFacts KWinDesktop::read() {
    return {.name = "KWin",
            .missingHints = {},
            .desktops = static_cast<int>(bridge_->mirror().desktops().size()),
            .compositing = true,
            .bridge = bridge_->status()};
}

void KWinDesktop::quitOwnApplication() {
    notifications_.post(applicationWillTerminateNotification);
}

void KWinDesktop::quitOwnApplicationNow() {
    notifications_.deliverNow(applicationWillTerminateNotification);
}

} // namespace quillmere
