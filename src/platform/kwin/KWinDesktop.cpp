/*
 * Locates the installed bridge script and opens a bridged desktop whose host is KWin's scripting
 * interface on the same connection.
 */
#include "platform/kwin/KWinDesktop.h"

#include "platform/kwin/KWinScripting.h"

namespace quillmere::KWinDesktop {

std::filesystem::path scriptBeside(const std::filesystem::path& programFolder) {
    // For /usr/bin this gives /usr/share/quillmere/kwin/quillmere-bridge.js; lexically_normal
    // folds bin/.. away without touching the file system.
    return (programFolder / ".." / "share" / "quillmere" / "kwin" / "quillmere-bridge.js").lexically_normal();
}

std::unique_ptr<BridgedDesktop> open(MainQueue& queue, QDBusConnection connection, std::int32_t ownPid,
                                     const PanelDrawings& drawings, const std::filesystem::path& script,
                                     Bridge::Timing timing) {
    return BridgedDesktop::open(queue, connection, std::make_unique<KWinScripting>(connection, script),
                                ownPid, drawings, timing);
}

} // namespace quillmere::KWinDesktop
