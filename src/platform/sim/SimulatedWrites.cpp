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
    const bool asked = world_.apps.at(window.pid).writes.showsFrameAsked;
    if (asked && !world_.fullScreenSpace(window))
        desktop_.setFrame(window, {window.frame.origin, window.accepted(size)});
    applyLater(window, [this, size, asked](sim::Window& resized) {
        --resized.sizeWritesUnderway;
        if (world_.fullScreenSpace(resized))
            return;
        const bool answers = !asked || world_.isShown(resized);
        desktop_.setFrame(resized, {resized.frame.origin,
                                    answers ? world_.acceptedSize(resized, size) : resized.sizeBeforeWrites});
    });
    return AXError::success;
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
