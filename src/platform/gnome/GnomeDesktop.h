#pragma once

#include "platform/bridge/BridgedDesktop.h"
#include "platform/gnome/GnomeExtensionFiles.h"

namespace quillmere::GnomeDesktop {

// GNOME's Wayland session: the bridge is Quillmere's extension inside GNOME Shell, installed from `files`
// in the form GNOME Shell `shellMajor` loads. None when the bridge cannot be served (another Quillmere
// holds it).
std::unique_ptr<BridgedDesktop> open(MainQueue& queue, QDBusConnection connection, std::int32_t ownPid,
                                     const PanelDrawings& drawings, GnomeExtensionFiles files,
                                     std::optional<int> shellMajor, Bridge::Timing timing = {});

} // namespace quillmere::GnomeDesktop
