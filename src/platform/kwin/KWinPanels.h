#pragma once

#include "platform/Displays.h"
#include "platform/PanelDrawings.h"
#include "platform/Panels.h"
#include "platform/kwin/KWinBridge.h"

#include <map>

namespace quillmere {

class KWinPanel;

// Panels as Qt windows of our own. On Wayland a window cannot place itself or stay above others, so the
// bridge does it: each panel's window carries a title of its own, and once KWin reports a window of this
// process with that title, it is moved to the panel's frame, kept above every other window and put on
// every desktop. Views are drawn as `drawings` says; alpha is painted, as a compositor always runs.
class KWinPanels final : public Panels {
  public:
    KWinPanels(KWinBridge& bridge, Displays& displays, const PanelDrawings& drawings, std::int32_t ownPid);
    ~KWinPanels() override;
    KWinPanels(const KWinPanels&) = delete;
    KWinPanels& operator=(const KWinPanels&) = delete;

    std::unique_ptr<Panel> makePanel(const PanelStyle& style) override;

  private:
    friend class KWinPanel;
    // The panel's window in KWin, once KWin has reported it.
    std::optional<std::string> windowOf(const std::string& title) const;
    void placed(const MirrorChange& change);

    KWinBridge& bridge_;
    Displays& displays_;
    const PanelDrawings& drawings_;
    const std::int32_t ownPid_;
    KWinBridge::ListenerId listener_;
    std::map<std::string, KWinPanel*> panels_;
    std::uint64_t made_ = 0;
};

} // namespace quillmere
