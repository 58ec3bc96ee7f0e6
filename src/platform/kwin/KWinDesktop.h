#pragma once

#include "platform/bridge/BridgedDesktop.h"

#include <filesystem>

namespace quillmere::KWinDesktop {

// Where an installed program finds the bridge's script: share/quillmere/kwin beside its bin folder.
std::filesystem::path scriptBeside(const std::filesystem::path& programFolder);

// KDE Plasma's Wayland session: the bridge's script at `script` loaded into KWin through its scripting
// interface and taken out at the end. None when the bridge cannot be served (another Quillmere holds it).
std::unique_ptr<BridgedDesktop> open(MainQueue& queue, QDBusConnection connection, std::int32_t ownPid,
                                     const PanelDrawings& drawings, const std::filesystem::path& script,
                                     Bridge::Timing timing = {});

} // namespace quillmere::KWinDesktop
