#pragma once

#include "platform/AXObserverRegistry.h"
#include "platform/Accessibility.h"
#include "platform/HeldWork.h"
#include "platform/LearnedMinimumSizes.h"
#include "platform/LifetimeGuard.h"
#include "platform/WindowList.h"
#include "platform/bridge/Bridge.h"

namespace quillmere {

// The windows the compositor manages, answered as the accessibility interface and the window list from the
// bridge's mirror. Elements are packed as on X11 (X11Element): a window's element is its window number, so
// the window list's numbers name elements too. Position and size are the compositor's frame, in logical
// pixels.
//
// Reads never wait: they answer what the bridge last told, or what a write asked for until the compositor
// shows the window standing as asked. A frame that the compositor took back, or did not show in time, is
// asked for again (AskedFrames). Writes are requests that nothing waits for; while the bridge does not answer
// they answer cannotComplete, as the Mac answers for an application that does not. A window that is gone
// answers invalidUIElement. Notifications are the mirror's changes, told on the main queue as the bridge's
// events arrive. A smallest size the bridge learned itself is forgotten on both sides when asked.
class BridgeWindows final : public Accessibility, public WindowList, public LearnedMinimumSizes {
  public:
    explicit BridgeWindows(Bridge& bridge);
    ~BridgeWindows() override;
    BridgeWindows(const BridgeWindows&) = delete;
    BridgeWindows& operator=(const BridgeWindows&) = delete;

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

    void forgetMinimumSize(WindowId window) override;

    static AXElement windowElement(WindowId window);

  private:
    using Window = BridgeMirror::Window;

    AXResult<const Window*> find(WindowId window) const;
    // The window to write to: none when it is gone or the bridge does not answer.
    AXResult<const Window*> writable(WindowId window);
    AXResult<AXAttributeValue> applicationAttribute(std::int32_t pid, AXAttribute name);
    AXResult<AXAttributeValue> windowAttribute(WindowId window, AXAttribute name);
    AXError writeFrame(WindowId window, std::optional<Point> position, std::optional<Size> size);
    void awaitLapses();
    void askAgain(WindowId window);
    bool onCurrentDesktop(const Window& window) const;
    WindowDescription describe(const Window& window) const;
    std::vector<WindowDescription> frontToBack(bool onScreenOnly);
    void notify(const MirrorChange& change);
    bool notify(WindowId window, std::int32_t pid, AXNotification notification);
    AXError admitObserved(AXElement element, std::int32_t pid);

    Bridge& bridge_;
    HeldWork lapses_;
    AXObserverRegistry observers_;
    Bridge::ListenerId listener_;
    LifetimeGuard lifetime_;
};

} // namespace quillmere
