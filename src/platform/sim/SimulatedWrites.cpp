#include "platform/sim/SimulatedWindows.h"

#include "platform/sim/SimulatedDesktop.h"

namespace quillmere {

AXError SimulatedWindows::writePosition(sim::Window& window, Point origin) {
    if (world_.apps.at(window.pid).writes.refusesMoveWhileResizing && window.sizeWritesUnderway > 0)
        return AXError::failure;
    applyLater(window, [this, origin](sim::Window& moved) {
        if (world_.fullScreenSpace(moved))
            return;
        desktop_.setFrame(moved, {origin, moved.frame.size});
        desktop_.followDisplay(moved);
    });
    return AXError::success;
}

AXError SimulatedWindows::writeSize(sim::Window& window, Size size) {
    ++window.sizeWritesUnderway;
    applyLater(window, [this, size](sim::Window& resized) {
        --resized.sizeWritesUnderway;
        if (!world_.fullScreenSpace(resized))
            desktop_.setFrame(resized, {resized.frame.origin, world_.acceptedSize(resized, size)});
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
