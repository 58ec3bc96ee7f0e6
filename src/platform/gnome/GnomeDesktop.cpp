/*
 * Opens the shared bridged desktop with GNOME Shell as its host. The host is built from the same
 * bus connection, the extension's files and the shell's major version.
 */
#include "platform/gnome/GnomeDesktop.h"

#include "platform/gnome/GnomeShellHost.h"

namespace quillmere::GnomeDesktop {

std::unique_ptr<BridgedDesktop> open(MainQueue& queue, QDBusConnection connection, std::int32_t ownPid,
                                     const PanelDrawings& drawings, GnomeExtensionFiles files,
                                     std::optional<int> shellMajor, Bridge::Timing timing) {
    return BridgedDesktop::open(queue, connection,
                                std::make_unique<GnomeShellHost>(connection, std::move(files), shellMajor),
                                ownPid, drawings, timing);
}

} // namespace quillmere::GnomeDesktop
