/*
 * Gives the own application panels whose state lives in the simulated world, keyed by an id from a
 * counter in the world. Each handle looks its record up afresh through record(), which also tells
 * the desktop that something changed. Showing and hiding go through showPanel, which hides an
 * animating panel only after panelOrderOutTime, and alpha fades finish on the main queue. Fades
 * and order-out animations carry ids, so a later call supersedes a pending one. The lifetime guard
 * lets handles and queued work outlive the panels without touching them.
 */
#include "platform/sim/SimulatedPanels.h"

#include "platform/sim/SimulatedDesktop.h"

namespace quillmere {

class SimulatedPanels::SimPanel final : public Panel {
  public:
    SimPanel(SimulatedPanels& panels, std::uint64_t id)
        : panels_(panels), alive_(panels.lifetime_.watch()), id_(id) {}

    // A handle destroyed after the panels touches nothing of theirs; otherwise its record leaves
    // the world with it.
    ~SimPanel() override {
        if (alive_.alive())
            panels_.world_.panels.erase(id_);
    }

    void setFrame(const Rect& frame) override {
        if (sim::Panel* shown = record())
            shown->frame = frame;
    }

    void order(WindowOrderingMode mode, WindowId relativeTo) override {
        sim::Panel* shown = record();
        if (!shown)
            return;
        shown->ordering = mode;
        // Ordering out forgets the window it was ordered relative to.
        shown->relativeTo = mode == WindowOrderingMode::out ? 0 : relativeTo;
        // An explicit order overrides a hide by deactivation, so reactivation will not bring back
        // a panel ordered out in the meantime.
        shown->hiddenByDeactivation = false;
        panels_.showPanel(id_, mode != WindowOrderingMode::out);
    }

    void orderFrontRegardless() override { order(WindowOrderingMode::above, 0); }
    void orderOut() override { order(WindowOrderingMode::out, 0); }

    void setAlpha(double alpha) override {
        if (sim::Panel* shown = record()) {
            shown->alpha = alpha;
            shown->fade.reset();
        }
    }

    void animateAlpha(double to, double seconds, std::function<void()> completion) override {
        sim::Panel* shown = record();
        if (!shown)
            return;
        // Fractional seconds become the queue's duration, truncated toward zero by duration_cast,
        // e.g. 0.25 becomes 250 ms.
        const auto duration =
            std::chrono::duration_cast<MainQueue::Duration>(std::chrono::duration<double>(seconds));
        // Each fade gets a new id, and setAlpha or a later fade replaces or clears shown->fade, so
        // only the newest fade lands.
        const sim::Fade fade{panels_.world_.nextFade++, to};
        shown->fade = fade;
        // Holds nothing of this handle: the panel's owner destroys it together with the completion's context.
        panels_.queue_.after(duration, [world = &panels_.world_, alive = alive_, id = id_, fade,
                                        completion = std::move(completion)] {
            if (!alive.alive() || !world->panels.contains(id))
                return;
            sim::Panel& faded = world->panels.at(id);
            // A superseded fade leaves alpha as it is, but its completion still runs.
            if (faded.fade && faded.fade->id == fade.id) {
                faded.alpha = fade.to;
                faded.fade.reset();
            }
            completion();
        });
    }

    void setContent(std::shared_ptr<const PanelView> view) override {
        if (sim::Panel* shown = record())
            shown->content = std::move(view);
    }

    void setBackground(Color color) override {
        if (sim::Panel* shown = record())
            shown->style.background = color;
    }

  private:
    // Null when the panels are gone or the record was erased, so every setter then does nothing.
    sim::Panel* record() {
        if (!alive_.alive())
            return nullptr;
        const auto found = panels_.world_.panels.find(id_);
        if (found == panels_.world_.panels.end())
            return nullptr;
        // Every caller is about to change the panel.
        panels_.desktop_.changed();
        return &found->second;
    }

    SimulatedPanels& panels_;
    LifetimeGuard::Watch alive_;
    std::uint64_t id_;
};

// Ids come from a counter in the world and are not reused, so a late callback cannot find another
// panel under an old id.
std::unique_ptr<Panel> SimulatedPanels::makePanel(const PanelStyle& style) {
    const std::uint64_t id = world_.nextPanel++;
    world_.panels.emplace(id, sim::Panel{.style = style});
    return std::make_unique<SimPanel>(*this, id);
}

// A panel comes on screen at once (an animating one fading in from there) and, when it animates, leaves
// only once the system's animation has taken it off.
void SimulatedPanels::showPanel(std::uint64_t id, bool shown) {
    // at() needs the record to exist; the only caller is order(), which runs only after record()
    // has found it.
    sim::Panel& panel = world_.panels.at(id);
    if (shown) {
        panel.visible = true;
        // Showing again cancels a pending order-out, so its queued step finds no matching
        // animation id and does nothing.
        panel.orderOutAnimation.reset();
        return;
    }
    // Hiding a panel that is already hidden, or one already animating out, changes nothing and
    // keeps the first animation's timing.
    if (!panel.visible || panel.orderOutAnimation)
        return;
    if (!panel.style.animates) {
        panel.visible = false;
        return;
    }
    const std::uint64_t animation = world_.nextOrderAnimation++;
    panel.orderOutAnimation = animation;
    queue_.after(panelOrderOutTime, lifetime_.guarded([this, id, animation] {
        if (!world_.panels.contains(id))
            return;
        sim::Panel& animated = world_.panels.at(id);
        // A show in between, or a newer hide, replaced the token, so this animation is stale.
        if (animated.orderOutAnimation != animation)
            return;
        animated.visible = false;
        animated.orderOutAnimation.reset();
    }));
}

void SimulatedPanels::ownApplicationActivated(bool active) {
    // Only panels styled to hide on deactivation take part.
    for (auto& [id, panel] : world_.panels) {
        if (!panel.style.hidesOnDeactivate)
            continue;
        if (active && panel.hiddenByDeactivation) {
            panel.hiddenByDeactivation = false;
            panel.visible = true;
        } else if (!active && panel.visible && panel.ordering != WindowOrderingMode::out) {
            panel.hiddenByDeactivation = true;
            panel.visible = false;
        }
    }
}

std::vector<ApplicationWindow> SimulatedPanels::windows() {
    std::vector<ApplicationWindow> result;
    if (!world_.ownApplication)
        return result;
    // Panel numbers are offset by panelNumbers, e.g. panel id 3 is reported as window 900003.
    for (const auto& [id, panel] : world_.panels)
        result.push_back(
            {static_cast<std::int64_t>(panelNumbers + id), panel.visible, panel.style.ignoresMouseEvents});
    // The own application's windows follow, each reported as not ignoring the mouse.
    for (const WindowId number : world_.windowsOf(*world_.ownApplication))
        result.push_back({number, world_.isShown(world_.windows.at(number)), false});
    return result;
}

std::optional<std::int64_t> SimulatedPanels::keyWindowNumber() {
    // A key window is reported only while the own application is frontmost.
    if (!world_.ownApplication || world_.front != world_.ownApplication)
        return std::nullopt;
    const auto key = desktop_.keyWindow(*world_.ownApplication);
    return key ? std::optional<std::int64_t>(*key) : std::nullopt;
}

} // namespace quillmere
