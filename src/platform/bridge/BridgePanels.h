#pragma once

#include "platform/PanelDrawings.h"
#include "platform/Panels.h"
#include "platform/bridge/Bridge.h"

#include <map>

namespace quillmere {

class BridgePanel;

// Panels as Qt windows of our own. On Wayland a window cannot place itself or stay above others, so the
// bridge does it: each panel's window carries a title of its own, and once the bridge reports a window of
// this process with that title, it is moved to the panel's frame, kept above every other window (or just
// under the window it is ordered below) and put on every desktop. While no bridge runs the panels are hidden,
// and those ordered in show again once one does. Views are drawn as `drawings` says; alpha is painted, as a
// compositor always runs.
class BridgePanels final : public Panels {
  public:
    BridgePanels(Bridge& bridge, const PanelDrawings& drawings, std::int32_t ownPid);
    ~BridgePanels() override;
    BridgePanels(const BridgePanels&) = delete;
    BridgePanels& operator=(const BridgePanels&) = delete;

    std::unique_ptr<Panel> makePanel(const PanelStyle& style) override;

  private:
    friend class BridgePanel;
    void heard(const MirrorChange& change);
    void placed(const MirrorChange& change);

    Bridge& bridge_;
    const PanelDrawings& drawings_;
    const std::int32_t ownPid_;
    Bridge::ListenerId listener_;
    std::map<std::string, BridgePanel*> panels_;
    std::uint64_t made_ = 0;
};

} // namespace quillmere
