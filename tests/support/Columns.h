#pragma once

// Windows tiled in columns, as the stories of the real application on every desktop check them: the frames
// of the windows, by whatever names the desktop gives its windows.

#include "core/Geometry.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace quillmere {

// Columns side by side across the work area: padded exactly at its edges, exactly one gap apart, of
// (nearly) equal widths, however the layout shares out the pixels that do not divide evenly.
inline bool inColumns(const std::vector<Rect>& sorted, std::size_t count, const Rect& area, double padding,
                      double gap) {
    if (sorted.size() != count || count == 0)
        return false;
    const double share = (area.width() - 2 * padding - double(count - 1) * gap) / double(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Rect& column = sorted[i];
        const double left = i == 0 ? area.minX() + padding : sorted[i - 1].maxX() + gap;
        if (column.minX() != left || column.minY() != area.minY() + padding ||
            column.height() != area.height() - 2 * padding || std::abs(column.width() - share) > 4)
            return false;
    }
    return sorted.back().maxX() == area.maxX() - padding;
}

// Tiled within the area, in whatever shape: inside its padding, none overlapping another, together
// covering it but for the gaps.
template <class Window>
bool tiledWithin(const std::map<Window, Rect>& at, std::size_t count, const Rect& area, double padding,
                 double gap) {
    const Rect inside = area.insetBy(padding, padding);
    double covered = 0;
    for (auto a = at.begin(); a != at.end(); ++a) {
        if (a->second.intersection(inside) != a->second)
            return false;
        covered += a->second.area();
        for (auto b = std::next(a); b != at.end(); ++b)
            if (a->second.intersection(b->second).area() > 0)
                return false;
    }
    return at.size() == count && covered >= inside.area() - double(count) * gap * inside.height();
}

// Whether two frames differ by no more than the window manager takes for its own write: two points on each
// edge, what a fractional tile rounds to either way.
inline bool nearly(const Rect& a, const Rect& b) {
    constexpr double tolerance = 2;
    return std::abs(a.minX() - b.minX()) <= tolerance && std::abs(a.minY() - b.minY()) <= tolerance &&
           std::abs(a.maxX() - b.maxX()) <= tolerance && std::abs(a.maxY() - b.maxY()) <= tolerance;
}

// The frames sorted from left to right.
template <class Window> std::vector<Rect> leftToRight(const std::map<Window, Rect>& at) {
    std::vector<Rect> sorted;
    for (const auto& [window, frame] : at)
        sorted.push_back(frame);
    std::ranges::sort(sorted, {}, &Rect::minX);
    return sorted;
}

// The window whose frame is the given place; none (0) when no window's is.
template <class Window> Window windowAt(const std::map<Window, Rect>& at, const Rect& place) {
    for (const auto& [window, frame] : at)
        if (frame == place)
            return window;
    return Window{};
}

// The windows standing in columns: their frames, the slots from left to right and the window in each.
template <class Window> struct Columns {
    std::map<Window, Rect> frames;
    std::vector<Rect> slots;
    std::vector<Window> windows;

    static Columns of(const std::map<Window, Rect>& at) {
        Columns columns{at, leftToRight(at), {}};
        for (const Rect& slot : columns.slots)
            columns.windows.push_back(windowAt(at, slot));
        return columns;
    }
};

// Whether the windows stand in the slots in this order.
template <class Window>
bool standIn(const std::map<Window, Rect>& at, const std::vector<Rect>& slots,
             const std::vector<Window>& order) {
    for (std::size_t index = 0; index < slots.size(); ++index)
        if (windowAt(at, slots[index]) != order.at(index))
            return false;
    return true;
}

inline std::string told(const std::vector<Rect>& frames) {
    std::string text;
    for (const Rect& r : frames)
        text += " (" + std::to_string(r.minX()) + ", " + std::to_string(r.minY()) + ", " +
                std::to_string(r.width()) + " x " + std::to_string(r.height()) + ")";
    return text;
}

inline std::string told(Point point) {
    return " (" + std::to_string(point.x) + ", " + std::to_string(point.y) + ")";
}

} // namespace quillmere
