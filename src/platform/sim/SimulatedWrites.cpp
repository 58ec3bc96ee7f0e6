#include "platform/sim/SimulatedWindows.h"

#include "platform/sim/SimulatedDesktop.h"

namespace quillmere {

AXError SimulatedWindows::writePosition(sim::Window& window, Point origin) {
    const sim::WriteBehaviour& writes = world_.apps.at(window.pid).writes;
    if (writes.refusesMoveWhileResizing && window.sizeWritesUnderway > 0)
        return AXError::failure;
    const auto move = [this, origin](sim::Window& moved) {
        if (world_.fullScreenSpace(moved))
            return;
        desktop_.setFrame(moved, {origin, moved.frame.size});
        desktop_.followDisplay(moved);
    };
    if (writes.showsFrameAsked)
        move(window);
    else
        applyLater(window, move);
    return AXError::success;
}

AXError SimulatedWindows::writeSize(sim::Window& window, Size size) {
    if (window.sizeWritesUnderway++ == 0)
        window.sizeBeforeWrites = window.frame.size;
    const sim::WriteBehaviour& writes = world_.apps.at(window.pid).writes;
    const bool asked = writes.showsFrameAsked;
    window.frameUnanswered = false;
    if (asked && !world_.fullScreenSpace(window))
        desktop_.setFrame(window, {window.frame.origin, window.accepted(size)});
    if (asked && writes.givesUpAfter > MainQueue::Duration::zero())
        giveUpLater(window, writes.givesUpAfter, ++window.sizeWritesAsked);
    applyLater(window, [this, size, asked](sim::Window& resized) {
        --resized.sizeWritesUnderway;
        resized.frameUnanswered = false;
        if (world_.fullScreenSpace(resized))
            return;
        const bool answers = !asked || world_.isShown(resized);
        desktop_.setFrame(resized, {resized.frame.origin,
                                    answers ? world_.acceptedSize(resized, size) : resized.sizeBeforeWrites});
        // Where the client has put it is where a desktop that gives up on a later write shows it.
        resized.sizeBeforeWrites = resized.frame.size;
    });
    return AXError::success;
}

// The latest write still unanswered then, the window is shown as it stood before the writes.
void SimulatedWindows::giveUpLater(const sim::Window& window, MainQueue::Duration after, int write) {
    queue_.after(after, lifetime_.guarded([this, number = window.number, write] {
        sim::Window* target = world_.window(number);
        if (!target || target->sizeWritesAsked != write || target->sizeWritesUnderway == 0 ||
            world_.fullScreenSpace(*target))
            return;
        target->frameUnanswered = true;
        desktop_.setFrame(*target, {target->frame.origin, target->sizeBeforeWrites});
    }));
}

// An application that takes its time applies the write when it gets to it, and only then tells of the
// change; a window closed by then is left alone.
void SimulatedWindows::applyLater(const sim::Window& window, std::function<void(sim::Window&)> write) {
    const MainQueue::Duration delay = world_.apps.at(window.pid).writes.delay;
    const WindowId number = window.number;
    if (delay <= MainQueue::Duration::zero()) {
        write(world_.windows.at(number));
        return;
    }
    queue_.after(delay, lifetime_.guarded([this, number, write = std::move(write)] {
        if (sim::Window* target = world_.window(number))
            write(*target);
    }));
}

} // namespace quillmere
