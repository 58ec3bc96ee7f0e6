#include "platform/x11/X11WindowRequests.h"

#include "platform/x11/SourceIndication.h"

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

constexpr std::uint32_t northWestGravity = 1;
constexpr std::uint32_t moveResizeX = 1u << 8, moveResizeY = 1u << 9, moveResizeWidth = 1u << 10,
                        moveResizeHeight = 1u << 11;
constexpr std::uint32_t stateRemove = 0, stateAdd = 1;

// A size in whole pixels, at least one.
std::uint32_t pixels(double value) {
    return static_cast<std::uint32_t>(std::max(1.0, std::round(value)));
}

// A coordinate as a message's data carries it: a signed number in an unsigned field.
std::uint32_t coordinate(double value) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::round(value)));
}

} // namespace

// With north-west gravity the position is the frame's own, whatever border the client asked for (static
// gravity would count that border in); the size is the client's, so the frame's extents are taken off.
void X11WindowRequests::moveResize(XWindow window, const Framing& framing, std::optional<Point> position,
                                   std::optional<Size> size) {
    const FrameExtents around = framing.around();
    const Point origin = framing.decorationsOrigin(position.value_or(Point{}));
    const Rect client = around.client(Rect(origin, size.value_or(around.outer(Size{1, 1}))));
    std::uint32_t flags = northWestGravity | sourcePager << 12;
    if (position)
        flags |= moveResizeX | moveResizeY;
    if (size)
        flags |= moveResizeWidth | moveResizeHeight;
    connection_.sendToWindowManager(window, connection_.atom(X11Atom::netMoveresizeWindow),
                                    {flags, coordinate(origin.x), coordinate(origin.y),
                                     pixels(client.size.width), pixels(client.size.height)});
}

void X11WindowRequests::minimize(XWindow window) {
    connection_.sendToWindowManager(window, connection_.atom(X11Atom::wmChangeState),
                                    {static_cast<std::uint32_t>(WmState::iconic), 0, 0, 0, 0});
}

void X11WindowRequests::activate(XWindow window) {
    connection_.sendToWindowManager(window, connection_.atom(X11Atom::netActiveWindow),
                                    {sourcePager, XCB_CURRENT_TIME, 0, 0, 0});
}

void X11WindowRequests::setFullScreen(XWindow window, bool fullScreen) {
    connection_.sendToWindowManager(window, connection_.atom(X11Atom::netWmState),
                                    {fullScreen ? stateAdd : stateRemove,
                                     connection_.atom(X11Atom::netWmStateFullscreen), 0, sourcePager, 0});
}

void X11WindowRequests::unmaximize(XWindow window) {
    connection_.sendToWindowManager(window, connection_.atom(X11Atom::netWmState),
                                    {stateRemove, connection_.atom(X11Atom::netWmStateMaximizedVert),
                                     connection_.atom(X11Atom::netWmStateMaximizedHorz), sourcePager, 0});
}

void X11WindowRequests::close(XWindow window) {
    connection_.sendToWindowManager(window, connection_.atom(X11Atom::netCloseWindow),
                                    {XCB_CURRENT_TIME, sourcePager, 0, 0, 0});
}

} // namespace quillmere
