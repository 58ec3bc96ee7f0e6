#pragma once

#include "platform/DirectSpaceSwitching.h"
#include "platform/WindowServer.h"
#include "platform/x11/TurnReadings.h"
#include "platform/x11/X11Connection.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// The window manager's desktops as the window server's Spaces, in the form where one list of Spaces spans
// every display (the display entry named "Main"). Desktop index i is always Space id i + 1. A window's
// Space is its _NET_WM_DESKTOP (0xFFFFFFFF: every Space); moving it and switching are messages to the
// window manager that take effect at once. A window is made key by focusing it without raising (WM_TAKE_FOCUS or SetInputFocus, as the client's ICCCM input model says).
class X11Spaces final : public WindowServer, public DirectSpaceSwitching {
  public:
    explicit X11Spaces(X11Connection& connection);
    ~X11Spaces() override;
    X11Spaces(const X11Spaces&) = delete;
    X11Spaces& operator=(const X11Spaces&) = delete;

    std::optional<std::int32_t> processId() const override;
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
    // X has no system shortcuts for moving between Spaces: switching is direct.
    Result<SymbolicHotKey, StatusCode> symbolicHotKey(int) override { return StatusCode::failure; }

    bool showSpace(SpaceId space) override;

    // Asks the window manager for one desktop more, or one fewer (the last; never the only one).
    void addDesktop();
    void removeDesktop();

    // Called when the current desktop or the number of desktops changes.
    void onChange(std::function<void()> changed);

    static constexpr ConnectionId connectionId = 1;
    static constexpr std::uint32_t everyDesktop = 0xFFFFFFFF;
    static SpaceId spaceOf(std::uint32_t desktop) { return SpaceId{desktop} + 1; }

  private:
    std::uint32_t desktopCount();
    std::uint32_t currentDesktop();
    std::optional<std::uint32_t> desktopOf(SpaceId space);
    void focusWithoutRaising(XWindow window);
    Result<std::int32_t, StatusCode> readFrontProcess();
    void handle(const xcb_generic_event_t& event);

    X11Connection& connection_;
    X11Connection::ListenerId listener_;
    std::function<void()> changed_;
    std::uint32_t lastCount_ = 1;
    std::uint32_t lastCurrent_ = 0;
    // Whether those are what the server holds as far as its events tell: read again only once they say
    // otherwise or a request of ours may have changed them, not for every window asked about.
    bool countCurrent_ = false;
    bool currentCurrent_ = false;
    // The process in front as last read, kept until the active window changes: the commands and hot keys
    // ask for it several times over.
    std::optional<Result<std::int32_t, StatusCode>> front_;
    // The desktop of each managed window, kept until its events or the window list's say it changed: every
    // command and hot key asks which Space its windows are on.
    KeptReadings<std::uint32_t> windowDesktops_;
};

} // namespace quillmere
