#pragma once

#include "platform/AXObserverRegistry.h"
#include "platform/Accessibility.h"
#include "platform/LifetimeGuard.h"
#include "platform/WindowList.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Element.h"
#include "platform/x11/X11ManagedWindows.h"
#include "platform/x11/X11WindowReader.h"
#include "platform/x11/X11WindowRequests.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace quillmere {

// The windows the user's window manager manages, answered as the accessibility interface and the window
// list. An application element stands for a process id, a window element for the client window itself
// (never the window manager's frame). A window's frame is the frame a person sees, and so are its hinted
// limits.
//
// Writes are requests to the window manager that nothing waits for: what took is read back, and told by the
// notifications that follow. A window that vanished answers invalidUIElement. Notifications are the changes
// the server's events make to the managed windows, on the main queue.
class X11Windows final : public Accessibility, public WindowList {
  public:
    explicit X11Windows(X11Connection& connection);
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    bool isTrusted() const override { return true; }
    AXElement systemWideElement() override;
    AXElement applicationElement(std::int32_t pid) override;
    AXError setMessagingTimeout(AXElement element, double seconds) override;
    AXResult<WindowFacts> windowFacts(AXElement window) override;
    AXResult<AXAttributeValue> attribute(AXElement element, AXAttribute name) override;
    AXResult<bool> isSettable(AXElement element, AXAttribute name) override;
    AXError setAttribute(AXElement element, AXAttribute name, const AXAttributeValue& value) override;
    AXError setFrame(AXElement window, const Rect& frame) override;
    AXError perform(AXElement element, AXAction action) override;
    AXResult<WindowId> windowNumber(AXElement element) override;
    std::optional<FocusedWindow> focusedWindow() override;
    AXResult<std::unique_ptr<AXObserver>> observer(std::int32_t pid, Callback callback) override;

    std::vector<WindowDescription> onScreenWindows() override;
    std::vector<WindowDescription> allWindows() override;
    std::vector<WindowDescription> describe(const std::vector<WindowId>& windows) override;
    int windowLevel(WindowLevelKey key) override;

    // The element of a client window.
    static AXElement windowElement(XWindow window) {
        return X11Element{X11Element::Kind::window, window}.element();
    }

  private:
    AXResult<AXAttributeValue> applicationAttribute(std::int32_t pid, AXAttribute name);
    AXResult<AXAttributeValue> windowAttribute(XWindow window, AXAttribute name);
    struct Limits {
        SizeLimits limits;
        bool resizable = false;
    };
    AXResult<Limits> sizeLimits(XWindow window);
    AXError writeWindow(XWindow window, AXAttribute name, const AXAttributeValue& value);
    AXError writeFrame(XWindow window, std::optional<Point> position, std::optional<Size> size);
    AXError moveResize(XWindow window, std::optional<Point> position, std::optional<Size> size);
    // The window manager holds the window maximized, in either direction.
    bool maximized(XWindow window);
    // The window manager restored the window, or framed it anew.
    void writeHeldFrame(XWindow window, bool reframed);
    std::vector<XWindow> frontToBack();
    std::vector<WindowDescription> described(std::span<const XWindow> windows, bool onScreenOnly);
    void notify(const WindowChange& change);
    bool notify(XWindow window, std::int32_t pid, AXNotification notification);
    AXError admitObserved(AXElement element, std::int32_t pid);

    X11Connection& connection_;
    X11WindowReader reader_;
    X11WindowRequests requests_;
    AXObserverRegistry observers_;
    X11ManagedWindows managed_;
    // What is to be written to each window the window manager is asked to restore from maximized, once it
    // has (what is not given stays), and whether it was written once since it was restored.
    struct HeldFrame {
        std::optional<Point> position;
        std::optional<Size> size;
        bool restored = false;
    };
    std::map<XWindow, HeldFrame> heldFrames_;
    LifetimeGuard lifetime_;
};

} // namespace quillmere
