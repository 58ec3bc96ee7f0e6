#include "platform/x11/Struts.h"

#include <algorithm>

namespace quillmere {

std::vector<Reservation> reservations(std::span<const std::uint32_t> values, Size screen) {
    if (values.size() != 4 && values.size() != 12)
        return {};
    const bool partial = values.size() == 12;
    // Where the strip of edge `index` runs along it: the two values after the widths, or the whole edge.
    const auto span = [&](std::size_t index, double whole) {
        if (!partial)
            return std::pair{0.0, whole};
        const double start = values[4 + 2 * index], end = values[5 + 2 * index];
        return std::pair{start, std::max(start, end + 1)};
    };
    std::vector<Reservation> found;
    const auto add = [&](Reservation::Edge edge, double width, std::size_t index) {
        if (width <= 0)
            return;
        const auto [start, end] =
            span(index, edge == Reservation::Edge::left || edge == Reservation::Edge::right ? screen.height
                                                                                            : screen.width);
        switch (edge) {
        case Reservation::Edge::left:
            found.push_back({edge, Rect(0, start, width, end - start)});
            break;
        case Reservation::Edge::right:
            found.push_back({edge, Rect(screen.width - width, start, width, end - start)});
            break;
        case Reservation::Edge::top:
            found.push_back({edge, Rect(start, 0, end - start, width)});
            break;
        case Reservation::Edge::bottom:
            found.push_back({edge, Rect(start, screen.height - width, end - start, width)});
            break;
        }
    };
    add(Reservation::Edge::left, values[0], 0);
    add(Reservation::Edge::right, values[1], 1);
    add(Reservation::Edge::top, values[2], 2);
    add(Reservation::Edge::bottom, values[3], 3);
    return found;
}

Rect outsideReservations(const Rect& monitor, const std::vector<Reservation>& reserved) {
    double minX = monitor.minX(), maxX = monitor.maxX(), minY = monitor.minY(), maxY = monitor.maxY();
    for (const Reservation& each : reserved) {
        const Rect common = monitor.intersection(each.strip);
        if (common.isNull() || common.width() <= 0 || common.height() <= 0)
            continue;
        switch (each.edge) {
        case Reservation::Edge::left:
            minX = std::max(minX, each.strip.maxX());
            break;
        case Reservation::Edge::right:
            maxX = std::min(maxX, each.strip.minX());
            break;
        case Reservation::Edge::top:
            minY = std::max(minY, each.strip.maxY());
            break;
        case Reservation::Edge::bottom:
            maxY = std::min(maxY, each.strip.minY());
            break;
        }
    }
    if (maxX <= minX || maxY <= minY)
        return monitor;
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

} // namespace quillmere
