#pragma once

#include "platform/AXObserverRegistry.h"
#include "platform/Accessibility.h"
#include "platform/LifetimeGuard.h"
#include "platform/MainQueue.h"
#include "platform/WindowList.h"
#include "platform/sim/SimulatedWorld.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillmere {

class SimulatedDesktop;

// The simulated desktop's applications, windows, menus and buttons as accessibility elements, and the window
// server's list of windows. Writes reach a window as its application takes them; whatever an application
// notices reaches its observers through the main queue, never inside the call that caused it.
class SimulatedWindows final : public Accessibility, public WindowList {
  public:
    SimulatedWindows(SimulatedDesktop& desktop, sim::World& world, MainQueue& queue);
    SimulatedWindows(const SimulatedWindows&) = delete;
    SimulatedWindows& operator=(const SimulatedWindows&) = delete;

    bool isTrusted() const override { return world_.trusted; }
    AXElement systemWideElement() override;
    AXElement applicationElement(std::int32_t pid) override;
    AXError setMessagingTimeout(AXElement element, double seconds) override;
    // Built from the window's attributes as its application answers them, one message for all.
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
    // Every window of every Space, front to back.
    std::vector<WindowDescription> allWindows() override;
    std::vector<WindowDescription> describe(const std::vector<WindowId>& windows) override;
    // As on a Mac: pop-up menus at 101.
    int windowLevel(WindowLevelKey key) override;

    // Tells the observers of the element, or of its application's, that its application noticed a change.
    void notify(std::int32_t pid, std::uint64_t element, AXNotification notification);
    // How the caller spends each wait for an application that does not answer; none spends nothing.
    void setBlockingWait(std::function<void(MainQueue::Duration)> wait) { blockingWait_ = std::move(wait); }

  private:
    AXError admitObserved(AXElement element, std::int32_t pid);
    const sim::ElementTarget* target(AXElement element) const;
    std::string text(AXElement element) const;
    AXError reachable(const sim::ElementTarget& target);
    void waitUnanswered();
    void record(std::string line);
    AXResult<AXAttributeValue> readApplication(const sim::Application& app, AXAttribute name) const;
    AXResult<AXAttributeValue> readWindow(const sim::Window& window, AXAttribute name) const;
    AXResult<bool> windowSettable(const sim::Window& window, AXAttribute name) const;
    AXResult<WindowFacts> factsOf(const sim::Window& window) const;
    AXError writeWindow(sim::Window& window, AXAttribute name, const AXAttributeValue& value);
    AXResult<AXAttributeValue> readEnhancedUserInterface(const sim::Application& app) const;
    AXError writeApplication(sim::Application& app, AXAttribute name, const AXAttributeValue& value);
    AXResult<AXAttributeValue> readControl(const sim::ElementTarget& target, AXAttribute name) const;
    AXResult<AXAttributeValue> readFullScreenButton(const sim::Window& window);
    AXResult<AXAttributeValue> readCloseButton(const sim::Window& window);
    AXError press(const sim::ElementTarget& target, AXAction action);
    // Position and size writes as the window's application takes them.
    AXError writePosition(sim::Window& window, Point origin);
    AXError writeSize(sim::Window& window, Size size);
    void applyLater(const sim::Window& window, std::function<void(sim::Window&)> write);
    void giveUpLater(const sim::Window& window, MainQueue::Duration after, int write);

    SimulatedDesktop& desktop_;
    sim::World& world_;
    MainQueue& queue_;
    std::function<void(MainQueue::Duration)> blockingWait_;
    AXObserverRegistry observers_;
    // Lets queued work find out that the windows are gone.
    LifetimeGuard lifetime_;
};

} // namespace quillmere
