#pragma once

#include "platform/DirectSpaceSwitching.h"
#include "platform/WindowServer.h"
#include "platform/bridge/Bridge.h"

#include <functional>

namespace quillmere {

// The compositor's desktops (KWin's virtual desktops, GNOME's workspaces) as the window server's Spaces, in
// the form where one list of Spaces spans every display (the display entry named "Main"), as on X11. Each
// desktop keeps the Space id the mirror gave it. A window on every desktop is on every Space. Moving a window
// and switching are requests to the bridge; the change of the current Space is told when the bridge reports
// it; while the bridge does not answer they are refused. Making a window key activates it, which raises it on
// KWin, whose scripts have no way to focus without raising, and not on GNOME.
//
// Where the outputs do not share the desktops (GNOME's workspaces only on the primary monitor, the others
// having none), the displays have separate Spaces instead, also while only one output is there, so that its
// Spaces keep their ids when another comes: an output that shows the desktops has them all, and one without
// any has one Space of its own, always shown, which holds every window on it. Its id comes from the output's
// identity, so that its layout is found again when the output comes back and after a restart.
class BridgeSpaces final : public WindowServer, public DirectSpaceSwitching {
  public:
    explicit BridgeSpaces(Bridge& bridge);
    ~BridgeSpaces() override;
    BridgeSpaces(const BridgeSpaces&) = delete;
    BridgeSpaces& operator=(const BridgeSpaces&) = delete;

    std::optional<std::int32_t> processId() const override { return bridge_.compositorPid(); }
    ConnectionId mainConnection() override { return connectionId; }
    std::optional<SpaceLists> managedDisplaySpaces(ConnectionId connection) override;
    std::optional<std::string> activeMenuBarDisplayIdentifier(ConnectionId connection) override;
    std::optional<std::vector<SpaceId>> spacesForWindows(ConnectionId connection, int mask,
                                                         const std::vector<WindowId>& windows) override;
    bool bridgedMoveIsAvailable() override { return true; }
    bool moveWindowsToManagedSpace(const std::vector<WindowId>& windows, SpaceId space) override;
    Result<std::int32_t, StatusCode> frontProcess() override;
    StatusCode setFrontProcess(std::int32_t pid, WindowId window, FrontProcessOptions options) override;
    StatusCode changeKeyWindow(std::int32_t pid, WindowId window, KeyWindowChange change) override;
    // Switching is direct: there are no system shortcuts to press.
    Result<SymbolicHotKey, StatusCode> symbolicHotKey(int) override { return StatusCode::failure; }

    bool showSpace(SpaceId space) override;

    // Asks the compositor for one desktop more, or one fewer (the last; never the only one).
    void addDesktop();
    void removeDesktop();

    // Called when the current desktop changes, desktops come and go, or a session of the bridge begins: the
    // Spaces are then read anew, and what was laid out while no bridge answered is still to be written.
    void onChange(std::function<void()> changed) { changed_ = std::move(changed); }

    static constexpr ConnectionId connectionId = 1;

  private:
    // The Space of an output without desktops.
    static SpaceId outputSpace(const BridgeOutput& output);
    void activate(WindowId window);
    // Whether the outputs do not share the desktops: then every output is a display with its own Spaces.
    bool separateSpaces() const;
    // The output without desktops that the Space, or the window, is on.
    const BridgeOutput* ownerOf(SpaceId space) const;
    const BridgeOutput* ownerOf(const BridgeMirror::Window& window) const;

    Bridge& bridge_;
    Bridge::ListenerId listener_;
    std::function<void()> changed_;
};

} // namespace quillmere
