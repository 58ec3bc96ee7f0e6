#pragma once

#include "platform/AXObserverRegistry.h"
#include "platform/Accessibility.h"
#include "platform/LifetimeGuard.h"
#include "platform/WindowList.h"
#include "platform/x11/TurnReadings.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11WindowHints.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace quillmere {

// The windows the user's window manager manages, answered as the accessibility interface and the window
// list. An application element stands for a process id, a window element for the client window itself
// (never the window manager's frame). Position and size are the frame a person sees: decorations included,
// the shadow that a client drawing its own frame paints inside its window not; so are the hinted
// minimum and maximum sizes.
//
// Writes are messages to the window manager (_NET_MOVERESIZE_WINDOW, WM_CHANGE_STATE, _NET_ACTIVE_WINDOW,
// _NET_CLOSE_WINDOW, _NET_WM_STATE) that nothing waits for: what took is read back, and told by the
// notifications that follow. A window that vanished answers invalidUIElement. Notifications come from the
// server's events, on the main queue: windows entering and leaving _NET_CLIENT_LIST, ConfigureNotify,
// WM_STATE and _NET_WM_STATE, _NET_ACTIVE_WINDOW and title changes.
class X11Windows final : public Accessibility, public WindowList {
  public:
    explicit X11Windows(X11Connection& connection);
    ~X11Windows() override;
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    bool isTrusted() const override { return true; }
    AXElement systemWideElement() override;
    AXElement applicationElement(std::int32_t pid) override;
    AXError setMessagingTimeout(AXElement element, double seconds) override;
    AXResult<AXAttributeValue> attribute(AXElement element, AXAttribute name) override;
    AXResult<bool> isSettable(AXElement element, AXAttribute name) override;
    AXError setAttribute(AXElement element, AXAttribute name, const AXAttributeValue& value) override;
    AXError setFrame(AXElement window, const Rect& frame) override;
    AXError perform(AXElement element, AXAction action) override;
    AXResult<WindowId> windowNumber(AXElement element) override;
    AXResult<std::unique_ptr<AXObserver>> observer(std::int32_t pid, Callback callback) override;

    std::vector<WindowDescription> onScreenWindows() override;
    std::vector<WindowDescription> allWindows() override;
    std::vector<WindowDescription> describe(const std::vector<WindowId>& windows) override;
    int windowLevel(WindowLevelKey key) override;

    // The element of a client window.
    static AXElement windowElement(XWindow window) { return AXElement(window); }

  private:
    // What is remembered of a managed window, to tell what changed.
    struct Known {
        std::int32_t pid = 0;
        std::optional<Rect> frame;
        bool minimized = false;
        // As last read, renewed when the window manager or the client changes them, so that a frame is
        // written without waiting for the server.
        Framing framing;
        SizeHints hints;
    };

    AXResult<AXAttributeValue> applicationAttribute(std::int32_t pid, AXAttribute name);
    AXResult<AXAttributeValue> windowAttribute(XWindow window, AXAttribute name);
    AXError writeWindow(XWindow window, AXAttribute name, const AXAttributeValue& value);
    AXError writeFrame(XWindow window, std::optional<Point> position, std::optional<Size> size);
    AXResult<Rect> frame(XWindow window);
    std::vector<std::optional<Rect>> frames(std::span<const XWindow> windows);
    std::vector<XWindow> managedWindows() const;
    void refreshChangedFrames();
    AXResult<Framing> framing(XWindow window);
    AXResult<bool> minimized(XWindow window);
    AXResult<bool> hasState(XWindow window, XAtom state);
    AXResult<SizeHints> sizeHints(XWindow window);
    AXResult<SizeHints> readSizeHints(XWindow window);
    AXResult<AXAttributeValue> sizeLimit(XWindow window, AXAttribute name);
    AXResult<bool> standard(XWindow window);
    AXResult<std::string> title(XWindow window);
    AXResult<bool> closable(XWindow window);
    std::optional<XWindow> activeWindow();
    std::vector<XWindow> clientList(X11Atom list);
    std::int32_t pidOf(XWindow window);
    bool destroyedAlready(XWindow window);
    void moveResize(XWindow window, const Framing& framing, std::optional<Point> position,
                    std::optional<Size> size);
    void activate(XWindow window);
    std::vector<WindowDescription> descriptions(const std::vector<XWindow>& windows, bool onScreenOnly);

    void handle(const xcb_generic_event_t& event);
    void clientListChanged();
    bool letGo(XWindow window);
    bool watch(XWindow window);
    void forget(XWindow window);
    void frameMaybeChanged(XWindow window);
    void minimizedMaybeChanged(XWindow window);
    void activeChanged();
    void notify(XWindow window, std::int32_t pid, AXNotification notification);
    AXError admitObserved(AXElement element, std::int32_t pid);

    X11Connection& connection_;
    AXObserverRegistry observers_;
    X11Connection::ListenerId listener_;
    std::map<XWindow, Known> known_;
    // Outer frames and _NET_WM_STATE of the managed windows, as read in this turn of the main queue.
    TurnReadings<Rect> turnFrames_;
    TurnReadings<std::vector<std::uint32_t>> turnStates_;
    // Managed windows whose events say their frame may have changed, read together once the events in
    // hand are handled.
    std::set<XWindow> changedFrames_;
    std::optional<XWindow> active_;
    LifetimeGuard lifetime_;
};

} // namespace quillmere
